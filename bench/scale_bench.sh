#!/usr/bin/env bash
# Scale benchmark: the sheet at its limit and a long sheet scrolled.
#  1. Places 32,767 tiles (the sheet's limit) from 56 photo-like 640 x 480 JPEGs, made
#     once in bench/corpus-640, with `tavro --run`; prints the time and the peak memory
#     (target under 1 GB).
#  2. Places 5,040 tiles from the 12-megapixel corpus in the desktop program (offscreen,
#     1920 x 1080) and scrolls the sheet window from top to bottom; prints the frame
#     times (median and 95th percentile, target under 16 ms) and the peak memory.
#
#   bench/scale_bench.sh          both parts
#   bench/scale_bench.sh scroll   the second part alone
set -euo pipefail
parts="${1:-all}"
if [[ "$parts" != all && "$parts" != scroll ]]; then
    echo "usage: bench/scale_bench.sh [scroll]" >&2
    exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$root/build/bench"
corpus="$root/bench/corpus"
small="$root/bench/corpus-640"

"$root/scripts/setup.sh" time
"$root/scripts/build.sh" >/dev/null
cmake --build "$root/build" --target scale_bench -j2 >/dev/null
source "$root/bench/corpus.sh"
source "$root/bench/measuring.sh"

if [[ "$parts" == all ]]; then
    if [[ $(ls "$small"/*.jpg 2>/dev/null | wc -l) -ne 56 ]]; then
        echo "Making the small corpus (48 landscape 640x480 and 8 portrait, quality 90)..."
        cmake -S "$root/tools/benchcorpus" -B "$work/benchcorpus" >/dev/null
        cmake --build "$work/benchcorpus" -j2 >/dev/null
        rm -rf "$small"
        "$work/benchcorpus/benchcorpus" "$small" 48 8 640 480
    fi
    cp "$root/samples/tavro01.INI" "$small/"

    # The 56 photos selected and placed until the sheet is full: the last press places 7
    # and is told that no more fit.
    {
        echo "launch"
        placing 586
        echo "expect Form1.maxid 32767"
    } > "$work/place-32767.scn"
    /usr/bin/time -f "%e %M" -o "$work/time.txt" \
        sh -c "cd '$small' && '$root/build/tavro' --run '$work/place-32767.scn' >/dev/null"
    read -r seconds kilobytes < "$work/time.txt"
    echo "Placing 32,767 tiles from 640 x 480 photos: ${seconds} s, peak $((kilobytes / 1024)) MB (target under 1024 MB)"
fi

cat > "$work/screen-1920x1080.json" <<'JSON'
{ "screens": [ { "name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
echo "5,040 tiles from the 12-megapixel corpus, then the sheet window scrolled top to bottom:"
QT_QPA_PLATFORM="offscreen:configfile=$work/screen-1920x1080.json" \
    "$root/build/bench/scale_bench" "$corpus" 90
