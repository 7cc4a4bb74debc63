#!/usr/bin/env bash
# Enter in the input window diagnoses; Enter on the result window presses End, which ends it.
set -u
. "$(dirname "$0")/lib/x-session.sh"
program=$1

diagnose_once "$program"
say "the result window is up"
# The result window opens with the focus on End.
press_in "$window" Return
wait_for_exit 10
[ "$status" -eq 0 ] || fail "the program ended with status $status"
say "the program ended with status 0"
