#!/usr/bin/env bash
# Takes the README's picture of the input window on a Wayland desktop: weston or GNOME's
# mutter, where Qt draws the window's frame itself, or KDE's KWin, which draws its own title
# bar and finds the program's icon through its desktop file, installed from the program's
# build for the picture.
# usage: scripts/wayland-screenshot.sh [PROGRAM [OUTPUT-FOLDER [weston|mutter|kwin]]]
set -u
cd "$(dirname "$0")/.." || exit 1
program=$(realpath "${1:-build/bin/kokoromitoosu}")
pictures=$(realpath -m "${2:-docs/screenshots}")
desktop=${3:-weston}
. tests/e2e/lib/x-session.sh
. tests/e2e/lib/wayland-session.sh
[ "$desktop" = weston ] || use_own_session_bus "$program" "$pictures" "$desktop"
mkdir -p "$pictures"

case $desktop in
weston) picture="input-window-wayland" ;;
mutter) picture="input-window-gnome" ;;
kwin)
    picture="input-window-kde"
    build=$(dirname "$(dirname "$program")")
    cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
        fail "cannot install the program from $build: $(cat "$work/install.log")"
    export XDG_DATA_DIRS="$work/prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
    program="$work/prefix/bin/kokoromitoosu"
    ;;
*) fail "no desktop $desktop: weston, mutter or kwin" ;;
esac
start_wayland_session "$desktop"
start_wayland_program "$program"
find_window 255,255,192 359 271 "the input window"
# Active, as the user sees it once they click its caption: mutter does not activate it by
# itself. Then the pointer out of the way, and the window painted in full.
[ "$desktop" = mutter ] && click_at $((left + 60)) $((top - 15))
xdotool mousemove --window "$compositor" 1279 959
sleep 0.7
screenshot "$work/screen.png"
if [ "$frame_kind" = own ]; then
    # The client area with Qt's frame: 3 pixels at the sides and below, a 30-pixel title bar.
    crop="$((359 + 6))x$((271 + 33))+$((left - 3))+$((top - 30))"
else
    # The client area with KWin's title bar above it, up to the desktop's black.
    bar=0
    while [ "$bar" -lt "$top" ] && [ "$(convert "$work/screen.png" -format \
        "%[pixel:p{$((left + 180)),$((top - bar - 1))}]" info:)" != "srgb(0,0,0)" ]; do
        bar=$((bar + 1))
    done
    crop="359x$((271 + bar))+$left+$((top - bar))"
fi
convert "$work/screen.png" -crop "$crop" +repage "$pictures/$picture.png" ||
    fail "cannot cut out the input window"
say "took $pictures/$picture.png"
