#!/usr/bin/env bash
# Times how long the program stops answering while used with 1 MiB names, on a virtual display.
#
# bash bench/run-huge-names.sh [MEBIBYTES]    (1 MiB each name by default)
# With KOKORO_BENCH_VMEM_KB set, the run has that limit on its virtual memory (ulimit -v).
set -euo pipefail
cd "$(dirname "$0")/.."
mebibytes=${1:-1}
case $mebibytes in
'' | *[!0-9]* | 0)
    echo "run-huge-names: MEBIBYTES must be a whole number of 1 or more" >&2
    exit 2
    ;;
esac

bash scripts/setup.sh >/dev/null
cmake --preset default -DKOKORO_BENCHMARKS=ON >/dev/null
cmake --build build -j2 --target kokoro_huge_names >/dev/null

. tests/e2e/lib/x-session.sh
start_x_session
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
echo "on $DISPLAY (Xvfb + openbox)"
(
    if [ -n "${KOKORO_BENCH_VMEM_KB:-}" ]; then
        ulimit -v "$KOKORO_BENCH_VMEM_KB"
        echo "virtual memory limited to $KOKORO_BENCH_VMEM_KB KiB"
    fi
    exec build/bench/kokoro_huge_names "$mebibytes"
) || fail "the huge-name benchmark failed (status $?)"
