#!/usr/bin/env bash
# Makes the README's screenshots from the bundled samples into docs/screenshots/, inside
# an X server of its own (Xvfb, 1280 x 1024): the main window is grabbed from the running
# program; the collage and the viewer are built by the headless driver and drawn with
# `render`, which paints as the program's windows do. Each shot is one function below;
# add a function and its name to `shots` for another.
#
#   scripts/screenshots.sh            # builds first if needed
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tavro="$root/build/tavro"
out="$root/docs/screenshots"
shots=(main_window collage viewer pdf_page)

# The main window as the program opens on the samples.
main_window() {
    cd "$scratch/run"
    "$tavro" "$scratch/写真" >"$scratch/main.log" 2>&1 &
    pid=$!
    id=$(wait_for_window '操作メニュ【Tavro】' 20) || {
        stop_program
        cat "$scratch/main.log" >&2
        echo "screenshots: the main window did not appear" >&2
        return 1
    }
    sleep 1 # let it finish painting
    import -window root -crop "$(geometry_of "$id")" +repage "$out/main-window.png"
    stop_program
}

# Every sample placed, captions with the file names and an album title: the collage
# that the sheet shot and the printed page both show.
collage_steps='click Form1.m11(1)
click Form1.m21(1)
modal Form6
  text Form6.Text1 "夏の旅 2024"
  text Form6.Combo1 "20"
  click Form6.Command1
end
click Form1.al11(2)
click Form1.al11(1)
select Form1.File1 0 1 2 3 4 5 6 7 8 9 10 11 12 13
click Form1.Command7'

# The sheet window with that collage, drawn by the program's own renderer.
collage() {
    cd "$scratch/写真"
    "$tavro" --run - >/dev/null <<SCENARIO
screen 1024 768 15 15
launch
$collage_steps
resize Form2 15480 8640
render Form2 $out/collage.png
SCENARIO
}

# One picture enlarged in the viewer, with its number.
viewer() {
    cd "$scratch/写真"
    "$tavro" --run - >/dev/null <<SCENARIO
screen 1024 768 15 15
launch
select Form1.File1 5
click Form1.Command7
dblclick Form2.Imagex(1)
click Form1.Command8
render Form3 $out/viewer.png
SCENARIO
}

# The page dialog, and the first page of the collage above written to an A4 PDF with
# page numbers, as poppler's pdftoppm draws it.
pdf_page() {
    cd "$scratch/写真"
    "$tavro" --run - >/dev/null <<SCENARIO
screen 1024 768 15 15
launch
$collage_steps
pick-file $scratch/collage.pdf
modal Form9
  text Form9.Combo1 "A4"
  text Form9.Combo3 "300"
  check Form9.Check1 1
  render Form9 $out/page-dialog.png
  click Form9.Command1
end
click Form1.pdf1
SCENARIO
    pdftoppm -r 60 -f 1 -l 1 -png -singlefile "$scratch/collage.pdf" "$out/pdf-page"
}

# Runs inside the X server.
if [[ "${1:-}" == "--inside" ]]; then
    scratch=$2
    # shellcheck source=lib/x11_windows.sh
    . "$root/scripts/lib/x11_windows.sh"
    for shot in "${shots[@]}"; do
        "$shot"
        echo "screenshots: $shot"
    done
    exit 0
fi

[[ -x "$tavro" ]] || "$root/scripts/build.sh"
mkdir -p "$out"
# The same folders each run, so that the shots show the same paths.
scratch=/tmp/tavro-screenshots
rm -rf "$scratch"
trap 'rm -rf "$scratch"' EXIT
# A settings file of its own and no user's settings: the shots look the same each run.
mkdir -p "$scratch/run" "$scratch/runtime" "$scratch/config" "$scratch/写真"
cp "$root/samples/tavro01.INI" "$scratch/run/"
cp "$root/samples/"* "$scratch/写真/"
chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config"
unset QT_QPA_PLATFORM
"$(dirname "$0")/lib/with_x_server.sh" 1280x1024 "$0" --inside "$scratch"
ls "$out"
