#!/usr/bin/env bash
# Times the program's start-up on a virtual display against a bare Qt window with one Japanese
# label: medians and ratios, the libraries each has loaded once idle, and a profile of the steps.
#
# bash bench/run-startup.sh [RUNS]    (30 runs of each by default, at least 15)
#
# Each run starts one program under kokoro_startup_observer, which reports when its window was
# mapped and when it showed its content, its peak resident memory at that moment, and its
# resident memory a second later, idle (all of it, and its anonymous pages and its pages of
# mapped files, libraries and fonts, apart). The two programs take turns, and swap who goes first
# each round, so that other work on the machine falls on both alike. The last frame the observer
# took of the program is left in build/bench/startup-program.ppm, to check that "drawn" meant
# the whole window; the libraries each had mapped once idle in build/bench/startup-*-libraries.txt.
# Then kokoro_startup_steps and the bare window time their own steps, as many runs again.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-30}
case $runs in
'' | *[!0-9]*)
    echo "run-startup: RUNS must be a whole number, at least 15" >&2
    exit 2
    ;;
esac
[ "$runs" -ge 15 ] || {
    echo "run-startup: RUNS must be at least 15, for medians worth reading" >&2
    exit 2
}

bash scripts/setup.sh >/dev/null
cmake --preset default -DKOKORO_BENCHMARKS=ON >/dev/null
cmake --build build -j2 --target kokoromitoosu kokoro_bare_window kokoro_startup_observer \
    kokoro_startup_steps >/dev/null
observer=build/bench/kokoro_startup_observer
program=build/bin/kokoromitoosu
bare=build/bench/kokoro_bare_window
steps=build/bench/kokoro_startup_steps
[ -x "$observer" ] || {
    echo "run-startup: the observer was not built; it needs libxcb1-dev (scripts/setup.sh)" >&2
    exit 1
}

. tests/e2e/lib/x-session.sh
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
program_run() {
    observe program "$program" --save build/bench/startup-program.ppm \
        --libraries build/bench/startup-program-libraries.txt
}
bare_run() { observe bare "$bare" --libraries build/bench/startup-bare-libraries.txt; }
for round in $(seq "$runs"); do
    if [ $((round % 2)) -eq 1 ]; then
        program_run
        bare_run
    else
        bare_run
        program_run
    fi
done

# The steps, timed inside each; the launch time is taken just before the exec.
step_run() {
    local kind=$1
    shift
    env KOKORO_LAUNCH_NS="$(date +%s%N)" "$@" >>"$work/steps-$kind.txt" ||
        fail "$1 could not time its steps"
}
for round in $(seq "$runs"); do
    if [ $((round % 2)) -eq 1 ]; then
        step_run program "$steps"
        KOKORO_STARTUP_STEPS=1 step_run bare "$bare"
    else
        KOKORO_STARTUP_STEPS=1 step_run bare "$bare"
        step_run program "$steps"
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
for row in "mapped (ms):map_ms" "drawn (ms):drawn_ms" "peak resident, VmHWM (KiB):hwm_kb" \
    "resident once idle (KiB):idle_rss_kb" "  of it anonymous (KiB):idle_anon_kb" \
    "  of it mapped files (KiB):idle_file_kb"; do
    label=${row%%:*}
    name=${row##*:}
    mine=$(field program "$name" | median)
    theirs=$(field bare "$name" | median)
    printf '%-28s %10s %10s %8s\n' "$label" "$mine" "$theirs" \
        "$(awk -v a="$mine" -v b="$theirs" 'BEGIN {printf "%.2f", a / b}')"
done

echo
echo "libraries loaded once idle: program $(wc -l <build/bench/startup-program-libraries.txt)," \
    "bare window $(wc -l <build/bench/startup-bare-libraries.txt); the program's own beyond the bare window's:"
comm -23 <(xargs -n 1 basename <build/bench/startup-program-libraries.txt | sort) \
    <(xargs -n 1 basename <build/bench/startup-bare-libraries.txt | sort) | sed 's/^/  /'
if grep -q '/libcups\.so' build/bench/startup-program-libraries.txt; then
    echo "  (libcups is loaded at idle)"
fi

# The median of one step's milliseconds in a steps file, by the step's name.
step_median() {
    sed -n "s/^step=\"$2\" ms=//p" "$work/steps-$1.txt" | median
}
echo
echo "the steps of the start, timed inside, medians of $runs runs (ms):"
for kind in program bare; do
    echo "$kind:"
    sed -n 's/^step="\(.*\)" ms=.*/\1/p' "$work/steps-$kind.txt" | awk '!seen[$0]++' |
        while IFS= read -r step; do
            printf '  %-70s %8s\n' "$step" "$(step_median "$kind" "$step")"
        done
done
