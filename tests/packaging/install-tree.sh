#!/usr/bin/env bash
# Installs the build into a staging prefix, stripped, checks the installed layout and starts the
# program through the command on the PATH.
# usage: install-tree.sh BUILD_DIR APP_ID
set -u

build=$1
app_id=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/installed-layout.sh"

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
prefix="$staging/usr"


# As the README says: stripped, without the build's debugging information.
if ! cmake --install "$build" --strip --prefix "$prefix" >"$staging/install.log" 2>&1; then
    cat "$staging/install.log"
    echo "FAIL: cmake --install --strip"
    exit 1
fi

check_installed_layout "$prefix" "$app_id"
check "the program is installed stripped" \
    test -z "$(readelf -S "$prefix/lib/kokoromitoosu/kokoromitoosu" | grep -E '\.(debug_info|symtab) ')"

if [ "$failures" -ne 0 ]; then
    echo "install-tree: $failures check(s) failed"
    exit 1
fi
"$here/start-under-xvfb.sh" "$prefix/bin/kokoromitoosu" "$prefix/lib/kokoromitoosu/男.bmp"
