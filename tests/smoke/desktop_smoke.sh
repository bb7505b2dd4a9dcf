#!/bin/sh
# The real program on a real X server: started from a copy of the samples folder, its
# main window comes up with its menu and Japanese text; a photo placed through the main
# window, its tile double-clicked and "１画像拡大" pressed, the viewer shows the photo
# across the screen; started where it finds no settings file, it shows only its message.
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

# Stops the program, then fails.
give_up() {
    stop_program
    fail "$@"
}

# Runs "$@" every half second until it succeeds, for at most $1 seconds.
poll() {
    tries=$(($1 * 2))
    shift
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.5
    done
}

# Colours in the screen's box $1 (WxH+X+Y).
colours_in() {
    import -window root -crop "$1" +repage "$scratch/region.png" 2>/dev/null &&
        convert "$scratch/region.png" -format %k info:
}

label_shows_text() {
    [ "$(colours_in "$1")" -ge 3 ]
}

# Whether the screen's box $1 shows the file $2's box $3, both WxH+X+Y, all but the
# thin border, within a small root mean square difference: the tile's copy enlarged
# (0.015 here) or another picture is far from it.
shows_file() {
    import -window root -crop "$1" +repage "$scratch/viewer.png" 2>/dev/null || return 1
    convert "$scratch/viewer.png" -shave 2x2 "$scratch/viewer.png" || return 1
    convert "$2" -crop "$3" +repage -shave 2x2 "$scratch/expected.png" || return 1
    difference=$(compare -metric RMSE "$scratch/viewer.png" "$scratch/expected.png" null: 2>&1 |
        sed -n 's/.*(\(.*\)).*/\1/p')
    [ -n "$difference" ] && awk -v d="$difference" 'BEGIN { exit !(d < 0.005) }'
}

# With the main window at $box: places lake-reflection.jpg (1280 x 960 pixels, as large
# as the viewer's box on this screen) through the file list, double-clicks its tile,
# presses "１画像拡大" and checks that the viewer shows the photo across the screen.
open_viewer() {
    left=${box#*+}
    left=${left%+*}
    top=${box##*+}
    # The client area begins 220 pixels (3300 twips) above the file list's light cyan.
    list_top=$(convert "$scratch/shot.png" -crop "1x400+$((left + 30))+$top" +repage txt:- |
        awk -F'[,:]' '/#C0FFFF/ { print $2; exit }')
    [ -n "$list_top" ] || give_up "no file list in the main window"
    client_x=$left
    client_y=$((top + list_top - 220))

    # The first file, then the first whose name begins with "l".
    xdotool mousemove $((client_x + 50)) $((client_y + 227)) click 1
    xdotool key l
    sleep 0.5
    xdotool mousemove $((client_x + 164)) $((client_y + 208)) click 1 # 選択決定
    # The sheet window's title: its caption, then the unsaved mark of the collage just placed.
    sheet=$(wait_for_window ' 組写真 *' 30) || give_up "no sheet window after placing"
    sheet_box=$(geometry_of "$sheet")
    sheet_x=${sheet_box#*+}
    sheet_x=${sheet_x%+*}
    sheet_y=${sheet_box##*+}
    # Tile 1 is 320 x 240 pixels with its top-left corner 14, 56 into the window.
    tile="320x240+$((sheet_x + 14))+$((sheet_y + 56))"
    poll 30 label_shows_text "$tile" || give_up "no tile on the sheet window"
    xdotool mousemove $((sheet_x + 174)) $((sheet_y + 176)) click --repeat 2 --delay 80 1
    # The selected tile's number shows beside 表示番号.
    poll 30 label_shows_text "28x14+$((client_x + 293))+$((client_y + 105))" ||
        give_up "double-clicking the tile did not select it"
    # "１画像拡大" lies below the window's fixed bottom, as designed: the keyboard reaches
    # it, one Tab after "スライド終了".
    xdotool mousemove $((client_x + 258)) $((client_y + 434)) click 1
    xdotool key Tab space
    viewer=$(wait_for_window '１画像拡大表示' 30) || give_up "the viewer did not open"
    viewer_box=$(geometry_of "$viewer")
    viewer_y=${viewer_box##*+}
    # The picture fills the screen's width, 960 pixels down from the window's top-left
    # (the window hangs 20 pixels above the screen); the screen shows it from row 0,
    # sharp once the photo decoded at the drawn size has arrived.
    rows=$((960 + viewer_y))
    [ "$rows" -le 1024 ] || rows=1024
    poll 30 shows_file "1280x$rows+0+0" "$scratch/run/lake-reflection.jpg" \
        "1280x$rows+0+$((-viewer_y))" ||
        give_up "the viewer does not show lake-reflection.jpg across the screen" \
            "($viewer_box, difference ${difference:-none})"
    echo "viewer $viewer_box shows the photo across the screen (difference $difference)"
}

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
    open_viewer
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
for tool in Xvfb xwininfo xdotool import convert compare; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$tavro" ] || fail "no program at $tavro"

rm -rf "$scratch"
mkdir -p "$scratch/run" || fail "cannot make $scratch"
cp -R "$samples"/. "$scratch/run/" || fail "cannot copy the samples"
[ -f "$scratch/run/tavro01.INI" ] || fail "the samples hold no tavro01.INI"

export XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_STATE_HOME="$scratch/state" # autosaves stay in the scratch folder
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
"$(dirname "$0")/../../scripts/lib/with_x_server.sh" 1280x1024 \
    "$0" --inside "$tavro" "$(readlink -f "$scratch")"
