#!/usr/bin/env bash
# `uninstall`, which removes an install outside /usr, case by case on a fresh copy of an
# installed prefix: it removes every listed path whatever its name or kind, and it
# refuses, removing nothing at all, a list with a path that leaves the prefix: through
# "..", from the root, or through a link at any depth.
#   uninstall_rules_test.sh <cmake> <build folder>
set -euo pipefail
cmake=$1 build=$2
. "$(dirname "$0")/layout.sh"
. "$(dirname "$0")/scratch_install.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
appFolder=$(app_folder "$build")
manPage=share/man/man1/quiremont.1.gz

# Every path under a folder with its kind (and a link's target), relative to the folder.
snapshot() { (cd "$1" && find . -mindepth 1 -printf '%P %y %l\n' | LC_ALL=C sort); }

# Two installs: into an empty prefix, which makes every folder and lists it; and into a
# prefix that has the manual page's folder and the executable's already (as after an
# uninstall that kept the price list), which the list leaves out with those above them.
scratch_install "$cmake" "$build" "$work/empty" "$work/empty.log"
mkdir -p "$work/lived-in/share/man/man1" "$work/lived-in/$appFolder"
scratch_install "$cmake" "$build" "$work/lived-in" "$work/lived-in.log"
for base in empty lived-in; do
  grep -qx "$manPage" "$work/$base/$appFolder/installed-files" || fail "$manPage is not listed"
  # What a removal of the install as it stands leaves: the price list, and the folders
  # that were there before.
  cp -a "$work/$base" "$work/removed"
  "$work/removed/$appFolder/uninstall" >"$work/removed.log" || fail "uninstall: $(cat "$work/removed.log")"
  snapshot "$work/removed" >"$work/$base.removed"
  rm -rf "$work/removed"
done
[ "$(cut -d' ' -f1 "$work/empty.removed")" = "$(printf '%s\n' "$(dirname "$appFolder")" "$appFolder" \
   "$appFolder/quiremont.ini")" ] || fail "uninstall left $(cat "$work/empty.removed")"

# The case's prefix lies in a folder of its own, beside what is not Quiremont's: a file,
# an empty folder, and another tree, where a folder moved out of the prefix goes.
cases=$work/cases
prefix=$cases/prefix
listed() { printf '%s\n' "$@" >>"$prefix/$appFolder/installed-files"; }
put() { mkdir -p "$(dirname "$prefix/$1")"; echo "listed" >"$prefix/$1"; }
# A folder of the prefix replaced by a link to the same folder in the other tree.
moved_out() {
  mkdir -p "$(dirname "$cases/other/$1")"
  mv "$prefix/$1" "$cases/other/$1"
  ln -s "$cases/other/$1" "$prefix/$1"
}
link_to() { rm "$prefix/$1"; ln -s "$2" "$prefix/$1"; }

# removes|refuses <base> <what> <setup...>: uninstall, started from another folder, must
# leave what a removal of the bare install leaves, or refuse and remove nothing; either
# way nothing outside the prefix changes.
check() {
  local expect=$1 base=$2 what=$3 status=0
  shift 3
  rm -rf "$cases"
  mkdir -p "$cases/empty" "$cases/other"
  echo "not Quiremont's" >"$cases/file"
  cp -a "$work/$base" "$prefix"
  "$@"
  snapshot "$cases" | grep -v '^prefix[/ ]' >"$work/outside" || true
  snapshot "$prefix" >"$work/before"
  (cd / && "$prefix/$appFolder/uninstall") >"$work/case.log" 2>&1 || status=$?
  snapshot "$cases" | grep -v '^prefix[/ ]' | diff "$work/outside" - >&2 ||
    fail "$what: uninstall changed what lies outside the prefix"
  if [ "$expect" = refuses ]; then
    [ $status -eq 1 ] && grep -q "refusing" "$work/case.log" && grep -q "nothing was removed" "$work/case.log" ||
      fail "$what: uninstall did not refuse (status $status): $(cat "$work/case.log")"
    snapshot "$prefix" | diff "$work/before" - >&2 || fail "$what: uninstall refused, yet removed files"
  else
    [ $status -eq 0 ] || fail "$what: uninstall failed (status $status): $(cat "$work/case.log")"
    snapshot "$prefix" | diff "$work/$base.removed" - >&2 ||
      fail "$what: uninstall left or removed other paths than it should (< should be there, > is)"
  fi
}

# ".." as a whole part of a path leaves the prefix; two dots inside a name do not.
check refuses empty '".." alone' listed ..
check refuses empty '"../" in front' listed ../file
check refuses empty '"/.." at the end' listed share/..
check refuses empty '"/../" inside' listed share/../../file
check refuses empty 'a folder entry "../"' listed ../empty/
check refuses empty 'a folder entry with "/../" inside' listed share/../../empty/
check refuses empty 'an absolute path' listed "$cases/file"
check removes empty 'a name that begins with two dots' eval 'put ..notes; listed ..notes'
check removes empty 'a name that ends in two dots' eval 'put share/notes..; listed share/notes..'
check removes empty 'a folder named "..."' eval 'put share/.../notes; listed share/.../notes share/.../'
check removes empty 'a folder whose name begins with two dots' eval 'put share/..a/b; listed share/..a/b share/..a/'

# A link on the way to a listed path, at any depth, leads out of the prefix: whether the
# install made that folder (and listed it) or found it there.
check refuses empty "the manual page's folder, which the install made, a link" moved_out share/man/man1
check refuses lived-in "the manual page's folder, which was there before, a link" moved_out share/man/man1
check refuses lived-in "the folder above the manual page's a link" moved_out share/man
check refuses lived-in "share/ a link" moved_out share
check refuses lived-in "$(dirname "$appFolder")/ a link" moved_out "$(dirname "$appFolder")"
check refuses lived-in "the executable's folder a link" moved_out "$appFolder"
check refuses empty "$(dirname "$appFolder")/, which the install made, a link" moved_out "$(dirname "$appFolder")"
check refuses empty 'a listed folder that is a link, with nothing listed in it' \
  eval 'ln -s "$cases/empty" "$prefix/share/elsewhere"; listed share/elsewhere/'
check refuses empty 'a listed folder that is a link to a folder with files' \
  eval 'echo other >"$cases/other/file"; ln -s "$cases/other" "$prefix/share/elsewhere"
        listed share/elsewhere/'
# A listed file that is itself a link is the install's: the link goes, what it points
# at stays.
check removes empty 'the manual page a link out of the prefix' link_to "$manPage" "$cases/file"
check removes empty 'the manual page a link to nothing' link_to "$manPage" "$cases/nothing"
check removes lived-in 'the manual page a link to nothing, in folders that were there' \
  link_to "$manPage" "$cases/nothing"

# A prefix lived in before the install, one folder at a time: the folder was there, with
# a file of someone else's in it or empty. `uninstall --price-list` leaves the folders
# above it, the folder itself and that file, and removes everything the install made;
# Quiremont's own folders go once empty even where an install found them.
#   <folder> (@app@ the executable's folder); file or empty; the folder after: stays or goes
above() { local f=$1; while [ "$f" != "${f%/*}" ]; do f=${f%/*}; echo "$f d "; done; }
while IFS=';' read -r folder content after; do
  folder=${folder//@app@/$appFolder}
  lived=$work/lived
  rm -rf "$lived"
  mkdir -p "$lived/$folder"
  [ "$content" = empty ] || echo "someone else's" >"$lived/$folder/theirs.txt"
  scratch_install "$cmake" "$build" "$lived" "$work/lived.log"
  "$lived/$appFolder/uninstall" --price-list >"$work/lived-removed.log" ||
    fail "$folder/ lived in: uninstall failed: $(cat "$work/lived-removed.log")"
  expected=$({ above "$folder"
               [ "$after" = goes ] || echo "$folder d "
               [ "$content" = empty ] || echo "$folder/theirs.txt f "; } | LC_ALL=C sort)
  [ "$(snapshot "$lived")" = "$expected" ] || {
    diff <(echo "$expected") <(snapshot "$lived") >&2 || true
    fail "$folder/ there before ($content): uninstall left other paths than it should (< should be there, > is)"
  }
done <<'EOF_ROWS'
bin;file;stays
bin;empty;stays
@app@;file;stays
@app@;empty;goes
share;empty;stays
share/quiremont;file;stays
share/quiremont;empty;goes
share/applications;file;stays
share/metainfo;empty;stays
share/man/man1;file;stays
share/man;empty;stays
share/doc/quiremont;file;stays
share/doc/quiremont;empty;goes
share/doc;empty;stays
share/icons/hicolor;file;stays
share/icons/hicolor/48x48/apps;empty;stays
share/icons/hicolor/scalable;empty;stays
EOF_ROWS
echo "uninstall removes what it lists and the folders it made, and refuses every path out of its prefix"
