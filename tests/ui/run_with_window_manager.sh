#!/usr/bin/env bash
# Runs a test program on a private X display managed by openbox, so that frames, moves and
# resizes of windows behave as on a desktop. Exits 77 (skipped) when a tool is missing.
#   run_with_window_manager.sh <test program> [arguments...]
set -u
for tool in xvfb-run Xvfb xauth openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    # The window manager announces itself on the root window once it runs.
    for _ in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    "$@"
    status=$?
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
    exit "$status"' run_with_window_manager "$@"
