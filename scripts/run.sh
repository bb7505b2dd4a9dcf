#!/usr/bin/env bash
# Sets up, builds and starts Tavro on the bundled sample pictures. It runs in the build
# folder, beside its settings file, so values saved with 「値保存」 are read at the next
# start. Without a display it runs the demo scenario headless instead and says where
# its pictures went.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/build.sh" tavro

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    cd "$root/build"
    exec "$root/build/tavro" "$root/samples"
fi

echo "No display found: running the demo scenario headless instead."
out="$root/build/demo"
mkdir -p "$out"
cd "$root/samples"
"$root/build/tavro" --run "$root/samples/demo.scn" > "$out/state.json"
echo "Demo finished. The sheet as shown: $out/sheet.png"
echo "The main window: $out/main-window.png"
echo "The final state: $out/state.json"
