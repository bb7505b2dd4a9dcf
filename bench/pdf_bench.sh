#!/usr/bin/env bash
# PDF benchmark: the 56 photo-like 12-megapixel JPEGs placed on a 1920 x 1080 screen at
# the default cell size and written to an A4 PDF at 300 dpi with `tavro --run` (the
# whole process), beside ImageMagick's montage of the same photos at about the size and
# resolution they print at; time and peak memory of both, and their ratios, from one run.
# Debian's ImageMagick policy refuses to write PDF (and to cache more than 1 GiB of
# pixels), so montage writes its page as a JPEG and decodes each photo at the size it
# needs (jpeg:size, as our decoder does): the peer does the same work but the PDF wrapping. Placement alone is timed too, so the PDF's own share shows.
# Then the same PDF of 1,008 photos (the selection placed 18 times): what the PDF adds to
# placement's peak should stay what it adds for 56 (pages are drawn one after another).
#
#   bench/pdf_bench.sh            (PEER_1008=1 also runs montage on the 1,008 photos)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$root/build/bench"
corpus="$root/bench/corpus"

"$root/scripts/setup.sh" imagemagick time poppler-utils
"$root/scripts/build.sh" tavro >/dev/null

source "$root/bench/corpus.sh"
source "$root/bench/measuring.sh"

# Places the 56 files `repeat` times; with a PDF name, writes the sheet to it on A4
# portrait, 10 mm margins, 300 dpi.
scenario() {
    local repeat=$1 pdf=${2:-}
    echo "screen 1920 1080"
    echo "launch"
    placing "$repeat"
    [[ -z $pdf ]] && return
    cat <<SCN
pick-file $pdf
modal Form9
  text Form9.Combo1 "A4"
  text Form9.Combo2 "縦"
  text Form9.Text1 "10"
  text Form9.Combo3 "300"
  click Form9.Command1
end
click Form1.pdf1
expect messages.count 0
SCN
}
scenario 1 > "$work/pdf-place-56.scn"
scenario 1 "$work/pdf-56.pdf" > "$work/pdf-56.scn"
scenario 18 > "$work/pdf-place-1008.scn"
scenario 18 "$work/pdf-1008.pdf" > "$work/pdf-1008.scn"

megabytes() { echo $(( $1 / 1024 )); }
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
size_mb() { du -m "$1" | cut -f1; }

read -r place_s place_kb < <(cd "$corpus" && measure "$root/build/tavro" --run "$work/pdf-place-56.scn")
read -r pdf_s pdf_kb < <(cd "$corpus" && measure "$root/build/tavro" --run "$work/pdf-56.scn")
ppi=$(pdfimages -list "$work/pdf-56.pdf" | awk 'NR > 2 { s += $13; n++ } END { printf "%.0f", s / n }')
# The tiles print about 32 mm wide on A4 (five across): 380 pixels at 300 dpi.
peer() { # montage of the files given into the last argument
    local out=${*: -1}
    measure montage -define jpeg:size=760x570 "${@:1:$#-1}" -tile 5x -geometry 380x285+12+12 \
        -density 300 -units PixelsPerInch -quality 92 "$out"
}
read -r montage_s montage_kb < <(peer "$corpus"/*.jpg "$work/montage-56.jpg")

read -r place_big_s place_big_kb < <(cd "$corpus" && measure "$root/build/tavro" --run "$work/pdf-place-1008.scn")
read -r pdf_big_s pdf_big_kb < <(cd "$corpus" && measure "$root/build/tavro" --run "$work/pdf-1008.scn")

echo
echo "56 photos to an A4 PDF at 300 dpi (machine load: $(cut -d' ' -f1-3 /proc/loadavg))"
echo "  tavro --run (placing and the PDF): ${pdf_s} s, peak $(megabytes "$pdf_kb") MB," \
     "$(pages "$work/pdf-56.pdf") pages, $(size_mb "$work/pdf-56.pdf") MB, photos at ${ppi} ppi"
echo "    of which placing alone:         ${place_s} s, peak $(megabytes "$place_kb") MB"
echo "  montage (one JPEG page):           ${montage_s} s, peak $(megabytes "$montage_kb") MB," \
     "$(size_mb "$work/montage-56.jpg") MB"
echo "  ratio tavro / montage:             time $(ratio "$pdf_s" "$montage_s"), peak $(ratio "$pdf_kb" "$montage_kb")"
echo "1,008 photos to an A4 PDF at 300 dpi"
echo "  tavro --run (placing and the PDF): ${pdf_big_s} s, peak $(megabytes "$pdf_big_kb") MB," \
     "$(pages "$work/pdf-1008.pdf") pages, $(size_mb "$work/pdf-1008.pdf") MB"
echo "    of which placing alone:         ${place_big_s} s, peak $(megabytes "$place_big_kb") MB"
echo "  the PDF's own peak above placing:  $(( (pdf_big_kb - place_big_kb) / 1024 )) MB," \
     "against $(( (pdf_kb - place_kb) / 1024 )) MB for 56 photos (flat: pages one after another)"
if [[ ${PEER_1008:-0} == 1 ]]; then
    files=()
    for ((i = 0; i < 18; i++)); do files+=("$corpus"/*.jpg); done
    read -r m_s m_kb < <(peer "${files[@]}" "$work/montage-1008.jpg")
    echo "  montage:                           ${m_s} s, peak $(megabytes "$m_kb") MB;" \
         "ratio time $(ratio "$pdf_big_s" "$m_s"), peak $(ratio "$pdf_big_kb" "$m_kb")"
fi
