#!/usr/bin/env bash
# Installs what is missing and builds the program and its tests into build/.
# usage: build.sh [CMAKE_OPTION...]   (e.g. -DKOKORO_BENCHMARKS=ON, as the test command does)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
# The tests are built by default; naming them again turns them back on in a build/ that an older
# run command configured without them.
cmake --preset default -DBUILD_TESTING=ON "$@"
cmake --build --preset default -j"$(nproc)"
