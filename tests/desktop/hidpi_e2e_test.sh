#!/usr/bin/env bash
# At QT_SCALE_FACTOR 1 and 2 the main window and the About window are their design's
# size times the factor: they scale as a whole. Leaves a screenshot of every page and of
# the About window for each factor in <screenshot folder>, for a person to look at.
#   hidpi_e2e_test.sh <cmake> <build folder> <screenshot folder>
set -euo pipefail
cmake=$1 build=$2 shots=$3
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/../install/scratch_install.sh"

work=$(mktemp -d)
trap 'stop_session; rm -rf "$work"' EXIT
need import
mkdir -p "$shots"

prefix=$work/prefix
scratch_install "$cmake" "$build" "$prefix" "$work/install.log"
start_xvfb 2560x2048x24

size_of() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: *//p'; }

wait_until_hidden() {
  local waited=0
  while [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; do
    [ $waited -lt $((waitLimit * 5)) ] || fail "\"$1\" still shows after ${waitLimit}s"
    sleep 0.2
    waited=$((waited + 1))
  done
}

for scale in 1 2; do
  QT_SCALE_FACTOR=$scale start_program "$prefix/bin/quiremont"
  main=$(wait_for_window Quiremont)
  no_message_box "at start"
  [ "$(size_of "$main")" = "$((515 * scale))x$((376 * scale))" ] ||
    fail "at scale $scale the main window is $(size_of "$main")"

  # Positions in the design's pixels, at a field's middle; the page lies at (2, 28).
  at() { echo $(($1 * scale)) $(($2 * scale)); }
  expect_field "$main" $(at 175 102) Edit1 '"Barnes & Noble" Quality'
  import -window "$main" "$shots/scale-$scale-barnes-and-noble.png"
  xdotool key ctrl+Tab
  expect_field "$main" $(at 157 73) 0 '"Lulu" Index'
  import -window "$main" "$shots/scale-$scale-lulu.png"
  xdotool key ctrl+Tab
  expect_field "$main" $(at 175 102) Edit1 '"Amazon/Createspace" Quality'
  import -window "$main" "$shots/scale-$scale-amazon.png"

  xdotool mousemove --window "$main" $(at 380 355) click 1
  about=$(wait_for_window About)
  [ "$(size_of "$about")" = "$((520 * scale))x$((155 * scale))" ] ||
    fail "at scale $scale the About window is $(size_of "$about")"
  # Let the window paint before the picture is taken; the title's text comes with it.
  sleep 1
  import -window "$about" "$shots/scale-$scale-about.png"
  xdotool mousemove --window "$about" $(at 249 134) click 1
  wait_until_hidden About

  xdotool mousemove --window "$main" $(at 461 355) click 1
  wait_for_exit
  no_message_box "at scale $scale"
done
echo "both windows scale as a whole; screenshots in $shots"
