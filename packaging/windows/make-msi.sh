#!/usr/bin/env bash
# Makes the Windows installer from the program folder with wixl (msitools), on Debian.
# usage: make-msi.sh PROGRAM-FOLDER ICON.ico OUTPUT.msi VERSION   (the project's, as 1.00)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "$1" && pwd)
icon=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
output=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
version=${4:?make-msi: give the version as the fourth argument}

for tool in wixl wixl-heat msibuild msiinfo; do
    command -v "$tool" >/dev/null || {
        echo "make-msi: $tool is missing (Debian's wixl and msitools)" >&2
        exit 1
    }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# wixl takes its sources' paths relative to its own folder.
cp "$here/kokoromitoosu.wxs" "$work/"
ln -s "$program" "$work/program"
cp "$icon" "$work/kokoromitoosu.ico"
(cd "$program" && find . -type f | LC_ALL=C sort) |
    wixl-heat --prefix ./ --directory-ref INSTALLDIR --component-group ProgramFiles \
        --var var.SourceDir >"$work/files.wxs"

# wixl writes the database's strings in the code page of WINDOWS_LANGUAGE and drops, without
# a word, those that it cannot write: Japanese Shift_JIS (932), which holds every name here.
# The database is then marked as 932, so that Windows Installer reads them on any Windows.
export WINDOWS_LANGUAGE=ja
rm -f "$output"
(cd "$work" && wixl --arch x64 -D "Version=$version" -D SourceDir=program \
    -D Icon=kokoromitoosu.ico -o "$output" kokoromitoosu.wxs files.wxs)
[ -s "$output" ] || {
    echo "make-msi: wixl wrote no $output" >&2
    exit 1
}
printf '\r\n\r\n932\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
msibuild "$output" -i "$work/_ForceCodepage.idt"

# Every file of the folder under its own name, or the installer is no good.
expected=$(cd "$program" && find . -type f -printf '%f\n' | LC_ALL=C sort)
stored=$(msiinfo export "$output" File | tail -n +4 | cut -f3 | LC_ALL=C sort)
if [ "$stored" != "$expected" ]; then
    echo "make-msi: $output does not hold the folder's files under their names:" >&2
    diff <(echo "$expected") <(echo "$stored") >&2 || true
    rm -f "$output"
    exit 1
fi
echo "make-msi: made $output, version $version, of $(echo "$stored" | wc -l) files"
