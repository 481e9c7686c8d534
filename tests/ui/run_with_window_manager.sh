#!/usr/bin/env bash
# Runs a test program on a private X display managed by openbox, so that frames, moves and
# resizes of windows behave as on a desktop. Exits 77 (skipped) when a tool is missing, except
# on CI (CI=true), where the tools must be there; fails when the desktop does not come up.
#   run_with_window_manager.sh <test program> [arguments...]
set -u
for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        if [ "${CI:-}" = "true" ]; then
            echo "FAIL: $tool is not installed (scripts/install-deps.sh installs it)"
            exit 1
        fi
        echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

number_file=$(mktemp)
log=$(mktemp)
xvfb=""
wm=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -f "$number_file" "$log"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to descriptor 3 once it takes
# connections: tests started side by side never race for the same number.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 200); do
    [ -s "$number_file" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$number_file" ]; then
    echo "FAIL: no virtual display came up"
    exit 1
fi
export DISPLAY=":$(head -n 1 "$number_file")"

# openbox has been seen to quit at once on a busy machine now and then; a few tries, with what it
# said kept for the failure message, keep such a hiccup from failing the test it serves.
up=false
for attempt in 1 2 3; do
    openbox >"$log" 2>&1 &
    wm=$!
    # The window manager announces itself on the root window once it runs.
    for _ in $(seq 1 200); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
            up=true
            break
        fi
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.1
    done
    [ "$up" = true ] && break
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
    wm=""
    echo "openbox, try $attempt, did not come up; it said:"
    cat "$log"
    sleep 1
done
if [ "$up" != true ]; then
    echo "FAIL: openbox did not start on the virtual display"
    exit 1
fi
"$@"
