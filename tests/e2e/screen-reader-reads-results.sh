#!/usr/bin/env bash
# A screen reader's view over AT-SPI: names typed and 診断 pressed, the five results read back.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$0" .sh)

# The client needs Debian's own python3, which has the AT-SPI bindings; the one first on PATH
# may be another build without them.
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-run-session dbus-send dbus-update-activation-environment "$python" "$launcher"; do
    command -v "$tool" >/dev/null || { echo "$name: SKIP: $tool is not installed"; exit 77; }
done
"$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "$name: SKIP: $python has no pyatspi (python3-pyatspi)"; exit 77; }

# Everything runs on a session bus of its own, which ends with the test; the accessibility
# bus and its registry are started on it by D-Bus activation and end with it.
if [ -z "${KOKORO_OWN_SESSION_BUS:-}" ]; then
    exec dbus-run-session -- env KOKORO_OWN_SESSION_BUS=1 bash "$0" "$@"
fi

. "$here/x-session.sh"
start_x_session
# The accessibility bus, started by the session bus, puts its socket in the runtime folder:
# this test's own, not one that tests running beside it would share.
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_CACHE_HOME ||
    fail "the session bus took no environment for the accessibility bus"

# Qt's bridge joins the accessibility bus once that is up; waking it first keeps the order plain.
address=""
for _ in $(seq 100); do
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>"$work/a11y-bus.log") && [ -n "$address" ] && break
    sleep 0.1
done
[ -n "$address" ] || fail "the accessibility bus did not start: $(cat "$work/a11y-bus.log")"
say "the accessibility bus is at$address"

# Qt speaks AT-SPI only when asked to, as it is when a screen reader runs.
start_program env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program"
wait_for_window "^ココロミトオス" "the input window"
timeout 90 "$python" "$here/read-results.py" "$program_pid" 山田 花子 ||
    fail "the results were not read as expected through AT-SPI"
wait_for_exit 10
[ "$status" -eq 0 ] || fail "End pressed through AT-SPI ended the program with status $status"
say "End pressed through AT-SPI ended the program"
