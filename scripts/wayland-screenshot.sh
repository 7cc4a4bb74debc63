#!/usr/bin/env bash
# Takes the README's picture of the input window on a Wayland desktop: weston, where Qt draws
# the window's frame itself. usage: scripts/wayland-screenshot.sh [PROGRAM [OUTPUT-FOLDER]]
set -u
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/bin/kokoromitoosu}")
pictures=$(realpath -m "${2:-docs/screenshots}")
. tests/e2e/x-session.sh
. tests/e2e/wayland-session.sh
mkdir -p "$pictures"

start_wayland_session
start_wayland_program "$program"
find_window 255,255,192 359 271 "the input window"
# The pointer out of the way, and the window painted in full.
xdotool mousemove --window "$compositor" 1279 959
sleep 0.7
screenshot "$work/screen.png"
# The client area with Qt's frame: 3 pixels at the sides and below, a 30-pixel title bar.
convert "$work/screen.png" -crop "$((359 + 6))x$((271 + 33))+$((left - 3))+$((top - 30))" \
    +repage "$pictures/input-window-wayland.png" || fail "cannot cut out the input window"
say "took $pictures/input-window-wayland.png"
