# The packaged Windows program under Wine on a virtual display, for a test whose arguments are
# PACKAGE-FOLDER WINE-RUN: source it from bash with the script's arguments, as
# `. "$(dirname "$0")/package-session.sh" "$@"`. It sets $package and $wine_run, gives what
# ../e2e/lib/x-session.sh and wine-session.sh give, and fails at once when the folder holds no
# packaged program.
#
# needs_tools TOOL...   skips the test unless every TOOL is installed
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib/x-session.sh"
package=$1
wine_run=$2
. "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"

[ -f "$package/kokoromitoosu.exe" ] ||
    fail "no packaged program in $package (scripts/windows.sh package lays it out)"

needs_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
}
