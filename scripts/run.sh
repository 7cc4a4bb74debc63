#!/usr/bin/env bash
# Installs what building and running the program need, builds the program alone (no tests)
# and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
cmake --preset default -DBUILD_TESTING=OFF -DKOKORO_BENCHMARKS=OFF
cmake --build --preset default -j"$(nproc)"
exec build/bin/kokoromitoosu
