#!/usr/bin/env bash
# Installs what is missing, builds the program and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# Printing is tested end to end on a real CUPS queue, which only root can set up here;
# without it that one test skips and says why.
if [ "$(id -u)" -eq 0 ]; then
    bash scripts/printer-queue.sh || echo "test: no CUPS queue could be set up; the printing test will skip"
fi
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/fuzz.sh
