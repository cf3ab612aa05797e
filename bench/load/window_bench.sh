#!/usr/bin/env bash
# The whole program with a large price list: seconds from exec to the main window mapped
# in an Xvfb of its own, with a list of 1,000,000 formats against a list of one, set
# against the floor of reading the large file (read_floor), in ROUNDS interleaved rounds
# (default 7), and the program's peak RSS with the large list against the file's size.
# Goal: (large - one) <= 2x the floor, peak RSS <= 2x the file.
# Usage: window_bench.sh quiremont map_watch read_floor
set -euo pipefail

quiremont=$(readlink -f "$1")
watch=$(readlink -f "$2")
floor=$(readlink -f "$3")
rounds=${ROUNDS:-7}
here=$(dirname "$(readlink -f "$0")")

work=$(mktemp -d "${TMPDIR:-/tmp}/quiremont-window-bench-XXXXXX")
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$here/../../tests/support/xvfb.sh"
launch_xvfb "$work" 1024x768x24 || { echo "no display could be started"; exit 1; }

folder() {  # name, formats
    run_folder "$quiremont" "$work/$1"
    python3 -c "import sys; sys.path.insert(0, '$here'); import load_bench; \
load_bench.write_price_list('$work/$1/quiremont.ini', $2)"
}
folder one 1
folder large 1000000

for _ in $(seq "$rounds"); do
    (cd "$work/one" && "$watch" Quiremont ./quiremont) >> "$work/one.times"
    # %M: the peak RSS in KB of map_watch and the program it waited for.
    (cd "$work/large" && /usr/bin/time -f %M -o "$work/large.rss1" "$watch" Quiremont ./quiremont) \
        >> "$work/large.times"
    cat "$work/large.rss1" >> "$work/large.rss"
    "$floor" "$work/large/quiremont.ini" | cut -d' ' -f1 >> "$work/floor.times"
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
awk -v o="$(median "$work/one.times")" -v l="$(median "$work/large.times")" \
    -v f="$(median "$work/floor.times")" -v m="$(median "$work/large.rss")" \
    -v s="$(stat -c %s "$work/large/quiremont.ini")" -v r="$rounds" 'BEGIN {
    printf "median of %d interleaved rounds, exec to window mapped:\n", r
    printf "  quiremont, one format          %.3f s\n", o
    printf "  quiremont, 1,000,000 formats   %.3f s   +%.3f s over one format\n", l, l - o
    printf "  floor: the file read, lines counted %.3f s   extra / floor = %.2fx (goal <= 2x)\n", f, (l - o) / f
    printf "  peak RSS with the large list   %.1f MB = %.2fx the file of %.1f MB (goal <= 2x)\n", m / 1000 * 1.024, m * 1024 / s, s / 1e6
}'
