#!/usr/bin/env bash
# Builds the Debian package with CPack as the README says, checks its control data, its contents
# and what lintian says of it, unpacks it into a staging root and starts the program from there.
# usage: debian-package.sh BUILD_DIR APP_ID VERSION
set -u

build=$1
app_id=$2
version=$3
# The portraits' names are Japanese: CPack takes them, and tar lists them as they are, only in a
# UTF-8 locale, which the README's command sets for CPack too. The test itself may run in any.
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
source "$here/installed-layout.sh"

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "debian-package: SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT


if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
fi
shopt -s nullglob
packages=("$work"/out/kokoromitoosu_"$version"_*.deb)
if [ ${#packages[@]} -ne 1 ]; then
    ls -l "$work/out"
    echo "FAIL: cpack made no kokoromitoosu_${version}_<arch>.deb"
    exit 1
fi
package=${packages[0]}
echo "package: $(basename "$package")"

field() { dpkg-deb -f "$package" "$1"; }
has_dependency() { field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$1"; }

check "Package is kokoromitoosu" test "$(field Package)" = kokoromitoosu
check "Version is $version" test "$(field Version)" = "$version"
check "Section is games" test "$(field Section)" = games
check "Maintainer is set" test -n "$(field Maintainer)"
check "Description is set" test -n "$(field Description)"
for dependency in fonts-ipafont-mincho fonts-ipafont-gothic libqt6core6 libqt6gui6 \
    libqt6widgets6 libc6 libcups2; do
    check "Depends names $dependency" has_dependency "$dependency"
done
check "Recommends names qt6-translations-l10n" \
    grep -qw qt6-translations-l10n <<<"$(field Recommends)"

# The package holds the program, its desktop files and its documents, and nothing else of
# the build.
dpkg-deb -c "$package" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/contents"
{
    echo usr/games/kokoromitoosu
    echo usr/lib/kokoromitoosu/kokoromitoosu
    echo usr/lib/kokoromitoosu/男.bmp
    echo usr/lib/kokoromitoosu/おかま.bmp
    echo usr/lib/kokoromitoosu/女.bmp
    echo "usr/share/applications/$app_id.desktop"
    echo "usr/share/metainfo/$app_id.metainfo.xml"
    for size in 16 32 48 64 128 256; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
    echo usr/share/man/man6/kokoromitoosu.6.gz
    echo usr/share/doc/kokoromitoosu/changelog.gz
    echo usr/share/doc/kokoromitoosu/copyright
} | sort >"$work/expected"
if ! check "the package holds exactly the program's files" cmp -s "$work/expected" "$work/contents"; then
    diff "$work/expected" "$work/contents"
fi
check "every entry belongs to root:root" \
    test -z "$(dpkg-deb -c "$package" | awk '$2 != "root/root"')"

if command -v apt-get >/dev/null; then
    # Resolves the dependencies against this machine's packages; nothing is installed.
    check "apt-get can install it (simulated)" \
        bash -c "apt-get install -s '$package' >'$work/apt.log' 2>&1 && grep -q '^Inst kokoromitoosu ' '$work/apt.log' || { cat '$work/apt.log'; false; }"
fi

# Installed-Size in KiB lies between the files' sizes and that plus 1 KiB for each entry.
read -r file_kib entries < <(dpkg-deb -c "$package" |
    awk '{ n++ } $1 ~ /^-/ { kib += int(($3 + 1023) / 1024) } END { print kib, n }')
installed_size=$(field Installed-Size)
check "Installed-Size ($installed_size KiB) is what its $entries entries take ($file_kib KiB of files)" \
    test "$installed_size" -ge "$file_kib" -a "$installed_size" -le $((file_kib + entries))

# Everything that lintian reports as an error or a warning fails, and so does a hardening
# feature that it misses, which it reports as information only. The fortified functions are
# the exception: lintian looks for their checked variants in the binary, which the compiler
# leaves out where it can prove a call safe, as it can for each of the program's own; that the
# program is compiled with them is checked in its compile commands instead.
lintian --fail-on error,warning --display-info "$package" >"$work/lintian.log" 2>&1
lintian_status=$?
sed 's/^/    lintian: /' "$work/lintian.log"
check "lintian finds no error or warning" test "$lintian_status" -eq 0
check "lintian finds every hardening feature" test -z "$(grep -E '^[EWI]: [^ ]+ hardening-' \
    "$work/lintian.log" | grep -v ' hardening-no-fortify-functions ')"
compiled_with_fortify() {
    python3 - "$build/compile_commands.json" <<'PY'
import json, sys
commands = [e["command"] for e in json.load(open(sys.argv[1])) if "/app/" in e["file"]]
sys.exit(0 if commands and all("-D_FORTIFY_SOURCE=" in c for c in commands) else 1)
PY
}
check "the program is compiled with fortified functions" compiled_with_fortify

root="$work/root"
dpkg-deb -x "$package" "$root"
check "the copyright file is in Debian's machine-readable format" \
    test "$(head -n 1 "$root/usr/share/doc/kokoromitoosu/copyright")" = \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
check_installed_layout "$root/usr" "$app_id" games

if [ "$failures" -ne 0 ]; then
    echo "debian-package: $failures check(s) failed"
    exit 1
fi
"$here/start-under-xvfb.sh" "$root/usr/games/kokoromitoosu" "$root/usr/lib/kokoromitoosu/男.bmp"
