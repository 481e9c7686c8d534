#!/usr/bin/env bash
# Builds the Debian package of Velquist (a release build) in build/package and prints its path
# on the last line. Install it with: apt-get install ./build/package/velquist_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
# Only what the package holds: the program and the icon sizes drawn from the SVG.
cmake --build "$build" --target velquist velquist_icons
rm -f "$build"/velquist_*.deb
(cd "$build" && cpack -G DEB)
ls "$PWD/$build"/velquist_*.deb
