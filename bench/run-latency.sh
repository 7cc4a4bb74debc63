#!/usr/bin/env bash
# Times presses of 診断 in the real program on a virtual display: the first press and p50/p95/max.
#
# bash bench/run-latency.sh [PRESSES]    (1000 presses by default)
set -euo pipefail
cd "$(dirname "$0")/.."
presses=${1:-1000}
case $presses in
'' | *[!0-9]* | 0 | 1)
    echo "run-latency: PRESSES must be a whole number of 2 or more" >&2
    exit 2
    ;;
esac

bash scripts/setup.sh >/dev/null
cmake --preset default -DKOKORO_BENCHMARKS=ON >/dev/null
cmake --build build -j2 --target kokoro_diagnosis_latency >/dev/null

. tests/e2e/lib/x-session.sh
start_x_session
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
echo "on $DISPLAY (Xvfb + openbox)"
build/bench/kokoro_diagnosis_latency "$presses" || fail "the latency benchmark failed"
