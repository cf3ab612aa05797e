#!/usr/bin/env bash
# End-to-end on Windows: the real quiremont.exe under Wine, in an Xvfb display of its own.
#  1. Started from its folder, beside its price list, it opens the window "Quiremont"
#     with no box; on the "Lulu" page, 250 pages typed give the print cost $04.30 of the
#     sample price list, and a price of 20 the fees and shares of it; Alt+F4 ends it,
#     status 0.
#  2. A copy without its price list shows the "Error" box and no window; Return on the
#     box ends it, status 1.
# Usage: main_window_windows.sh WINE-RUN path/to/quiremont.exe
# WINE-RUN is the build's Wine wrapper (cmake/wine-run.sh.in), which has the prefix.
set -euo pipefail
wine_run=$1
executable=$(readlink -f "$2")
work=$(mktemp -d)
source "$(dirname "$(readlink -f "$0")")/../desktop/x_session.sh"
# Wine's desktop process keeps the display of the program that starts it: the test
# starts in a Wine session of its own and ends it (cmake/wine-run.sh.in).
"$wine_run" --end-session
trap 'stop_session; "$wine_run" --end-session; rm -rf "$work"' EXIT

# Wine hands the Windows clipboard to X's CLIPBOARD selection, not a selected text to
# PRIMARY: the text of the field at window position x y is copied with Ctrl+C.
expect_copied_field() {
  local window=$1 x=$2 y=$3 expected=$4 what=$5 waited=0 text=
  while :; do
    xdotool mousemove --window "$window" "$x" "$y" click 1 key End shift+Home ctrl+c
    sleep 0.2
    text=$(timeout 10 xclip -o -selection clipboard 2>/dev/null || true)
    [ "$text" = "$expected" ] && return
    no_message_box "while reading $what"
    [ $waited -lt $((waitLimit * 2)) ] || fail "$what reads \"$text\", expected \"$expected\""
    sleep 0.3
    waited=$((waited + 1))
  done
}

start_xvfb
# Qt for Windows draws through Wine's windows, which Wine shows on $DISPLAY.
export QT_QPA_PLATFORM=windows

# --- 1. The working window.
mkdir "$work/run"
cp "$executable" "$work/run/quiremont.exe"
cp "$(dirname "$executable")/quiremont.ini" "$(dirname "$executable")/Project1.ico" "$work/run/"
cd "$work/run"
start_program "$wine_run" ./quiremont.exe
window=$(wait_for_window Quiremont)
no_message_box "at start"

# As debian/tests/window: the design's place on the page, plus where the page lies.
page() { echo $((2 + $1)) $((28 + $2)); }
xdotool mousemove --window "$window" $(page 173 74) click 1 key ctrl+Tab
expect_copied_field "$window" $(page 430 109) '$02.50' "the print cost of 100 pages"

xdotool mousemove --window "$window" $(page 420 46) click 1 key End shift+Home
xdotool type --delay 50 '250'
xdotool key Tab
expect_copied_field "$window" $(page 430 109) '$04.30' "the print cost of 250 pages"

xdotool mousemove --window "$window" $(page 427 258) click 1 key End shift+Home
xdotool type --delay 50 '20'
xdotool key Return
expect_copied_field "$window" $(page 430 136) '$10.00' "the Distribution Fees"
expect_copied_field "$window" $(page 430 163) '$01.14' "the Lulu Share"
expect_copied_field "$window" $(page 430 190) '$04.56' "Your Make"
no_message_box "while the page count and the price were typed"

xdotool key alt+F4
wait_for_exit 0

# --- 2. No price list beside the executable.
mkdir "$work/bare"
cp "$executable" "$work/bare/quiremont.exe"
cd "$work/bare"
start_program "$wine_run" ./quiremont.exe
box=$(wait_for_window Error)
[ -z "$(xdotool search --onlyvisible --name '^Quiremont$' 2>/dev/null)" ] ||
  fail "the main window showed before the box"
timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_for_exit 1
echo "PASS: 250 pages print for \$04.30, at \$20.00 they make \$04.56; no price list, status 1"
