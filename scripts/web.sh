#!/usr/bin/env bash
# Makes the browser program: builds Qt for WebAssembly once from Debian's own Qt source with
# Debian's emscripten, builds kokoromitoosu for the browser and lays out
# build-web/kokoromitoosu-1.00-web/, a folder of static files any web host can serve.
#
#   scripts/web.sh [all|qt|build|package|test|serve|bench|cached]
#     all (the default): qt, build and package; test: all, then the engine's tests under node
#     and the page's tests in headless Chromium; serve: serves the folder on 127.0.0.1;
#     bench: all, then what a first visit costs; cached: only says, by its status, whether the
#     WebAssembly Qt is cached for this host Qt.
#
# KOKORO_WEB_CACHE names the folder that keeps the WebAssembly Qt between runs
# (default ~/.cache/kokoromitoosu); it is rebuilt only when the host Qt's version changes.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
stage=${1:-all}
source scripts/packages.sh
# shellcheck source=debian-qt-source.sh
source scripts/debian-qt-source.sh
# Its cached build is $cache_root/qt6-wasm-<upstream version>.
qt_kind=wasm

jobs=${KOKORO_WEB_JOBS:-8}
# HOME may be unset in a bare environment; the user's home folder is then asked of the system.
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
cache_root=${KOKORO_WEB_CACHE:-$home/.cache/kokoromitoosu}
build=$source_dir/build-web
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
name=kokoromitoosu-1.00-web
site=$build/$name

say() { echo "web: $*"; }

install_packages() {
    bash scripts/setup.sh
    local packages=(
        # the WebAssembly compiler, and Qt's own build
        emscripten ninja-build
        # apt-get source unpacks with dpkg-source
        dpkg-dev
        # the page's tests and benchmark: a headless browser driven over its DevTools protocol
        chromium
    )
    # node's package manager fetches the browser driver; a node from outside Debian brings its own.
    command -v npm >/dev/null || packages+=(npm)
    install_missing_packages web "${packages[@]}"
}

# Qt finds emscripten through an emsdk's layout; Debian's emscripten is laid out as one.
emsdk=$cache_root/emsdk-debian
use_debian_emscripten() {
    mkdir -p "$emsdk/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$emsdk/.emscripten"
    ln -sfn /usr/bin/emcc "$emsdk/upstream/emscripten/emcc"
    export EMSDK=$emsdk
    # emscripten's own node modules (acorn) are Debian's, which a node from elsewhere misses.
    export NODE_PATH=/usr/share/nodejs
}

# Qt 6 for WebAssembly from Debian's qtbase source, with the host Qt's moc, rcc and uic: one
# thread, no network, no SQL, no D-Bus; static, as Qt for WebAssembly is. Qt Test is kept
# for the engine's tests, which run under node.
build_qt() {
    if qt_is_cached; then
        say "WebAssembly Qt $(cat "$qt_stamp") is cached in $qt_prefix"
        return
    fi
    local version work qt_source
    version=$(host_qt_version)
    work=$cache_root/qt6-wasm-work
    say "building WebAssembly Qt $version into $qt_prefix (once; about 8 minutes on 8 cores)"
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work" "$qt_prefix"
    qt_source=$(fetch_qt_source "$work")
    cmake -S "$qt_source" -B "$work/build" -G Ninja \
        -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_SHARED_LIBS=OFF \
        -DFEATURE_thread=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        >"$work/configure.log"
    cmake --build "$work/build" --parallel "$jobs" >"$work/build.log"
    cmake --install "$work/build" >"$work/install.log"
    echo "$version" >"$qt_stamp"
    rm -rf "$work"
    say "WebAssembly Qt $version is in $qt_prefix"
}

# The picture converter runs at build time, so it is built for this machine and handed to
# the browser build.
host_build=$source_dir/build-web-host
build_host_tools() {
    cmake -S . -B "$host_build" -DBUILD_TESTING=ON >/dev/null
    cmake --build "$host_build" --target kokoro-imageconvert -j"$jobs"
}

build_program() {
    build_host_tools
    mkdir -p "$build"
    "$qt_prefix/bin/qt-cmake" -S . -B "$build" -G Ninja \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DKOKORO_HOST_TOOLS_DIR="$host_build/tools/imageconvert" >"$build/configure.log" 2>&1 ||
        { cat "$build/configure.log" >&2; exit 1; }
    cmake --build "$build" -j"$jobs"
}

# The files of one of the IPA P fonts and the licence they come under.
font_file() { find /usr/share/fonts/opentype /usr/share/fonts/truetype -name "$1" | head -n1; }

# The canvas holds the three windows as the browser places them.
screen_width=900
screen_height=440

# The folder a web host serves: the page, the program, Qt's loader, the fonts, the portraits.
package_program() {
    rm -rf "$site"
    mkdir -p "$site/fonts"
    cp "$build/bin/kokoromitoosu.js" "$build/bin/kokoromitoosu.wasm" "$build/bin/qtloader.js" \
        "$build/bin/男.bmp" "$build/bin/おかま.bmp" "$build/bin/女.bmp" app/web/page.js "$site/"
    local font
    for font in ipagp.ttf ipamp.ttf; do
        cp "$(font_file "$font")" "$site/fonts/"
    done
    cp /usr/share/doc/fonts-ipafont-gothic/copyright "$site/fonts/IPA-font-licence.txt"
    "$host_build/tools/imageconvert/kokoro-imageconvert" assets/icons/input-window.xpm \
        "$site/favicon.png" --scale 1
    cp LICENSE "$site/LICENSE.txt"
    local total
    total=$(cat "$site/kokoromitoosu.wasm" "$site/kokoromitoosu.js" "$site"/fonts/*.ttf | wc -c)
    sed -e "s/@TOTAL_BYTES@/$total/" -e "s/@SCREEN_WIDTH@/$screen_width/" \
        -e "s/@SCREEN_HEIGHT@/$screen_height/" app/web/index.html >"$site/index.html"
    say "made $site"
}

# The page's tests drive Debian's Chromium through puppeteer-core, pinned in tests/web.
install_test_client() {
    (cd tests/web && npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
}

# The desktop program's pictures of its windows, on Qt's offscreen platform with the page's
# fonts, for the page's test to compare with.
desktop_pictures() {
    cmake --build "$host_build" --target kokoro_window_pictures -j"$jobs" >/dev/null
    QT_QPA_PLATFORM=offscreen "$host_build/bin/kokoro_window_pictures" "$site/fonts" \
        "$build/desktop-pictures" 2>/dev/null
}

test_program() {
    local status=0
    ctest --test-dir "$build" --output-on-failure -j4 || status=$?
    install_test_client
    desktop_pictures
    (cd tests/web && KOKORO_WEB_SITE="$site" KOKORO_DESKTOP_PICTURES="$build/desktop-pictures" \
        node --test --test-concurrency=1 page.test.js) || status=$?
    return "$status"
}

bench_program() {
    install_test_client
    (cd tests/web && KOKORO_WEB_SITE="$site" node ../../bench/web-first-visit.js)
}

serve_site() {
    local port=${KOKORO_WEB_PORT:-8019}
    [ -f "$site/index.html" ] || { say "no $site yet: run scripts/web.sh first" >&2; exit 1; }
    say "serving $site on http://127.0.0.1:$port/ (Ctrl+C ends it)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
}

name_qt_folder
use_debian_emscripten
case $stage in
    all) install_packages; build_qt; build_program; package_program ;;
    qt) install_packages; build_qt ;;
    build) build_program ;;
    package) package_program ;;
    test) install_packages; build_qt; build_program; package_program; test_program ;;
    bench) install_packages; build_qt; build_program; package_program; bench_program ;;
    serve) serve_site ;;
    cached) qt_is_cached ;;
    *) echo "usage: $0 [all|qt|build|package|test|serve|bench|cached]" >&2; exit 2 ;;
esac
