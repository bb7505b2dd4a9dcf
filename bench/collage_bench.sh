#!/usr/bin/env bash
# Collage benchmark: with the corpus placed 18 times over (1,008 photos), clears the
# sheet and times undoing and redoing the clearing, saves the collage (first with the
# tile pictures the program encoded ahead, then again); then opens it in a new process with
# the photos where they were, and again with them gone. Prints each time, the peak
# memory after placing and after opening, and opening's ratio to placing.
#
#   bench/collage_bench.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$root/build/bench"
corpus="$root/bench/corpus"

"$root/scripts/build.sh" tavro >/dev/null
cmake --build "$root/build" --target collage_bench -j"$(nproc)" >/dev/null
source "$root/bench/corpus.sh"

bench="$root/build/bench/collage_bench"
collage="$work/collage/corpus.tavro"
rm -rf "$work/collage" && mkdir -p "$work/collage"
echo "Load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
placed=$("$bench" place "$corpus" "$collage")
echo "$placed"
present=$("$bench" open "$corpus" "$collage")
echo "open, photos present: ${present#open: }"
# The photos gone: the collage moves away from them (relative and absolute paths fail).
mkdir -p "$work/collage/elsewhere"
mv "$collage" "$work/collage/elsewhere/"
cp "$root/samples/tavro01.INI" "$work/collage/elsewhere/"
mv "$corpus" "$corpus.away"
trap 'mv "$corpus.away" "$corpus"' EXIT
missing=$("$bench" open "$work/collage/elsewhere" "$work/collage/elsewhere/corpus.tavro")
echo "open, photos missing: ${missing#open: }"

place_ms=$(sed -n 's/^place: \([0-9]*\) ms.*/\1/p' <<< "$placed")
open_ms=$(sed -n 's/^open: \([0-9]*\) ms.*/\1/p' <<< "$present")
echo "Targets: save under 500 ms, open under 2000 ms present and missing, undo and redo of"
echo "全消去 under 100 ms each, memory after opening as after placing."
echo "Opening / placing: $(awk -v a="$open_ms" -v b="$place_ms" 'BEGIN { printf "%.3f", a / b }')"
