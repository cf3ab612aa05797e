# Sourced by every script that runs the program in an X server of its own.
#
# launch_xvfb FOLDER [SCREEN] [SECONDS]
#   Starts Xvfb on a display it picks itself among the free ones (-displayfd), with its
#   log in FOLDER/xvfb.log, and waits up to SECONDS (default 90: a loaded machine is only
#   slower) for it to name the display. Sets xvfb_pid, exports DISPLAY, and gives Qt a
#   runtime folder of its own in FOLDER, and the program a settings folder of its own
#   there (XDG_CONFIG_HOME), so that nothing of the caller's session leaks in: no price
#   list of the person running the tests is read.
#   Returns non-zero, with the log on stderr, when no display comes up.
# skip_without TOOL...
#   Ends the test as skipped (status 77) when a tool it drives is not installed.
# wait_for SECONDS COMMAND...
#   Runs COMMAND every 0.1 s until it succeeds; non-zero when SECONDS have gone by.
# visible_window TITLE, shown TITLE, gone TITLE
#   The mapped window titled exactly TITLE: its id, whether there is one, whether not.
# run_folder EXECUTABLE FOLDER
#   Makes FOLDER what the program runs from, as `make run` has it: the executable as
#   "quiremont", its price list, and its picture when the build has one.
skip_without() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

wait_for() {
  local tries=$(($1 * 10))
  shift
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
shown() { [ -n "$(visible_window "$1")" ]; }
gone() { [ -z "$(visible_window "$1")" ]; }

run_folder() {
  local executable=$1 folder=$2 built
  built=$(dirname "$executable")
  mkdir -p "$folder"
  cp "$executable" "$folder/quiremont"
  cp "$built/quiremont.ini" "$folder/"
  if [ -f "$built/Project1.ico" ]; then cp "$built/Project1.ico" "$folder/"; fi
}

launch_xvfb() {
  local folder=$1 screen=${2:-1280x1024x24} seconds=${3:-90} waited=0
  : >"$folder/display"
  # -noreset: without it the server resets whenever its last client leaves, which a test's
  # short-lived xdotool calls can make happen under the program's feet.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$folder/display" \
    >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  until [ -s "$folder/display" ]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || [ $waited -ge $((seconds * 10)) ]; then
      cat "$folder/xvfb.log" >&2
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  export DISPLAY=:$(tr -d '[:space:]' <"$folder/display")
  export XDG_RUNTIME_DIR=$folder/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export XDG_CONFIG_HOME=$folder/config
  export QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
}
