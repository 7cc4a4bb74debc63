#!/usr/bin/env bash
# Without a display the program says so in one line, with the way to a virtual one, and fails.
set -u
program=$1
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
status=$?
echo "no-display: status $status, said: $output"
[ "$status" -ne 0 ] || { echo "no-display: FAIL: it exited 0"; exit 1; }
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || { echo "no-display: FAIL: not one line"; exit 1; }
case "$output" in
    *xvfb-run*) ;;
    *) echo "no-display: FAIL: it does not say how to use a virtual display"; exit 1 ;;
esac
