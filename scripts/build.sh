#!/usr/bin/env bash
# Sets up the machine and builds Tavro into build/ (the program is build/tavro):
#   scripts/build.sh             everything: the program, the tests and their tools
#   scripts/build.sh TARGET...   only these (run.sh builds the program alone)
# The build is configured once, with Ninja, whose check of an unchanged tree is quick;
# later builds reconfigure themselves when a CMakeLists.txt changes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"

"$root/scripts/setup.sh"
cache="$build/CMakeCache.txt"
if [[ -f "$cache" ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    # A build folder made by another generator: configured again, keeping the settings
    # file that 「値保存」 wrote beside the program.
    rm -rf "$cache" "$build/CMakeFiles"
fi
if [[ ! -f "$cache" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
