#!/usr/bin/env bash
# Esc in the input window presses 終了 and ends the program, with the result window open too.
set -u
. "$(dirname "$0")/x-session.sh"
program=$1

start_x_session
start_program "$program"
wait_for_window "^ココロミトオス" "the input window"
input_window=$window
press_in "$input_window" Return
wait_for_window "^診断結果$" "the result window"
press_in "$input_window" Escape
wait_for_exit 10
[ "$status" -eq 0 ] || fail "the program ended with status $status"
say "the program ended with status 0"
