# Sourced by the end-to-end tests: an Xvfb of their own, the program started in it, and
# the means to find its windows and read its fields.
#
# Every wait polls, with a generous limit, so that a loaded machine is only slower.
# The caller sets `work` (a scratch folder) and calls stop_session on exit.

waitLimit=${QUIREMONT_E2E_WAIT:-90}  # seconds, per wait
# The expected texts are the program's under a "." locale with English messages,
# whatever the caller's locale; a test of another locale sets it for the program.
export LC_ALL=C.UTF-8
xvfbPid=
appPid=
appLog=

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$appLog" ] && [ -s "$appLog" ]; then
    echo "--- the program's stderr:" >&2
    cat "$appLog" >&2
  fi
  exit 1
}

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/install-deps.sh"
  done
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

# Starts Xvfb on a free display; sets DISPLAY.
start_xvfb() {
  need Xvfb xdotool xclip
  launch_xvfb "$work" "${1:-1280x1024x24}" "$waitLimit" || fail "Xvfb did not start"
  xvfbPid=$xvfb_pid
}

# Starts a program in the background with its stderr in $work/app.log.
start_program() {
  appLog=$work/app.log
  "$@" 2>"$appLog" &
  appPid=$!
}

# Prints the id of the visible window whose title is exactly $1, once there is one.
wait_for_window() {
  local title=$1 waited=0 id
  while :; do
    id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return; }
    [ -z "$appPid" ] || kill -0 "$appPid" 2>/dev/null || fail "the program ended before \"$title\" showed"
    [ $waited -lt $((waitLimit * 5)) ] || fail "no window \"$title\" after ${waitLimit}s"
    sleep 0.2
    waited=$((waited + 1))
  done
}

# The program writes each message box it shows to stderr ("warning: ...", "error: ...").
# None is expected; one that is shown fails the test, which then ends the program.
no_message_box() {
  if grep -q -E '^(warning|error): ' "$appLog"; then
    fail "the program showed a message box $1"
  fi
}

# Selects the whole text of the field at window position x y with the keyboard (End,
# Shift+Home: keys without a character, which the price fields let through), which puts
# it in the X primary selection, and waits until that reads $4.
expect_field() {
  local window=$1 x=$2 y=$3 expected=$4 what=$5 waited=0 text=
  xdotool mousemove --window "$window" "$x" "$y" click 1 key End shift+Home
  while :; do
    text=$(timeout 10 xclip -o -selection primary 2>/dev/null || true)
    [ "$text" = "$expected" ] && return
    no_message_box "while reading $what"
    [ $waited -lt $((waitLimit * 5)) ] || fail "$what reads \"$text\", expected \"$expected\""
    sleep 0.2
    waited=$((waited + 1))
  done
}

# Waits for the program to end by itself; fails if it does not, or ends with another
# status than $1 (default 0).
wait_for_exit() {
  local expected=${1:-0} waited=0 status=0
  while kill -0 "$appPid" 2>/dev/null; do
    [ $waited -lt $((waitLimit * 5)) ] || fail "the program did not end within ${waitLimit}s"
    sleep 0.2
    waited=$((waited + 1))
  done
  wait "$appPid" || status=$?
  appPid=
  [ $status -eq "$expected" ] || fail "the program ended with status $status, expected $expected"
}

stop_session() {
  [ -z "$appPid" ] || { kill "$appPid" 2>/dev/null; wait "$appPid" 2>/dev/null; }
  [ -z "$xvfbPid" ] || { kill "$xvfbPid" 2>/dev/null; wait "$xvfbPid" 2>/dev/null; }
  appPid= xvfbPid=
  return 0
}
