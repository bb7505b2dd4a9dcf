# Shell helpers for finding and grabbing the program's windows on an X server; sourced
# by the desktop smoke test and the screenshot script. They read $pid, the program's
# process id, to stop waiting once it has ended.

# Prints the id of the top-level window named $1, or nothing.
window_id() {
    xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" | head -n 1 | awk '{print $1}'
}

# Waits up to $2 seconds for the window named $1 to be shown; prints its id.
wait_for_window() {
    tries=$(($2 * 5))
    while [ "$tries" -gt 0 ]; do
        id=$(window_id "$1")
        if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; then
            echo "$id"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.2
        tries=$((tries - 1))
    done
    return 1
}

# Prints the window's box on the screen as WxH+X+Y.
geometry_of() {
    info=$(xwininfo -id "$1")
    x=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
    y=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(echo "$info" | awk '/Width:/ {print $2}')
    h=$(echo "$info" | awk '/Height:/ {print $2}')
    echo "${w}x${h}+${x}+${y}"
}

stop_program() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
}
