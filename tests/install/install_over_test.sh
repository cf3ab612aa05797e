#!/usr/bin/env bash
# An install into a prefix that holds things already keeps what it did not write: the
# author's price list, whichever install wrote it; and a staged install (DESTDIR) judges
# which folders it makes by the staging folder, not by the machine it runs on, so that
# the staged tree's `uninstall` removes those folders and no others.
#   install_over_test.sh <cmake> <build folder> <source folder>
set -euo pipefail
cmake=$1 build=$2 source=$3
. "$(dirname "$0")/layout.sh"
. "$(dirname "$0")/scratch_install.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
appFolder=$(app_folder "$build")
earlierFolder=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")/quiremont

# The price list beside the executable after an install into a prefix that has the
# author's list in the executable's folder, in the folder installs before 0.5.1.0-1
# used, in both, or in neither: the current one is kept, an earlier one alone is taken
# over, and neither is ever lost.
#   <what> <current list or -> <earlier list or -> <list after> <earlier list after or ->
check_lists() {
  local what=$1 current=$2 earlier=$3 after=$4 earlierAfter=$5 prefix=$work/lists
  rm -rf "$prefix"
  mkdir -p "$prefix/$appFolder" "$prefix/$earlierFolder"
  [ "$current" = - ] || echo "$current" >"$prefix/$appFolder/quiremont.ini"
  [ "$earlier" = - ] || echo "$earlier" >"$prefix/$earlierFolder/quiremont.ini"
  scratch_install "$cmake" "$build" "$prefix" "$work/lists.log"
  if [ "$after" = sample ]; then
    cmp -s "$prefix/$appFolder/quiremont.ini" "$source/data/quiremont.ini" ||
      fail "$what: the install left $(head -n 1 "$prefix/$appFolder/quiremont.ini") in place of the sample price list"
  else
    [ "$(cat "$prefix/$appFolder/quiremont.ini")" = "$after" ] ||
      fail "$what: the price list is \"$(head -n 1 "$prefix/$appFolder/quiremont.ini")\", not \"$after\""
  fi
  if [ "$earlierAfter" = - ]; then
    [ ! -e "$prefix/$earlierFolder/quiremont.ini" ] || fail "$what: the earlier list stayed where it was"
  else
    [ "$(cat "$prefix/$earlierFolder/quiremont.ini" 2>/dev/null)" = "$earlierAfter" ] ||
      fail "$what: the earlier list in $earlierFolder/ is lost"
  fi
}
check_lists "no list yet" - - sample -
check_lists "the author's list" "; the author's prices" - "; the author's prices" -
check_lists "an earlier install's list alone" - "; the earlier prices" "; the earlier prices" -
check_lists "the author's list and an earlier one" "; the author's prices" "; the earlier prices" \
  "; the author's prices" "; the earlier prices"

# Under /usr the list lives in /etc and the executable's folder has a link to it. A list
# of its own in the link's place (an install by hand) is the author's: it moves to /etc
# where none is there yet, even where /etc has no quiremont/ folder yet, and stays as it
# is where one is.
#   <what> <list beside the executable> <list in /etc, - for none, / for no folder either>
#   <beside after: link or text> <in /etc after>
check_system_lists() {
  local what=$1 beside=$2 system=$3 besideAfter=$4 systemAfter=$5 stage=$work/system
  local besideList=$work/system/usr/$appFolder/quiremont.ini systemList=$work/system/etc/quiremont/quiremont.ini
  rm -rf "$stage"
  mkdir -p "$(dirname "$besideList")"
  [ "$system" = / ] || mkdir -p "$(dirname "$systemList")"
  echo "$beside" >"$besideList"
  [ "$system" = - ] || [ "$system" = / ] || echo "$system" >"$systemList"
  DESTDIR=$stage scratch_install "$cmake" "$build" /usr "$work/system.log"
  if [ "$besideAfter" = link ]; then
    [ "$(readlink "$besideList")" = /etc/quiremont/quiremont.ini ] ||
      fail "$what: beside the executable is no link to /etc/quiremont/quiremont.ini"
  else
    [ ! -L "$besideList" ] && [ "$(cat "$besideList")" = "$besideAfter" ] ||
      fail "$what: the list beside the executable is lost"
  fi
  [ "$(cat "$systemList" 2>/dev/null)" = "$systemAfter" ] ||
    fail "$what: /etc/quiremont/quiremont.ini is \"$(head -n 1 "$systemList" 2>/dev/null)\", not \"$systemAfter\""
}
check_system_lists "the author's list beside the executable under /usr" "; the author's prices" - \
  link "; the author's prices"
check_system_lists "the author's list beside the executable, no /etc/quiremont/ yet" "; the author's prices" / \
  link "; the author's prices"
check_system_lists "the author's lists beside the executable and in /etc" "; the prices beside" \
  "; the prices in /etc" "; the prices beside" "; the prices in /etc"

# Staged: the machine has some of the prefix's folders and the staging folder others.
# What the staging folder had before is what the staged tree's uninstall leaves.
folders() { (cd "$1" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort); }
live=$work/live stage=$work/stage
mkdir -p "$live/share/applications" "$live/$appFolder" "$live/share/metainfo"
mkdir -p "$stage$live/share/man" "$stage$live/share/metainfo"
folders "$stage$live" >"$work/stage-before"
DESTDIR=$stage scratch_install "$cmake" "$build" "$live" "$work/stage.log"
folders "$stage$live" | LC_ALL=C comm -13 "$work/stage-before" - | sed 's|$|/|' >"$work/made"
grep '/$' "$stage$live/$appFolder/installed-files" | LC_ALL=C sort | diff "$work/made" - >&2 ||
  fail "the staged install listed other folders than it made in the staging folder (< made, > listed)"
"$stage$live/$appFolder/uninstall" --price-list >"$work/uninstall.log" ||
  fail "uninstall of the staged tree: $(cat "$work/uninstall.log")"
folders "$stage$live" | diff "$work/stage-before" - >&2 ||
  fail "uninstall of the staged tree left or removed folders (< there before, > after)"
[ -z "$(cd "$stage$live" && find . \( -type f -o -type l \))" ] || fail "uninstall of the staged tree left files"
[ "$(folders "$live")" = "$(printf '%s\n' "$(dirname "$appFolder")" "$appFolder" share share/applications share/metainfo | LC_ALL=C sort)" ] ||
  fail "the staged install or its removal changed the machine's own prefix"
echo "installs keep the author's price list, and a staged install lists the folders it made"
