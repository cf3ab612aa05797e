#!/usr/bin/env bash
# On Linux the program reads the author's own price list, $XDG_CONFIG_HOME/quiremont/
# quiremont.ini (~/.config/quiremont/ when XDG_CONFIG_HOME is unset or empty), in place of
# the one beside it; without one, or without a settings folder of its own, it reads the one
# beside it; and with neither, the box names the one beside it, the file it looked for
# last. Each case the real executable, watched in an X server of its own, its home and
# settings folders the test's own.
#   own_price_list_e2e_test.sh <executable>
set -euo pipefail
executable=$(readlink -f "$1")
. "$(dirname "$0")/x_session.sh"

work=$(mktemp -d)
trap 'stop_session; rm -rf "$work"' EXIT
start_xvfb
run_folder "$executable" "$work/bin"
# Where the program finds its picture, as `make run` starts it.
cd "$work/bin"

# A list of one format whose base price tells which list was read.
price_list() {
  mkdir -p "$(dirname "$1")"
  cat >"$1" <<LIST
[General]
AmazonCount=0
BandNCount=0
LuluCount=1
[LuluBook0]
Quality=Standard Paperback
BasePrice=$2
PricePerPage=0.01
LIST
}
price_list "$work/bin/quiremont.ini" 3.25
home=$work/home
settings=$work/settings

# Window positions of the middle of the fields: the design's place on the page, plus
# where the page lies in the window.
page() { echo $((2 + $1)) $((28 + $2)); }

# shows_base_price WHAT PRICE NAME=VALUE...: started with only those set besides what any
# start needs, the window's format has that base price; then Close ends it.
shows_base_price() {
  local what=$1 price=$2 window
  shift 2
  start_program env -u XDG_CONFIG_HOME "HOME=$home" "$@" "$work/bin/quiremont"
  window=$(wait_for_window Quiremont)
  no_message_box "at start ($what)"
  # The window opens on the "Barnes & Noble" page; Ctrl+Tab from a read-only field there
  # goes on to the "Lulu" page.
  xdotool mousemove --window "$window" $(page 173 74) click 1 key ctrl+Tab
  expect_field "$window" $(page 173 236) "$price" "the Base Price ($what)"
  xdotool mousemove --window "$window" 461 355 click 1
  wait_for_exit 0
  echo "$what: $price"
}

price_list "$settings/quiremont/quiremont.ini" 7.50
shows_base_price "an own list in XDG_CONFIG_HOME" '$7.50' "XDG_CONFIG_HOME=$settings"
price_list "$home/.config/quiremont/quiremont.ini" 8.75
shows_base_price "an own list in ~/.config, XDG_CONFIG_HOME unset" '$8.75'
shows_base_price "an own list in ~/.config, XDG_CONFIG_HOME empty" '$8.75' XDG_CONFIG_HOME=
rm -r "$settings/quiremont"
shows_base_price "no own list in XDG_CONFIG_HOME, the one beside the program" '$3.25' \
  "XDG_CONFIG_HOME=$settings"
mkdir -p "$settings/quiremont/quiremont.ini"
shows_base_price "a folder in the own list's place, the one beside the program" '$3.25' \
  "XDG_CONFIG_HOME=$settings"

# No settings folder of one's own (HOME empty or relative, XDG_CONFIG_HOME unset or relative:
# cron, a systemd unit, env -i): the list beside the program, whatever lists the folder it
# was started from holds under the names an own list would have there.
startedFrom=$work/started-from
mkdir -p "$startedFrom"
cp "$work/bin/Project1.ico" "$startedFrom/"
price_list "$startedFrom/quiremont/quiremont.ini" 9.10
price_list "$startedFrom/settings/quiremont/quiremont.ini" 9.20
price_list "$startedFrom/home/.config/quiremont/quiremont.ini" 9.30
cd "$startedFrom"
shows_base_price "HOME empty, XDG_CONFIG_HOME unset, the one beside the program" '$3.25' HOME=
shows_base_price "HOME and XDG_CONFIG_HOME relative, the one beside the program" '$3.25' \
  HOME=home XDG_CONFIG_HOME=settings
cd "$work/bin"

# Neither list: the box names the one beside the program, and the program ends, status 1.
rm "$work/bin/quiremont.ini"
start_program env -u XDG_CONFIG_HOME "HOME=$home" "XDG_CONFIG_HOME=$settings" "$work/bin/quiremont"
box=$(wait_for_window Error)
expected="error: Error: Configuration file $work/bin/quiremont.ini could not be found."
wait_for "$waitLimit" grep -qxF "$expected" "$appLog" || fail "the box did not say: $expected"
timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_for_exit 1
echo "neither list: the box names $work/bin/quiremont.ini"
