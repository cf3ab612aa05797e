#!/usr/bin/env bash
# The Windows packages under Wine, in a fresh Wine prefix of their own, as an author uses
# them:
#  1. The installer, run silently (/S), puts the program, its guide and its price list
#     (the Windows sample, with CRLF line ends and the Linux sample's formats) under
#     %LOCALAPPDATA%\Programs\Quiremont, Start-menu entries for both, the licences and
#     the program's entry in Windows' list of programs (HKCU\...\Uninstall\Quiremont);
#     quiremont.exe carries its manifest and version strings, and the Qt source lies
#     beside the packages, as the third-party notice says.
#  2. Started from its Start-menu entry, from another folder, the program opens its
#     window with no box (so the entry starts it in its own folder, where the About
#     window finds its picture); 250 pages typed on the "Lulu" page give the print cost
#     "$04.30". Started again at Windows' 150 % (144 dots per inch), the same fields are
#     found at 1.5 times their places. Pictures of the three pages and the About window are kept at both.
#  3. Installed again over a price list the author edited, the installer keeps it. While
#     the program runs, the installer and the uninstaller refuse: run silently they end
#     with status 2, and with a window the installer shows its Retry/Cancel box; neither
#     changes a file.
#  4. The uninstaller, run silently, leaves the price list alone in the folder, and the
#     list of programs without the entry; with /REMOVEPRICELIST it leaves nothing.
#  5. The portable zip, unpacked, starts from its folder and gives the same figure.
#  6. Over an earlier version (made here from the same folder, with one more file), the
#     installer removes that version's files first: the extra file is gone, the edited
#     price list kept. On a Windows older than 10 it refuses, with status 3.
# Every step has a time limit; a Wine program that hangs fails the test.
# Usage: package_test.sh <folder with the zip and the installer> <screenshot folder>
set -euo pipefail
packages=$(readlink -f "$1")
shots=$2
here=$(dirname "$(readlink -f "$0")")
source "$here/../desktop/x_session.sh"
source "$here/wine_prefix.sh"

need wine wineserver winepath xclip import cmake python3 x86_64-w64-mingw32-objcopy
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

started=$(date +%s)
step() { echo "$(($(date +%s) - started)) s: $*"; }

step "a fresh Wine prefix"
new_wine_prefix "$work/prefix" "$work/wineboot.log" || fail "no Wine prefix could be made"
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
sample=$here/../../data/quiremont-windows.ini
linux_sample=$here/../../data/quiremont.ini
make_packages=$here/../../packaging/windows/make-packages.sh

# Runs a Wine program to its end, and every process it started with it.
run_wine() {  # seconds, program and arguments
  local seconds=$1
  shift
  timeout "$seconds" wine "$@" </dev/null >>"$work/wine.log" 2>&1 ||
    fail "wine $* failed or took over ${seconds}s (log: $(tail -n 5 "$work/wine.log"))"
  timeout "$seconds" wineserver -w || fail "wine $* left processes running"
}
# Runs a Wine program and prints its exit status, without waiting for the prefix's other
# processes (a running Quiremont among them).
wine_status() {  # seconds, program and arguments
  local seconds=$1 status=0
  shift
  timeout "$seconds" wine "$@" </dev/null >>"$work/wine.log" 2>&1 || status=$?
  [ $status -ne 124 ] || fail "wine $* took over ${seconds}s"
  echo $status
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
# Starts the installer with its window, pictures the box it shows first into file $1,
# cancels it with Escape and prints the installer's exit status.
cancelled_installer_status() {
  local installer box status=0
  timeout 300 wine "$setup" </dev/null >>"$work/wine.log" 2>&1 &
  installer=$!
  box=$(wait_for_window 'Quiremont Setup')
  picture "$box" "$1"
  xdotool mousemove --window "$box" 20 20 click 1 key Escape
  wait "$installer" || status=$?
  echo $status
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
            Project1.ico qt.conf LICENSE.txt "Quiremont Guide.html" licences/THIRD-PARTY.txt \
            licences/LGPL-3.txt licences/GPL-3.txt licences/Qt-copyright.txt \
            licences/Qt-source.txt "Uninstall Quiremont.exe"; do
  [ -f "$installed/$file" ] || fail "the install has no $file: $(left_in "$installed")"
done
cmp -s "$installed/quiremont.ini" <(sed 's/$/\r/' "$sample") ||
  fail "the installed price list is not the Windows sample with CRLF line ends"
# The two samples differ in their comments only.
cmp -s <(tr -d '\r' <"$installed/quiremont.ini" | grep -v '^;') <(grep -v '^;' "$linux_sample") ||
  fail "the Windows sample's formats are not the Linux sample's"
grep -q 'Quiremont Guide' "$installed/quiremont.ini" || fail "the sample does not point to the guide"
grep -q '<h2 id="removing">' "$installed/Quiremont Guide.html" || fail "the guide has no removal part"
[ -f "$shortcut" ] || fail "no Start-menu entry $shortcut"
[ -f "${shortcut%/*}/Quiremont Guide.lnk" ] || fail "no Start-menu entry for the guide"

# The executable's manifest and version strings, as Windows reads them from its resources.
x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc "$installed/quiremont.exe" "$work/rsrc"
version=$(basename "$setup" | sed 's/^quiremont-\(.*\)-setup\.exe$/\1/')
python3 - "$work/rsrc" "$version" <<'PYTHON' || fail "quiremont.exe lacks its manifest or version strings"
import re, sys
data = open(sys.argv[1], "rb").read()
problems = []
manifest = re.search(rb"<\?xml.*?</assembly>", data, re.S)
if not manifest:
    problems.append("no manifest")
else:
    import xml.dom.minidom
    text = manifest.group(0).decode()
    xml.dom.minidom.parseString(text)  # well-formed, or Windows would not start it
    for wanted in ('<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>',
                   ">true</longPathAware>", ">PerMonitorV2</dpiAwareness>"):
        if wanted not in text:
            problems.append("the manifest lacks " + wanted)
def value(key):  # a VERSIONINFO string: its key in UTF-16, NUL, padding, the value
    at = data.find((key + "\0").encode("utf-16-le"))
    if at < 0:
        return None
    at += 2 * (len(key) + 1)
    while data[at:at + 2] == b"\0\0":
        at += 2
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")
for key, wanted in (("CompanyName", "The Quiremont developers"),
                    ("LegalCopyright", "Copyright \u00a9 2026 The Quiremont developers"),
                    ("FileVersion", sys.argv[2]), ("ProductVersion", "1.0.0.0")):
    if value(key) != wanted:
        problems.append("%s is %r, not %r" % (key, value(key), wanted))
if problems:
    sys.exit("; ".join(problems))
PYTHON

# The corresponding source of the Qt DLLs lies beside the packages, each file named by
# the third-party notice.
[ -f "$packages/qt-source/SOURCE.txt" ] || fail "no qt-source/SOURCE.txt beside the packages"
compgen -G "$packages/qt-source/*.dsc" >/dev/null || fail "no Qt source package beside the packages"
for file in "$packages"/qt-source/*; do
  grep -qF "${file##*/}" "$installed/licences/THIRD-PARTY.txt" ||
    fail "THIRD-PARTY.txt does not name qt-source/${file##*/}"
done
cmp -s "$packages/qt-source/SOURCE.txt" "$installed/licences/Qt-source.txt" ||
  fail "licences/Qt-source.txt is not the SOURCE.txt beside the packages"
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

# While the program runs from the folder, neither the installer nor the uninstaller
# touches it.
step "3. the installer and the uninstaller while the program runs"
from_start_menu
main=$(wait_for_window Quiremont)
folder_state() { (cd "$installed" && find . -type f -exec md5sum {} + | LC_ALL=C sort); }
before=$(folder_state)
status=$(wine_status 300 "$setup" /S)
[ "$status" = 2 ] || fail "the silent installer ended with status $status over a running Quiremont, not 2"
# Started plainly, an NSIS uninstaller runs a copy of itself from %TEMP% and ends at
# once; run in place (_?=), as the installer runs an earlier version's, it gives its own
# status.
status=$(wine_status 300 "$uninstaller" /S "_?=$local_app_data\\Programs\\Quiremont")
[ "$status" = 2 ] || fail "the silent uninstaller ended with status $status while Quiremont runs, not 2"
# With a window, the installer says so at once, with Retry and Cancel; Escape cancels.
status=$(cancelled_installer_status wine-installer-while-running.png)
[ "$status" = 2 ] || fail "the installer ended with status $status when cancelled over a running Quiremont, not 2"
[ "$(folder_state)" = "$before" ] || fail "the installer or uninstaller changed the folder while Quiremont ran"
xdotool mousemove --window "$main" 461 355 click 1                  # "Close"
timeout "$waitLimit" wineserver -w || fail "the program did not end after \"Close\""
# Over the same version, the installer first says that it is installed; Cancel leaves it.
status=$(cancelled_installer_status wine-installer-same-version.png)
[ "$status" = 1 ] || fail "the installer ended with status $status when cancelled over the same version, not 1"
[ "$(folder_state)" = "$before" ] || fail "the installer changed the folder when cancelled"
# The uninstaller's first page, for a person to look at: each part with the space it frees.
timeout 60 wine "$uninstaller" </dev/null >>"$work/wine.log" 2>&1 || true
page=$(wait_for_window 'Quiremont Uninstall *')  # NSIS ends its caption with a space
picture "$page" wine-uninstaller-components.png
xdotool mousemove --window "$page" 20 20 click 1 key Escape
timeout "$waitLimit" wineserver -w || fail "the uninstaller did not end on Escape"
[ "$(folder_state)" = "$before" ] || fail "the uninstaller changed the folder when cancelled"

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

step "6. over an earlier version"
# The earlier version: this one's folder with one more file, which this version dropped.
cp -r "$packages/stage/Quiremont" "$work/earlier"
echo "only in the earlier version" >"$work/earlier/dropped.txt"
bash "$make_packages" --installer "$work/earlier" 0.5.0.0 "$work/earlier-setup.exe" >/dev/null ||
  fail "no installer of the earlier version could be made"
run_wine 300 "$work/earlier-setup.exe" /S
[ -f "$installed/dropped.txt" ] || fail "the earlier version did not install its own file"
[[ "$(registered DisplayVersion)" == *"REG_SZ    0.5.0.0" ]] ||
  fail "the earlier version is registered as $(registered DisplayVersion)"
printf '; My own prices\r\n' >>"$installed/quiremont.ini"
cp "$installed/quiremont.ini" "$work/edited.ini"
run_wine 300 "$setup" /S
[ ! -e "$installed/dropped.txt" ] || fail "the upgrade left the earlier version's dropped.txt"
cmp -s "$installed/quiremont.ini" "$work/edited.ini" || fail "the upgrade replaced the price list"
[[ "$(registered DisplayVersion)" == *"REG_SZ    $version" ]] ||
  fail "after the upgrade the list of apps has $(registered DisplayVersion)"
for file in quiremont.exe Qt6Core.dll "Quiremont Guide.html" "Uninstall Quiremont.exe"; do
  [ -f "$installed/$file" ] || fail "the upgrade left no $file: $(left_in "$installed")"
done
[ -f "$shortcut" ] && [ -f "${shortcut%/*}/Quiremont Guide.lnk" ] ||
  fail "the upgrade left no Start-menu entries"
run_wine 300 "$uninstaller" /S /REMOVEPRICELIST
[ ! -e "$installed" ] || fail "removal after the upgrade left \"$(left_in "$installed")\""

# Windows 7, as Wine reports it when told to: the installer says it needs Windows 10.
run_wine 60 reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win7 /f
status=$(wine_status 300 "$setup" /S)
run_wine 60 reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f
[ "$status" = 3 ] || fail "on Windows 7 the installer ended with status $status, not 3"
[ ! -e "$installed" ] || fail "on Windows 7 the installer installed \"$(left_in "$installed")\""

step "passed; pictures in $shots"
