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
# The printing tests again, built with the thread sanitizer: a print follows its job on threads
# of its own.
cmake --preset tsan
cmake --build --preset tsan -j"$(nproc)"
ctest --preset tsan
bash scripts/lint.sh build

# The web page: the engine's module against the desktop engine under node, and the page end to
# end in headless Chromium. It needs no cross-built Qt, so it runs on any machine.
bash scripts/web.sh test

# The Windows build with its tests under Wine, which cross-builds Qt from Debian's source once
# and caches it (the MinGW Qt takes about 10 minutes on 12 cores). That Qt could pass CI's 90
# minutes on two cores: the job runs when its Qt is already cached or the machine has 8 cores
# or more, and is skipped, saying so, otherwise.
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
