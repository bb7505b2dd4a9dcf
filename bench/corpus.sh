# Sourced by the benchmark scripts (with $root, $work and $corpus set): makes, once, the
# corpus of 56 photo-like 12-megapixel JPEGs (48 landscape 4000 x 3000 and 8 portrait,
# quality 90) in $corpus, with the settings file beside them.
if [[ $(ls "$corpus"/*.jpg 2>/dev/null | wc -l) -ne 56 ]]; then
    echo "Making the corpus (48 landscape 4000x3000 and 8 portrait, quality 90)..."
    cmake -S "$root/tools/benchcorpus" -B "$work/benchcorpus" >/dev/null
    cmake --build "$work/benchcorpus" -j"$(nproc)" >/dev/null
    rm -rf "$corpus"
    "$work/benchcorpus/benchcorpus" "$corpus" 48 8
fi
echo "Corpus: $(ls "$corpus"/*.jpg | wc -l) files, $(du -sh "$corpus" | cut -f1)"

mkdir -p "$work"
cp "$root/samples/tavro01.INI" "$corpus/"
