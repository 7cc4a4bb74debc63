#!/usr/bin/env bash
# Builds the engine benchmark in build/ and runs it on one core; extra arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
cmake --preset default -DKOKORO_BENCHMARKS=ON >/dev/null
cmake --build build -j2 --target kokoro_engine_bench
pin=()
if command -v taskset >/dev/null; then
    pin=(taskset -c 0)
fi
"${pin[@]}" build/bench/kokoro_engine_bench --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true "$@"
