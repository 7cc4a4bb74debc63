#!/usr/bin/env bash
# Times the program's start-up on a virtual display against a bare Qt window: medians and ratios.
#
# bash bench/run-startup.sh [RUNS]    (30 runs of each by default)
#
# Each run starts one program under kokoro_startup_observer, which reports when its window was
# mapped and when it showed its content, and its peak resident memory at that moment. The two
# programs take turns, and swap who goes first each round, so that other work on the machine
# falls on both alike. The last frame the observer took of the program is left in
# build/bench/startup-program.ppm, to check that "drawn" meant the whole window.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-30}
case $runs in
'' | *[!0-9]* | 0)
    echo "run-startup: RUNS must be a whole number above 0" >&2
    exit 2
    ;;
esac

bash scripts/setup.sh >/dev/null
cmake --preset default -DKOKORO_BENCHMARKS=ON >/dev/null
cmake --build build -j2 --target kokoromitoosu kokoro_bare_window kokoro_startup_observer >/dev/null
observer=build/bench/kokoro_startup_observer
program=build/bin/kokoromitoosu
bare=build/bench/kokoro_bare_window
[ -x "$observer" ] || {
    echo "run-startup: the observer was not built; it needs libxcb1-dev (scripts/setup.sh)" >&2
    exit 1
}

. tests/e2e/x-session.sh
start_x_session
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

# Both windows are cream, RGB(255, 255, 192); they count as drawn once most of them is.
observe() {
    local kind=$1 path=$2
    shift 2
    "$observer" --background ffffc0 "$@" -- "$path" >>"$work/$kind.txt" ||
        fail "the observer could not time $path"
}

# One unmeasured run each fills the page cache and the font caches.
observe warmup "$program"
observe warmup "$bare"
for round in $(seq "$runs"); do
    if [ $((round % 2)) -eq 1 ]; then
        observe program "$program" --save build/bench/startup-program.ppm
        observe bare "$bare"
    else
        observe bare "$bare"
        observe program "$program" --save build/bench/startup-program.ppm
    fi
done

# The value of one field (map_ms, drawn_ms, hwm_kb, ...) in every line of a result file.
field() { sed -n "s/.*\b$2=\([^ ]*\).*/\1/p" "$work/$1.txt"; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

for size in client outer; do
    sizes=$( (field program "$size"; field bare "$size") | sort -u)
    [ "$(echo "$sizes" | wc -l)" -eq 1 ] || fail "the two windows differ in $size size: $sizes"
done

echo "start-up on $DISPLAY (Xvfb + openbox), $runs runs of each, medians;"
echo "window: client $(field program client | head -n 1), outer $(field program outer | head -n 1)"
printf '%-28s %10s %10s %8s\n' "" "program" "bare" "ratio"
for row in "mapped (ms):map_ms" "drawn (ms):drawn_ms" "peak resident, VmHWM (KiB):hwm_kb"; do
    label=${row%%:*}
    name=${row##*:}
    mine=$(field program "$name" | median)
    theirs=$(field bare "$name" | median)
    printf '%-28s %10s %10s %8s\n' "$label" "$mine" "$theirs" \
        "$(awk -v a="$mine" -v b="$theirs" 'BEGIN {printf "%.2f", a / b}')"
done
