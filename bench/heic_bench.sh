#!/usr/bin/env bash
# HEIC placement benchmark: places 56 12-megapixel HEIC photos (the corpus's JPEGs made
# into HEIC by heif-enc with a 320-pixel thumbnail, as phones write them) with
# `tavro --run` (the whole process), and converts the same files to JPEG with
# heif-convert, alternating the two; prints both times, their ratio and each one's peak
# memory.
#
#   bench/heic_bench.sh [ROUNDS]     (default 3 rounds; medians are reported)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-3}"
work="$root/build/bench"
corpus="$root/bench/corpus"
heic="$work/heic-corpus"

"$root/scripts/setup.sh" time
"$root/scripts/build.sh" tavro >/dev/null

source "$root/bench/corpus.sh"

# Made once and kept: encoding 56 photos takes minutes.
if [[ $(ls "$heic"/*.heic 2>/dev/null | wc -l) -ne 56 ]]; then
    echo "Making the HEIC corpus from the JPEGs (heif-enc, quality 50, preset ultrafast, 320-pixel thumbnails)..."
    rm -rf "$heic" && mkdir -p "$heic.new"
    for photo in "$corpus"/*.jpg; do
        heif-enc -q 50 -t 320 -p preset=ultrafast -o "$heic.new/$(basename "${photo%.jpg}").heic" "$photo" >/dev/null
    done
    mv "$heic.new" "$heic"
fi
cp "$root/samples/tavro01.INI" "$heic/"
echo "HEIC corpus: $(ls "$heic"/*.heic | wc -l) files, $(du -sh "$heic" | cut -f1)"

{
    echo "launch"
    echo "select Form1.File1 $(seq -s ' ' 0 55)"
    echo "click Form1.Command7"
    echo "expect Form1.maxid 56"
    echo "expect messages.count 0"
} > "$work/place-56-heic.scn"

measure() { # prints "seconds peak-kilobytes"
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null
    cat "$work/time.txt"
}
convert_all() {
    local file
    for file in "$heic"/*.heic; do
        heif-convert "$file" "$work/converted/$(basename "${file%.heic}").jpg" >/dev/null
    done
}
export -f convert_all
export heic work

placement_times=() placement_memory=() convert_times=() convert_memory=()
for ((round = 1; round <= rounds; round++)); do
    read -r seconds kilobytes < <(cd "$heic" && measure "$root/build/tavro" --run "$work/place-56-heic.scn")
    placement_times+=("$seconds") placement_memory+=("$kilobytes")
    rm -rf "$work/converted" && mkdir -p "$work/converted"
    read -r seconds kilobytes < <(measure bash -c convert_all)
    convert_times+=("$seconds") convert_memory+=("$kilobytes")
    echo "round $round: placement ${placement_times[-1]} s, heif-convert ${convert_times[-1]} s"
done

median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
placement=$(median "${placement_times[@]}")
converted=$(median "${convert_times[@]}")
echo
echo "Placing 56 HEIC photos (tavro --run):  ${placement} s, peak $(( $(median "${placement_memory[@]}") / 1024 )) MB"
echo "Converting 56 (heif-convert to JPEG):  ${converted} s, peak $(( $(median "${convert_memory[@]}") / 1024 )) MB (one file at a time)"
echo "Ratio placement / heif-convert:        $(awk -v a="$placement" -v b="$converted" 'BEGIN { printf "%.2f", a / b }')"
