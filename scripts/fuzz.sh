#!/usr/bin/env bash
# Builds the engine's libFuzzer target with clang in build-fuzz/ and fuzzes it for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null

seconds="${KOKORO_FUZZ_SECONDS:-60}"
build="build-fuzz"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2

# The fuzzer adds what it finds to its corpus folder: it works on a fresh copy of the seeds,
# so that every run starts from the same corpus and the source tree stays as it is.
corpus="$build/corpus"
artifacts="$build/artifacts"
rm -rf "$corpus" "$artifacts"
mkdir -p "$artifacts"
cp -r tests/fuzz/corpus "$corpus"

log="$build/fuzz.log"
echo "fuzz: running the engine fuzzer for ${seconds} s (log in $log)"
if ! "$build/tests/fuzz/kokoro_engine_fuzzer" -seed=20240601 -max_total_time="$seconds" \
    -max_len=4096 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: the engine fuzzer failed; the input that broke it is in $artifacts/" >&2
    exit 1
fi
grep '^stat::' "$log"
echo "fuzz: no broken promise in ${seconds} s; the corpus grew to $(find "$corpus" -type f | wc -l) inputs"
