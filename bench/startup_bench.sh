#!/usr/bin/env bash
# Start-up benchmark: on an X server of its own (Xvfb, 1920 x 1080), times the program
# from its start until its main window is mapped, started from a copy of the samples
# folder, and a bare Qt Widgets window with one label timed alike, in turns; prints the
# medians of ROUNDS runs each (after one unmeasured run of each) and their ratio.
#
#   bench/startup_bench.sh [ROUNDS]     (default 15: runs of 7 scatter by a tenth)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-15}"
work="$root/build/bench"

if [[ -z "${TAVRO_STARTUP_INSIDE_X:-}" ]]; then
    "$root/scripts/setup.sh" >/dev/null
    cmake --build "$root/build" --target tavro map_timer bare_window -j2 >/dev/null
    run="$work/startup/run"
    rm -rf "$run"
    mkdir -p "$run"
    cp -r "$root/samples/." "$run/"
    echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
    cd "$run"
    export XDG_RUNTIME_DIR="$work/startup/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" env TAVRO_STARTUP_INSIDE_X=1 \
        QT_QPA_PLATFORM=xcb "$root/bench/startup_bench.sh" "$rounds"
fi

timer="$root/build/bench/map_timer"
median() {
    sort -n | awk '{ times[NR] = $1 } END { print times[int((NR + 1) / 2)] }'
}
"$timer" "$root/build/tavro" >/dev/null
"$timer" "$root/build/bench/bare_window" >/dev/null
program=()
bare=()
for ((round = 0; round < rounds; ++round)); do
    program+=("$("$timer" "$root/build/tavro")")
    bare+=("$("$timer" "$root/build/bench/bare_window")")
done
program_ms=$(printf '%s\n' "${program[@]}" | median)
bare_ms=$(printf '%s\n' "${bare[@]}" | median)
echo "Tavro's main window:     $program_ms ms (median of $rounds: ${program[*]})"
echo "Bare Qt window:          $bare_ms ms (median of $rounds: ${bare[*]})"
awk -v a="$program_ms" -v b="$bare_ms" 'BEGIN { printf "Start-up ratio:          %.2f x the bare window\n", a / b }'
