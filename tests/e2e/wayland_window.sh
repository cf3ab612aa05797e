#!/usr/bin/env bash
# End-to-end: the real executable as a native Wayland client (Qt's Wayland platform, no
# DISPLAY to fall back on) under a weston of its own (tests/support/wayland.sh), where Qt
# draws the title bar itself, as on GNOME.
#  1. Beside its price list it shows one window "Quiremont" whose app id is the desktop
#     entry's name, 515 x 376 inside its title bar, with size limits of that size, and
#     no box; a typed price and Return change the "Lulu" page, Alt with a letter in the
#     price field is no key press, and Return on the focused "Next" presses it.
#  2. The key filter's box, the error boxes and the About window are each a transient
#     child of the main window, and modal: a click on the main window's "Close" while
#     one shows does nothing; Return closes each.
#  3. Maximized by its title bar's button, and by a double click on the title bar, it
#     stays 515 x 376 and running, also when it draws again; the About window, by its
#     button, stays 520 x 155.
#  4. "Close" ends it, status 0.
#  5. At output scale 2 it draws at twice the pixels in the same 515 x 376.
# Usage: wayland_window.sh path/to/quiremont [picture folder]
set -euo pipefail
export LC_ALL=C.UTF-8

executable=$(readlink -f "$1")
shots=${2:-}
here=$(dirname "$(readlink -f "$0")")
source "$here/../support/xvfb.sh"
source "$here/../support/wayland.sh"
skip_without Xvfb weston weston-debug xdotool import compare
[ -e "$(qtpaths6 --plugin-dir 2>/dev/null || qtpaths --plugin-dir)/platforms/libqwayland-generic.so" ] ||
    { echo "SKIP: Qt's Wayland platform plugin (qt6-wayland) is not installed"; exit 77; }

work=$(mktemp -d)
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    stop_weston
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

log=$work/app.log
fail() {
    echo "FAIL: $*"
    [ -f "$log" ] && { echo "--- program's stderr (Qt's and the boxes' lines):"; grep -v '^\[' "$log" | tail -n 40; }
    exit 1
}
exited() { ! kill -0 "$app_pid" 2>/dev/null; }
running() { exited && fail "the program ended: $1"; return 0; }

run=$work/run
run_folder "$executable" "$run"
start() {  # the program, with its protocol log and its boxes' lines in $log
    : >"$log"
    (cd "$run" && WAYLAND_DEBUG=1 wayland_client ./quiremont) 2>"$log" &
    app_pid=$!
}
finish() {  # expected status
    wait_for 20 exited || fail "the program did not end"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}

# The window's parts in the output's coordinates: the whole surface, with Qt's title bar,
# and the content inside it, which is what Qt marks opaque.
content() {  # title, size: fails when there is none of that size
    local found
    found=$(surface_content "$1" | awk -v size="$2" '$3 "x" $4 == size' | head -n1)
    [ -n "$found" ] && echo "$found"
}
main_content() { content Quiremont 515x376; }
shows() { [ -n "$(surface "$1")" ]; }
hidden() { [ -z "$(surface "$1")" ]; }
box_lines() { grep -Ec '^(warning|error): ' "$log" || true; }

# Each top-level the program made, in order: its title and the toplevel it named as its
# parent ("none" for none). Wayland reuses the numbers of objects that are gone, so each
# get_toplevel starts a new entry. libwayland 1.22 writes an object as xdg_toplevel@19,
# 1.23 as xdg_toplevel#19.
toplevels() {
    awk '
        /-> xdg_surface[@#][0-9]+\.get_toplevel\(/ {
            match($0, /xdg_toplevel[@#][0-9]+\)/); id = substr($0, RSTART, RLENGTH - 1)
            n++; of[id] = n; parent[n] = "none"; self[n] = id
        }
        /-> xdg_toplevel[@#][0-9]+\.set_parent\(/ {
            match($0, /xdg_toplevel[@#][0-9]+\.set_parent/); id = substr($0, RSTART, RLENGTH - 11)
            match($0, /\(xdg_toplevel[@#][0-9]+\)/)
            parent[of[id]] = substr($0, RSTART + 1, RLENGTH - 2)
        }
        /-> xdg_toplevel[@#][0-9]+\.set_title\(/ {
            match($0, /xdg_toplevel[@#][0-9]+\.set_title/); id = substr($0, RSTART, RLENGTH - 10)
            match($0, /"[^"]*"/); if (title[of[id]] == "") title[of[id]] = substr($0, RSTART + 1, RLENGTH - 2)
        }
        END { for (i = 1; i <= n; i++) print self[i], parent[i], title[i] }
    ' "$log"
}

# Clicks at x y of the main window's content.
click() {
    local x y w h
    read -r x y w h < <(main_content)
    point_at $((x + $1)) $((y + $2)) click 1
    sleep 0.3
}
type_price() {  # into the "Lulu" page's price field, applied with Return
    click 455 286
    xdotool key --delay 30 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
    [ -z "$1" ] || xdotool type --delay 30 "$1"
}
picture() {  # name: the main window's content as a picture
    local x y w h
    read -r x y w h < <(main_content)
    import -window root "$work/screen.png"
    convert "$work/screen.png" +repage -crop \
        "$((w * weston_scale))x$((h * weston_scale))+$((x * weston_scale))+$((y * weston_scale))" +repage \
        "$work/$1.png"
    [ -z "$shots" ] || cp "$work/$1.png" "$shots/wayland-$1.png"
}
differs() {
    local answer=0
    compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>/dev/null || answer=$?
    [ "$answer" -eq 1 ]
}
redrawn() { picture "$2" && differs "$1" "$2"; }
[ -z "$shots" ] || mkdir -p "$shots"

launch_weston "$work" || fail "weston could not be started"

# --- 1. The window.
start
wait_for 30 main_content || fail "no window \"Quiremont\" of 515x376 inside its title bar"
app_id=$(basename "$here/../../packaging/org.example.quiremont.desktop.in" .desktop.in)
scene=$(scene_graph)
[[ "$scene" == *"top-level window 'Quiremont' of $app_id,"* ]] ||
    fail "the window's app id is not the desktop entry's name, $app_id: $(grep -o "top-level window.*" <<<"$scene" | head -n1)"
grep -qF "set_min_size(515, 376)" "$log" && grep -qF "set_max_size(515, 376)" "$log" ||
    fail "the window's size limits are not 515x376: $(grep -o 'set_m.._size([0-9, ]*)' "$log" | sort -u | tr '\n' ' ')"
[ "$(box_lines)" -eq 0 ] || fail "a box at start-up"
main_toplevel=$(toplevels | awk '$3 == "Quiremont" { print $1; exit }')
[ -n "$main_toplevel" ] || fail "no toplevel \"Quiremont\" in the protocol log"

click 296 14                  # the "Lulu" tab
picture lulu-before
type_price 7.5
xdotool key Return
wait_for 10 redrawn lulu-before lulu-after || fail "a typed price and Return did not change the \"Lulu\" page"
[ "$(box_lines)" -eq 0 ] || fail "a box while typing a good price"
# Alt with a letter is a shortcut: no warning, and nothing goes into the price.
click 455 286
xdotool key --delay 30 alt+x alt+p alt+n Return
sleep 0.3
[ "$(box_lines)" -eq 0 ] || fail "a box for Alt with a letter in the price field"
# Return on the focused "Next" presses it, as a click does. The click's own redraw is
# waited for first: a Wayland client hears the click later than an X client does, and a
# Return sent before it reaches the field that had the focus.
picture next-before
click 130 355
wait_for 10 redrawn next-before next-focused || fail "a click on \"Next\" did not press it"
xdotool key Return
wait_for 10 redrawn next-focused next-entered || fail "Return on the focused \"Next\" did not press it"

# --- 2. The boxes and the About window: parented, modal, closed by Return.
# Each waits while the test clicks the main window's "Close", which must not reach it.
# The last window titled $1 names the main window as its parent.
parented() {
    toplevels | awk -v title="$1" -v main="$main_toplevel" '$3 == title { last = $2 }
        END { exit last != main }' ||
        fail "\"$1\" is not a transient child of the main window: $(toplevels | tr '\n' ';')"
}
modal() {  # title of the shown window
    wait_for 10 shows "$1" || fail "no window \"$1\""
    parented "$1"
    click 461 355
    sleep 0.5
    running "a click on \"Close\" went past the modal \"$1\""
    shows "$1" || fail "\"$1\" closed on a click on the main window"
    xdotool key Return
    wait_for 10 hidden "$1" || fail "Return did not close \"$1\""
}
type_price ""
xdotool type --delay 30 "x"   # the key filter refuses a letter
wait_for 10 grep -qxF "warning: Warning: Invalid key press: x" "$log" || fail "no warning for a typed letter"
modal Warning
for attempt in 1 2 3; do
    click 299 355             # "Calculate" with no price
    said() { [ "$(grep -c "^error: Quiremont: '' is not a valid floating point value" "$log")" -eq "$1" ]; }
    wait_for 10 said "$attempt" || fail "no error box for the empty price (attempt $attempt)"
    # The error box has the main window's title; it is the one that is not 515x376.
    error_box() { surface_content Quiremont | awk '$3 "x" $4 != "515x376"' | grep -q .; }
    wait_for 10 error_box || fail "the error box did not show (attempt $attempt)"
    parented Quiremont
    click 461 355
    sleep 0.5
    running "a click on \"Close\" went past the error box"
    xdotool key Return
    error_gone() { ! error_box; }
    wait_for 10 error_gone || fail "Return did not close the error box (attempt $attempt)"
done
click 380 355                 # "About", a window of one size too
wait_for 10 content About 520x155 || fail "no About window of 520x155: $(surface_content About)"
read -r x y w h < <(surface About | head -n1)
point_at $((x + w - 40)) $((y + 15)) click 1
sleep 1
running "after the About window's maximize button"
content About 520x155 >/dev/null || fail "maximized, the About window is $(surface_content About)"
modal About
orphans=$(toplevels | awk -v main="$main_toplevel" '$1 != main && $2 != main')
[ -z "$orphans" ] || fail "windows without the main window as their parent: $orphans"
[ "$(toplevels | awk -v main="$main_toplevel" '$2 == main' | wc -l)" -eq 5 ] ||
    fail "not five children of the main window: $(toplevels | tr '\n' ';')"

# --- 3. Maximized, it keeps its size. A window that acknowledged a maximized state and
# then drew at its own size would be ended by weston at its next drawing: "Next" draws.
maximize_requests() { grep -Eo 'xdg_toplevel[@#][0-9]+\.(un)?set_maximized' "$log" | grep -F "$main_toplevel." || true; }
still_fixed() {  # how it was maximized
    sleep 1
    click 130 355             # "Next"
    sleep 0.5
    running "after $1"
    [ -n "$(main_content)" ] || fail "after $1 the window is $(surface_content Quiremont | tr '\n' ';')"
    [ "$(maximize_requests | tail -n1)" != "$main_toplevel.set_maximized" ] ||
        fail "after $1 the window stays maximized"
}
read -r x y w h < <(surface Quiremont | head -n1)
point_at $((x + w - 40)) $((y + 15)) click 1   # Qt's maximize button, beside "close"
still_fixed "the title bar's maximize button"
read -r x y w h < <(surface Quiremont | head -n1)
point_at $((x + w / 2)) $((y + 15)) click --repeat 2 --delay 80 1
still_fixed "a double click on the title bar"
picture last

# --- 4. "Close".
click 461 355
finish 0

# --- 5. Scale 2: the same window, drawn at twice the pixels.
stop_weston
launch_weston "$work" 2 || fail "weston could not be started at scale 2"
start
wait_for 30 main_content || fail "at scale 2 no window of 515x376: $(surface_content Quiremont)"
grep -qF "set_buffer_scale(2)" "$log" || fail "at scale 2 the window is not drawn at twice the pixels"
picture scale-2
[ "$(identify -format %wx%h "$work/scale-2.png")" = 1030x752 ] ||
    fail "at scale 2 the window's picture is $(identify -format %wx%h "$work/scale-2.png")"
click 461 355
finish 0
echo "PASS"
