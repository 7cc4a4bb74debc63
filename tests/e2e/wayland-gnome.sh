#!/usr/bin/env bash
# Under GNOME's compositor, mutter, where Qt draws the frames: start, diagnose and issue the
# card by clicks; no title bar offers maximize; Super+Up and a double click on the title leave
# each window running at its own place and size; End ends the program with status 0; and
# mutter never finds a window's geometry invalid.
set -u
. "$(dirname "$0")/lib/x-session.sh"
. "$(dirname "$0")/lib/wayland-session.sh"
use_own_session_bus "$@"
program=$1

start_wayland_session mutter
start_wayland_program "$program"


# mutter leaves a double click on the title to the window, whose title bar is the program's.
double_click_title() {
    local what=$4
    find_window "$@"
    local shown_at="$left $top"
    double_click_at $((left + 120)) $((top - 15))
    sleep 0.5
    find_window "$@"
    [ "$left $top" = "$shown_at" ] || fail "$what moved from $shown_at to $left $top"
    say "a double click on the title leaves $what at its place and size"
}

each_way() {
    maximize_by_keys super+Up "$@"
    double_click_title "$@"
}

each_way "${input[@]}"
click_at $((left + 328)) $((top + 132)) # 診断
click_where_maximize_was "${result[@]}"
each_way "${result[@]}"
result_at=("$left" "$top")
click_at $((left + 48)) $((top + 12)) # カード発行
click_where_maximize_was "${card[@]}"
each_way "${card[@]}"
press_title_button 17 "${card[1]}"
end_from_result_window
if grep -i "invalid window geometry" "$work/compositor.log"; then
    fail "mutter found a window geometry invalid"
fi
grep -q "set_window_geometry" "$work/program.log" || fail "the program set no window geometry"
say "the program ended with status 0, and mutter found every window geometry valid"
