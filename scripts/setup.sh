#!/usr/bin/env bash
# Installs the Debian packages that the program needs, and those of its tests.
# usage: setup.sh [run|test]
#   run: only what building and running the program need (scripts/run.sh);
#   test (the default): that and what the tests, the benchmarks and the checks need besides.
# Idempotent: updates the package lists once and installs only what is missing. Root installs
# them itself, another user through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
purpose=${1:-test}

# Building and running the program.
run_packages=(
    # build
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # build: printing asks CUPS what became of a job; the display check talks to X through XCB
    libcups2-dev libxcb1-dev
    # build: Debian's hardening flags (dpkg-buildflags), and what makes the Debian package
    # from the build (dpkg-shlibdeps, file)
    dpkg-dev file
    # run: platform plugins, Qt's Japanese translation, the fonts
    qt6-qpa-plugins qt6-translations-l10n
    fonts-ipafont-mincho fonts-ipafont-gothic
)

# The tests, the benchmarks and the static checks, besides.
test_packages=(
    # tests: another CJK font than the designed ones (the windows with only Noto CJK visible)
    fonts-noto-cjk
    # tests: a virtual display with a window manager, window tools, pictures
    xvfb xauth openbox xdotool x11-utils imagemagick poppler-utils
    # tests: a Wayland desktop (weston in a virtual X display) and Qt's Wayland platform
    weston qt6-wayland
    # tests: GNOME's and KDE's Wayland compositors, nested in a virtual X display, with KDE's
    # own window decoration
    mutter kwin-wayland kwin-style-breeze
    # tests: accessibility turned on offscreen, through Qt's platform interface, as a screen
    # reader turns it on
    qt6-base-private-dev
    # tests: a screen reader's view over AT-SPI, on a session bus of its own
    at-spi2-core dbus-daemon dbus-bin python3-pyatspi gir1.2-atspi-2.0
    # tests: a desktop's D-Bus, whose dbus-launch libdbus calls to start a session bus for a
    # program that finds none; the tests that must not have one give the program a bus
    dbus-x11
    # tests: Orca reading the program, speaking through speech-dispatcher into a log (its
    # generic module; libao's null driver stands for a sound card)
    orca speech-dispatcher speech-dispatcher-audio-plugins python3-speechd python3-gi procps
    # tests: typing names through fcitx5 with mozc while Orca runs
    fcitx5 fcitx5-mozc fcitx5-frontend-qt6
    # tests: dark themes as two platform themes deliver them (qt6ct's colour schemes, GTK's
    # Adwaita dark); Qt's own KDE theme needs no package
    qt6ct qt6-gtk-platformtheme
    # tests: a real printer queue
    cups cups-client cups-bsd printer-driver-cups-pdf
    # desktop integration and packaging checks
    desktop-file-utils appstream lintian
    # the engine's fuzzer (clang's libFuzzer) and benchmark
    clang-14 libclang-rt-14-dev libbenchmark-dev
    # static checks (the C++, the shell scripts and the Python: the pyflakes3 command, which
    # python3-pyflakes alone lacks), and the list of the sources that they read
    clang-tidy clang-format cppcheck shellcheck pyflakes3 python3 git
)

case $purpose in
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: setup.sh [run|test]" >&2
        exit 2
        ;;
esac
install_missing_packages setup "${packages[@]}"
echo "setup: every package for $purpose is installed"
