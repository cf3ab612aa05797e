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
# back). Tests running beside this one write their screenshots there, and the package
# and root targets keep their work in folders of their own under it.
build_files() {
  find "$build" \( -path "$build/package" -o -path "$build/roots" -o -path "$build/debian1?" \) \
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
scratch_install "$cmake" "$build" "$prefix" "$work/fifth.log"

# Packagers install with DESTDIR: the entry names the final prefix, not the staging folder.
DESTDIR=$work/stage scratch_install "$cmake" "$build" /opt/quiremont "$work/stage.log"
check_layout "$work/stage/opt/quiremont" /opt/quiremont "$source" "$(dirname "$appFolder")"
build_files | diff "$work/build-before" - >&2 || fail "installing wrote into the build folder"

# The launcher, reached through a link from elsewhere and started from another folder,
# runs the executable by its real path from the executable's folder and passes on every
# argument. A stand-in executable reports what it was given.
fake=$work/fake
mkdir -p "$fake/bin" "$fake/$appFolder" "$work/elsewhere"
cp "$prefix/bin/quiremont" "$fake/bin/quiremont"
cat >"$fake/$appFolder/quiremont" <<'EOF'
#!/bin/sh
printf '%s\n' "$0" "$(pwd -P)" "$@"
EOF
chmod +x "$fake/$appFolder/quiremont"
ln -s "$fake/bin/quiremont" "$work/elsewhere/quiremont"
realFolder=$(cd "$fake/$appFolder" && pwd -P)
expected=$(printf '%s\n' "$realFolder/quiremont" "$realFolder" -style "two words")
actual=$(cd / && "$work/elsewhere/quiremont" -style "two words")
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  fail "the launcher ran the stand-in with other path, folder or arguments (< expected, > ran)"
fi
echo "installed layout, desktop entry, metainfo and launcher are as expected"
