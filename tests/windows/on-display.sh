#!/usr/bin/env bash
# Runs a Qt Test program of the Windows build on Qt's Windows platform under Wine, on a virtual
# display with a window manager, in a Wine prefix of its own.
# usage: on-display.sh WINE-RUN PROGRAM.exe [TEST-FUNCTION...]
set -u
. "$(dirname "$0")/../e2e/lib/x-session.sh"
wine_run=$1
shift
. "$(dirname "$0")/wine-session.sh"

start_x_session
env -u QT_QPA_PLATFORM "$wine_run" "$@"
