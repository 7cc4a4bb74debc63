#!/usr/bin/env bash
# Times how long the program stops answering while used with 1 MiB names, on a virtual display.
#
# bash bench/run-huge-names.sh [MEBIBYTES]    (1 MiB each name by default)
# With KOKORO_BENCH_VMEM_KB set, the run has that limit on its virtual memory (ulimit -v).
set -euo pipefail
. "$(dirname "$0")/run-session.sh"
mebibytes=${1:-1}
whole_number_or_exit MEBIBYTES "$mebibytes" 1
build_and_start_display kokoro_huge_names
(
    if [ -n "${KOKORO_BENCH_VMEM_KB:-}" ]; then
        ulimit -v "$KOKORO_BENCH_VMEM_KB"
        echo "virtual memory limited to $KOKORO_BENCH_VMEM_KB KiB"
    fi
    exec build/bench/kokoro_huge_names "$mebibytes"
) || fail "the huge-name benchmark failed (status $?)"
