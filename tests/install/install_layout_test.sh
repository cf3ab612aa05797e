#!/usr/bin/env bash
# `cmake --install` into a fresh prefix, and with DESTDIR into a staging folder: every
# file where a desktop looks for it, a valid desktop entry naming the installed paths, a
# launcher that runs the executable from its own folder, and an uninstaller that removes
# what the installs put there.
#   install_layout_test.sh <cmake> <build folder> <source folder>
set -euo pipefail
cmake=$1 build=$2 source=$3
. "$(dirname "$0")/layout.sh"
. "$(dirname "$0")/scratch_install.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Installing writes nothing into the build folder (CMake's own install manifest is put
# back). Tests running beside this one write their screenshots there, ctest keeps its
# record of the run in Testing/, and the package and root targets keep their work in
# folders of their own under it.
build_files() {
  find "$build" \( -path "$build/package" -o -path "$build/roots" -o -path "$build/debian1?" \
    -o -path "$build/Testing" \) \
    -prune -o -type f ! -path "$build/tests/desktop/screenshots/*" -print | LC_ALL=C sort
}
build_files >"$work/build-before"

prefix="$work/a prefix"  # with a space, which the desktop entry's Exec= must quote
appFolder=$(app_folder "$build")
scratch_install "$cmake" "$build" "$prefix" "$work/install.log"
check_layout "$prefix" "$prefix" "$source" "$(dirname "$appFolder")"

# An author's edited price list survives the next install.
echo "; the author's own prices" >>"$prefix/$appFolder/quiremont.ini"
scratch_install "$cmake" "$build" "$prefix" "$work/again.log"
[ "$(tail -n 1 "$prefix/$appFolder/quiremont.ini")" = "; the author's own prices" ] ||
  fail "a second install replaced the edited price list"

# Removal takes every file that the installs put there, keeps the author's price list
# unless told otherwise, and needs nothing of the build folder. A file that only an
# earlier install wrote, still on the list, goes too.
app=$prefix/$appFolder
! grep -qF "$build" "$app/uninstall" "$app/installed-files" ||
  fail "the uninstaller depends on the build folder"
remaining() { (cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort); }
"$app/uninstall" >"$work/uninstall.log" || fail "uninstall failed: $(cat "$work/uninstall.log")"
[ "$(remaining)" = "$appFolder/quiremont.ini" ] ||
  fail "uninstall left $(remaining | tr '\n' ' ')instead of the price list alone"
[ "$(tail -n 1 "$app/quiremont.ini")" = "; the author's own prices" ] ||
  fail "uninstall changed the price list"
scratch_install "$cmake" "$build" "$prefix" "$work/third.log"
echo "from an earlier version" >"$prefix/share/doc/quiremont/earlier.txt"
echo share/doc/quiremont/earlier.txt >>"$app/installed-files"
scratch_install "$cmake" "$build" "$prefix" "$work/fourth.log"
grep -qx share/doc/quiremont/earlier.txt "$app/installed-files" ||
  fail "an install forgot a file that an earlier one had listed"
"$app/uninstall" --price-list >"$work/uninstall.log" ||
  fail "uninstall --price-list failed: $(cat "$work/uninstall.log")"
[ -z "$(remaining)" ] || fail "uninstall --price-list left $(remaining | tr '\n' ' ')"
[ ! -e "$app" ] && [ ! -e "$prefix/share/doc/quiremont" ] ||
  fail "uninstall left Quiremont's own folders behind"
# Into a fresh prefix: removal takes the folders the install made too, and no other (one
# that was there before).
fresh=$work/fresh
mkdir -p "$fresh/share/applications"
scratch_install "$cmake" "$build" "$fresh" "$work/fresh.log"
"$fresh/$appFolder/uninstall" --price-list >"$work/uninstall.log" ||
  fail "uninstall: $(cat "$work/uninstall.log")"
[ "$(cd "$fresh" && find . -mindepth 1 | LC_ALL=C sort)" = "$(printf './share\n./share/applications')" ] ||
  fail "uninstall left or removed folders: $(cd "$fresh" && find . -mindepth 1 | tr '\n' ' ')instead of share/applications alone"
scratch_install "$cmake" "$build" "$prefix" "$work/fifth.log"

# A mistyped option removes nothing.
scratch_install "$cmake" "$build" "$prefix" "$work/sixth.log"
remaining >"$work/installed"
for options in --price-lists "--price-list --price-list" -p; do
  status=0
  "$app/uninstall" $options >"$work/uninstall.log" 2>&1 || status=$?
  [ $status -eq 2 ] && grep -q usage "$work/uninstall.log" ||
    fail "uninstall $options: status $status, $(cat "$work/uninstall.log")"
  remaining | diff "$work/installed" - >&2 || fail "uninstall $options removed files"
done

# A listed path that leaves the prefix is refused, with the reason, and then nothing is
# removed: one with "..", an absolute one, one through a link out of the prefix.
mkdir -p "$work/outside"
echo "not Quiremont's" >"$work/outside.txt"
echo "not Quiremont's" >"$work/outside/file"
ln -s "$work/outside" "$prefix/share/elsewhere"
remaining >"$work/installed"
cp "$app/installed-files" "$work/list"
for entry in ../outside.txt "share/../../outside.txt" "$work/outside.txt" share/elsewhere/file; do
  { cat "$work/list"; echo "$entry"; } >"$app/installed-files"
  status=0
  "$app/uninstall" >"$work/uninstall.log" 2>&1 || status=$?
  [ $status -ne 0 ] && grep -qF "refusing \"$entry\"" "$work/uninstall.log" ||
    fail "uninstall with \"$entry\" listed: status $status, $(cat "$work/uninstall.log")"
  [ -f "$work/outside.txt" ] && [ -f "$work/outside/file" ] ||
    fail "uninstall removed a file outside the prefix, listed as $entry"
  remaining | diff "$work/installed" - >&2 ||
    fail "uninstall removed files although \"$entry\" was refused"
done
cp "$work/list" "$app/installed-files"
rm "$prefix/share/elsewhere"

# The prefix's libexec/ a link into another tree: removal, started through the link,
# removes nothing there, neither what the install wrote nor the other tree's own files.
decoy=$work/decoy
mkdir -p "$decoy/bin" "$decoy/share/applications"
mv "$prefix/$(dirname "$appFolder")" "$decoy/"
ln -s "$decoy/$(dirname "$appFolder")" "$prefix/$(dirname "$appFolder")"
echo "the other tree's" >"$decoy/bin/quiremont"
echo "the other tree's" >"$decoy/share/applications/$appId.desktop"
(cd "$decoy" && find . -type f | LC_ALL=C sort) >"$work/decoy-before"
remaining >"$work/installed"
status=0
"$app/uninstall" >"$work/uninstall.log" 2>&1 || status=$?
[ $status -ne 0 ] && grep -q "is a link" "$work/uninstall.log" ||
  fail "uninstall through a linked $(dirname "$appFolder")/: status $status, $(cat "$work/uninstall.log")"
(cd "$decoy" && find . -type f | LC_ALL=C sort) | diff "$work/decoy-before" - >&2 ||
  fail "uninstall removed files of the tree behind the link"
remaining | diff "$work/installed" - >&2 || fail "uninstall through a link removed files"
rm "$prefix/$(dirname "$appFolder")"
mv "$decoy/$(dirname "$appFolder")" "$prefix/"

# A prefix the install cannot use is refused before any file is written; a relative
# one is taken from the working folder.
status=0
keeping_install_manifest "$build" "$cmake" --install "$build" --prefix "$work/semi;colon" \
  >"$work/semi.log" 2>&1 || status=$?
[ $status -ne 0 ] && grep -q 'holds a ";"' "$work/semi.log" ||
  fail "an install to a prefix with a \";\": status $status, $(cat "$work/semi.log")"
[ ! -e "$work/semi" ] && [ ! -e "$work/semi;colon" ] || fail "the refused install wrote files"
mkdir "$work/here"
(cd "$work/here" && scratch_install "$cmake" "$build" relative "$work/relative.log")
check_layout "$work/here/relative" "$work/here/relative" "$source" "$(dirname "$appFolder")"
"$work/here/relative/$appFolder/uninstall" --price-list >"$work/uninstall.log" ||
  fail "uninstall of the relative prefix: $(cat "$work/uninstall.log")"

# An author who installed before the executable's folder moved keeps their price list:
# the install moves it from the folder that installs used then, and one uninstall
# removes what both installs wrote.
earlier=$work/earlier
earlierFolder=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")/quiremont
mkdir -p "$earlier/$earlierFolder"
echo "; the author's earlier prices" >"$earlier/$earlierFolder/quiremont.ini"
echo "from the earlier install" >"$earlier/$earlierFolder/quiremont"
printf '%s\n' "$earlierFolder/quiremont" >"$earlier/$earlierFolder/installed-files"
printf '#!/bin/sh\n' >"$earlier/$earlierFolder/uninstall"
scratch_install "$cmake" "$build" "$earlier" "$work/earlier.log"
[ "$(cat "$earlier/$appFolder/quiremont.ini")" = "; the author's earlier prices" ] ||
  fail "the install did not take over the price list in $earlierFolder/"
"$earlier/$appFolder/uninstall" >"$work/uninstall.log" ||
  fail "uninstall after an earlier install: $(cat "$work/uninstall.log")"
# The folders above the earlier one were there before the earlier install, as far as
# anyone can tell now.
above() { local f=$1; while [ "$f" != "${f%/*}" ]; do f=${f%/*}; echo "./$f"; done; }
[ "$(cd "$earlier" && find . -mindepth 1 | LC_ALL=C sort)" = "$({ above "$earlierFolder"
      printf './%s\n' "$(dirname "$appFolder")" "$appFolder" "$appFolder/quiremont.ini"; } | LC_ALL=C sort)" ] ||
  fail "uninstall after an earlier install left $(cd "$earlier" && find . -mindepth 1 | tr '\n' ' ')"

scratch_install "$cmake" "$build" "$prefix" "$work/seventh.log"

# Packagers install with DESTDIR: the entry names the final prefix, not the staging
# folder, and whether a price list is there already is asked of the staging folder, not
# of the final prefix (here a scratch folder that has one).
live=$work/live
mkdir -p "$live/$appFolder"
echo "; the packaging machine's own prices" >"$live/$appFolder/quiremont.ini"
DESTDIR=$work/stage scratch_install "$cmake" "$build" "$live" "$work/stage.log"
check_layout "$work/stage$live" "$live" "$source" "$(dirname "$appFolder")"
build_files | diff "$work/build-before" - >&2 || fail "installing wrote into the build folder"

# The launcher, reached through a link from elsewhere and started from another folder,
# runs the executable by its real path from the folder of the picture and passes on
# every argument, under a prefix with a space as under any other. A stand-in
# executable reports what it was given.
fake="$work/a fake prefix"
mkdir -p "$fake/bin" "$fake/$appFolder" "$fake/share/quiremont" "$work/elsewhere"
cp "$prefix/bin/quiremont" "$fake/bin/quiremont"
cat >"$fake/$appFolder/quiremont" <<'EOF'
#!/bin/sh
printf '%s\n' "$0" "$(pwd -P)" "$@"
EOF
chmod +x "$fake/$appFolder/quiremont"
ln -s "$fake/bin/quiremont" "$work/elsewhere/quiremont"
realFolder=$(cd "$fake/$appFolder" && pwd -P)
pictureFolder=$(cd "$fake/share/quiremont" && pwd -P)
expected=$(printf '%s\n' "$realFolder/quiremont" "$pictureFolder" -style "two words")
actual=$(cd / && "$work/elsewhere/quiremont" -style "two words" 2>&1) ||
  fail "the launcher failed: $actual"
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  fail "the launcher ran the stand-in with other path, folder or arguments (< expected, > ran)"
fi
echo "installed layout, desktop entry, metainfo and launcher are as expected"
