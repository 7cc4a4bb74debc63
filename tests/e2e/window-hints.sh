#!/usr/bin/env bash
# The hints each window gives the window manager: its title-bar buttons and its fixed size.
# (Some window managers, openbox among them, draw a minimize button regardless.)
set -u
. "$(dirname "$0")/lib/x-session.sh"
program=$1

# Motif function bits: 8 minimize, 16 maximize, 32 close.
check_window() {
    local id=$1 what=$2 size=$3 minimize=$4
    local hints functions
    hints=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -n 's/.* = //p')
    functions=$(($(echo "$hints" | cut -d, -f2)))
    [ $((functions & 32)) -ne 0 ] || fail "$what allows no close box ($hints)"
    [ $((functions & 16)) -eq 0 ] || fail "$what allows maximizing ($hints)"
    [ $(((functions & 8) != 0)) -eq "$minimize" ] || fail "$what: minimize should be $minimize ($hints)"
    xprop -id "$id" WM_NORMAL_HINTS | grep -q "minimum size: $size" || fail "$what has no minimum size $size"
    xprop -id "$id" WM_NORMAL_HINTS | grep -q "maximum size: $size" || fail "$what has no maximum size $size"
    say "$what: functions $functions, fixed at $size"
}

start_x_session
start_program "$program"
wait_for_window "^ココロミトオス" "the input window"
input_window=$window
check_window "$input_window" "the input window" "359 by 271" 1
press_in "$input_window" Return
wait_for_window "^診断結果$" "the result window"
result_window=$window
check_window "$result_window" "the result window" "481 by 195" 0
press_in "$result_window" Tab space
wait_for_window "^IDカード$" "the ID card"
check_window "$window" "the ID card" "367 by 122" 0
press_in "$result_window" Escape
xdotool search --onlyvisible --name "^診断結果$" >/dev/null || fail "Esc closed the result window"
# End on the result window ends the program with every window.
press_in "$result_window" shift+Tab Return
wait_for_exit 10
[ "$status" -eq 0 ] || fail "the program ended with status $status"
