#!/usr/bin/env bash
# End-to-end: the real executable in an Xvfb display of its own.
#  1. Beside its price list it opens the window "Quiremont", 515 x 376, with its icon,
#     the class its desktop entry names, and no box;
#     "Next" and a typed price change what the "Lulu" page shows; Alt with a letter in
#     the price field is no key press; Enter presses the focused button; a dead key and
#     its letter in the price field bring the warning and stay out of the price; each
#     error box is centred on the main window; "Close" ends it, status 0.
#  2. A copy without its price list shows the "Error" box and no window, then ends, status 1.
# Usage: main_window.sh path/to/quiremont
set -euo pipefail
# The expected texts are the program's under a "." locale with English messages,
# whatever the caller's locale.
export LC_ALL=C.UTF-8

executable=$(readlink -f "$1")
source "$(dirname "$(readlink -f "$0")")/../support/xvfb.sh"
skip_without Xvfb xdpyinfo xdotool xprop import compare setxkbmap

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; [ -f "$work/stderr" ] && { echo "--- program's stderr:"; cat "$work/stderr"; }; exit 1; }

launch_xvfb "$work" 1024x768x24 || fail "no display could be started"
echo "display $DISPLAY"

# A part of the window as a picture: window, geometry, name. A field holds text, so a
# picture of one colour means the crop missed it.
snapshot() {
    import -window "$1" "$work/window.png"
    convert "$work/window.png" -crop "$2" +repage "$work/$3.png"
    [ "$(identify -format %k "$work/$3.png")" -gt 2 ] || fail "$3: nothing drawn at $2"
}
differs() {  # compare answers 0 for alike, 1 for different, 2 for trouble
    local answer=0
    compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>/dev/null || answer=$?
    [ "$answer" -eq 1 ]
}
# Snapshot $4 of window $1 at geometry $2 differs from the earlier snapshot $3.
redrawn() { snapshot "$1" "$2" "$4" && differs "$3" "$4"; }
exited() { ! kill -0 "$app_pid" 2>/dev/null; }

start() {  # folder
    (cd "$1" && exec ./quiremont) 2>"$work/stderr" &
    app_pid=$!
}
finish() {  # expected status
    wait_for 20 exited || fail "the program did not end"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}

# --- 1. The working window.
run="$work/run"
run_folder "$executable" "$run"
start "$run"
wait_for 30 visible_window Quiremont || fail "no window \"Quiremont\""
window=$(visible_window Quiremont)
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
[ "$geometry" = "515x376" ] || fail "window is $geometry, not 515x376"
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
for size in 16 32 48; do
    [[ "$icons" == *"($size x $size)"* ]] || fail "no $size-pixel window icon, only: $icons"
done
grep -q '^error: ' "$work/stderr" && fail "an error box at start-up"
# Docks group a window with the desktop entry whose StartupWMClass is the window's class.
entry="$(dirname "$(readlink -f "$0")")/../../packaging/org.example.quiremont.desktop.in"
entry_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
window_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
[ -n "$entry_class" ] && [ "$window_class" = "$entry_class" ] ||
    fail "window class \"$window_class\" is not the desktop entry's \"$entry_class\""

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
index_field=25x21+145+58      # Edit10, on the "Lulu" page
your_make_field=60x21+402+207 # Edit13
click 296 14                  # the "Lulu" tab
snapshot "$window" "$index_field" index-before
snapshot "$window" "$your_make_field" make-before
click 130 355                 # "Next"
wait_for 10 redrawn "$window" "$index_field" index-before index-after ||
    fail "\"Next\" did not change the Index field"

click 455 286                 # into the price field, after its text
xdotool key --delay 30 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 30 "7.5"
xdotool key Return
wait_for 10 redrawn "$window" "$your_make_field" make-before make-after ||
    fail "a typed price and Enter did not change \"Your Make\""
grep -Eq '^(error|warning): ' "$work/stderr" && fail "a box was shown while typing a good price"

# Alt with a letter is a shortcut: no warning, and nothing goes into the price.
click 455 286
xdotool key --delay 30 alt+x alt+p alt+n alt+c Return
sleep 0.3
grep -Eq '^(error|warning): ' "$work/stderr" && fail "Alt with a letter in the price field"

# Return on the focused "Next" presses it, as a click does.
click 130 355
snapshot "$window" "$index_field" index-focused
xdotool key Return
wait_for 10 redrawn "$window" "$index_field" index-focused index-entered ||
    fail "Return on the focused \"Next\" did not press it"

# With a layout of dead keys, Qt's input method composes the accent and the letter into
# one "é": the price field must refuse it as it refuses a typed letter.
setxkbmap us -variant intl || fail "no keyboard layout with dead keys"
click 455 286
xdotool key --delay 50 dead_acute e
wait_for 10 grep -qxF "warning: Warning: Invalid key press: é" "$work/stderr" ||
    fail "a composed \"é\" in the price field brought no warning"
wait_for 10 shown Warning || fail "no \"Warning\" box on screen"
timeout 5 xdotool windowfocus --sync "$(visible_window Warning)" 2>/dev/null || true
xdotool key Return
wait_for 10 gone Warning || fail "the warning box did not close"
click 455 286
xdotool key Return           # applies the price: an "é" in it would be an error box
sleep 0.3
grep -q '^error: ' "$work/stderr" && fail "the composed \"é\" went into the price"

# An error box is centred on the main window each time, also when "Calculate" is
# clicked again at once: the box just closed, Qt may report no active window then.
click 455 286
xdotool key --delay 30 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
error_box() { xdotool search --onlyvisible --name '^Quiremont$' | grep -vx "$window" | head -n1; }
box_shown() { [ -n "$(error_box)" ]; }
eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/main_/')"
for attempt in 1 2 3 4 5 6; do
    xdotool mousemove --window "$window" 299 355 click 1   # "Calculate"
    wait_for 10 box_shown || fail "no error box for the empty price (attempt $attempt)"
    box=$(error_box)
    eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/box_/')"
    # Owned by the main window, the box is centred on it and, being smaller, lies inside
    # it; left to itself it would be centred on the screen and hang off the window's corner.
    [ "$box_X" -ge "$main_X" ] && [ "$box_Y" -ge "$main_Y" ] &&
        [ $((box_X + box_WIDTH)) -le $((main_X + main_WIDTH)) ] &&
        [ $((box_Y + box_HEIGHT)) -le $((main_Y + main_HEIGHT)) ] ||
        fail "error box at $box_X,$box_Y ${box_WIDTH}x$box_HEIGHT is not on the main window" \
             "at $main_X,$main_Y ${main_WIDTH}x$main_HEIGHT (attempt $attempt)"
    xdotool key Return
    for _ in $(seq 500); do box_shown || break; sleep 0.02; done
    box_shown && fail "the error box did not close (attempt $attempt)"
done
[ "$(grep -c "^error: Quiremont: '' is not a valid floating point value" "$work/stderr")" -eq 6 ] ||
    fail "six empty prices did not give six error boxes"

click 461 355                 # "Close"
finish 0

# --- 2. No price list beside the executable.
bare="$work/bare"
mkdir "$bare"
cp "$executable" "$bare/quiremont"
start "$bare"
wait_for 30 visible_window Error || fail "no \"Error\" box"
[ -z "$(visible_window Quiremont)" ] || fail "the main window showed before the box"
expected="error: Error: Configuration file $bare/quiremont.ini could not be found."
grep -qxF "$expected" "$work/stderr" || fail "the box did not say: $expected"
box=$(visible_window Error)
timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
finish 1

# --- 3. The same with stderr a pipe whose reader has already gone: the box still shows.
exec {gone}> >(true)
wait $! || true
(cd "$bare" && exec ./quiremont) 2>&$gone &
app_pid=$!
exec {gone}>&-
box_or_end() { shown Error || exited; }
wait_for 30 box_or_end && ! exited || fail "no \"Error\" box once stderr's reader had gone"
box=$(visible_window Error)
timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
finish 1
echo "PASS"
