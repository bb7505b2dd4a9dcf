# The benchmark scripts' measuring, sourced by them after they set $work:
#   measure COMMAND...   runs it, prints "seconds peak-kilobytes"
#   median VALUE...      the middle value (the lower of two)
#   ratio A B            A / B to two places
measure() {
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null
    cat "$work/time.txt"
}
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
