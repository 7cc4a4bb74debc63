# A virtual display with a window manager for driving the real program; source it from bash.
#
# start_x_server        a fresh Xvfb display with no window manager; DISPLAY points at it
# start_x_session       the same with openbox
# start_program CMD...  starts the program on it; $program_pid, output in $work/program.log
# wait_for_window RE WHAT   waits for a visible window whose name matches RE; id in $window
# diagnose_once CMD...  starts the program, presses Enter in the input window and waits for
#                       the result window; ids in $input_window and $window
# wait_for_exit SECONDS     waits for the program to end; its status in $status
# start_accessibility_bus   after start_x_session, on a session bus of the script's own
#                       (dbus-run-session): wakes the accessibility bus, which programs started
#                       with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 join
# fail MESSAGE / say MESSAGE / skip MESSAGE
# Everything started is ended when the sourcing script exits.

x_session_name=$(basename "$0" .sh)
say() { echo "$x_session_name: $*"; }
skip() {
    say "SKIP: $*"
    exit 77
}
fail() {
    say "FAIL: $*"
    if [ -s "$work/program.log" ]; then
        say "the program wrote:"
        sed 's/^/    /' "$work/program.log"
    fi
    exit 1
}

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
program_pid=""
x_session_cleanup() {
    for pid in $program_pid $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap x_session_cleanup EXIT

start_x_server() {
    for tool in Xvfb xdotool xprop; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    # A display number picked at random from a wide range, and taken only once the server
    # answers: a number just given up by a test that ended beside this one can still lose
    # its socket to that server's shutdown, which -displayfd's lowest free number invites.
    # -noreset: the server would otherwise reset once the check's client leaves, and under
    # load refuse the window manager's connection while it does.
    local number
    for _ in $(seq 20); do
        number=$((100 + RANDOM % 800))
        [ -e "/tmp/.X$number-lock" ] && continue
        Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
        xvfb_pid=$!
        for _ in $(seq 50); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            # The server that answers must be this one, not another test's that took the
            # number a moment earlier: its lock file holds its process id.
            # Until the server writes it, the lock file is missing: the braces silence the
            # redirection's own error too.
            if [ "$({ tr -d ' ' <"/tmp/.X$number-lock"; } 2>/dev/null)" = "$xvfb_pid" ] &&
                xprop -display ":$number" -root >/dev/null 2>&1; then
                export DISPLAY=":$number"
                break 2
            fi
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    done
    [ -n "$xvfb_pid" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export LC_ALL=C.UTF-8
    export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

start_x_session() {
    command -v openbox >/dev/null || skip "openbox is not installed"
    start_x_server
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "openbox did not come up on $DISPLAY: $(cat "$work/openbox.log") (Xvfb: $(cat "$work/xvfb.log"))"
}

start_program() {
    env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
}

wait_for_window() {
    local pattern=$1 what=$2
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        if ! kill -0 "$program_pid" 2>/dev/null; then
            wait "$program_pid"
            local ended=$?
            program_pid=""
            fail "the program ended with status $ended before $what appeared"
        fi
        sleep 0.2
    done
    fail "no $what within 30 seconds"
}

# Activates a window and sends it keys, as a user at the keyboard would.
press_in() {
    local target=$1
    shift
    xdotool windowactivate --sync "$target" || fail "cannot activate window $target"
    xdotool key --clearmodifiers "$@"
}

# The common opening: the program on a fresh session, with one diagnosis shown.
diagnose_once() {
    start_x_session
    start_program "$@"
    wait_for_window "^ココロミトオス" "the input window"
    input_window=$window
    press_in "$input_window" Return
    wait_for_window "^診断結果$" "the result window"
}

wait_for_exit() {
    local seconds=$1
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program_pid" 2>/dev/null && fail "the program still runs after $seconds seconds"
    wait "$program_pid"
    # shellcheck disable=SC2034 # the script that sources this reads it
    status=$?
    program_pid=""
}

start_accessibility_bus() {
    # The accessibility bus, started by the session bus, puts its socket in the runtime
    # folder: this test's own, not one that tests running beside it would share.
    dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_CACHE_HOME ||
        fail "the session bus took no environment for the accessibility bus"
    # Qt's bridge joins the accessibility bus once that is up; waking it first keeps the
    # order plain.
    local address=""
    for _ in $(seq 100); do
        address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>"$work/a11y-bus.log") && [ -n "$address" ] && break
        sleep 0.1
    done
    [ -n "$address" ] || fail "the accessibility bus did not start: $(cat "$work/a11y-bus.log")"
    say "the accessibility bus is at$address"
}
