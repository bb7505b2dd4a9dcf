#!/usr/bin/env bash
# HEIC placement benchmark: places 56 12-megapixel HEIC photos (the corpus's JPEGs made
# into HEIC by heif-enc with a 320-pixel thumbnail, as phones write them) with
# `tavro --run` (the whole process); then, on a 1920 x 1080 screen, places them and asks
# for a screen-high rendition of each, which decodes every photo whole; and converts the
# same files to JPEG with heif-convert (a whole decode each), alternating the three;
# prints the times, their ratios to heif-convert's and each one's peak memory.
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
source "$root/bench/measuring.sh"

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
    placing 1
    echo "expect Form1.maxid 56"
    echo "expect messages.count 0"
} > "$work/place-56-heic.scn"
{
    echo "screen 1920 1080"
    cat "$work/place-56-heic.scn"
    for ((k = 1; k <= 56; k++)); do
        echo "rendition Form2.Imagex($k) 0 1080"
    done
} > "$work/renditions-56-heic.scn"

convert_all() {
    local file
    for file in "$heic"/*.heic; do
        heif-convert "$file" "$work/converted/$(basename "${file%.heic}").jpg" >/dev/null
    done
}
export -f convert_all
export heic work

placement_times=() placement_memory=() convert_times=() convert_memory=()
rendition_times=() rendition_memory=()
for ((round = 1; round <= rounds; round++)); do
    read -r seconds kilobytes < <(cd "$heic" && measure "$root/build/tavro" --run "$work/place-56-heic.scn")
    placement_times+=("$seconds") placement_memory+=("$kilobytes")
    read -r seconds kilobytes < <(cd "$heic" && measure "$root/build/tavro" --run "$work/renditions-56-heic.scn")
    rendition_times+=("$seconds") rendition_memory+=("$kilobytes")
    rm -rf "$work/converted" && mkdir -p "$work/converted"
    read -r seconds kilobytes < <(measure bash -c convert_all)
    convert_times+=("$seconds") convert_memory+=("$kilobytes")
    echo "round $round: placement ${placement_times[-1]} s, with renditions ${rendition_times[-1]} s, heif-convert ${convert_times[-1]} s"
done

placement=$(median "${placement_times[@]}")
renditions=$(median "${rendition_times[@]}")
converted=$(median "${convert_times[@]}")
echo
echo "Placing 56 HEIC photos (tavro --run):   ${placement} s, peak $(( $(median "${placement_memory[@]}") / 1024 )) MB"
echo "Placing, then a rendition of each whole: ${renditions} s, peak $(( $(median "${rendition_memory[@]}") / 1024 )) MB"
echo "Converting 56 (heif-convert to JPEG):   ${converted} s, peak $(( $(median "${convert_memory[@]}") / 1024 )) MB (one file at a time)"
echo "Ratio placement / heif-convert:         $(ratio "$placement" "$converted")"
echo "Ratio with renditions / heif-convert:   $(ratio "$renditions" "$converted")"
