#!/usr/bin/env bash
# Builds the named targets for this machine in build/, the tree scripts/build.sh makes: the web
# page's and the Windows program's builds run these tools and helpers, so they share the tree
# with the program and its tests instead of configuring the project again.
# usage: host-build.sh JOBS TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$1
shift
# Configured once: the build step reconfigures the tree itself when a CMakeLists.txt changes.
# The web page's helpers are tests' targets, which an older run command may have left off.
if ! grep -qx 'BUILD_TESTING:BOOL=ON' build/CMakeCache.txt 2>/dev/null; then
    cmake --preset default -DBUILD_TESTING=ON >/dev/null
fi
cmake --build --preset default -j"$jobs" --target "$@"
