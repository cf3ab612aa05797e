#!/usr/bin/env bash
# The Windows packages under Wine, in a fresh Wine prefix of their own, as an author uses
# them:
#  1. The installer, run silently (/S), puts the program and its price list under
#     %LOCALAPPDATA%\Programs\Quiremont, a Start-menu entry, and the program's entry in
#     Windows' list of programs (HKCU\...\Uninstall\Quiremont).
#  2. Started from its Start-menu entry, from another folder, the program opens its
#     window with no box (so the entry starts it in its own folder, where the About
#     window finds its picture); 250 pages typed on the "Lulu" page give the print cost
#     "$04.30". Started again at Windows' 150 % (144 dots per inch), the same fields are
#     found at 1.5 times their places. Pictures of the three pages and the About window are kept at both.
#  3. Installed again over a price list the author edited, the installer keeps it.
#  4. The uninstaller, run silently, leaves the price list alone in the folder, and the
#     list of programs without the entry; with /REMOVEPRICELIST it leaves nothing.
#  5. The portable zip, unpacked, starts from its folder and gives the same figure.
# Every step has a time limit; a Wine program that hangs fails the test.
# Usage: package_test.sh <folder with the zip and the installer> <screenshot folder>
set -euo pipefail
packages=$(readlink -f "$1")
shots=$2
here=$(dirname "$(readlink -f "$0")")
source "$here/../desktop/x_session.sh"
source "$here/windows_fonts.sh"

need wine wineserver winepath xclip import cmake
setup=$(find "$packages" -maxdepth 1 -name 'quiremont-*-setup.exe' | head -n 1)
zip=$(find "$packages" -maxdepth 1 -name 'quiremont-*-windows-x64.zip' | head -n 1)
[ -n "$setup" ] && [ -n "$zip" ] || fail "no installer and zip in $packages (make windows)"
mkdir -p "$shots"
shots=$(readlink -f "$shots")

work=$(mktemp -d)
cleanup() {
  stop_session
  [ -z "${WINEPREFIX-}" ] || timeout 60 wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A Wine prefix as a fresh Windows user's profile: nothing installed.
new_wine_prefix() {
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all
  # No menu entries on this machine's desktop, and no offer to fetch Mono or Gecko.
  export WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml=d"
  timeout 300 wine wineboot -i </dev/null >"$work/wineboot.log" 2>&1 &&
    # A program that crashes ends at once, not behind Wine's crash box.
    timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
      /d 0 /f </dev/null >>"$work/wineboot.log" 2>&1 &&
    timeout 120 wineserver -w || return 1
  # Wine does not look in Debian's fonts-wine folder by itself; Windows has these faces
  # (Tahoma among them) in its own, and lists them where Qt's FreeType engine looks.
  install_windows_fonts "$work/wineboot.log"
}

started=$(date +%s)
step() { echo "$(($(date +%s) - started)) s: $*"; }

step "a fresh Wine prefix"
new_wine_prefix "$work/prefix" || fail "no Wine prefix could be made"
start_xvfb 1280x1024x24
# As on Windows, Qt picks its own platform, "windows", which Wine shows on $DISPLAY.
unset QT_QPA_PLATFORM

# Windows' own names of the folders the installer uses, and where they are here.
windows_value() {
  local value
  value=$(timeout 60 wine cmd /c "echo %$1%" </dev/null 2>/dev/null) || fail "Wine gives no %$1%"
  echo "${value%$'\r'}"
}
local_app_data=$(windows_value LOCALAPPDATA)
start_menu="$(windows_value APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"
unix_path() {
  local path
  path=$(timeout 60 winepath -u "$1" </dev/null 2>/dev/null) || fail "Wine has no folder $1"
  echo "${path%/}"
}
installed=$(unix_path "$local_app_data\\Programs\\Quiremont")
shortcut=$(unix_path "$start_menu")/Quiremont.lnk
uninstaller="$installed/Uninstall Quiremont.exe"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quiremont'
sample=$here/../../data/quiremont.ini

# Runs a Wine program to its end, and every process it started with it.
run_wine() {  # seconds, program and arguments
  local seconds=$1
  shift
  timeout "$seconds" wine "$@" </dev/null >>"$work/wine.log" 2>&1 ||
    fail "wine $* failed or took over ${seconds}s (log: $(tail -n 5 "$work/wine.log"))"
  timeout "$seconds" wineserver -w || fail "wine $* left processes running"
}
registered() { timeout 60 wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r'; }
left_in() { (cd "$1" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' '); }

# The field at window position x y, copied with Ctrl+C: Wine hands the Windows clipboard
# to X's CLIPBOARD selection, which xclip reads. Each read expects another text than the
# one before it, so that what it finds cannot be the last read's.
expect_copied() {  # window x y expected what
  local waited=0 text=
  while :; do
    xdotool mousemove --window "$1" "$2" "$3" click 1 key End shift+Home ctrl+c
    sleep 0.3
    text=$(timeout 10 xclip -o -selection clipboard 2>/dev/null || true)
    [ "$text" = "$4" ] && return
    [ $waited -lt $((waitLimit * 2)) ] || fail "$5 reads \"$text\", expected \"$4\""
    sleep 0.2
    waited=$((waited + 1))
  done
}
only_window() {  # the program's windows but its main window: none may show
  local others
  others=$(xdotool search --onlyvisible --name '^(Quiremont|Error|Warning|About)$' 2>/dev/null |
           grep -vx "$1" || true)
  [ -z "$others" ] || fail "a box showed $2: $(for w in $others; do xdotool getwindowname "$w"; done)"
}
picture() {  # window, file: the window as the screen shows it
  sleep 1  # let it paint
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$shots/$2"
}

# Drives the running program at Qt's scale $1: the figure for 250 pages on the "Lulu"
# page; with $2 = pictures, pictures of every page and of the About window; then "Close".
use_program() {
  local scale=$1 pictures=${2-} main about
  at() { awk -v s="$scale" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", x * s, y * s }'; }
  main=$(wait_for_window Quiremont)
  only_window "$main" "at start"
  # Positions in the design's pixels, at a field's middle; the page lies at (2, 28).
  [ -z "$pictures" ] || picture "$main" "wine-scale-$scale-barnes-and-noble.png"
  xdotool mousemove --window "$main" $(at 296 14) click 1           # the "Lulu" tab
  expect_copied "$main" $(at 157 73) 0 '"Lulu" Index'
  xdotool mousemove --window "$main" $(at 422 74) click 1 key End shift+Home
  xdotool type --delay 50 250
  xdotool key Tab
  expect_copied "$main" $(at 432 136) '$04.30' '"Lulu" Base Price for 250 pages'
  if [ -n "$pictures" ]; then
    picture "$main" "wine-scale-$scale-lulu.png"
    xdotool mousemove --window "$main" $(at 60 14) click 1          # "Amazon/Createspace"
    picture "$main" "wine-scale-$scale-amazon.png"
    xdotool mousemove --window "$main" $(at 380 355) click 1        # "About"
    about=$(wait_for_window About)
    picture "$about" "wine-scale-$scale-about.png"
    xdotool mousemove --window "$about" $(at 249 134) click 1       # "&Ok"
    local waited=0
    while [ -n "$(xdotool search --onlyvisible --name '^About$' 2>/dev/null)" ]; do
      [ $waited -lt $((waitLimit * 5)) ] || fail "\"About\" still shows"
      sleep 0.2
      waited=$((waited + 1))
    done
  fi
  only_window "$main" "while in use"
  xdotool mousemove --window "$main" $(at 461 355) click 1          # "Close"
  # Started through its shortcut, the program is no child of ours: its end is that of
  # every process in the prefix.
  [ -z "$appPid" ] || wait_for_exit 0
  timeout "$waitLimit" wineserver -w || fail "the program did not end after \"Close\""
}

step "1. the installer, silently"
run_wine 300 "$setup" /S
for file in quiremont.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
            imageformats/qico.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
            Project1.ico qt.conf LICENSE.txt licences/THIRD-PARTY.txt "Uninstall Quiremont.exe"; do
  [ -f "$installed/$file" ] || fail "the install has no $file: $(left_in "$installed")"
done
cmp -s "$installed/quiremont.ini" "$sample" || fail "the installed price list is not the sample"
[ -f "$shortcut" ] || fail "no Start-menu entry $shortcut"
[[ "$(registered DisplayName)" == *"REG_SZ    Quiremont" ]] ||
  fail "no DisplayName \"Quiremont\" in $uninstall_key: $(registered DisplayName)"
[[ "$(registered UninstallString)" == *"\\Programs\\Quiremont\\Uninstall Quiremont.exe\"" ]] ||
  fail "the UninstallString does not name the uninstaller: $(registered UninstallString)"

step "2. the program from its Start-menu entry"
cd "$work"
# Windows' start opens a shortcut as Explorer does, and returns once it has started it.
appLog=$work/shortcut.log appPid=
from_start_menu() {
  timeout 60 wine start "$start_menu\\Quiremont.lnk" </dev/null >"$appLog" 2>&1 ||
    fail "the Start-menu entry started nothing"
}
from_start_menu
use_program 1 pictures
# 150 %: Windows' display scaling, 144 dots per inch, which Qt follows. (A program started
# through a shortcut does not get this shell's environment, so no QT_SCALE_FACTOR.)
dots_per_inch() {
  run_wine 60 reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f
}
dots_per_inch 144
from_start_menu
use_program 1.5 pictures
dots_per_inch 96

step "3. installed again over an edited price list"
printf '; My own prices\r\n' >>"$installed/quiremont.ini"
cp "$installed/quiremont.ini" "$work/edited.ini"
run_wine 300 "$setup" /S
cmp -s "$installed/quiremont.ini" "$work/edited.ini" || fail "installing again replaced the price list"

step "4. the uninstaller, silently"
run_wine 300 "$uninstaller" /S
[ "$(left_in "$installed")" = "quiremont.ini " ] ||
  fail "removal left \"$(left_in "$installed")\", not the price list alone"
cmp -s "$installed/quiremont.ini" "$work/edited.ini" || fail "removal changed the price list"
[ ! -e "$shortcut" ] || fail "removal left the Start-menu entry"
timeout 60 wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "removal left $uninstall_key"
run_wine 300 "$setup" /S
run_wine 300 "$uninstaller" /S /REMOVEPRICELIST
[ ! -e "$installed" ] || fail "removal with /REMOVEPRICELIST left \"$(left_in "$installed")\""

step "5. the portable zip"
mkdir "$work/portable"
(cd "$work/portable" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
cd "$work/portable/Quiremont"
start_program timeout 300 wine quiremont.exe
use_program 1
cd "$work"

step "passed; pictures in $shots"
