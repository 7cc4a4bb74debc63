#!/usr/bin/env bash
# Makes the web page: builds the diagnosis engine for the browser with Debian's emscripten,
# writes the windows' style sheet and data from their design tables, and lays out
# build-web/kokoromitoosu-<version>-web/, a folder of static files any web host can serve from
# any path.
#
#   scripts/web.sh [all|test|serve|bench|screenshots]
#     all (the default): build and lay out the folder; test: all, then the engine's module
#     against the desktop engine under node and the page's tests in headless Chromium; serve:
#     serves the folder on 127.0.0.1; bench: all, then what a visit costs (bench/README.md);
#     screenshots: all, then the README's pictures of the page on a laptop and on a phone.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
stage=${1:-all}
source scripts/packages.sh

jobs=${KOKORO_WEB_JOBS:-4}
build=$source_dir/build-web
# The build's own tools and the tests' native helpers come from build/, the program's tree.
host_build=$source_dir/build
# The site's folder and the portraits' drawings (name_site, once the host build has run).
site=""
drawings=""
# Debian's own python, whose fontTools cuts the fonts (a python earlier on PATH may lack it).
python=/usr/bin/python3

say() { echo "web: $*"; }

# What the host build needs; the test stage's Orca check needs the tests' packages besides.
install_packages() {
    bash scripts/setup.sh "${1:-run}"
    local packages=(
        # the engine's WebAssembly compiler
        emscripten
        # the page's tests and benchmark: a headless browser driven over its DevTools protocol
        chromium
        # the fonts' subsets and the app's icons
        python3-fonttools python3-brotli imagemagick
    )
    # node's package manager fetches the browser driver; a node from outside Debian brings its own.
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
    install_missing_packages web "${packages[@]}"
}

# The engine alone, compiled with emscripten: engine.js and engine.wasm.
build_engine() {
    # emscripten's own node modules (acorn) are Debian's, which a node from elsewhere misses.
    export NODE_PATH=/usr/share/nodejs
    emcmake cmake -S web/engine -B "$build/engine" -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
    cmake --build "$build/engine" -j"$jobs"
}

# The build's own tools and the tests' native helpers, built for this machine.
build_host_tools() {
    bash scripts/host-build.sh "$jobs" kokoro-imageconvert kokoro-webdesign \
        kokoro_engine_texts kokoro_window_boxes
    name_site
}

# The folder's name, with the project's version, and the portraits' drawings, as the host
# build writes them.
name_site() {
    local site_name portrait_drawings
    # shellcheck source=/dev/null
    source "$host_build/web-site.sh"
    site=$build/$site_name
    drawings=$portrait_drawings
}

# The folder a web host serves: the page, the engine, the design, the fonts, the portraits,
# the icons, the manifest and the service worker, which lists them all and so comes last.
package_site() {
    rm -rf "$site"
    mkdir -p "$site/portraits"
    cp web/index.html web/page.css "$site/"
    # The page's modules; the service worker is written last, from its template.
    local module
    for module in web/*.js; do
        [ "$module" = web/service-worker.js ] || cp "$module" "$site/"
    done
    cp "$build/engine/engine.js" "$build/engine/engine.wasm" "$site/"
    "$host_build/tools/webdesign/kokoro-webdesign" "$site"
    local convert=$host_build/tools/imageconvert/kokoro-imageconvert portrait
    [ -n "$drawings" ] || { say "the design names no portrait"; exit 1; }
    for portrait in $drawings; do
        "$convert" "assets/portraits/$portrait.xpm" "$site/portraits/$portrait.png" --scale 1
    done
    "$convert" assets/icons/input-window.xpm "$site/icon.png" --scale 1
    "$python" web/tools/subset-fonts.py "$site"
    bash web/tools/app-icons.sh "$site"
    cp web/manifest.webmanifest "$site/"
    cp LICENSE "$site/LICENSE.txt"
    # The share preview's absolute address, where KOKORO_WEB_URL gives the site's own.
    "$python" web/tools/share-address.py "$site"
    "$python" web/tools/precache.py "$site"
    say "made $site"
}

build_all() {
    build_engine
    build_host_tools
    package_site
}

# The page's tests drive Debian's Chromium through puppeteer-core, pinned in tests/web.
install_test_client() {
    (cd tests/web && npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
}

test_site() {
    install_test_client
    local boxes=$build/desktop-boxes.json
    QT_QPA_PLATFORM=offscreen "$host_build/bin/kokoro_window_boxes" >"$boxes" 2>/dev/null
    (cd tests/web && KOKORO_WEB_SITE="$site" \
        KOKORO_ENGINE_TEXTS="$host_build/tests/web/kokoro_engine_texts" \
        KOKORO_DESKTOP_BOXES="$boxes" \
        node --test --test-concurrency=1 modules.test.js engine.test.js address.test.js \
            page.test.js page-address.test.js site-extras.test.js)
    # Orca itself reads the page's print question in Chromium; it skips (77) where Orca, its
    # speech or a virtual desktop is missing, or another Orca runs for this user.
    local status=0
    bash tests/web/orca-reads-page.sh "$site" >"$build/orca-reads-page.log" 2>&1 || status=$?
    case $status in
        0) say "Orca read the page's print question" ;;
        77) say "$(grep -m1 SKIP "$build/orca-reads-page.log")" ;;
        *) cat "$build/orca-reads-page.log"; say "Orca did not read the page as expected"; exit 1 ;;
    esac
}

# A first and a second visit's bytes and times, and Lighthouse's scores (bench/README.md).
bench_site() {
    install_test_client
    (cd bench && npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
    KOKORO_WEB_SITE="$site" node bench/web-visits.js
    KOKORO_WEB_SITE="$site" node bench/web-text-sizes.js
    KOKORO_WEB_SITE="$site" node bench/web-long-name.js
    KOKORO_WEB_SITE="$site" node bench/web-lighthouse.js
}

serve_site() {
    local port=${KOKORO_WEB_PORT:-8019}
    [ -f "$host_build/web-site.sh" ] || { say "no web page yet: run scripts/web.sh first" >&2; exit 1; }
    name_site
    [ -f "$site/index.html" ] || { say "no $site yet: run scripts/web.sh first" >&2; exit 1; }
    say "serving $site on http://127.0.0.1:$port/ (Ctrl+C ends it)"
    exec "$python" -m http.server --bind 127.0.0.1 --directory "$site" "$port"
}

case $stage in
    all) install_packages; build_all ;;
    test) install_packages test; build_all; test_site ;;
    bench) install_packages; build_all; bench_site ;;
    screenshots)
        install_packages; build_all; install_test_client
        (cd tests/web && KOKORO_WEB_SITE="$site" node screenshots.js "$source_dir/docs/screenshots") ;;
    serve) serve_site ;;
    *) echo "usage: $0 [all|test|serve|bench|screenshots]" >&2; exit 2 ;;
esac
