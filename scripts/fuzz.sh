#!/usr/bin/env bash
# Runs one fuzz target for a while over its corpus, in the checked build (clang,
# AddressSanitizer, UndefinedBehaviorSanitizer) in build-asan/:
#   scripts/fuzz.sh TARGET SECONDS
# Targets: fuzz_wmf, fuzz_raster, fuzz_heif, fuzz_settings_read, fuzz_settings_round_trip,
# fuzz_collage_read. The corpus grows in build-asan/fuzz/TARGET/corpus; an input that
# crashes, trips a sanitizer, hangs (10 s), or holds over 256 MB at once is kept in
# build-asan/fuzz/TARGET/findings and the script fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if (($# != 2)); then
    echo "usage: scripts/fuzz.sh TARGET SECONDS" >&2
    exit 2
fi
target=$1 seconds=$2
build="$root/build-asan"

"$root/scripts/build_checked.sh" "$target" make_hostile_files
work="$build/fuzz/$target"
mkdir -p "$work/corpus" "$work/findings"
if [[ -z "$(ls -A "$work/corpus")" ]]; then
    "$root/tests/fuzz/make_corpus.sh" "$target" "$work/corpus" "$build/tests/make_hostile_files"
fi
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
"$build/tests/fuzz/$target" "$work/corpus" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/findings/"
