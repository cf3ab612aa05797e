#!/usr/bin/env bash
# Takes the README's picture of the "Lulu" page from the real window: the program starts
# on the sample price list in an X server of its own (Xvfb), the "Lulu" tab is clicked,
# and ImageMagick's import takes the window as it is drawn. `make screenshot` runs it.
#   scripts/screenshot.sh <built executable> <picture.png>
# The executable's folder must hold its price list and picture, as build/bin/ does.
set -euo pipefail
executable=$(readlink -f "$1")
picture=$2

source "$(dirname "$(readlink -f "$0")")/../tests/support/xvfb.sh"
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh test" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "screenshot: $*" >&2
  [ -s "$work/stderr" ] && { echo "--- the program's stderr:" >&2; cat "$work/stderr" >&2; }
  exit 1
}

launch_xvfb "$work" 1024x768x24 || fail "no display could be started"
# Money as the README writes it, with ".".
export LC_ALL=C.UTF-8
run_folder "$executable" "$work/run"
(cd "$work/run" && exec ./quiremont) 2>"$work/stderr" &
app_pid=$!
wait_for 60 visible_window Quiremont || fail "no window \"Quiremont\""
window=$(visible_window Quiremont)
! grep -qE '^(error|warning): ' "$work/stderr" || fail "the program showed a box at start"

# The window opens on another page; the "Lulu" tab lies at (296, 14). The page is drawn
# once the window's picture changes from what it was.
import -window "$window" "$work/before.png"
xdotool mousemove --window "$window" 296 14 click 1
lulu_drawn() {  # compare answers 0 for alike, 1 for different, 2 for trouble
  local answer=0
  import -window "$window" "$work/lulu.png" || return 1
  compare -metric AE "$work/before.png" "$work/lulu.png" null: 2>/dev/null || answer=$?
  [ "$answer" -eq 1 ]
}
wait_for 30 lulu_drawn || fail "the \"Lulu\" page did not show"
# Let the page finish painting (the fields fill in after the tab), then the picture.
sleep 1
# -strip leaves out the time stamps, so that the same window gives the same file.
import -window "$window" "$work/lulu.png"
convert "$work/lulu.png" -strip "PNG24:$picture"
echo "the \"Lulu\" page: $picture ($(identify -format '%wx%h' "$picture"))"
