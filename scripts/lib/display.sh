# Sourced by the scripts that run the real program on a private virtual display.
#   start_display WIDTHxHEIGHT   starts Xvfb on a free display number and exports DISPLAY
#   wait_for_window TITLE SECS   prints the id of the first visible window called exactly TITLE
#   stop_display                 ends the Xvfb that start_display started

display_pid=""

start_display() {
    local number_file
    number_file=$(mktemp)
    # Xvfb picks a free display number and writes it to descriptor 3 once it takes connections.
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    display_pid=$!
    for _ in $(seq 1 100); do
        [ -s "$number_file" ] && break
        sleep 0.1
    done
    if [ ! -s "$number_file" ]; then
        rm -f "$number_file"
        echo "no virtual display came up" >&2
        return 1
    fi
    export DISPLAY=":$(head -n 1 "$number_file")"
    rm -f "$number_file"
}

wait_for_window() {
    local id
    for _ in $(seq 1 $(($2 * 10))); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

stop_display() {
    if [ -n "$display_pid" ]; then
        kill "$display_pid" 2>/dev/null || true
        wait "$display_pid" 2>/dev/null || true
        display_pid=""
    fi
}
