#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a while.
#   scripts/fuzz.sh [seconds]   seconds per target, 30 unless given
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

seconds=${1:-30}
build=build/fuzz
targets=(fuzz_search_state fuzz_phrase_history)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUIST_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build" --target "${targets[@]}"
# No single allocation of the readers may pass 64 MB (-malloc_limit_mb). The process as a whole
# carries the sanitizer's and libFuzzer's own bookkeeping, which sits close to 64 MB by itself,
# so its limit is wider. ASan's quarantine of freed blocks (256 MB by default) is kept small,
# freed pages go back to the system, and the leak scan at exit, which touches the whole heap, is
# left out (libFuzzer still looks for leaks while it runs).
export ASAN_OPTIONS="quarantine_size_mb=8:allocator_release_to_os_interval_ms=500:leak_check_at_exit=0:${ASAN_OPTIONS:-}"
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
    # New inputs go to the first folder; the checked-in seeds are only read.
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=64 \
        -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
        "$corpus" "fuzz/seeds/$target"
done
