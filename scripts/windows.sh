#!/usr/bin/env bash
# Makes the Windows program: builds Qt for MinGW once from Debian's own Qt source, cross-builds
# kokoromitoosu.exe and its tests, lays out build-windows/kokoromitoosu-<version>-win64/ with
# the DLLs and fonts it needs, zips it and makes its installer (.msi) beside the zip, with the
# sources archive (-sources.tar) that the licences ask to go with them: the program's source at
# the build's commit and the Debian source packages the DLLs come from;
# `scripts/windows.sh test` also runs the tests under Wine.
#
#   scripts/windows.sh [all|qt|build|package|test|cached]
#     all (the default): qt, build and package; test: all, then the tests under Wine;
#     cached: only says, by its status, whether the MinGW Qt is cached for this host Qt.
#
# KOKORO_WINDOWS_CACHE names the folder that keeps the MinGW Qt between runs
# (default ~/.cache/kokoromitoosu); it is rebuilt only when the host Qt's version changes.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
stage=${1:-all}

jobs=${KOKORO_WINDOWS_JOBS:-8}
qt_jobs=${KOKORO_WINDOWS_QT_JOBS:-12}
# HOME may be unset in a bare environment; the user's home folder is then asked of the system.
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
cache_root=${KOKORO_WINDOWS_CACHE:-$home/.cache/kokoromitoosu}
# The picture converter for this machine comes from build/, the program's tree.
host_build=$source_dir/build
build=$source_dir/build-windows
triple=x86_64-w64-mingw32
mingw_runtime_dirs=("/usr/lib/gcc/$triple/12-posix" "/usr/$triple/lib")

say() { echo "windows: $*"; }
source scripts/packages.sh

# The host Qt's version, and its source: the MinGW Qt is built from exactly that version.
# shellcheck source=debian-qt-source.sh
source scripts/debian-qt-source.sh
# Its cached build is $cache_root/qt6-mingw-<upstream version>.
qt_kind=mingw

# The cross build needs what the host build needs; its tests under Wine need the tests'
# packages besides (a virtual display, its tools, a printer queue).
install_packages() {
    bash scripts/setup.sh "${1:-run}"
    local packages=(
        # the cross compilers (POSIX threads, which Qt needs) and their resource compiler
        g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
        # Qt's own build
        ninja-build
        # apt-get source unpacks with dpkg-source
        dpkg-dev
        # the program's source at the build's commit, for the sources archive
        git
        # running the Windows build and its tests; reading a message box's copied text
        wine64 xclip
    )
    install_missing_packages windows "${packages[@]}"
}

# Qt 6 for MinGW from Debian's qtbase source, with the host Qt's moc, rcc and uic.
build_qt() {
    if qt_is_cached; then
        say "MinGW Qt $(cat "$qt_stamp") is cached in $qt_prefix"
        return
    fi
    local version work qt_source
    version=$(host_qt_version)
    work=$cache_root/qt6-mingw-work
    say "building MinGW Qt $version into $qt_prefix (once; about 10 minutes on 12 cores)"
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work" "$qt_prefix"
    qt_source=$(fetch_qt_source "$work")
    # Qt's toolchain file loads the one Qt was built with: keep that copy beside Qt.
    cp packaging/windows/mingw-w64-x86_64.cmake "$qt_prefix/mingw-w64-x86_64.cmake"
    # Debian's source leaves out wintab.h, hence no tablet events; the Windows platform plugin
    # of 6.4.2 does not compile without OpenGL, hence desktop OpenGL.
    cmake -S "$qt_source" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DFEATURE_dbus=OFF -DFEATURE_sql=OFF \
        -DFEATURE_tabletevent=OFF \
        -DINPUT_opengl=desktop \
        >"$work/configure.log"
    cmake --build "$work/build" --parallel "$qt_jobs" >"$work/build.log"
    cmake --install "$work/build" >"$work/install.log"
    echo "$version" >"$qt_stamp"
    rm -rf "$work"
    say "MinGW Qt $version is in $qt_prefix"
}

# Qt's own Japanese captions (the question box's buttons) for the programs that run from the
# build tree; the packaged folder has its own copy.
add_qt_translations() {
    mkdir -p "$qt_prefix/translations"
    cp -u /usr/share/qt6/translations/qtbase_*.qm "$qt_prefix/translations/"
}

# The picture converter runs at build time, so it is built for this machine and handed to
# the cross build.
build_host_tools() {
    bash scripts/host-build.sh "$jobs" kokoro-imageconvert
}

# The commit the source is at, which NOTICES.txt names and the sources archive holds; nothing,
# with the reason, where the source is no git clone of its own or git is missing.
source_commit() {
    if ! command -v git >/dev/null; then
        say "git is not installed (scripts/windows.sh installs it): no commit is named" >&2
        return 0
    fi
    local top
    top=$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null) || top=""
    if [ -z "$top" ] || [ "$(realpath "$top")" != "$(realpath "$source_dir")" ]; then
        say "$source_dir is not a git clone: no commit is named, and no sources archive can" \
            "be made (clone the program's repository to make a package to publish)" >&2
        return 0
    fi
    git -C "$source_dir" rev-parse --verify HEAD
}

build_program() {
    add_qt_translations
    build_host_tools
    local commit
    commit=$(source_commit)
    cmake -S . -B "$build" -G Ninja \
        -DKOKORO_SOURCE_COMMIT="$commit" \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DKOKORO_HOST_TOOLS_DIR="$host_build/tools/imageconvert" \
        "-DKOKORO_WINDOWS_RUNTIME_DIRS=$(IFS=';'; echo "${mingw_runtime_dirs[*]}")"
    cmake --build "$build" -j"$jobs"
}

# wixl and msibuild (msitools) make the installer.
install_installer_tools() {
    install_missing_packages windows wixl msitools
}

# The folder a user unpacks, as the build installs it (packaging/): the program, its portraits
# and fonts, the Qt and MinGW DLLs and plugins it loads, and their licences; the zip of it, and
# the installer of the same files. The build names the folder and the version.
package_program() {
    local package_name package_version sources_name source_commit debian_sources
    # shellcheck source=/dev/null
    source "$build/windows-package.sh"
    local dir=$build/$package_name
    rm -rf "$dir" "$dir.zip" "$dir.msi"
    cmake --install "$build" --component kokoromitoosu --prefix "$dir" >/dev/null
    $triple-strip --strip-unneeded "$dir"/*.dll "$dir"/*/*.dll "$dir/kokoromitoosu.exe"
    # Python's zip marks the Japanese file names as UTF-8, which Windows needs to unpack them
    # under their names; Info-ZIP's zip leaves them in no stated encoding.
    (cd "$build" && python3 -m zipfile -c "$package_name.zip" "$package_name")
    bash packaging/windows/make-msi.sh "$dir" "$build/packaging/kokoromitoosu.ico" \
        "$dir.msi" "$package_version"
    make_sources_archive
    say "made $dir, $dir.zip, $dir.msi and $build/$sources_name"
}

# The sources archive beside the zip and the installer, as NOTICES.txt tells: the program's
# source at the build's commit (git archive) and, in debian/, the Debian source packages of the
# versions that the build took its files from, each as its .dsc with the files it names. These
# are kept in the cache between runs.
make_sources_archive() {
    local archive=$build/$sources_name
    rm -f "$archive"
    if [ -z "$source_commit" ]; then
        say "no sources archive: the build names no commit of the program's source, so it" \
            "cannot be published; make it from a git clone, where git is installed" >&2
        return 1
    fi
    if [ -n "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ]; then
        say "warning: the source has changes that are not committed; the binaries hold them," \
            "but the sources archive, of commit $source_commit, does not: commit them and run" \
            "this again before publishing" >&2
    fi
    local debian=$cache_root/debian-sources stage=$build/sources-stage
    local top=${sources_name%.tar}
    mkdir -p "$debian"
    enable_debian_sources
    rm -rf "$stage"
    mkdir -p "$stage/$top/debian"
    local source name version dsc file missing=()
    for source in $debian_sources; do
        name=${source%%=*}
        version=${source#*=}
        dsc=${name}_${version#*:}.dsc
        # apt-get keeps the files it has already fetched, when their checksums are right; the
        # lock keeps two builds on one machine from fetching the same file at once.
        if ! (cd "$debian" && flock "$debian.lock" apt-get source --download-only --only-source \
            "$name=$version" >"$debian/$name.log" 2>&1); then
            grep -E '^(E|Err):' "$debian/$name.log" >&2 || true
        fi
        if [ ! -f "$debian/$dsc" ]; then
            missing+=("$dsc")
            continue
        fi
        for file in "$dsc" $(awk '/^Files:/ { on = 1; next } !/^ / { on = 0 } on { print $3 }' \
            "$debian/$dsc"); do
            if [ -f "$debian/$file" ]; then
                ln -f "$debian/$file" "$stage/$top/debian/" 2>/dev/null ||
                    cp "$debian/$file" "$stage/$top/debian/"
            else
                missing+=("$file")
            fi
        done
    done
    # What the archive could not fetch is named in it, and said: such an archive is not one to
    # publish.
    if [ ${#missing[@]} -gt 0 ]; then
        printf '%s\n' "These files of the Debian source packages could not be fetched when this" \
            "archive was made; it is not complete without them. Debian keeps them at" \
            "https://snapshot.debian.org/package/<name>/<version>/." "" "${missing[@]}" \
            >"$stage/$top/debian/MISSING.txt"
        say "warning: the sources archive lacks ${missing[*]}, which apt-get could not fetch:" \
            "do not publish it without them" >&2
    fi
    git -C "$source_dir" archive --format=tar.gz \
        --prefix="kokoromitoosu-$package_version-$source_commit/" \
        -o "$stage/$top/kokoromitoosu-$package_version-$source_commit.tar.gz" "$source_commit"
    tar -C "$stage" -cf "$archive" --owner=0 --group=0 --sort=name "$top"
    rm -rf "$stage"
}

test_program() {
    local status=0
    # One Wine server for the build's prefix, shared by the tests, from the first to the last.
    "$build/wine-run.sh" --server-start || status=$?
    if [ "$status" -eq 0 ]; then
        ctest --test-dir "$build" --output-on-failure -j"${KOKORO_WINDOWS_TEST_JOBS:-4}" ||
            status=$?
    else
        echo "windows: cannot start the Wine server of $build/wine-prefix" >&2
    fi
    "$build/wine-run.sh" --server-kill || true
    return "$status"
}

name_qt_folder
case $stage in
    all) install_packages; install_installer_tools; build_qt; build_program; package_program ;;
    qt) install_packages; build_qt ;;
    build) build_program ;;
    package) install_installer_tools; package_program ;;
    test)
        install_packages test
        install_installer_tools
        build_qt
        build_program
        package_program
        test_program
        ;;
    cached) qt_is_cached ;;
    *) echo "usage: $0 [all|qt|build|package|test|cached]" >&2; exit 2 ;;
esac
