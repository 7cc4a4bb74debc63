# A Wayland desktop for driving the real program: weston in a window of a virtual X display,
# with Qt drawing the windows' frames itself, as it does where the compositor draws none.
# Source it from bash, after x-session.sh.
#
# start_wayland_session    weston on a fresh Xvfb; $wayland_socket, its X window in $compositor
# start_wayland_program PROGRAM   the program on the Wayland platform, its protocol in the log
# screenshot FILE          what the compositor shows now
# find_window RGB W H WHAT waits for a framed window whose client area is W x H pixels with
#                          RGB at its bottom corners; its top-left corner in $left $top
# click_at X Y             a left click at compositor coordinates
# count_requests NAME      how many times the program has sent that xdg_toplevel request
# last_request NAME        the arguments of the last one, as "(359, 271)"

e2e_dir=$(dirname "${BASH_SOURCE[0]}")

start_wayland_session() {
    command -v weston >/dev/null || skip "weston is not installed"
    command -v import >/dev/null || skip "ImageMagick is not installed"
    start_x_server
    wayland_socket="kokoro-$$"
    weston --backend=x11-backend.so --use-pixman --no-config --idle-time=0 --width=1280 --height=960 \
        --socket="$wayland_socket" >"$work/weston.log" 2>&1 &
    wm_pid=$!
    compositor=""
    for _ in $(seq 100); do
        kill -0 "$wm_pid" 2>/dev/null || break
        compositor=$(xdotool search --class '^weston' 2>/dev/null | head -n 1)
        [ -n "$compositor" ] && [ -S "$XDG_RUNTIME_DIR/$wayland_socket" ] && return 0
        sleep 0.1
    done
    fail "weston did not come up on $DISPLAY: $(cat "$work/weston.log")"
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
    import -window "$compositor" "$1" 2>/dev/null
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
        if corner=$(python3 "$e2e_dir/find-client-area.py" "$work/screen.png" "$rgb" "$width" "$height"); then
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

count_requests() {
    grep -c -- "-> xdg_toplevel@[0-9]*\.$1(" "$work/program.log"
}

last_request() {
    grep -o -- "-> xdg_toplevel@[0-9]*\.$1([^)]*)" "$work/program.log" | tail -n 1 | sed 's/^[^(]*//'
}
