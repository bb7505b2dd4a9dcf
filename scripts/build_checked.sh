#!/usr/bin/env bash
# Builds the checked build into build-asan/: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report is fatal) and the fuzz targets. With target
# names given, builds only those.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/setup.sh" clang libclang-rt-14-dev
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DTAVRO_SANITIZE=ON -DTAVRO_FUZZ=ON >/dev/null
if (($# > 0)); then
    cmake --build "$root/build-asan" -j"$(nproc)" --target "$@"
else
    cmake --build "$root/build-asan" -j"$(nproc)"
fi
