# A D-Bus session bus of the test's own, as a desktop gives the program; source it from bash.
#
# own_session_bus "$@"   runs the sourcing script again on a session bus of its own
#                        (dbus-run-session), which ends with it, and so do the accessibility
#                        bus and its registry that D-Bus activation starts on it; skips
#                        (status 77) without dbus-run-session
# needs_atspi_client     skips unless what an AT-SPI client needs is installed; $python is
#                        Debian's python3, which has the AT-SPI bindings (the one first on PATH
#                        may be another build without them)
#
# A program that finds no session bus has libdbus start one for it where dbus-x11 is installed
# (dbus-launch), which writes its address into ~/.dbus and outlives the program.

python=/usr/bin/python3

own_session_bus() {
    command -v dbus-run-session >/dev/null ||
        { echo "$(basename "$0" .sh): SKIP: dbus-run-session is not installed"; exit 77; }
    if [ -z "${KOKORO_OWN_SESSION_BUS:-}" ]; then
        exec dbus-run-session -- env KOKORO_OWN_SESSION_BUS=1 bash "$0" "$@"
    fi
}

needs_atspi_client() {
    local tool
    for tool in dbus-send dbus-update-activation-environment "$python" \
        /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null ||
            { echo "$(basename "$0" .sh): SKIP: $tool is not installed"; exit 77; }
    done
    "$python" -c 'import pyatspi' 2>/dev/null ||
        { echo "$(basename "$0" .sh): SKIP: $python has no pyatspi (python3-pyatspi)"; exit 77; }
}
