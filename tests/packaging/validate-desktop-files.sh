#!/usr/bin/env bash
# Validates the menu entry and the AppStream metainfo as the build configures them.
# usage: validate-desktop-files.sh DESKTOP_FILE METAINFO_FILE
set -u

desktop=$1
metainfo=$2

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "validate-desktop-files: SKIP: $tool is not installed"
        exit 77
    fi
done

status=0
# desktop-file-validate exits 0 on warnings; a warning is a fault here too.
report=$(desktop-file-validate "$desktop" 2>&1) || status=1
if [ -n "$report" ]; then
    echo "$report"
    status=1
fi
# --strict fails on anything above a pedantic hint; the hints are shown all the same.
appstreamcli validate --no-net --strict --pedantic --explain "$metainfo" || status=1

[ "$status" -eq 0 ] && echo "validate-desktop-files: both files are valid"
exit "$status"
