#!/usr/bin/env bash
# The windows under two dark themes as the platform delivers them on X11: Qt's KDE theme
# reading Breeze Dark from kdeglobals, and the GTK theme with Adwaita's dark variant. Each
# route must give a dark palette; then every fixed text must read on its ground and Enter on
# an option must still press 診断. usage: dark-theme-routes.sh UI-DARK-THEMES-TEST
set -u
. "$(dirname "$0")/lib/x-session.sh"
test_program=$1
here=$(cd "$(dirname "$0")" && pwd)
start_x_session

# The KDE theme is Qt's own and reads kdeglobals from the XDG configuration folder.
mkdir -p "$work/kde"
cp "$here/breeze-dark.kdeglobals" "$work/kde/kdeglobals"
say "KDE Breeze Dark"
env QT_QPA_PLATFORM=xcb KOKORO_EXPECT_DARK_THEME=1 XDG_CONFIG_HOME="$work/kde" \
    KDE_SESSION_VERSION=5 XDG_CURRENT_DESKTOP=KDE QT_QPA_PLATFORMTHEME=kde \
    "$test_program" platformPalette enterOnOptionDiagnoses ||
    fail "the windows under KDE Breeze Dark"

dpkg-query -W -f='${Status}' qt6-gtk-platformtheme 2>/dev/null | grep -q 'install ok installed' ||
    fail "qt6-gtk-platformtheme is not installed (scripts/setup.sh installs it)"
say "GTK Adwaita-dark"
env QT_QPA_PLATFORM=xcb KOKORO_EXPECT_DARK_THEME=1 QT_QPA_PLATFORMTHEME=gtk3 \
    GTK_THEME=Adwaita:dark "$test_program" platformPalette enterOnOptionDiagnoses ||
    fail "the windows under GTK Adwaita-dark"
say "both routes gave dark palettes, and every fixed text reads on its ground"
