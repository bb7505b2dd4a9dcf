#!/usr/bin/env bash
# Viewer benchmark: with the 56 corpus photos placed in the desktop program (offscreen,
# on a 1920 x 1080 screen), opens the viewer on the first tile and steps forward through
# all of them by clicking the picture; prints the click-to-ready times (median and worst)
# with the neighbours decoded ahead and without, and the memory growth while stepping.
#
#   bench/viewer_bench.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$root/build/bench"
corpus="$root/bench/corpus"

"$root/scripts/build.sh" >/dev/null
cmake --build "$root/build" --target viewer_bench -j2 >/dev/null
source "$root/bench/corpus.sh"

cat > "$work/screen-1920x1080.json" <<'JSON'
{ "screens": [ { "name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
QT_QPA_PLATFORM="offscreen:configfile=$work/screen-1920x1080.json" \
    "$root/build/bench/viewer_bench" "$corpus"
