#!/usr/bin/env bash
# Orca itself reads the program, started after it, while the keyboard moves through the name
# boxes, the results, the card's menu and its print question; each utterance is written to a
# speech log.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=lib/orca-session.sh
. "$here/lib/orca-session.sh"
needs_orca "$@"
start_orca_session

start_program "$program"
wait_for_window "^ココロミトオス" "the input window"
xdotool windowactivate --sync "$window" || fail "cannot activate the input window"
timeout 600 "$python" "$here/lib/orca_reads.py" "$program_pid" "$work/speech.log" ||
    orca_fail "Orca did not read the program as expected"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended while Orca read it"
say "Orca read the name boxes, the results, the card's menu and its print question, and the" \
    "program kept answering"
