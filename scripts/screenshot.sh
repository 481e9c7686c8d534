#!/usr/bin/env bash
# Makes the README's picture of the main window: builds the program, writes a small diary in a
# throw-away home, runs the real program on a private virtual display and saves its window.
#   scripts/screenshot.sh [output.png]   doc/screenshot.png unless given
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/display.sh
scripts/install-deps.sh

out=${1:-doc/screenshot.png}
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target velquist velquist_sample_diary

home=$(mktemp -d)
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    stop_display
    rm -rf "$home"
}
trap cleanup EXIT
mkdir -m 700 "$home/runtime" "$home/tmp"
"$build/tools/velquist_sample_diary" "$home/Documents/Velquist"

start_display 1280x900
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home/tmp" \
    "$build/src/velquist" &
program=$!
window=$(wait_for_window Velquist 30) || {
    echo "screenshot: the main window did not appear" >&2
    exit 1
}
sleep 2 # the first paint of the calendar and the day's entry
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "screenshot: $out"
