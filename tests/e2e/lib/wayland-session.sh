# A Wayland desktop for driving the real program: a compositor in a window of a virtual X
# display. On weston and mutter Qt draws the windows' frames itself; KWin draws its own.
# Source it from bash, after x-session.sh; mutter and KWin need a session bus of their own
# (use_own_session_bus first).
#
# use_own_session_bus ARG...   runs the sourcing script again on a session bus of its own
# start_wayland_session [weston|mutter|kwin]
#                          the compositor on a fresh Xvfb; $wayland_socket, its X window in
#                          $compositor, its output in $work/compositor.log
# start_wayland_program PROGRAM   the program on the Wayland platform, its protocol in the log
# screenshot FILE          what the compositor shows now
# find_window RGB W H WHAT waits for a framed window whose client area is W x H pixels with
#                          RGB at its bottom corners; its top-left corner in $left $top
# click_at X Y             a left click at compositor coordinates
# double_click_at X Y      the same, twice in quick succession
# count_requests NAME      how many times the program has sent that xdg_toplevel request
# last_request NAME        the arguments of the last one, as "(359, 271)"
# wait_for_request NAME BEFORE WHAT   waits until there are more than BEFORE of them
# press_title_button INSIDE WIDTH     a click on Qt's frame, INSIDE pixels left of its right
#                          edge, on the title bar of the window found last (WIDTH wide)
# click_where_maximize_was RGB W H WHAT   a click where Qt's frame has its maximize button
# maximize_by_keys KEYS RGB W H WHAT  activates the window by its caption, maximizes it by
#                          the compositor's keys and checks that it asks to be restored and
#                          is found at its place and size again
# end_from_result_window   once the card is closed: the result window at $result_at, End,
#                          status 0, and no request to be maximized
# $input $result $card     each window's ground colour, client size and name, for find_window

wayland_lib=$(dirname "${BASH_SOURCE[0]}")

# The bus ends with the test, and with it whatever the compositor started on it.
use_own_session_bus() {
    if [ -z "${KOKORO_OWN_SESSION_BUS:-}" ]; then
        command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
        rm -rf "${work:?set by x-session.sh}"
        trap - EXIT
        exec dbus-run-session -- env KOKORO_OWN_SESSION_BUS=1 bash "$0" "$@"
    fi
}

# The client area's surroundings that find_window looks for: Qt's frame, or on KWin the
# title bar of its Breeze decoration.
frame_colour=239,239,239
frame_kind=own

start_wayland_session() {
    local desktop=${1:-weston} window
    command -v convert >/dev/null || skip "ImageMagick is not installed"
    case $desktop in
    weston) command -v weston >/dev/null || skip "weston is not installed" ;;
    mutter) command -v mutter >/dev/null || skip "mutter is not installed" ;;
    kwin)
        command -v kwin_wayland >/dev/null || skip "kwin_wayland is not installed"
        [ -n "$(find /usr/lib -path '*/org.kde.kdecoration2/breezedecoration.so' 2>/dev/null)" ] ||
            skip "KWin's Breeze decoration is not installed (kwin-style-breeze)"
        ;;
    esac
    start_x_server
    # KDE's libraries under KWin make folders of their own among the user's data.
    export XDG_DATA_HOME="$work/data"
    wayland_socket="kokoro-$$"
    case $desktop in
    weston)
        weston --backend=x11-backend.so --use-pixman --no-config --idle-time=0 --width=1280 \
            --height=960 --socket="$wayland_socket" >"$work/compositor.log" 2>&1 &
        window=(--class '^weston')
        ;;
    mutter)
        MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x960 mutter --nested --wayland --no-x11 \
            --wayland-display="$wayland_socket" >"$work/compositor.log" 2>&1 &
        window=(--pid)
        ;;
    kwin)
        # Debian gives kwin_wayland a file capability (for its scheduling), which a container
        # may refuse to grant ("Operation not permitted"): a copy has none.
        cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
        # Its scripts' print() goes to the log (kwin_windows in wayland-kde.sh reads it).
        QT_LOGGING_RULES="kwin_scripting.debug=true" \
            "$work/kwin_wayland" --x11-display "$DISPLAY" --socket "$wayland_socket" \
            --width 1280 --height 960 >"$work/compositor.log" 2>&1 &
        window=(--pid)
        frame_colour=239,240,241
        frame_kind=server
        ;;
    esac
    wm_pid=$!
    # Their windows have no class to search by, but the compositor's process id.
    [ "${window[0]}" = --pid ] && window+=("$wm_pid")
    compositor=""
    for _ in $(seq 300); do
        kill -0 "$wm_pid" 2>/dev/null || break
        if [ -z "$compositor" ]; then
            compositor=$(xdotool search "${window[@]}" 2>/dev/null | head -n 1)
        fi
        [ -n "$compositor" ] && [ -S "$XDG_RUNTIME_DIR/$wayland_socket" ] && return 0
        sleep 0.1
    done
    fail "$desktop did not come up on $DISPLAY: $(cat "$work/compositor.log")"
}

# WAYLAND_DEBUG writes every request and event to the log, which shows what the program
# asked of the compositor; without DISPLAY the program cannot fall back to X.
# Under the sanitizers, leaks are not checked here: Qt's Wayland platform keeps its protocol
# objects and keymaps to the end, and Mesa's software renderer, which it loads, leaks and is
# unloaded before the leak report could name it; a bare Qt window leaks the same. Every other
# error still ends the program, and the other sanitized tests check leaks.
start_wayland_program() {
    local sanitizer=()
    if [ -n "${ASAN_OPTIONS:-}" ]; then
        sanitizer=(ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0")
    fi
    start_program env -u DISPLAY "${sanitizer[@]}" QT_QPA_PLATFORM=wayland \
        WAYLAND_DISPLAY="$wayland_socket" WAYLAND_DEBUG=client "$1"
}

screenshot() {
    python3 "$wayland_lib/grab_window.py" "$compositor" "$1"
}

find_window() {
    local rgb=$1 width=$2 height=$3 what=$4 corner
    for _ in $(seq 150); do
        if ! kill -0 "$program_pid" 2>/dev/null; then
            wait "$program_pid"
            local ended=$?
            program_pid=""
            fail "the program ended with status $ended while waiting for $what"
        fi
        screenshot "$work/screen.png"
        if corner=$(python3 "$wayland_lib/find_client_area.py" "$work/screen.png" "$rgb" "$width" \
            "$height" "$frame_kind" "$frame_colour"); then
            read -r left top <<<"$corner"
            return 0
        fi
        sleep 0.2
    done
    fail "no $what of $width x $height pixels within 30 seconds"
}

# weston follows the X pointer by its motion, not its place: pushed against two opposite
# corners first, it stands where the X pointer stands.
click_at() {
    xdotool mousemove --window "$compositor" 1279 959
    sleep 0.1
    xdotool mousemove --window "$compositor" 0 0
    sleep 0.1
    xdotool mousemove --window "$compositor" "$1" "$2"
    sleep 0.2
    xdotool click 1
}

double_click_at() {
    click_at "$1" "$2"
    xdotool click 1
}

count_requests() {
    grep -c -- "-> xdg_toplevel@[0-9]*\.$1(" "$work/program.log"
}

last_request() {
    grep -o -- "-> xdg_toplevel@[0-9]*\.$1([^)]*)" "$work/program.log" | tail -n 1 | sed 's/^[^(]*//'
}

wait_for_request() {
    local name=$1 before=$2 what=$3
    for _ in $(seq 100); do
        [ "$(count_requests "$name")" -gt "$before" ] && return 0
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended after maximize on $what"
        sleep 0.1
    done
    fail "$what sent no $name within 10 seconds"
}

# Qt's frame: a title bar 30 pixels high above the client area, 3 pixels wide at the sides;
# its maximize button is centred 40 pixels and its close button 17 pixels inside the frame's
# right edge.
press_title_button() {
    local inside=$1 width=$2
    click_at $((left + width + 3 - inside)) $((top - 15))
}

maximize_by_keys() {
    local keys=$1
    shift
    local what=$4
    find_window "$@"
    local shown_at="$left $top" restored
    click_at $((left + 60)) $((top - 15))
    restored=$(count_requests unset_maximized)
    xdotool key "$keys"
    wait_for_request unset_maximized "$restored" "$what, maximized by the compositor,"
    find_window "$@"
    [ "$left $top" = "$shown_at" ] || fail "$what moved from $shown_at to $left $top"
    say "$what was maximized by $keys, is still running and keeps its size"
}

# The program's title bar has no maximize button where Qt's frame has one: a click there asks
# for nothing (checked at the end, once later requests show that it was handled). On the
# input window the program's own minimize button lies there.
click_where_maximize_was() {
    find_window "$@"
    press_title_button 40 "$2"
}

# Each window's client area in pixels, with the colour of its ground at the bottom corners.
# shellcheck disable=SC2034 # read by the tests that source this
input=("255,255,192" 359 271 "the input window")
result=("64,0,0" 481 195 "the result window")
# shellcheck disable=SC2034 # read by the tests that source this
card=("0,0,0" 367 122 "the ID card")

# Once the card is closed: the result window is where it was ($result_at), its End ends the
# program with status 0, the Wayland connection held, and no window asked to be maximized.
end_from_result_window() {
    find_window "${result[@]}"
    [ "$left $top" = "${result_at[*]?set by the test}" ] || fail "the result window moved once the card closed"
    click_at $((left + 240)) $((top + 184)) # End
    wait_for_exit 10
    [ "${status:?set by wait_for_exit}" -eq 0 ] || fail "the program ended with status $status"
    grep -q "fatal error" "$work/program.log" && fail "the Wayland connection failed"
    [ "$(count_requests set_maximized)" -eq 0 ] || fail "a window asked to be maximized"
}
