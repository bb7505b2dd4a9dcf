#!/bin/sh
# Runs a command on an X server of its own (Xvfb) and stops the server after it.
# The server picks a free display number itself (-displayfd), so tests started side by
# side never race for the same one, as `xvfb-run -a` can. It never resets: by default an
# X server resets when its last client leaves, and a client connecting meanwhile (a
# program started just after another stopped, or while a window query ends) is refused.
#
#   with_x_server.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]
set -u

fail() {
    echo "with_x_server: $*" >&2
    exit 1
}

[ $# -ge 2 ] || fail "usage: with_x_server.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]"
size=$1
shift
command -v Xvfb >/dev/null || fail "Xvfb is not installed"

scratch=$(mktemp -d) || fail "cannot make a scratch folder"
: >"$scratch/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$scratch/display" \
    2>"$scratch/server.log" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM

# The number arrives as a whole line once the server listens on it.
tries=150
until [ "$(wc -l <"$scratch/display")" -ge 1 ]; do
    kill -0 "$server" 2>/dev/null || {
        cat "$scratch/server.log" >&2
        fail "the X server did not start"
    }
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the X server gave no display number"
    sleep 0.1
done
DISPLAY=:$(head -n 1 "$scratch/display")
export DISPLAY

"$@"
status=$?
# What the server said, and whether it was still there, for a failure that may be its.
if [ "$status" -ne 0 ]; then
    sed 's/^/X server: /' "$scratch/server.log" >&2
    if ! kill -0 "$server" 2>/dev/null; then
        wait "$server"
        echo "with_x_server: the X server on $DISPLAY had ended (status $?)" >&2
    fi
fi
exit $status
