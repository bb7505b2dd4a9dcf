#!/usr/bin/env bash
# Hostile benchmark: places each generated hostile file alone through `tavro --run` (the
# whole process) and prints its time and its peak memory above the program's base (the
# same run placing one small good picture), worst first, with what became of it.
# Budgets: every file under 2 s and under 256 MB above the base.
#
#   bench/hostile_bench.sh     (TAVRO=path/to/tavro measures another build; a run taking
#                               longer than LIMIT seconds, 120 by default, is stopped)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$root/build/hostile-bench"

"$root/scripts/setup.sh" time
"$root/scripts/build.sh" >/dev/null
tavro="${TAVRO:-$root/build/tavro}"
limit="${LIMIT:-120}"

rm -rf "$work"
mkdir -p "$work"
"$root/build/tests/make_hostile_files" "$work/files"
# The HEIC and AVIF ones beside them, made by heif-enc (skipped with a word when missing).
"$root/build/tests/make_hostile_files" --heif "$work/files" || echo "No HEIC or AVIF rows."

scenario='launch
folder Form1.Dir1 pictures
select Form1.File1 0
click Form1.Command7
dump'

# Runs one file placed alone; prints "seconds peak-kilobytes outcome".
place() {
    local file=$1 run
    run="$work/run/$(basename "$file")"
    mkdir -p "$run/pictures"
    cp "$root/samples/tavro01.INI" "$run/"
    cp "$file" "$run/pictures/"
    printf '%s\n' "$scenario" > "$run/place.scn"
    (cd "$run" && /usr/bin/time -f "%e %M" -o time.txt \
        timeout -s KILL "$limit" "$tavro" --run place.scn > state.json 2>/dev/null) || true
    local outcome
    if grep -q '"maxid":1' "$run/state.json" 2>/dev/null; then
        outcome="tile"
    elif reason=$(grep -o '画像を読み込めません。[^"]*' "$run/state.json" 2>/dev/null | head -1); then
        outcome="refused: ${reason##*\\n}"
    else
        outcome="no result (crashed or killed)"
    fi
    echo "$(cat "$run/time.txt" | tail -1) $outcome"
}

good="$work/good/small.bmp"
mkdir -p "$work/good"
cp "$root/samples/"*.bmp "$work/good/" 2>/dev/null || true
good=$(ls "$work/good/"* 2>/dev/null | head -1)
if [[ -z "$good" ]]; then
    good=$(ls "$root/tests/scenarios/placement/pictures/"*.jpg | head -1)
fi
read -r base_seconds base_kb _ < <(place "$good")
echo "Base: one small picture placed in ${base_seconds} s, peak $((base_kb / 1024)) MB"
echo

results=()
for file in "$work/files"/*; do
    read -r seconds kb outcome < <(place "$file")
    results+=("$(printf '%8.2f %9d  %-38s %s' "$seconds" $(((kb - base_kb) / 1024)) "$(basename "$file")" "$outcome")")
done
printf '%8s %9s  %-38s %s\n' "seconds" "MB above" "file" "outcome"
printf '%s\n' "${results[@]}" | sort -k1,1gr -k2,2nr
echo
echo "Budgets: under 2 s and under 256 MB above the base for every file."
