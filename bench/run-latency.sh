#!/usr/bin/env bash
# Times presses of 診断 in the real program on a virtual display: the first press and p50/p95/max.
#
# bash bench/run-latency.sh [PRESSES]    (1000 presses by default)
set -euo pipefail
. "$(dirname "$0")/run-session.sh"
presses=${1:-1000}
whole_number_or_exit PRESSES "$presses" 2
build_and_start_display kokoro_diagnosis_latency
build/bench/kokoro_diagnosis_latency "$presses" || fail "the latency benchmark failed"
