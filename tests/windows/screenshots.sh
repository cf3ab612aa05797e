#!/usr/bin/env bash
# Pictures of the three pages and the About window under Wine at Windows' 100, 125, 150
# and 200 % (the registry's LogPixels 96, 120, 144, 192), beside the Linux program's at
# QT_SCALE_FACTOR 1, 1.25, 1.5 and 2, for a person to set side by side:
#   wine-scale-<scale>-<page>.png, linux-scale-<scale>-<page>.png, and
#   side-by-side-<scale>-<page>.png (Wine's on the left)
# with <page> barnes-and-noble, lulu, amazon or about. The Windows program is the portable
# zip's, unpacked as an author would, in a fresh Wine prefix of its own; each scale starts
# a new Wine session, which reads the scale from the registry as Windows does at sign-in.
# QUIREMONT_WINE_ARGUMENTS, when set, replaces the Windows platform's arguments in the
# unpacked folder's qt.conf (empty: no qt.conf), to see another font engine.
# Usage: screenshots.sh <folder with the zip> <Linux executable> <picture folder>
set -euo pipefail
packages=$(readlink -f "$1")
linux=$(readlink -f "$2")
shots=$3
here=$(dirname "$(readlink -f "$0")")
source "$here/../desktop/x_session.sh"
source "$here/wine_prefix.sh"

need wine wineserver import convert
zip=$(find "$packages" -maxdepth 1 -name 'quiremont-*-windows-x64.zip' | head -n 1)
[ -n "$zip" ] || fail "no zip in $packages (make windows)"
[ -x "$linux" ] || fail "no Linux program $linux (make build-run)"
mkdir -p "$shots"
shots=$(readlink -f "$shots")

work=$(mktemp -d)
cleanup() {
  stop_session
  [ -z "${WINEPREFIX-}" ] || timeout 60 wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

new_wine_prefix "$work/prefix" "$work/wine.log" || fail "no Wine prefix could be made"

mkdir "$work/windows"
(cd "$work/windows" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
program=$work/windows/Quiremont
if [ -n "${QUIREMONT_WINE_ARGUMENTS+set}" ]; then
  rm -f "$program/qt.conf"
  [ -z "$QUIREMONT_WINE_ARGUMENTS" ] ||
    printf '[Platforms]\r\nWindowsArguments=%s\r\n' "$QUIREMONT_WINE_ARGUMENTS" >"$program/qt.conf"
fi
run_folder "$linux" "$work/linux"

start_xvfb 2560x1600x24

wait_until_hidden() {
  local waited=0
  while [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; do
    [ $waited -lt $((waitLimit * 5)) ] || fail "\"$1\" still shows after ${waitLimit}s"
    sleep 0.2
    waited=$((waited + 1))
  done
}
picture() {  # window, file: the window as the screen shows it, once it has painted
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$shots/$2"
}

# The running program's pages and About window at scale $1, into <$2>-scale-<$1>-*.png;
# then "Close", and waits for the program to end.
take_pictures() {
  local scale=$1 name=$2 main about
  at() { awk -v s="$scale" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", x * s, y * s }'; }
  main=$(wait_for_window Quiremont)
  no_message_box "at start"
  # Positions in the design's pixels, at a control's middle.
  picture "$main" "$name-scale-$scale-barnes-and-noble.png"
  xdotool mousemove --window "$main" $(at 296 14) click 1           # the "Lulu" tab
  picture "$main" "$name-scale-$scale-lulu.png"
  xdotool mousemove --window "$main" $(at 60 14) click 1            # "Amazon/Createspace"
  picture "$main" "$name-scale-$scale-amazon.png"
  xdotool mousemove --window "$main" $(at 380 355) click 1          # "About"
  about=$(wait_for_window About)
  picture "$about" "$name-scale-$scale-about.png"
  xdotool mousemove --window "$about" $(at 249 134) click 1         # "&Ok"
  wait_until_hidden About
  xdotool mousemove --window "$main" $(at 461 355) click 1          # "Close"
  wait_for_exit 0
}

for dots in 96 120 144 192; do
  scale=$(awk -v d="$dots" 'BEGIN { print d / 96 }')
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dots" /f \
    </dev/null >>"$work/wine.log" 2>&1 || fail "LogPixels $dots could not be set"
  timeout 60 wineserver -k 2>/dev/null || true
  timeout 60 wineserver -w
  cd "$program"
  # Qt picks its "windows" platform itself: Wine hands a program no QT_ variable.
  start_program timeout 300 wine quiremont.exe
  take_pictures "$scale" wine
  timeout 60 wineserver -w || fail "Wine's session did not end after the program"

  cd "$work/linux"
  QT_SCALE_FACTOR=$scale start_program ./quiremont
  take_pictures "$scale" linux

  for page in barnes-and-noble lulu amazon about; do
    convert "$shots/wine-scale-$scale-$page.png" "$shots/linux-scale-$scale-$page.png" \
      -background white -gravity north +append -strip \
      "$shots/side-by-side-$scale-$page.png"
  done
done
cd "$work"
echo "pictures at 100, 125, 150 and 200 % in $shots"
