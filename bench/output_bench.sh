#!/usr/bin/env bash
# Output benchmark: with the corpus placed 18 times over (1,008 photos, the sheet far
# taller than a 1920 x 1080 screen, the sheet window maximised), times the album
# capture, the sheet export with its file and the single-picture export of a
# 12-megapixel photo, and prints each median and the peak memory.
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

"$root/build/bench/output_bench" "$corpus" "$work/output" "$rounds"
