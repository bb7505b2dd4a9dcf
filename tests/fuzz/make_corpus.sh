#!/usr/bin/env bash
# Gathers the seed corpus of one fuzz target into a folder:
#   tests/fuzz/make_corpus.sh TARGET FOLDER MAKE_HOSTILE_FILES
# Seeds are the repository's own test pictures and settings files and the generated
# hostile and small pictures; files over 64 KB are left out (mutating them is slow).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
target=$1 folder=$2 make_files=$3

mkdir -p "$folder"
generated=$(mktemp -d)
trap 'rm -rf "$generated"' EXIT
"$make_files" "$generated/hostile"
"$make_files" --small "$generated/small"
# HEIC and AVIF seeds come from heif-enc (libheif-examples); without it there are none.
"$make_files" --heif "$generated/heif" || echo "no HEIF seeds: heif-enc is missing" >&2

seed() { # copies the files given that are at most 64 KB, named by their content
    local file
    for file in "$@"; do
        [[ -f "$file" && $(stat -c %s "$file") -le 65536 ]] || continue
        cp "$file" "$folder/$(sha1sum "$file" | cut -c1-40)"
    done
}

shopt -s nullglob nocaseglob
case "$target" in
fuzz_wmf)
    seed "$root"/tests/data/wmf/*.wmf "$root"/tests/scenarios/*/pictures/*.wmf \
        "$root"/tests/scenarios/*/pictures/*/*.wmf "$generated"/hostile/*.wmf
    ;;
fuzz_raster)
    seed "$root"/tests/data/pictures/* "$root"/samples/*.{jpg,bmp,gif,ico} \
        "$root"/tests/scenarios/*/pictures/*.{jpg,bmp,gif,ico} \
        "$generated"/hostile/*.{jpg,bmp,gif,ico,png,tif,webp} "$generated"/small/*
    ;;
fuzz_heif)
    seed "$generated"/heif/* "$root"/tests/data/pictures/*.{heic,avif}
    ;;
fuzz_settings_read | fuzz_settings_round_trip)
    seed "$root"/samples/tavro01.INI "$root"/tests/scenarios/*/tavro01.INI
    ;;
fuzz_collage_read)
    seed "$root"/tests/data/collages/*.tavro "$root"/tests/scenarios/*/*/*.tavro
    ;;
*)
    echo "unknown fuzz target: $target" >&2
    exit 2
    ;;
esac
echo "$(ls "$folder" | wc -l) seeds in $folder"
