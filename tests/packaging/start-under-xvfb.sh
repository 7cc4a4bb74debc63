#!/usr/bin/env bash
# Starts an installed kokoromitoosu on a fresh Xvfb display with openbox, checks its windows
# with xdotool and ends it with Esc as a user would; exit 0 when everything behaved.
#
# usage: start-under-xvfb.sh PROGRAM [PORTRAIT]
#   PROGRAM   the command to start (for example <root>/usr/bin/kokoromitoosu)
#   PORTRAIT  optional: also diagnose, issue the ID card, and require that the card shows
#             exactly this picture (the portrait for the start gender, 男.bmp)
# Exits 77 when a tool that it needs is missing.
set -u

program=$1
portrait=${2:-}
input_caption="ココロミトオス( ^ _ ^ ) ( \` _ ' ) ( ; _ ; ) ★彡"

say() { echo "start-under-xvfb: $*"; }

for tool in Xvfb openbox xdotool xprop; do
    if ! command -v "$tool" >/dev/null; then
        say "SKIP: $tool is not installed"
        exit 77
    fi
done
if [ -n "$portrait" ] && ! command -v compare >/dev/null; then
    say "SKIP: ImageMagick's compare and import are not installed"
    exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
program_pid=""
cleanup() {
    for pid in $program_pid $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    say "FAIL: $*"
    if [ -s "$work/program.log" ]; then
        say "the program wrote:"
        sed 's/^/    /' "$work/program.log"
    fi
    exit 1
}

# Xvfb picks a free display itself and tells its number once it accepts clients, so that
# tests running side by side never race for one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n 1 "$work/display")"
export LC_ALL=C.UTF-8
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
say "display $DISPLAY"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR "$program" >"$work/program.log" 2>&1 &
program_pid=$!

# Waits until a visible window whose name matches the regular expression exists and puts
# its id into $window; fails if the program ends first.
wait_for_window() {
    local pattern=$1 what=$2
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        if ! kill -0 "$program_pid" 2>/dev/null; then
            wait "$program_pid"
            local status=$?
            program_pid=""
            fail "the program ended with status $status before $what appeared"
        fi
        sleep 0.2
    done
    fail "no $what within 30 seconds"
}

wait_for_window "^ココロミトオス" "the input window"
input_window=$window
name=$(xdotool getwindowname "$input_window")
[ "$name" = "$input_caption" ] || fail "the input window is named '$name', not '$input_caption'"
say "the input window $input_window is up: $name"

if [ -n "$portrait" ]; then
    # Enter presses 診断 with the start names; the result window comes up in front.
    xdotool windowactivate --sync "$input_window" || fail "cannot activate the input window"
    xdotool key Return
    wait_for_window "^診断結果$" "the result window"
    result_window=$window
    say "the result window $result_window is up"

    # IDカード発行 sits in the top-left corner of the result window.
    xdotool windowactivate --sync "$result_window" || fail "cannot activate the result window"
    xdotool mousemove --sync --window "$result_window" 30 10 click 1
    wait_for_window "^IDカード$" "the ID card"
    card_window=$window
    say "the ID card $card_window is up"

    # The card paints once it is mapped; look again for a few seconds before giving up.
    found=""
    for _ in $(seq 10); do
        sleep 0.5
        import -window "$card_window" "$work/card.png" 2>/dev/null || continue
        difference=$(compare -metric AE -subimage-search "$work/card.png" "$portrait" null: 2>&1)
        case "$difference" in
            "0 @ "*) found=$difference; break ;;
        esac
    done
    [ -n "$found" ] || fail "the ID card does not show $(basename "$portrait") (compare: $difference)"
    say "the ID card shows $(basename "$portrait") at ${found#0 @ }"
fi

# Esc presses 終了, which ends the program with every window.
xdotool windowactivate --sync "$input_window" || fail "cannot activate the input window"
xdotool key Escape
for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then
    fail "the program still runs 10 seconds after Esc"
fi
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
say "the program ended with status 0"
