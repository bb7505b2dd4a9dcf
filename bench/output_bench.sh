#!/usr/bin/env bash
# Output benchmark: with the corpus placed 18 times over (1,008 photos, the sheet far
# taller than a 1920 x 1080 screen, the sheet window maximised), times the album
# capture, the sheet export with its file and the single-picture export of a
# 12-megapixel photo, and prints each median and the peak memory; then the same photo
# saved as PNG and made into the clipboard's PNG. Peers, timed in the same run on that
# photo: `djpeg -bmp` plus `sync` against the single-picture export, and
# `vips copy photo.jpg out.png[compression=6]` against both PNG figures (either peer is
# skipped, with a message, when it is not installed: scripts/setup.sh libjpeg-turbo-progs
# libvips-tools).
#
#   bench/output_bench.sh [ROUNDS]     (default 5 rounds; medians are reported)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-5}"
work="$root/build/bench"
corpus="$root/bench/corpus"

"$root/scripts/build.sh" >/dev/null
cmake --build "$root/build" --target output_bench -j"$(nproc)" >/dev/null
source "$root/bench/corpus.sh"

mkdir -p "$work/output"
photo="$corpus/photo-001.jpg"
# The median of ROUNDS runs of a command, in milliseconds.
median_ms() {
    local times=()
    for ((round = 0; round < rounds; ++round)); do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$((rounds / 2 + 1))p"
}
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
if command -v djpeg >/dev/null; then
    export PEER_BMP_MS=$(median_ms sh -c "djpeg -bmp '$photo' >'$work/output/peer.bmp' && sync '$work/output/peer.bmp'")
    echo "Peer djpeg -bmp + sync:  $PEER_BMP_MS ms"
else
    echo "Peer djpeg missing: no ratio for the single-picture export"
fi
if command -v vips >/dev/null; then
    export PEER_PNG_MS=$(median_ms vips copy "$photo" "$work/output/peer.png[compression=6]")
    echo "Peer vips copy PNG:      $PEER_PNG_MS ms, $(stat -c %s "$work/output/peer.png") bytes"
else
    echo "Peer vips missing: no ratio for the PNG figures"
fi
"$root/build/bench/output_bench" "$corpus" "$work/output" "$rounds"
