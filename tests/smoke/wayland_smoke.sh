#!/bin/sh
# The program in a Wayland session, on a headless compositor of its own (weston):
# with Wayland alone it runs natively, places a photo and opens the viewer
# (wayland_session_test); with an X server named too (XWayland's place, here Xvfb) it
# runs on X, where it can place and raise its windows.
#
#   wayland_smoke.sh TAVRO SESSION_TEST SCRATCH
set -u

fail() {
    echo "wayland smoke: $*" >&2
    exit 1
}

[ $# -eq 3 ] || fail "usage: wayland_smoke.sh TAVRO SESSION_TEST SCRATCH"
tavro=$(readlink -f "$1")
session_test=$(readlink -f "$2")
scratch=$3
command -v weston >/dev/null || fail "weston is not installed"

rm -rf "$scratch"
mkdir -p "$scratch/runtime" "$scratch/config" || fail "cannot make $scratch"
scratch=$(readlink -f "$scratch")
export XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_STATE_HOME="$scratch/state" # autosaves stay in the scratch folder
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM DISPLAY

weston --backend=headless-backend.so --socket=tavro-smoke --idle-time=0 \
    >"$scratch/weston.log" 2>&1 &
compositor=$!
trap 'kill $compositor 2>/dev/null; wait $compositor 2>/dev/null' EXIT
tries=50
until [ -S "$XDG_RUNTIME_DIR/tavro-smoke" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || {
        cat "$scratch/weston.log" >&2
        fail "the compositor did not start"
    }
    sleep 0.2
done
export WAYLAND_DISPLAY=tavro-smoke

"$session_test" || fail "the program did not work on Wayland alone"

# With an X server named as well, the program chooses X, even where the session says
# it is Wayland's (on which Qt itself would take Wayland).
cp "$(dirname "$tavro")/tavro01.INI" "$scratch/" 2>/dev/null ||
    fail "no settings file beside the program"
cd "$scratch" || fail "no scratch folder"
XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE \
    "$(dirname "$0")/../../scripts/lib/with_x_server.sh" 1024x768 sh -c '
    "$1" >"$2/x.log" 2>&1 &
    pid=$!
    . "$3/scripts/lib/x11_windows.sh"
    wait_for_window "操作メニュ【Tavro】" 20 >/dev/null
    found=$?
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    exit $found
' sh "$tavro" "$scratch" "$(dirname "$0")/../.." ||
    fail "with X and Wayland both there, the main window did not appear on X"
echo "wayland smoke: ok"
