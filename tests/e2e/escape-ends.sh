#!/usr/bin/env bash
# Esc in the input window presses 終了 and ends the program, with the result window open too.
set -u
. "$(dirname "$0")/lib/x-session.sh"
program=$1

diagnose_once "$program"
press_in "$input_window" Escape
wait_for_exit 10
[ "$status" -eq 0 ] || fail "the program ended with status $status"
say "the program ended with status 0"
