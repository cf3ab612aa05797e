# Sourced, after xvfb.sh, by every script that runs the program as a Wayland client.
#
# The compositor is weston on its X11 backend, inside an Xvfb of the test's own: weston's
# output is an X window, so xdotool's keys and pointer reach weston as a seat's would,
# and `import` takes its picture. Its debug protocol (weston-debug) tells where each
# surface is and how large; the program's own protocol log (WAYLAND_DEBUG) tells what it
# asked of the compositor (app id, size limits, parents, maximizing).
#
# launch_weston FOLDER [SCALE]
#   Starts Xvfb (launch_xvfb: a runtime and a settings folder of the test's own in
#   FOLDER), then weston in it with one 1024x768 output at SCALE (default 1), its log in
#   FOLDER/weston.log; waits for its socket. Exports WAYLAND_DISPLAY; sets weston_pid and
#   weston_output (the X window of the output). DISPLAY stays, for xdotool.
#   Returns non-zero, with the logs on stderr, when weston does not come up.
# wayland_client COMMAND...
#   Runs COMMAND as a Wayland client: Qt's Wayland platform, no DISPLAY to fall back on.
# surface TITLE
#   "X Y WIDTH HEIGHT" of each shown top-level surface titled TITLE, in the output's
#   coordinates, one line each, from weston's scene graph.
# surface_content TITLE
#   The same for the part of each that its client marked opaque: with a title bar that
#   Qt draws, the window's content.
# point_at X Y [BUTTON-ACTIONS...]
#   Moves the pointer to X Y of the output, then runs xdotool's actions (click 1, ...).
# stop_weston
#   Ends weston and its Xvfb.

weston_scale=1

launch_weston() {
  local folder=$1 waited=0 backend
  weston_scale=${2:-1}
  launch_xvfb "$folder" "$((1024 * weston_scale))x$((768 * weston_scale))x24" || return 1
  # weston 10 names the X11 backend by its module and the pixman renderer by a switch of
  # the backend's; weston 12 and later by name and --renderer.
  if weston --help 2>&1 | grep -q -- '--renderer='; then
    backend=(--backend=x11 --renderer=pixman)
  else
    backend=(--backend=x11-backend.so --use-pixman)
  fi
  # No input method: weston's own is an on-screen keyboard that opens over the bottom of
  # the output whenever a text field has the focus, and takes the clicks meant for it.
  printf '[core]\nidle-time=0\n[input-method]\npath=\n[keyboard]\nkeymap_layout=us\n' \
    >"$folder/weston.ini"
  export WAYLAND_DISPLAY=quiremont-weston
  weston "${backend[@]}" --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 \
    --scale="$weston_scale" --config="$folder/weston.ini" --debug >"$folder/weston.log" 2>&1 &
  weston_pid=$!
  until [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && weston_output=$(weston_output_window); do
    if ! kill -0 "$weston_pid" 2>/dev/null || [ $waited -ge 900 ]; then
      cat "$folder/xvfb.log" "$folder/weston.log" >&2
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  # The panel is the desktop shell's last part to come up; a window shown before it may
  # be placed under it.
  wait_for 90 has_panel || { cat "$folder/weston.log" >&2; return 1; }
}

weston_output_window() { xdotool search --onlyvisible --class '^Weston Compositor$' 2>/dev/null | head -n1; }
has_panel() { [[ "$(scene_graph)" == *'panel for output'* ]]; }

wayland_client() { env -u DISPLAY QT_QPA_PLATFORM=wayland "$@"; }

# Now and then weston leaves a surface out of one dump of its scene graph; in two dumps in
# a row it has never left out the same one.
scene_graph() {
  timeout 10 weston-debug scene-graph 2>/dev/null
  timeout 10 weston-debug scene-graph 2>/dev/null
}

surface() {
  scene_graph | awk -v title="$1" '
    /^\t*View .*role xdg_toplevel/ { mine = index($0, "top-level window '\''" title "'\''") > 0 }
    mine && /position:/ {
      gsub(/[(),]/, " ")
      if (!seen[$2 " " $3 " " $5 " " $6]++) print $2, $3, $5 - $2, $6 - $3
      mine = 0
    }'
}

surface_content() {
  scene_graph | awk -v title="$1" '
    /^\t*View .*role xdg_toplevel/ { mine = index($0, "top-level window '\''" title "'\''") > 0 }
    mine && /\[opaque:/ {
      gsub(/[(),]/, " ")
      if (!seen[$2 " " $3 " " $5 " " $6]++) print $2, $3, $5 - $2, $6 - $3
      mine = 0
    }'
}

point_at() {
  local x=$1 y=$2
  shift 2
  xdotool mousemove --window "$weston_output" $((x * weston_scale)) $((y * weston_scale)) "$@"
}

stop_weston() {
  [ -z "${weston_pid-}" ] || { kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; }
  [ -z "${xvfb_pid-}" ] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  weston_pid= xvfb_pid=
  return 0
}
