#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the program needs.
# Idempotent: updates the package lists once and installs only what is missing.
set -euo pipefail

packages=(
    # build
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # build: printing asks CUPS what became of a job
    libcups2-dev
    # run: platform plugins, Qt's Japanese translation, the fonts
    qt6-qpa-plugins qt6-translations-l10n
    fonts-ipafont-mincho fonts-ipafont-gothic
    # tests: another CJK font than the designed ones (the windows with only Noto CJK visible)
    fonts-noto-cjk
    # tests: a virtual display with a window manager, window tools, pictures
    xvfb xauth openbox xdotool x11-utils imagemagick poppler-utils
    # tests: a Wayland desktop (weston in a virtual X display) and Qt's Wayland platform
    weston qt6-wayland
    # tests: GNOME's and KDE's Wayland compositors, nested in a virtual X display, with KDE's
    # own window decoration
    mutter kwin-wayland kwin-style-breeze
    # tests: a screen reader's view over AT-SPI, on a session bus of its own
    at-spi2-core dbus-daemon dbus-bin python3-pyatspi gir1.2-atspi-2.0
    # tests: dark themes as two platform themes deliver them (qt6ct's colour schemes, GTK's
    # Adwaita dark); Qt's own KDE theme needs no package
    qt6ct qt6-gtk-platformtheme
    # tests: a real printer queue
    cups cups-client cups-bsd printer-driver-cups-pdf
    # desktop integration and packaging checks
    desktop-file-utils appstream dpkg-dev file
    # the engine's fuzzer (clang's libFuzzer) and benchmark
    clang-14 libclang-rt-14-dev libbenchmark-dev
    # benchmarks: the start-up observer reads the virtual display through XCB
    libxcb1-dev
    # static checks
    clang-tidy cppcheck python3
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: every package is installed"
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
# Another install on the same machine may hold the package lock: wait for it.
wait_for_lock=(-o DPkg::Lock::Timeout=900)
$SUDO apt-get "${wait_for_lock[@]}" update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${wait_for_lock[@]}" install -y \
    --no-install-recommends "${missing[@]}"
