#!/usr/bin/env bash
# Installs what is missing, builds the program and runs every test, plainly, under the
# sanitizers, through the static checks, and for Windows under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
# The benchmarks are built too, so that they keep compiling; they run by hand (bench/README.md).
bash scripts/build.sh -DKOKORO_BENCHMARKS=ON
# Printing is tested end to end on a real CUPS queue, which only root can set up here. As root
# a queue that cannot be made fails the run: the print tests would skip without it.
if [ "$(id -u)" -eq 0 ]; then
    bash scripts/printer-queue.sh
fi
ctest --preset default -j"$(nproc)"
bash scripts/fuzz.sh
# The whole suite again, built with the address, leak and undefined-behaviour sanitizers.
cmake --preset sanitize
cmake --build --preset sanitize -j"$(nproc)"
ctest --preset sanitize -j"$(nproc)"
bash scripts/lint.sh build

# The Windows build and its tests under Wine. The MinGW Qt takes about 10 minutes to build on
# 12 cores, and could pass CI's 90 minutes on two: the job runs when Qt is already cached or
# the machine is big enough.
cores=$(nproc)
if bash scripts/windows.sh cached; then
    echo "test: the MinGW Qt is cached; running the Windows job"
    bash scripts/windows.sh test
elif [ "$cores" -ge 8 ]; then
    echo "test: no MinGW Qt is cached; building it on $cores cores"
    bash scripts/windows.sh test
else
    echo "test: skipped the Windows job: no MinGW Qt is cached and building one on $cores cores (fewer than 8) could pass CI's 90 minutes"
fi

# The browser build: the engine's tests under node and the page end to end in headless
# Chromium. Its WebAssembly Qt takes about 8 minutes to build on 8 cores, and could pass CI's
# 90 minutes on two: the job runs when that Qt is already cached or the machine is big enough.
web_cores=$(nproc)
if bash scripts/web.sh cached; then
    echo "test: the WebAssembly Qt is cached; running the web job"
    bash scripts/web.sh test
elif [ "$web_cores" -ge 8 ]; then
    echo "test: no WebAssembly Qt is cached; building it on $web_cores cores"
    bash scripts/web.sh test
else
    echo "test: skipped the web job: no WebAssembly Qt is cached and building one on $web_cores cores (fewer than 8) could pass CI's 90 minutes"
fi
