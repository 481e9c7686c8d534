#!/usr/bin/env bash
# Starts the built program under a virtual display with a fresh home that already has a
# starting year, and checks that it comes up, creates its database and keeps running.
#   scripts/smoke.sh <build folder>
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Documents/Velquist"
printf '[SETUP]\nyear=2020\n' > "$home/Documents/Velquist/Velquist.ini"

status=0
HOME="$home" XDG_RUNTIME_DIR= timeout 8 xvfb-run -a "$build/src/velquist" || status=$?
if [ "$status" -ne 124 ]; then
    echo "smoke: Velquist ended by itself with status $status" >&2
    exit 1
fi
if [ ! -f "$home/Documents/Velquist/Velquist.db3" ]; then
    echo "smoke: no database was created" >&2
    exit 1
fi
echo "smoke: Velquist started and kept running"
