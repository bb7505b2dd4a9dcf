# The benchmark scripts' measuring, sourced by them after they set $work:
#   measure COMMAND...   runs it, prints "seconds peak-kilobytes"
#   median VALUE...      the middle value (the lower of two)
#   ratio A B            A / B to two places
#   placing REPEAT       scenario lines selecting the corpus's 56 photos and placing them,
#                        REPEAT times over
measure() {
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null
    cat "$work/time.txt"
}
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
placing() {
    local indexes i
    indexes=$(seq -s ' ' 0 55)
    for ((i = 0; i < $1; i++)); do
        echo "select Form1.File1 $indexes"
        echo "click Form1.Command7"
    done
}
