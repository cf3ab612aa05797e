#!/usr/bin/env bash
# What the start-up reads: the real executable runs under strace in an Xvfb of its own
# until its main window is on the screen. By then it has opened no image-format plugin
# (Qt's image reader looks through all of them before it reads a picture, and loads the
# ICO one for icons: the program reads its icons and pictures itself), and it has read
# its picture file, and the Tahoma face when fonts-wine is installed.
# Usage: start_up_reads.sh path/to/quiremont
set -euo pipefail
# The expected texts are the program's under a "." locale with English messages,
# whatever the caller's locale.
export LC_ALL=C.UTF-8

executable=$(readlink -f "$1")
source "$(dirname "$(readlink -f "$0")")/../support/xvfb.sh"
skip_without Xvfb xdotool strace

work=$(mktemp -d)
xvfb_pid=""
tracer_pid=""
cleanup() {
    [ -n "$tracer_pid" ] && { pkill -KILL -P "$tracer_pid" quiremont; kill "$tracer_pid"; } 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; [ -s "$work/stderr" ] && { echo "--- the program's stderr:"; cat "$work/stderr"; }; exit 1; }

launch_xvfb "$work" 1024x768x24 || fail "no display could be started"
run="$work/run"
run_folder "$executable" "$run"

(cd "$run" && exec strace -f -qq -e trace=open,openat,openat2 -o "$work/trace" ./quiremont) \
    2>"$work/stderr" &
tracer_pid=$!
shown_or_ended() { shown Quiremont || ! kill -0 "$tracer_pid" 2>/dev/null; }
wait_for 30 shown_or_ended || true
shown Quiremont || fail "no main window"
pkill -TERM -P "$tracer_pid" quiremont || true  # strace ends with the program
wait "$tracer_pid" 2>/dev/null || true
tracer_pid=""

opened() { grep -E "\"[^\"]*$1\"" "$work/trace" | grep -v ENOENT; }
plugins=$(opened '/imageformats/[^"/]*' || true)
[ -z "$plugins" ] || fail "image-format plugins opened before the window showed:
$plugins"
opened 'Project1\.ico' >/dev/null || fail "the picture file was not read"
if [ -f /usr/share/wine/fonts/tahoma.ttf ]; then
    opened 'wine/fonts/tahoma\.ttf' >/dev/null || fail "the Tahoma face was not read"
fi
echo "PASS: $(wc -l <"$work/trace") opens traced, none of an image-format plugin"
