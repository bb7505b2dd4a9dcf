#!/usr/bin/env bash
# Sets up, builds and runs every test of Tavro.
#
#   scripts/test.sh              the build in build/ and its whole test suite
#   scripts/test.sh --sanitize   that, then the checked build in build-asan/ (clang with
#                                AddressSanitizer and UndefinedBehaviorSanitizer, any
#                                report fatal): its whole test suite, and every fuzz
#                                target for FUZZ_SECONDS (30) over its corpus
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=false
case "${1:-}" in
"") ;;
--sanitize) sanitize=true ;;
*)
    echo "usage: scripts/test.sh [--sanitize]" >&2
    exit 2
    ;;
esac

"$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j2
$sanitize || exit 0

"$root/scripts/build_checked.sh"
ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}" \
    ctest --test-dir "$root/build-asan" --output-on-failure -j2
for target in fuzz_wmf fuzz_raster fuzz_heif fuzz_settings_read fuzz_settings_round_trip fuzz_collage_read; do
    log="$root/build-asan/fuzz/$target.log"
    mkdir -p "$(dirname "$log")"
    if ! "$root/scripts/fuzz.sh" "$target" "${FUZZ_SECONDS:-30}" > "$log" 2>&1; then
        tail -n 80 "$log"
        echo "Fuzzing $target found a fault: see $log" >&2
        exit 1
    fi
    echo "Fuzzed $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs clean"
done
