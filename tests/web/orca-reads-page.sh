#!/usr/bin/env bash
# Orca itself reads the web page in Debian's Chromium on a virtual desktop: the print question
# is told the first time it opens, and closing it with Esc or キャンセル tells no result again.
# Each utterance is written to a speech log.
#
#   tests/web/orca-reads-page.sh SITE_DIR
set -u
site=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../e2e/lib/orca-session.sh
. "$here/../e2e/lib/orca-session.sh"
needs_orca "$@"
command -v chromium >/dev/null || skip "chromium is not installed"
start_orca_session

# The site on a port of its own, as any static host serves it; unbuffered (-u), since its port
# is read from what it prints into a file.
"$python" -u -m http.server --bind 127.0.0.1 --directory "$site" 0 >"$work/http.log" 2>&1 &
session_pids="$session_pids $!"
port=""
for _ in $(seq 100); do
    port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/http.log" | head -n 1)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || fail "the page's host did not start: $(cat "$work/http.log")"

# Chromium's sandbox refuses to start as root; as any other user it stays on.
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
start_program chromium "${sandbox[@]}" --user-data-dir="$work/chromium" --no-first-run \
    --no-default-browser-check --disable-gpu --disable-background-networking \
    --disable-component-update --disable-sync --force-renderer-accessibility \
    --window-size=1280,900 "http://127.0.0.1:$port/"
wait_for_window "^ココロミトオス" "the page's window"
# shellcheck disable=SC2154 # $window is set by wait_for_window (x-session.sh, sourced above)
xdotool windowactivate --sync "$window" || fail "cannot activate the page's window"
timeout 300 "$python" "$here/orca_reads_page.py" "$work/speech.log" ||
    orca_fail "Orca did not read the page's print question as expected"
say "Orca told the print question each time it opened, and no result when it closed"
