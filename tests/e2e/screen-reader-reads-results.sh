#!/usr/bin/env bash
# A screen reader's view over AT-SPI: names typed and 診断 pressed, the five results read back.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/own-session-bus.sh"
needs_atspi_client
own_session_bus "$@"
. "$here/lib/x-session.sh"
start_x_session
start_accessibility_bus

# Qt speaks AT-SPI only when asked to, as it is when a screen reader runs.
start_program env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program"
wait_for_window "^ココロミトオス" "the input window"
timeout 90 "$python" "$here/lib/read_results.py" "$program_pid" 山田 花子 ||
    fail "the results were not read as expected through AT-SPI"
wait_for_exit 10
[ "$status" -eq 0 ] || fail "End pressed through AT-SPI ended the program with status $status"
say "End pressed through AT-SPI ended the program"
