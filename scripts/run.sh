#!/usr/bin/env bash
# Installs what building and running the program need, builds the program alone into build/
# and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
# build/ keeps the configuration the build command gave it (tests and benchmarks included or
# not): only the program's target is built, so neither command rebuilds the other's work.
cmake --preset default
cmake --build --preset default --target kokoromitoosu -j"$(nproc)"
exec build/bin/kokoromitoosu
