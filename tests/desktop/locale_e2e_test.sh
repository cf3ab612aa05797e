#!/usr/bin/env bash
# Under a locale that writes "," for the decimal point (de_DE.UTF-8) the installed
# program, started by its launcher from another folder, reads a price list written with
# ",", shows money with ",", and takes a price typed with ",".
#   locale_e2e_test.sh <cmake> <build folder>
set -euo pipefail
cmake=$1 build=$2
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/../install/scratch_install.sh"

work=$(mktemp -d)
trap 'stop_session; rm -rf "$work"' EXIT

# grep reads the whole list: with -q it would stop at the match, and `locale` writing
# into the closed pipe would fail the line under pipefail.
locale -a 2>/dev/null | grep -i '^de_DE\.utf-\?8$' >/dev/null ||
  fail "the locale de_DE.UTF-8 is missing; run scripts/install-deps.sh (locales-all)"

prefix=$work/prefix
scratch_install "$cmake" "$build" "$prefix" "$work/install.log"
cat >"$prefix/$(app_folder "$build")/quiremont.ini" <<'EOF'
[General]
AmazonCount=0
BandNCount=0
LuluCount=1
PriceDate=1. März 2024
[LuluBook0]
Quality=Standard Paperback
Style=Perfect Bound
Color=Black & White
PaperColor=Cream
PaperWeight=60#
PaperSize=6 x 9 in
BasePrice=2,50
PricePerPage=0,012
EOF

start_xvfb
mkdir "$work/elsewhere"
# From another folder: the launcher takes the program to its own, where its picture is.
(cd "$work/elsewhere" && LC_ALL=de_DE.UTF-8 exec "$prefix/bin/quiremont") 2>"$work/app.log" &
appPid=$! appLog=$work/app.log
window=$(wait_for_window Quiremont)
no_message_box "at start"

# Window positions of the middle of the fields: the design's place on the page, plus
# where the page lies in the window.
page() { echo $((2 + $1)) $((28 + $2)); }
# On the "Barnes & Noble" page, where the window opens, focus a read-only field and go
# on to the "Lulu" page with Ctrl+Tab.
xdotool mousemove --window "$window" $(page 173 74) click 1 key ctrl+Tab

expect_field "$window" $(page 427 258) '$05,99' "Book Price at start"
expect_field "$window" $(page 173 236) '$2,50' "the format's Base Price"
expect_field "$window" $(page 173 263) '$0,012' "Price Per Page"
expect_field "$window" $(page 430 109) '$02,50' "the figure Base Price"

# Typing replaces the selection that expect_field leaves in the price field.
xdotool mousemove --window "$window" $(page 427 258) click 1 key End shift+Home
xdotool type --delay 30 '7,5'
xdotool key Return
expect_field "$window" $(page 427 258) '$07,50' "Book Price after typing 7,5 and Enter"
expect_field "$window" $(page 430 136) '$03,75' "Distribution Fees for 7,50"
expect_field "$window" $(page 430 163) '$00,25' "Lulu Share for 7,50"
expect_field "$window" $(page 430 190) '$01,00' "Your Make for 7,50"
no_message_box "while the price was typed"

# "Close": the program ends by itself, with status 0.
xdotool mousemove --window "$window" 461 355 click 1
wait_for_exit
echo "de_DE.UTF-8: the price list, the figures and the typed price all use \",\""
