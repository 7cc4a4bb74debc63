#!/usr/bin/env bash
# Under KDE's compositor, KWin, which draws the frames itself (server-side, in its Breeze
# decoration), with the program installed: every window has KWin's title bar and no other,
# with the whole caption and the program's icon, found through its desktop file; KWin offers
# maximize on none; a double click on the title and Meta+PgUp leave each window running at its
# own place and size; End ends the program with status 0.
# usage: wayland-kde.sh PROGRAM BUILD-FOLDER
set -u
. "$(dirname "$0")/lib/x-session.sh"
. "$(dirname "$0")/lib/wayland-session.sh"
use_own_session_bus "$@"
build=$2

command -v dbus-send >/dev/null || skip "dbus-send is not installed"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"
export XDG_DATA_DIRS="$work/prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"

start_wayland_session kwin
start_wayland_program "$work/prefix/bin/kokoromitoosu"

input_caption="ココロミトオス( ^ _ ^ ) ( \` _ ' ) ( ; _ ; ) ★彡"

# Runs JavaScript in KWin for each of its windows, as w; report(text) prints a line, which
# comes back here through KWin's log.
# Each script has a name of its own, counted by the files, as it may run in a subshell.
kwin_each_window() {
    local number
    number=$(($(find "$work" -maxdepth 1 -name 'windows-*.js' | wc -l) + 1))
    local script="$work/windows-$number.js" marker="kokoro-windows-$number"
    cat >"$script" <<SCRIPT
const windows = workspace.clientList();
for (let i = 0; i < windows.length; ++i) {
    const w = windows[i];
    const report = (text, more) => print("$marker|" + text, more === undefined ? "" : more);
    $1
}
print("$marker-end");
SCRIPT
    if ! dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript string:"$script" string:"$marker" >/dev/null ||
        ! dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
            org.kde.kwin.Scripting.start >/dev/null; then
        fail "KWin ran no script"
    fi
    for _ in $(seq 100); do
        if grep -q "$marker-end" "$work/compositor.log"; then
            grep "js: $marker|" "$work/compositor.log" | sed "s/^js: $marker|//"
            return 0
        fi
        sleep 0.1
    done
    fail "KWin's script printed nothing within 10 seconds"
}

# What KWin knows of each window: caption|app id|minimizable|maximizable|client size|
# minimized| icon.
kwin_windows() {
    kwin_each_window 'report([w.caption, w.desktopFileName, w.minimizable, w.maximizable,
        w.bufferGeometry.width + "x" + w.bufferGeometry.height, w.minimized, ""].join("|"),
        w.icon);'
}

# KWin's view of the window with that caption: its size, no maximize, minimize as given,
# the whole caption and the program's icon.
check_in_kwin() {
    local caption=$1 size=$2 minimize=$3 what=$4 line
    line=$(kwin_windows | grep -F "$caption|") || fail "KWin has no window captioned $caption"
    IFS='|' read -r _ app minimizable maximizable shown _ icon <<<"$line"
    [ "$app" = io.github.kokoromitoosu.Kokoromitoosu ] || fail "$what has the app id '$app'"
    [ "$shown" = "$size" ] || fail "KWin shows $what at $shown, not $size"
    [ "$maximizable" = false ] || fail "KWin offers maximize on $what"
    [ -z "$minimize" ] || [ "$minimizable" = "$minimize" ] ||
        fail "KWin's minimize on $what: $minimizable, not $minimize"
    [[ $icon == *'QIcon("io.github.kokoromitoosu.Kokoromitoosu"'* ]] ||
        fail "KWin gives $what the icon $icon, not the program's"
    say "KWin shows $what at $size with its whole caption and the program's icon, without maximize"
}

# KWin's title bar lies over the client area; its close button is centred 17 pixels inside
# the right edge, 19 pixels above the client area.
title_y() { echo $((top - 19)); }

# A double click on KWin's title and Meta+PgUp maximize a window that can be maximized.
each_way() {
    local what=$4 restored
    find_window "$@"
    local shown_at="$left $top"
    restored=$(count_requests unset_maximized)
    double_click_at $((left + 60)) "$(title_y)"
    sleep 0.5
    xdotool key super+Page_Up
    sleep 0.5
    find_window "$@"
    [ "$left $top" = "$shown_at" ] || fail "$what moved from $shown_at to $left $top"
    [ "$(count_requests unset_maximized)" -eq "$restored" ] || fail "KWin maximized $what"
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended after maximize on $what"
    say "a double click on the title and Meta+PgUp leave $what at its place and size"
}

find_window "${input[@]}"
check_in_kwin "$input_caption" 359x271 true "the input window"
# The keys reach KWin: Meta+PgDown minimizes the input window, which offers minimize; a
# script shows it again.
click_at $((left + 60)) "$(title_y)"
xdotool key super+Page_Down
minimized="$input_caption|io.github.kokoromitoosu.Kokoromitoosu|true|false|359x271|true|"
for _ in $(seq 50); do
    kwin_windows | grep -q -F "$minimized" && break
    sleep 0.2
done
kwin_windows | grep -q -F "$minimized" ||
    fail "Meta+PgDown did not minimize the input window, so the keys do not reach KWin: $(kwin_windows)"
kwin_each_window 'w.minimized = false;' >/dev/null
say "Meta+PgDown minimizes the input window"

each_way "${input[@]}"
click_at $((left + 328)) $((top + 132)) # 診断
find_window "${result[@]}"
# KWin offers minimize on every window of the Wayland protocol, which has no way to decline
# it: on the result window and the card too.
check_in_kwin "診断結果" 481x195 "" "the result window"
each_way "${result[@]}"
result_at=("$left" "$top")
click_at $((left + 48)) $((top + 12)) # カード発行
find_window "${card[@]}"
check_in_kwin "IDカード" 367x122 "" "the ID card"
each_way "${card[@]}"
click_at $((left + card[1] - 17)) "$(title_y)" # KWin's close button
end_from_result_window
say "the program ended with status 0"
