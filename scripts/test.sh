#!/usr/bin/env bash
# Installs what is missing, builds the program and runs every test, plainly, under the
# sanitizers, and through the static checks.
set -euo pipefail
cd "$(dirname "$0")/.."
# The benchmarks are built too, so that they keep compiling; they run by hand (bench/README.md).
bash scripts/build.sh -DKOKORO_BENCHMARKS=ON
# Printing is tested end to end on a real CUPS queue, which only root can set up here;
# without it that one test skips and says why.
if [ "$(id -u)" -eq 0 ]; then
    bash scripts/printer-queue.sh || echo "test: no CUPS queue could be set up; the printing test will skip"
fi
ctest --preset default -j"$(nproc)"
bash scripts/fuzz.sh
# The whole suite again, built with the address, leak and undefined-behaviour sanitizers.
cmake --preset sanitize
cmake --build --preset sanitize -j"$(nproc)"
ctest --preset sanitize -j"$(nproc)"
bash scripts/lint.sh build
