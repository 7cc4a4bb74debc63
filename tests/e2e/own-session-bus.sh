# Runs the sourcing script again on a D-Bus session bus of its own, with what an AT-SPI client
# needs; source it first, before x-session.sh. It skips (status 77) when a tool is missing.
# $python is the client's python3: Debian's own, which has the AT-SPI bindings; the one first
# on PATH may be another build without them.
python=/usr/bin/python3
for tool in dbus-run-session dbus-send dbus-update-activation-environment "$python" \
    /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null ||
        { echo "$(basename "$0" .sh): SKIP: $tool is not installed"; exit 77; }
done
"$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "$(basename "$0" .sh): SKIP: $python has no pyatspi (python3-pyatspi)"; exit 77; }

# The bus ends with the test; the accessibility bus and its registry are started on it by
# D-Bus activation and end with it.
if [ -z "${KOKORO_OWN_SESSION_BUS:-}" ]; then
    exec dbus-run-session -- env KOKORO_OWN_SESSION_BUS=1 bash "$0" "$@"
fi
