#!/usr/bin/env bash
# Runs the built program as a Wayland client: Weston with its X11 back end on a virtual X
# display (so the compositor has a seat with a keyboard and a pointer, as every desktop has),
# Velquist on it with QT_QPA_PLATFORM=wayland, typing into the weather field and the body,
# saving with F12, and the saved day read back from the database.
# Not Weston's headless back end: it has no seat, and Qt 6.4's Wayland input context then
# dereferences the missing input device as soon as a caret is drawn in an empty text field
# (any Qt program, not only this one).
#   scripts/wayland-smoke.sh <build folder>
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/display.sh
build=${1:-build/debug}
program_file="$PWD/$build/src/velquist"

fail() {
    echo "wayland-smoke: $*" >&2
    [ -f "$home/weston.log" ] && tail -n 20 "$home/weston.log" >&2
    [ -f "$home/velquist.log" ] && tail -n 20 "$home/velquist.log" >&2
    exit 1
}

home=$(mktemp -d)
weston_pid=""
program=""
cleanup() {
    # How the program and Weston end once told to is not this check's business (a sanitizer
    # build reports at exit): only what they did before counts.
    if [ -n "$program" ] && kill "$program" 2>/dev/null; then
        wait "$program" 2>/dev/null || true
    fi
    if [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null; then
        wait "$weston_pid" 2>/dev/null || true
    fi
    stop_display
    rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$home/Documents/Velquist"
mkdir -m 700 "$home/runtime"
printf '[SETUP]\nyear=2020\n' >"$home/Documents/Velquist/Velquist.ini"
export XDG_RUNTIME_DIR="$home/runtime"

start_display 1280x1024
# The kiosk shell gives the one window the whole output and the keyboard focus.
weston --backend=x11-backend.so --shell=kiosk-shell.so --use-pixman --no-config \
    --socket=wayland-velquist --width=1200 --height=900 --idle-time=0 \
    >"$home/weston.log" 2>&1 &
weston_pid=$!
output=""
for _ in $(seq 1 300); do
    # Its X window has a class ("weston-1", "Weston Compositor") but no plain WM_NAME.
    output=$(xdotool search --onlyvisible --class '^Weston Compositor$' 2>/dev/null | head -n 1) ||
        true
    [ -n "$output" ] && break
    sleep 0.1
done
[ -n "$output" ] || fail "Weston showed no output"

# The output before any client, to tell when the program has drawn its window.
background=$(import -window "$output" -format '%[pixel:p{600,450}]' info:)
HOME="$home" WAYLAND_DISPLAY=wayland-velquist QT_QPA_PLATFORM=wayland \
    "$program_file" >"$home/velquist.log" 2>&1 &
program=$!
for _ in $(seq 1 300); do
    kill -0 "$program" 2>/dev/null || fail "Velquist ended by itself"
    [ "$(import -window "$output" -format '%[pixel:p{600,450}]' info:)" != "$background" ] && break
    sleep 0.1
done
[ "$(import -window "$output" -format '%[pixel:p{600,450}]' info:)" != "$background" ] ||
    fail "Velquist drew no window on Weston"
sleep 1 # the focused field's caret is drawn; the program must live through it

# Weston takes the keys its X window receives; the weather field has the focus at the start,
# Enter moves on to 枠1 and then to the body, and F12 saves.
xdotool mousemove --window "$output" 5 5
xdotool windowfocus --sync "$output"
xdotool type --delay 40 "Wayland"
xdotool key --delay 100 Return Return
xdotool type --delay 40 "typed under Wayland"
xdotool key F12

database="$home/Documents/Velquist/Velquist.db3"
saved=""
for _ in $(seq 1 50); do
    saved=$(sqlite3 "$database" "SELECT Weather || '|' || Diary FROM TBdiary" 2>/dev/null) || true
    [ -n "$saved" ] && break
    sleep 0.1
done
[ "$saved" = "Wayland|typed under Wayland" ] || fail "the saved day is \"$saved\""
kill -0 "$program" 2>/dev/null || fail "Velquist ended after saving"
echo "wayland-smoke: Velquist ran on Weston, took the typing and saved it"
