#!/bin/sh
# The real program on a real X server: started from a copy of the samples folder, its
# main window comes up with its menu and Japanese text; started where it finds no
# settings file, it shows only its message.
#
#   desktop_smoke.sh TAVRO SAMPLES SCRATCH
set -u

main_title='操作メニュ【Tavro】'

fail() {
    echo "desktop smoke: $*" >&2
    exit 1
}

# window_id, wait_for_window, geometry_of, stop_program
. "$(dirname "$0")/../../scripts/lib/x11_windows.sh"

# Runs inside the X server.
inside() {
    tavro=$1
    scratch=$2

    cd "$scratch/run" || fail "no scratch folder"
    "$tavro" >"$scratch/program.log" 2>&1 &
    pid=$!
    id=$(wait_for_window "$main_title" 20) || {
        stop_program
        cat "$scratch/program.log" >&2
        fail "the main window \"$main_title\" did not appear within 20 s"
    }
    sleep 1 # let it finish painting
    import -window root "$scratch/shot.png" || {
        stop_program
        fail "cannot take a screenshot"
    }
    box=$(geometry_of "$id")
    stop_program

    colours=$(convert "$scratch/shot.png" -crop "$box" +repage -format %k info:)
    echo "main window $box, $colours colours"
    # Buttons, lists, the preview picture and anti-aliased Japanese text give hundreds
    # of colours; a blank or unpainted window gives a handful.
    [ "$colours" -ge 64 ] || fail "the main window looks blank ($colours colours in $box)"
    # The menu bar and the first controls carry text: its strip is not uniform.
    menu_colours=$(convert "$scratch/shot.png" -crop "$box" +repage -crop x24+0+0 +repage \
        -format %k info:)
    [ "$menu_colours" -ge 8 ] || fail "the menu bar shows no text ($menu_colours colours)"

    # Without a settings file anywhere (working directory, beside the program, the
    # user's config folder, installed) the program shows only its message.
    mkdir -p "$scratch/empty" "$scratch/alone"
    cp "$tavro" "$scratch/alone/tavro" || fail "cannot copy the program"
    cd "$scratch/empty" || fail "no empty folder"
    "$scratch/alone/tavro" >"$scratch/missing.log" 2>&1 &
    pid=$!
    wait_for_window "Tavro" 20 >/dev/null || {
        stop_program
        fail "no message without the settings file"
    }
    [ -z "$(window_id "$main_title")" ] || {
        stop_program
        fail "the main window appeared without the settings file"
    }
    stop_program
    echo "desktop smoke: ok"
    exit 0
}

if [ "${1:-}" = "--inside" ]; then
    shift
    inside "$@"
fi

[ $# -eq 3 ] || fail "usage: desktop_smoke.sh TAVRO SAMPLES SCRATCH"
tavro=$(readlink -f "$1")
samples=$2
scratch=$3
for tool in xvfb-run xwininfo import convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$tavro" ] || fail "no program at $tavro"

rm -rf "$scratch"
mkdir -p "$scratch/run" || fail "cannot make $scratch"
cp -R "$samples"/. "$scratch/run/" || fail "cannot copy the samples"
[ -f "$scratch/run/tavro01.INI" ] || fail "the samples hold no tavro01.INI"

export XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inside "$tavro" "$(readlink -f "$scratch")"
