#!/usr/bin/env bash
# Installs what is missing, builds Velquist and runs every test, as many at once as the machine
# has cores (each test has its own folders, display, lock and socket).
#   scripts/test.sh              the normal build
#   scripts/test.sh --sanitize   the same tests built with address and undefined sanitizers,
#                                the benches built beside them (CI's one build of the suite)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build/debug
options=(-DCMAKE_BUILD_TYPE=Debug)
if [ "${1:-}" = "--sanitize" ]; then
    build=build/sanitize
    options=(-DCMAKE_BUILD_TYPE=Debug -DVELQUIST_SANITIZE=ON -DVELQUIST_BUILD_BENCHES=ON)
fi
cmake -S . -B "$build" -G Ninja "${options[@]}"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
