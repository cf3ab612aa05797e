#!/usr/bin/env bash
# The program writes no file and opens no network socket: the real executable runs under
# strace in an Xvfb of its own, is driven a little with xdotool (the "Lulu" tab, "Next",
# a refused key and its warning box, a typed price and Enter, "About" and back), and is
# closed with "Close". Then every traced call of every thread and child is checked:
#   - no open that writes or creates (O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND,
#     O_TMPFILE, creat) on a path outside /dev, /proc, /sys and the session's runtime
#     folder ($XDG_RUNTIME_DIR, which is the desktop's and empties at log-out);
#   - no mkdir, rename, link, unlink, rmdir, mknod, truncate, chmod, chown, utime or
#     xattr change outside those;
#   - no socket other than AF_UNIX, and no connection other than the display's;
#   - no other program started.
# The home folder and runtime folder are fresh and empty, and no D-Bus session is set, as
# in a bare X session.
# Usage: no_files_no_sockets.sh path/to/quiremont
set -euo pipefail

executable=$(readlink -f "$1")
source "$(dirname "$(readlink -f "$0")")/../support/xvfb.sh"
skip_without Xvfb xdotool strace

work=$(mktemp -d)
xvfbPid=""
tracerPid=""
cleanup() {
    [ -n "$tracerPid" ] && kill "$tracerPid" 2>/dev/null || true
    [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null || true
    wait 2>/dev/null || true
    [ -n "${QUIREMONT_KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -s "$work/stderr" ] && { echo "--- the program's stderr:"; cat "$work/stderr"; }
    exit 1
}

waitLimit=${QUIREMONT_E2E_WAIT:-120}  # seconds per wait; strace slows the start

launch_xvfb "$work" 1024x768x24 "$waitLimit" || fail "Xvfb named no display"
xvfbPid=$xvfb_pid
display=${DISPLAY#:}

run="$work/run"
run_folder "$executable" "$run"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
touch -d '2000-01-01' "$work/home" "$work/runtime"  # anything newer was made by the run

# The program's environment: nothing of the caller's desktop, home or bus.
programEnv=(env -i "PATH=$PATH" "DISPLAY=:$display" "HOME=$work/home"
            "XDG_RUNTIME_DIR=$work/runtime" "LC_ALL=C.UTF-8" "QT_QPA_PLATFORM=xcb")

(cd "$run" && exec "${programEnv[@]}" strace -f -qq -y -s 256 -o "$work/trace" \
    -e trace=%file,%network,%desc,%process,memfd_create \
    ./quiremont) 2>"$work/stderr" &
tracerPid=$!

export DISPLAY=":$display"
ended() { ! kill -0 "$tracerPid" 2>/dev/null; }
wait_for "$waitLimit" shown Quiremont || fail "no window \"Quiremont\""
window=$(visible_window Quiremont)
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
dismiss() {  # the box or window titled $1, with key $2
    wait_for "$waitLimit" shown "$1" || fail "no window \"$1\""
    local box
    box=$(visible_window "$1")
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key "$2"
    wait_for "$waitLimit" gone "$1" || fail "\"$1\" did not close"
}

click 296 14    # the "Lulu" tab
click 130 355   # "Next"
click 455 286   # into the price field
xdotool key --delay 30 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 30 '$'
wait_for "$waitLimit" grep -qxF 'warning: Warning: Invalid key press: $' "$work/stderr" ||
    fail "the refused key showed no warning box"
dismiss Warning Return
click 455 286
xdotool key --delay 30 End
xdotool type --delay 30 "7.5"
xdotool key Return
sleep 0.3
click 380 355   # "About"
dismiss About Escape
click 461 355   # "Close"

wait_for "$waitLimit" ended || fail "the program did not end"
status=0
wait "$tracerPid" || status=$?
tracerPid=""
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q '^error: ' "$work/stderr" && fail "an error box was shown"

# --- The calls.
trace="$work/trace"
runtime="$work/runtime"
offending="$work/offending"
: >"$offending"

# Allowed: device, kernel and runtime-folder paths. A path argument is resolved against
# the directory descriptor strace decoded (-y), or the program's working folder.
allowed() {
    case "$1" in
        /dev/* | /proc/* | /sys/* | "$runtime" | "$runtime"/*) return 0 ;;
        *) return 1 ;;
    esac
}
resolve() {  # directory argument as strace shows it ("AT_FDCWD</dir>", "5</dir>"), path
    local dir=$1 path=$2
    case "$path" in
        /*) echo "$path" ;;
        *)
            if [[ "$dir" =~ \<(.*)\>$ ]]; then echo "${BASH_REMATCH[1]}/$path"; else echo "$run/$path"; fi
            ;;
    esac
}

# Writing opens.
# (A grep that finds nothing is the good case; it must not end the script.)
{ grep -E '^[0-9]+ +(open|openat|openat2|creat)\(' "$trace" || true; } |
    { grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE| creat\(' || true; } |
    while IFS= read -r line; do
        if [[ "$line" =~ (open|openat2?)\(((AT_FDCWD|[0-9]+)(<[^>]*>)?,\ )?\"([^\"]*)\" ]]; then
            dir=${BASH_REMATCH[2]:-AT_FDCWD}
            path=$(resolve "$dir" "${BASH_REMATCH[5]}")
        elif [[ "$line" =~ creat\(\"([^\"]*)\" ]]; then
            path=$(resolve AT_FDCWD "${BASH_REMATCH[1]}")
        else
            echo "$line" >>"$offending"
            continue
        fi
        allowed "$path" || echo "$line" >>"$offending"
    done

# Calls that change the file system.
{ grep -E '^[0-9]+ +(mkdir|mkdirat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat|rmdir|mknod|mknodat|truncate|chmod|fchmodat|chown|lchown|fchownat|utime|utimes|utimensat|futimesat|setxattr|lsetxattr|removexattr|lremovexattr)\(' "$trace" || true; } |
    while IFS= read -r line; do
        paths=$(grep -oE '(AT_FDCWD|[0-9]+)(<[^>]*>)?, "[^"]*"|\("[^"]*"' <<<"$line" || true)
        ok=1
        while IFS= read -r argument; do
            [ -n "$argument" ] || continue
            name=$(sed -E 's/.*"([^"]*)"$/\1/' <<<"$argument")
            dir=$(sed -nE 's/^((AT_FDCWD|[0-9]+)<[^>]*>).*/\1/p' <<<"$argument")
            allowed "$(resolve "${dir:-AT_FDCWD}" "$name")" || ok=0
        done <<<"$paths"
        [ "$ok" -eq 1 ] || echo "$line" >>"$offending"
    done

# Sockets: only AF_UNIX, connected to the display alone.
grep -E '^[0-9]+ +(socket|socketpair)\(' "$trace" | grep -v 'AF_UNIX' >>"$offending" || true
grep -E '^[0-9]+ +connect\(' "$trace" |
    grep -vE "sun_path=@?\"/tmp/\.X11-unix/X$display\"" >>"$offending" || true

# Programs: only the one traced.
grep -E '^[0-9]+ +execve(at)?\(' "$trace" | tail -n +2 >"$work/execs" || true
if [ -s "$work/execs" ]; then
    echo "note: the program tried to start other programs:"
    sed -E 's/^[0-9]+ +execve\("([^"]*)".*= (.*)$/  \1: \2/' "$work/execs" | sort | uniq -c
    grep -vE '= -1 E' "$work/execs" >>"$offending" || true
fi

# Nothing new in the home or runtime folder, nothing new beside the executable.
find "$work/home" "$runtime" -mindepth 1 >>"$work/made" 2>/dev/null || true
[ -s "$work/made" ] && sed 's/^/made: /' "$work/made" >>"$offending"
extra=$(cd "$run" && ls -A | grep -vxE 'quiremont|quiremont\.ini|Project1\.ico' || true)
[ -n "$extra" ] && echo "made beside the executable: $extra" >>"$offending"

calls=$(wc -l <"$trace")
if [ -s "$offending" ]; then
    echo "FAIL: of $calls traced calls, these write files, open sockets or start programs:"
    sed 's/^/  /' "$offending"
    exit 1
fi
echo "PASS: $calls traced calls; no file written, no socket but the display's"
