#!/usr/bin/env bash
# Start-up benchmark, in a display of its own (Xvfb): seconds from exec to the window
# mapped, median of ROUNDS runs (default 15) of each, taken in turns in the same run:
#   bare       an empty Qt window (the yardstick)
#   same       a plain Qt window with the main window's content: the Tahoma file, the
#              window icon, three tab pages of 40 controls (the floor)
#   sample     quiremont with the sample price list
#   large      quiremont with a price list of 100,000 formats
# D-Bus's session bus is disabled for every one of them, as quiremont does for itself
# when the session names none.
# Goals: sample / bare <= 1.5, sample / same <= 1.10. The processor seconds each had
# used by then are given too.
# Usage: startup.sh quiremont bare_window same_content_window map_watch
set -euo pipefail

quiremont=$(readlink -f "$1")
bare=$(readlink -f "$2")
same=$(readlink -f "$3")
watch=$(readlink -f "$4")
rounds=${ROUNDS:-15}
export DBUS_SESSION_BUS_ADDRESS=disabled:

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$(readlink -f "$0")")/../../tests/support/xvfb.sh"
launch_xvfb "$work" 1024x768x24 || { echo "no display could be started"; exit 1; }

# Each quiremont runs from a folder of its own with its price list and picture, so that
# no error box holds up the window.
folder() {  # name [price list in place of the sample]
    run_folder "$quiremont" "$work/$1"
    [ -z "${2:-}" ] || cp "$2" "$work/$1/quiremont.ini"
}
folder sample

awk 'BEGIN {
    n = 100000
    print "[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=" n "\nPriceDate=2024-03-01"
    for (i = 0; i < n; i++) {
        printf "[LuluBook%d]\nQuality=Premium Paperback\nStyle=Perfect Bound\n", i
        printf "Color=Black & White\nPaperColor=White\nPaperWeight=60#\nPaperSize=6 x 9 in\n"
        printf "BasePrice=%d.%02d\nPricePerPage=0.0%02d\n", 2 + i % 9, i % 100, 10 + i % 50
    }
}' > "$work/large.ini"
folder large "$work/large.ini"
echo "large price list: $(du -h "$work/large.ini" | cut -f1), 100000 formats"

time_one() {  # name title program
    (cd "$work/$1" 2>/dev/null || cd "$work"; "$watch" "$2" "$3") >> "$work/$1.times" || {
        kill -0 "$xvfb_pid" 2>/dev/null || echo "the display $DISPLAY has gone"
        exit 1
    }
}
for _ in $(seq "$rounds"); do
    time_one bare Bare "$bare"
    time_one same "Same content" "$same"
    time_one sample Quiremont "$work/sample/quiremont"
    time_one large Quiremont "$work/large/quiremont"
done

median() { sort -n "$work/$1.times" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
bare_s=$(median bare)
same_s=$(median same)
sample_s=$(median sample)
large_s=$(median large)
spread() { sort -n "$work/$1.times" | awk '{ v[NR] = $1 } END { printf "%.3f-%.3f", v[int(NR / 4) + 1], v[NR - int(NR / 4)] }'; }
awk -v b="$bare_s" -v c="$same_s" -v s="$sample_s" -v l="$large_s" -v r="$rounds" 'BEGIN {
    printf "median of %d runs, exec to window mapped:\n", r
    printf "  bare Qt window          %.3f s\n", b
    printf "  same-content Qt window  %.3f s\n", c
    printf "  quiremont, sample list  %.3f s   %.2fx the bare window (goal <= 1.50x)\n", s, s / b
    printf "                                   %.2fx the same-content window (goal <= 1.10x)\n", s / c
    printf "  quiremont, 100k formats %.3f s   +%.3f s over the sample\n", l, l - s
}'
processor() { awk '{ print $2 }' "$work/$1.times" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
awk -v c="$(processor same)" -v s="$(processor sample)" 'BEGIN {
    printf "processor seconds to the window, which a busy machine changes less:\n"
    printf "  same-content %.3f s, quiremont %.3f s: %.2fx\n", c, s, s / c
}'
echo "middle half of the runs: bare $(spread bare) s, same content $(spread same) s, sample $(spread sample) s"
