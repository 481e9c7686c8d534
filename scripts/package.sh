#!/usr/bin/env bash
# Builds the Debian package of Velquist (a release build) in build/package and prints its path
# on the last line. Install it with: apt-get install ./build/package/velquist_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build/package
# Debian's hardening, as its own packages are built: fortified string functions, stack
# protector, read-only relocations bound at start. The flags are given on every run, so a build
# folder configured earlier takes them too. cpack strips the program afterwards.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS"
# Only what the package holds: the program, the icon sizes drawn from the SVG, and the
# compressed changelog and manual pages.
cmake --build "$build" --target velquist velquist_icons velquist_docs
rm -f "$build"/velquist_*.deb
(cd "$build" && cpack -G DEB)
ls "$PWD/$build"/velquist_*.deb
