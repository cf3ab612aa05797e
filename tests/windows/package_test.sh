#!/usr/bin/env bash
# The Windows packages under Wine, in a fresh Wine prefix of their own, as an author uses
# them:
#  1. The installer, run silently (/S), puts the program, its guide and its price list
#     (the Windows sample, with the Linux sample's formats) under
#     %LOCALAPPDATA%\Programs\Quiremont, Start-menu entries for the program, the guide
#     and the price list, the licences and the program's entry in Windows' list of
#     programs (HKCU\...\Uninstall\Quiremont); every text in the folder and in the zip
#     has CRLF line ends alone; quiremont.exe, the installer and the uninstaller carry
#     their manifests where Windows reads them (resource 1 of type 24), asking for no
#     more rights than the user's, and quiremont.exe its version strings; the Qt source
#     lies beside the packages, as the third-party notice says. The guide, drawn by
#     Chromium 800, 1000 and 1600 pixels wide, has nothing wider than its page.
#  2. Started from its Start-menu entry, from another folder, the program opens its
#     window with no box (so the entry starts it in its own folder, where the About
#     window finds its picture); 250 pages typed on the "Lulu" page give the print cost
#     "$04.30". Started again at Windows' 150 % (144 dots per inch), the same fields are
#     found at 1.5 times their places. Pictures of the three pages and the About window
#     are kept at both. The price list's entry opens it in Notepad.
#     The installer with its window, at 100 and 150 %: the Welcome and Finish pages show
#     Quiremont's picture; the licence page's text is the program's licence and the
#     third-party notice, each paragraph one line that the box wraps; the folder page
#     shows the installed folder as Windows writes it, and leaving it for a folder that a
#     running Quiremont is in shows the Retry/Cancel box; the Finish page starts
#     Quiremont.
#  3. Installed again over a price list the author edited, the installer keeps it. While
#     the program runs, the installer and the uninstaller refuse: run silently they end
#     with status 2, and with a window the installer shows its Retry/Cancel box; neither
#     changes a file.
#  4. The uninstaller, with its window, leaves the price list alone in the folder, and
#     the list of programs and the Start menu without its entries; its details end by
#     saying where the price list was kept. Silently, with /REMOVEPRICELIST it leaves
#     nothing.
#  5. The portable zip, unpacked, starts from its folder and gives the same figure.
#  6. A table of earlier installs: present (an earlier version made here from the same
#     folder, with one more file, which the upgrade removes, keeping the edited price
#     list), gone by hand with its entry left, without its uninstaller, with an
#     uninstaller that fails; and into another folder than the earlier one, while
#     neither, the earlier or a Quiremont in the chosen folder runs. A table of Windows
#     versions: before 10 the installer refuses, with status 3.
#  7. Where the decimal symbol is ",", the installed sample writes its prices with it, and
#     the window shows the first format's Base Price as "$02,50"; a price list that is
#     there keeps its own.
# Every step has a time limit; a Wine program that hangs fails the test.
# Usage: package_test.sh <folder with the zip and the installer> <screenshot folder>
set -euo pipefail
packages=$(readlink -f "$1")
shots=$2
here=$(dirname "$(readlink -f "$0")")
source "$here/../desktop/x_session.sh"
source "$here/wine_prefix.sh"

need wine wineserver winepath xclip import cmake python3 x86_64-w64-mingw32-objcopy \
     wrestool makensis chromium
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
registered() { timeout 60 wine reg query "$uninstall_key" /v "$1" </dev/null 2>/dev/null | tr -d '\r'; }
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

checks=$here/package_checks.py
start_menu_entries=("Quiremont.lnk" "Quiremont Guide.lnk" "Quiremont Price List.lnk")
start_menu_folder=$(unix_path "$start_menu")
windows_path() { timeout 60 winepath -w "$1" </dev/null 2>/dev/null | tr -d '\r'; }

# Every text of folder $1 has CRLF line ends alone, $2 naming the folder; the texts found
# must include those an author opens.
line_ends_of() {
  local found text
  found=$(python3 "$checks" line-ends "$1") || fail "$2: $found"
  for text in LICENSE.txt qt.conf quiremont.ini "Quiremont Guide.html" licences/THIRD-PARTY.txt \
              licences/LGPL-3.txt licences/GPL-3.txt licences/Qt-copyright.txt \
              licences/Qt-source.txt licences/gcc-runtime-copyright.txt \
              licences/mingw-w64-copyright.txt; do
    grep -qxF "$text" <<<"$found" || fail "$2: $text is missing or not taken for a text"
  done
}
# The line-end check itself, on both sides of its rule: a row per file, what it holds
# and whether it passes.
line_end_rows() {
  local rows=$work/line-end-rows name content expected status
  while IFS='|' read -r name content expected; do
    rm -rf "$rows" && mkdir "$rows"
    printf "$content" >"$rows/$name"
    status=0
    python3 "$checks" line-ends "$rows" >/dev/null 2>&1 || status=$?
    [ "$status" = "$expected" ] || fail "the line-end check gives $status for $name, not $expected"
  done <<'ROWS'
crlf.txt|a\r\nb\r\n|0
no-line-end-at-the-end.txt|a\r\nb|0
lf-at-the-end.txt|a\r\nb\n|1
lf-at-the-start.txt|a\nb\r\n|1
bare-cr.txt|a\rb\r\n|1
ROWS
}

# The manifest Windows reads from $1: resource 1 of type 24, the only one of that type.
manifest_of() {  # program, file to write
  local listed
  listed=$(wrestool -l --type=24 "$1" 2>&1) || fail "wrestool cannot read $1: $listed"
  [[ "$listed" =~ ^--type=24\ --name=1\ --language=[0-9]+\ \[ ]] && [ "$(wc -l <<<"$listed")" = 1 ] ||
    fail "$(basename "$1")'s manifest is not resource 1 of type 24 alone: $listed"
  wrestool -x --raw --type=24 --name=1 "$1" >"$2" || fail "no manifest could be taken out of $1"
}
manifest_rows() {
  local program level what
  while IFS='|' read -r program level what; do
    manifest_of "$program" "$work/manifest.xml"
    python3 "$checks" manifest "$work/manifest.xml" "$level" $what ||
      fail "$(basename "$program")'s manifest is wrong"
  done <<ROWS
$installed/quiremont.exe|asInvoker|program
$setup|asInvoker|
$uninstaller|asInvoker|
ROWS
}

# The guide as Chromium draws it at each width: no page wider than the window, and no
# box (a table, a command, a path) wider than itself or than the page; pictures at 800
# and 1000 pixels.
guide_layout() {
  local guide=$1 width layout
  cp "$guide" "$work/guide.html"
  cat >>"$work/guide.html" <<'SCRIPT'
<script>
window.addEventListener("load", () => {
  const page = document.documentElement;
  const beyond = [...document.querySelectorAll("pre, table, code")]
    .filter(e => e.scrollWidth > e.clientWidth + 1 || e.getBoundingClientRect().right > page.clientWidth)
    .map(e => e.tagName + " " + e.textContent.trim().slice(0, 40));
  document.body.setAttribute("data-layout", "page " + page.scrollWidth + " of " + page.clientWidth +
                             "; beyond it: " + beyond.join(", "));
});
</script>
SCRIPT
  for width in 800 1000 1600; do
    layout=$(timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
               --user-data-dir="$work/chromium" --window-size="$width,1000" \
               --dump-dom "file://$work/guide.html" 2>/dev/null |
             grep -o 'data-layout="[^"]*"') || fail "Chromium did not draw the guide at $width pixels"
    [ "$layout" = "data-layout=\"page $width of $width; beyond it: \"" ] ||
      fail "at $width pixels the guide spills: $layout"
  done
  for width in 800 1000; do
    timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
      --user-data-dir="$work/chromium" --window-size="$width,4000" \
      --screenshot="$shots/guide-$width.png" "file://$guide" >/dev/null 2>&1 ||
      fail "Chromium took no picture of the guide at $width pixels"
  done
}

# Reads the clipboard after keys $2... sent to window $1, until it satisfies the test
# "$3" (a command given the text as its argument): the same text may be there from
# before, so each try clears it first.
copied_until() {  # window, test, keys...
  local window=$1 test=$2 waited=0 text=
  shift 2
  while :; do
    printf '' | xclip -selection clipboard
    xdotool "$@" 2>/dev/null || true
    sleep 0.3
    text=$(timeout 10 xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true)
    "$test" "$text" && { printf '%s' "$text"; return; }
    [ $waited -lt $((waitLimit * 2)) ] || fail "the copied text never passed $test: \"${text:0:200}\""
    sleep 0.2
    waited=$((waited + 1))
  done
}
is_licence() { [[ "$1" == "MIT License"* ]]; }
is_folder() { [[ "$1" =~ ^[A-Za-z]:\\ ]]; }
details_done() { [[ "$1" == *$'\n'Completed ]]; }

# The colour of the pixel at x y of window $1, as #RRGGBB; "none" once it is gone.
pixel() {
  local geometry X Y
  geometry=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || { echo none; return; }
  eval "$geometry"
  import -window root -crop "1x1+$((X + $2))+$((Y + $3))" -depth 8 txt:- |
    grep -o '#[0-9A-F]\{6\}' | head -n 1
}
# Prints the installer's window once it shows the Welcome or Finish page ($1): their
# picture's plain ground at its top left corner, where the other pages are white.
picture_page() {
  local waited=0 id
  while :; do
    for id in $(xdotool search --onlyvisible --name '^Quiremont Setup ?$' 2>/dev/null); do
      [ "$(pixel "$id" 4 4)" = "#E4EDF5" ] && { echo "$id"; return; }
    done
    [ $waited -lt $((waitLimit * 5)) ] || fail "the installer shows no $1 page with Quiremont's picture"
    sleep 0.2
    waited=$((waited + 1))
  done
}
# The installer's window other than $1 (a box over its page, or the page after a box):
# both are titled "Quiremont Setup", NSIS's own pages with a space after it.
setup_window_but() {
  local waited=0 id
  while :; do
    id=$(xdotool search --onlyvisible --name '^Quiremont Setup ?$' 2>/dev/null | grep -vx "$1" |
         head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    [ $waited -lt $((waitLimit * 5)) ] || fail "the installer shows no window ($2)"
    sleep 0.2
    waited=$((waited + 1))
  done
}

# Starts Quiremont from folder $1, as a double click does, and waits for its window.
start_in() {
  (cd "$1" && exec timeout 600 wine quiremont.exe </dev/null >>"$work/wine.log" 2>&1) &
  running=$(wait_for_window Quiremont)
}
close_running() {
  xdotool mousemove --window "$running" 461 355 click 1          # "Close"
  timeout "$waitLimit" wineserver -w || fail "the program did not end after \"Close\""
}

# The installer with its window, over the same version installed: its box saying so (OK),
# then its pages at scale $1, checked and pictured. $2 is "finish": install, and let the
# Finish page start Quiremont; or "cancel-at FOLDER": on the folder page choose FOLDER, in
# which a Quiremont runs, and cancel the box that says so.
installer_pages() {
  local scale=$1 installer page box text status=0
  scaled() { awk -v s="$scale" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", x * s, y * s }'; }
  timeout 300 wine "$setup" </dev/null >>"$work/wine.log" 2>&1 &
  installer=$!
  box=$(setup_window_but none "the same version's box")
  xdotool mousemove --window "$box" 20 20 click 1 key Return         # "OK": install again
  page=$(picture_page Welcome)
  picture "$page" "wine-scale-$scale-installer-welcome.png"
  xdotool key --window "$page" Return                                 # "Next"
  text=$(copied_until "$page" is_licence mousemove --window "$page" $(scaled 200 150) click 1 \
           key ctrl+a ctrl+c)
  xdotool key --window "$page" ctrl+Home                              # the text's start, unselected
  picture "$page" "wine-scale-$scale-installer-licence.png"
  # Each paragraph is one line, which the box wraps: the program's licence, then the
  # notice of the libraries, Qt's LGPL among them, and it reads right on the page.
  grep -qx 'Permission is hereby granted, .* subject to the following conditions:' <<<"$text" ||
    fail "the licence page has no whole paragraph of the program's licence: ${text:0:400}"
  grep -qx 'Used under the GNU Lesser General Public License, version 3: .* included\.' <<<"$text" ||
    fail "the licence page has no whole paragraph of Qt's licence: ${text:0:400}"
  grep -qF 'qt-source' <<<"$text" || fail "the licence page does not say where Qt's source is"
  ! grep -qi 'folder above' <<<"$text" || fail "the licence page speaks of \"the folder above\""
  xdotool key --window "$page" Return                                 # "I Agree"
  text=$(copied_until "$page" is_folder key --window "$page" ctrl+a ctrl+c)
  [ "$text" = "$installed_windows" ] ||
    fail "the folder page shows \"$text\", not the installed folder \"$installed_windows\""
  picture "$page" "wine-scale-$scale-installer-folder.png"
  if [ "$2" = cancel-at ]; then
    printf '%s' "$3" | xclip -selection clipboard
    xdotool key --window "$page" ctrl+a ctrl+v Return                 # "Install"
    box=$(setup_window_but "$page" "the box over the folder page")
    picture "$box" "wine-installer-folder-running.png"
    xdotool mousemove --window "$box" 20 20 click 1 key Escape
    wait "$installer" || status=$?
    [ "$status" = 2 ] || fail "the installer ended with $status when cancelled at a folder Quiremont runs from, not 2"
  else
    xdotool key --window "$page" Return                               # "Install"
    page=$(picture_page Finish)
    picture "$page" "wine-scale-$scale-installer-finish.png"
    xdotool key --window "$page" Return                               # "Finish"; "Start Quiremont" is ticked
    use_program "$scale"
    wait "$installer" || status=$?
    [ "$status" = 0 ] || fail "the installer with its window ended with status $status, not 0"
  fi
}

# The uninstaller with its window, run as the list of apps runs it; prints its details,
# copied once it is done.
uninstaller_details() {
  local page details
  timeout 60 wine "$uninstaller" </dev/null >>"$work/wine.log" 2>&1 || true
  page=$(wait_for_window 'Quiremont Uninstall ')
  xdotool key --window "$page" Return                                 # "Uninstall"
  # "Show details", then the list's menu: "Copy Details To Clipboard".
  details=$(copied_until "$page" details_done mousemove --window "$page" 68 126 click 1 sleep 0.3 \
              mousemove --window "$page" 200 200 click 3 sleep 0.5 key Down Return)
  picture "$page" wine-uninstaller-details.png
  xdotool key --window "$page" Return                                 # "Close"
  timeout "$waitLimit" wineserver -w || fail "the uninstaller did not end on \"Close\""
  printf '%s' "$details"
}

installed_windows="$local_app_data\\Programs\\Quiremont"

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
for entry in "${start_menu_entries[@]}"; do
  [ -f "$start_menu_folder/$entry" ] || fail "no Start-menu entry $entry"
done
grep -q 'Windows protected your PC' "$installed/Quiremont Guide.html" ||
  fail "the guide does not say what \"Windows protected your PC\" is"
guide_layout "$installed/Quiremont Guide.html"

# Every text of the folder, and of the zip, with Windows' line ends alone.
line_end_rows
line_ends_of "$installed" "the install"
mkdir "$work/portable"
(cd "$work/portable" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
line_ends_of "$work/portable/Quiremont" "the zip"

# The manifests, as Windows reads them from the resources; the executable's version
# strings.
manifest_rows
x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc "$installed/quiremont.exe" "$work/rsrc"
version=$(basename "$setup" | sed 's/^quiremont-\(.*\)-setup\.exe$/\1/')
python3 - "$work/rsrc" "$version" <<'PYTHON' || fail "quiremont.exe lacks its version strings"
import sys
data = open(sys.argv[1], "rb").read()
problems = []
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
cmp -s <(sed 's/$/\r/' "$packages/qt-source/SOURCE.txt") "$installed/licences/Qt-source.txt" ||
  fail "licences/Qt-source.txt is not the SOURCE.txt beside the packages, with CRLF line ends"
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
# The price list's entry opens it in Notepad.
timeout 60 wine start "$start_menu\\Quiremont Price List.lnk" </dev/null >>"$work/wine.log" 2>&1 ||
  fail "the price list's Start-menu entry started nothing"
notepad=$(wait_for_window 'quiremont.ini - Notepad')
xdotool key --window "$notepad" alt+F4
timeout "$waitLimit" wineserver -w || fail "Notepad did not end"

step "2. the installer's pages"
start_in "$work/portable/Quiremont"
installer_pages 1 cancel-at "$(windows_path "$work/portable/Quiremont")"
close_running
installer_pages 1 finish
# 150 %: Windows' display scaling, 144 dots per inch, which Qt follows. (A program started
# through a shortcut does not get this shell's environment, so no QT_SCALE_FACTOR.)
dots_per_inch() {
  run_wine 60 reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f
}
dots_per_inch 144
from_start_menu
use_program 1.5 pictures
installer_pages 1.5 finish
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

step "4. the uninstaller, with its window"
details=$(uninstaller_details)
[ "$(left_in "$installed")" = "quiremont.ini " ] ||
  fail "removal left \"$(left_in "$installed")\", not the price list alone"
cmp -s "$installed/quiremont.ini" "$work/edited.ini" || fail "removal changed the price list"
# The details end by saying where the price list was kept, and name no scratch folder.
[ "$(tail -n 3 <<<"$details")" = "Kept your price list, quiremont.ini, which the next install keeps, in its folder:
$installed_windows
Completed" ] || fail "the uninstaller's details do not end by saying where the price list was kept: $details"
! grep -q '^Output folder' <<<"$details" || fail "the uninstaller's details name a scratch folder: $details"
for entry in "${start_menu_entries[@]}"; do
  [ ! -e "$start_menu_folder/$entry" ] || fail "removal left the Start-menu entry $entry"
done
timeout 60 wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "removal left $uninstall_key"
run_wine 300 "$setup" /S
run_wine 300 "$uninstaller" /S /REMOVEPRICELIST
[ ! -e "$installed" ] || fail "removal with /REMOVEPRICELIST left \"$(left_in "$installed")\""

step "5. the portable zip"
cd "$work/portable/Quiremont"
start_program timeout 300 wine quiremont.exe
use_program 1
cd "$work"

step "6. earlier installs"
# The earlier version: this one's folder with one more file, which this version dropped.
cp -r "$packages/stage/Quiremont" "$work/earlier"
echo "only in the earlier version" >"$work/earlier/dropped.txt"
earlier_setup=$work/earlier-setup.exe
bash "$make_packages" --installer "$work/earlier" 0.5.0.0 "$earlier_setup" >/dev/null ||
  fail "no installer of the earlier version could be made"
# An earlier install whose uninstaller fails: a stand-in that notes how it was started.
failing=$work/failing/Quiremont
mkdir -p "$failing"
cat >"$work/failing.nsi" <<'NSIS'
Target amd64-unicode
RequestExecutionLevel user
SilentInstall silent
OutFile "${OUTFILE}"
Section
  FileOpen $0 "$EXEDIR\started.txt" w
  FileWrite $0 $CMDLINE
  FileClose $0
  SetErrorLevel 5
SectionEnd
NSIS
makensis -V1 -DOUTFILE="$failing/Uninstall Quiremont.exe" "$work/failing.nsi" >/dev/null ||
  fail "no failing uninstaller could be made"
other_windows='C:\Elsewhere\Quiremont'
other=$(unix_path "$other_windows")

# Nothing of Quiremont installed: no folder, no entry in the list of apps or the Start menu.
no_install() {
  local folder entry
  for folder in "$installed" "$other"; do
    [ ! -f "$folder/Uninstall Quiremont.exe" ] ||
      run_wine 300 "$folder/Uninstall Quiremont.exe" /S /REMOVEPRICELIST
    rm -rf "$folder"
  done
  timeout 60 wine reg delete "$uninstall_key" /f </dev/null >/dev/null 2>&1 || true
  for entry in "${start_menu_entries[@]}"; do rm -f "$start_menu_folder/$entry"; done
}
edit_price_list() {
  printf '; My own prices\r\n' >>"$1/quiremont.ini"
  cp "$1/quiremont.ini" "$work/edited.ini"
}
state_of() { [ ! -d "$1" ] || (cd "$1" && find . -type f -exec md5sum {} + | LC_ALL=C sort); }
installer_status() { wine_status 300 "$setup" /S "$@"; }
# This version, whole, in folder $1 (Windows' name $2), with the price list $3 and its
# entries.
this_version_in() {
  local file entry
  for file in quiremont.exe Qt6Core.dll "Quiremont Guide.html" "Uninstall Quiremont.exe"; do
    [ -f "$1/$file" ] || fail "$case: no $file in $2: $(left_in "$1")"
  done
  [ ! -e "$1/dropped.txt" ] || fail "$case: the earlier version's dropped.txt is left in $2"
  cmp -s "$1/quiremont.ini" "$3" || fail "$case: the price list in $2 is not $3"
  [[ "$(registered DisplayVersion)" == *"REG_SZ    $version" ]] ||
    fail "$case: the list of apps has $(registered DisplayVersion)"
  [[ "$(registered InstallLocation)" == *"REG_SZ    $2" ]] ||
    fail "$case: the list of apps has the folder $(registered InstallLocation), not $2"
  for entry in "${start_menu_entries[@]}"; do
    [ -f "$start_menu_folder/$entry" ] || fail "$case: no Start-menu entry $entry"
  done
}
crlf_sample=$work/sample.ini
sed 's/$/\r/' "$sample" >"$crlf_sample"

# One function a case: it makes the earlier install, runs this installer and checks.
earlier_present() {  # the earlier version, in place: its files go, the edited list stays
  run_wine 300 "$earlier_setup" /S
  [ -f "$installed/dropped.txt" ] || fail "the earlier version did not install its own file"
  edit_price_list "$installed"
  [ "$(installer_status)" = 0 ] || fail "$case: the installer failed"
  this_version_in "$installed" "$installed_windows" "$work/edited.ini"
}
earlier_folder_gone() {  # deleted by hand, its entry left: a fresh install
  run_wine 300 "$setup" /S
  rm -rf "$installed"
  [ "$(installer_status)" = 0 ] || fail "$case: the installer did not install"
  this_version_in "$installed" "$installed_windows" "$crlf_sample"
}
earlier_uninstaller_gone() {  # a cleaner took the uninstaller alone: installed over
  run_wine 300 "$earlier_setup" /S
  edit_price_list "$installed"
  rm "$installed/Uninstall Quiremont.exe"
  [ "$(installer_status)" = 0 ] || fail "$case: the installer did not install"
  rm "$installed/dropped.txt"  # nothing could remove it, and nothing claims to
  this_version_in "$installed" "$installed_windows" "$work/edited.ini"
}
earlier_uninstaller_fails() {  # stops, and changes nothing
  rm -f "$failing/started.txt"
  run_wine 60 reg add "$uninstall_key" /v InstallLocation /t REG_SZ /d "$(windows_path "$failing")" /f
  run_wine 60 reg add "$uninstall_key" /v DisplayVersion /t REG_SZ /d 0.5.0.0 /f
  local status
  status=$(installer_status)
  [ "$status" = 2 ] || fail "$case: the installer ended with status $status, not 2"
  grep -qF "/S _?=$(windows_path "$failing")" "$failing/started.txt" ||
    fail "$case: the earlier uninstaller was not run in place, silently: $(cat "$failing/started.txt" 2>&1)"
  [ ! -e "$installed" ] || fail "$case: the installer went on: $(left_in "$installed")"
  [[ "$(registered DisplayVersion)" == *"REG_SZ    0.5.0.0" ]] || fail "$case: the entry changed"
}
earlier_to_another_folder() {  # the earlier folder goes, its price list comes along
  run_wine 300 "$earlier_setup" /S
  edit_price_list "$installed"
  [ "$(installer_status "/D=$other_windows")" = 0 ] || fail "$case: the installer failed"
  [ ! -e "$installed" ] || fail "$case: the earlier folder is left: $(left_in "$installed")"
  this_version_in "$other" "$other_windows" "$work/edited.ini"
}
earlier_elsewhere() {  # installed without a folder given: where the earlier one is
  run_wine 300 "$earlier_setup" /S "/D=$other_windows"
  edit_price_list "$other"
  [ "$(installer_status)" = 0 ] || fail "$case: the installer failed"
  [ ! -e "$installed" ] || fail "$case: the installer made the default folder: $(left_in "$installed")"
  this_version_in "$other" "$other_windows" "$work/edited.ini"
}
# Into another folder while Quiremont runs from folder $1: status 2, neither folder changed.
refused_while_running_in() {
  local before_installed before_other status
  start_in "$1"
  before_installed=$(state_of "$installed") before_other=$(state_of "$other")
  status=$(installer_status "/D=$other_windows")
  [ "$status" = 2 ] || fail "$case: the installer ended with status $status, not 2"
  [ "$(state_of "$installed")" = "$before_installed" ] || fail "$case: the earlier folder changed"
  [ "$(state_of "$other")" = "$before_other" ] || fail "$case: the chosen folder changed"
  close_running
}
earlier_runs() {
  run_wine 300 "$earlier_setup" /S
  refused_while_running_in "$installed"
}
chosen_folder_runs() {  # the author unpacked the zip into the folder they now choose
  run_wine 300 "$earlier_setup" /S
  mkdir -p "${other%/*}"
  (cd "${other%/*}" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
  refused_while_running_in "$other"
}
for case in earlier_present earlier_folder_gone earlier_uninstaller_gone \
            earlier_uninstaller_fails earlier_to_another_folder earlier_elsewhere \
            earlier_runs chosen_folder_runs; do
  step "6. $case"
  no_install
  "$case"
done
no_install

step "6. Windows versions"
# Wine reports the version it is told; the installer runs from Windows 10 on.
windows_version() { run_wine 60 reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d "$1" /f; }
while read -r name reported expected; do
  windows_version "$name"
  if ! timeout 60 wine cmd /c ver </dev/null 2>/dev/null | grep -q "Windows $reported"; then
    windows_version win10
    [ "$name" = win11 ] || fail "Wine does not report $name as $reported"
    step "   $(wine --version) cannot report Windows 11 (10.0.22000 on): left out"
    continue
  fi
  case="Windows $name"
  status=$(installer_status)
  windows_version win10
  [ "$status" = "$expected" ] || fail "on $name the installer ended with status $status, not $expected"
  if [ "$expected" = 3 ]; then
    [ ! -e "$installed" ] || fail "on $name the installer installed \"$(left_in "$installed")\""
  else
    this_version_in "$installed" "$installed_windows" "$crlf_sample"
  fi
  no_install
done <<'ROWS'
win7 6.1 3
win8 6.2 3
win81 6.3 3
win10 10.0.18362 0
win11 10.0.22 0
ROWS

step "7. the decimal symbol \",\""
international='HKCU\Control Panel\International'
decimal_symbol() {
  run_wine 60 reg add "$international" /v sDecimal /t REG_SZ /d "$1" /f
  run_wine 60 reg add "$international" /v sThousand /t REG_SZ /d "$2" /f
}
decimal_symbol , .
run_wine 300 "$setup" /S
cmp -s "$installed/quiremont.ini" \
       <(sed -e '/^\(BasePrice\|PricePerPage\)=/s/\./,/g' -e 's/$/\r/' "$sample") ||
  fail "with \",\" the sample's prices are not written with \",\", the rest as it is"
line_ends_of "$installed" "the install with \",\""
from_start_menu
main=$(wait_for_window Quiremont)
xdotool mousemove --window "$main" 296 14 click 1                   # the "Lulu" tab
expect_copied "$main" 432 136 '$02,50' 'with "," the "Lulu" Base Price of the first format'
xdotool mousemove --window "$main" 461 355 click 1                  # "Close"
timeout "$waitLimit" wineserver -w || fail "the program did not end after \"Close\""
# A list that is there is the author's, whatever symbol it writes.
cp "$crlf_sample" "$installed/quiremont.ini"
run_wine 300 "$setup" /S
cmp -s "$installed/quiremont.ini" "$crlf_sample" || fail "with \",\" installing again rewrote the price list"
decimal_symbol . ,
no_install

step "passed; pictures in $shots"
