#!/usr/bin/env bash
# Placement benchmark: places 56 photo-like 12-megapixel JPEGs with `tavro --run` (the
# whole process) and makes 320-pixel thumbnails of the same files with vipsthumbnail,
# alternating the two, and prints both times, their ratio and each one's peak memory.
# Then it places 1,000 photos (the selection repeated) and prints the peak memory, and
# on a 1920 x 1080 screen asks for a screen-size rendition of every tile in turn, as a
# slideshow would, and prints that run's peak beside placement's on the same screen.
#
#   bench/placement_bench.sh [ROUNDS]     (default 3 rounds; medians are reported)
#   RATIO=2 bench/placement_bench.sh      the same on a screen scaled by 2: tiles and
#                                         renditions decoded for its pixels, thumbnails
#                                         of 640 pixels; and 1,000 photos placed on a
#                                         plain screen, then moved to the scaled one:
#                                         the time and peak of decoding every tile again
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-3}"
ratio="${RATIO:-1}"
thumbnail=$(awk -v r="$ratio" 'BEGIN { printf "%d", 320 * r + 0.999 }')
work="$root/build/bench"
corpus="$root/bench/corpus"

"$root/scripts/setup.sh" libvips-tools time
"$root/scripts/build.sh" >/dev/null

source "$root/bench/corpus.sh"
source "$root/bench/measuring.sh"

# One scenario selects all 56 files and presses 選択決定 `repeat` times (on a screen
# scaled by `at`, else by the ratio).
scenario() {
    local repeat=$1 at=${2:-$ratio}
    echo "device-pixel-ratio $at"
    echo "launch"
    placing "$repeat"
    echo "expect Form1.maxid $((56 * repeat))"
}
scenario 1 > "$work/place-56.scn"
scenario 18 > "$work/place-1008.scn"
# The same on a full-HD screen, then each tile's picture at the screen's height in turn.
{ echo "screen 1920 1080"; scenario 18; } > "$work/place-1008-hd.scn"
{
    cat "$work/place-1008-hd.scn"
    for ((k = 1; k <= 1008; k++)); do
        echo "rendition Form2.Imagex($k) 0 $(awk -v r="$ratio" 'BEGIN { printf "%d", 1080 * r + 0.999 }')"
    done
} > "$work/slides-1008-hd.scn"
# Placed on a plain screen, then the window moves to the scaled one. The driver decodes
# the tiles again one after the other at the move (the program on its worker threads).
scenario 18 1 > "$work/place-1008-plain.scn"
{ cat "$work/place-1008-plain.scn"; echo "device-pixel-ratio $ratio"; } > "$work/moved-1008.scn"


placement_times=() placement_memory=() vips_times=() vips_memory=()
for ((round = 1; round <= rounds; round++)); do
    read -r seconds kilobytes < <(cd "$corpus" && measure "$root/build/tavro" --run "$work/place-56.scn")
    placement_times+=("$seconds") placement_memory+=("$kilobytes")
    rm -rf "$work/thumbnails" && mkdir -p "$work/thumbnails"
    read -r seconds kilobytes < <(measure vipsthumbnail -s "$thumbnail" -o "$work/thumbnails/%s.jpg" "$corpus"/*.jpg)
    vips_times+=("$seconds") vips_memory+=("$kilobytes")
    echo "round $round: placement ${placement_times[-1]} s, vipsthumbnail ${vips_times[-1]} s"
done

placement=$(median "${placement_times[@]}")
vips=$(median "${vips_times[@]}")
read -r _ big_memory < <(cd "$corpus" && measure "$root/build/tavro" --run "$work/place-1008.scn")
read -r _ hd_memory < <(cd "$corpus" && measure "$root/build/tavro" --run "$work/place-1008-hd.scn")
read -r slide_seconds slide_memory < <(cd "$corpus" && measure "$root/build/tavro" --run "$work/slides-1008-hd.scn")
read -r hd_seconds _ < <(cd "$corpus" && measure "$root/build/tavro" --run "$work/place-1008-hd.scn")

echo
echo "Screen scaled by $ratio: tiles decoded at $ratio x their window pixels, thumbnails of $thumbnail pixels"
echo "Placing 56 photos (tavro --run):    ${placement} s, peak $(( $(median "${placement_memory[@]}") / 1024 )) MB"
echo "Thumbnails of 56 (vipsthumbnail -s $thumbnail): ${vips} s, peak $(( $(median "${vips_memory[@]}") / 1024 )) MB"
echo "Ratio placement / vipsthumbnail:    $(awk -v a="$placement" -v b="$vips" 'BEGIN { printf "%.2f", a / b }') (target at most 0.75)"
echo "Placing 1,008 photos, peak memory:  $(( big_memory / 1024 )) MB (target under 400 MB); ${hd_seconds} s on the 1920 x 1080 screen"
echo "Then a screen-size rendition of each: peak $(( slide_memory / 1024 )) MB, placement alone $(( hd_memory / 1024 )) MB on the same 1920 x 1080 screen:"
echo "                                    growth $(( (slide_memory - hd_memory) / 1024 )) MB (target within 150 MB), $(awk -v a="$slide_seconds" -v b="$hd_seconds" 'BEGIN { printf "%.0f", (a - b) * 1000 / 1008 }') ms a rendition"
if [[ "$ratio" != 1 ]]; then
    read -r plain_seconds plain_memory < <(cd "$corpus" && measure "$root/build/tavro" --run "$work/place-1008-plain.scn")
    read -r moved_seconds moved_memory < <(cd "$corpus" && measure "$root/build/tavro" --run "$work/moved-1008.scn")
    echo "Placing 1,008 at 1, then moved to $ratio: $(awk -v a="$moved_seconds" -v b="$plain_seconds" 'BEGIN { printf "%.1f", a - b }') s to decode every tile again (one thread), peak $(( moved_memory / 1024 )) MB (placement alone $(( plain_memory / 1024 )) MB)"
fi
