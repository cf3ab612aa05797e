#!/usr/bin/env bash
# `cmake --install` into a fresh prefix, and with DESTDIR into a staging folder: every
# file where a desktop looks for it, a valid desktop entry naming the installed paths, and
# a launcher that runs the executable from its own folder.
#   install_layout_test.sh <cmake> <build folder> <source folder>
set -euo pipefail
cmake=$1 build=$2 source=$3
. "$(dirname "$0")/layout.sh"
. "$(dirname "$0")/scratch_install.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Installing writes nothing into the build folder (CMake's own install manifest is put
# back). Tests running beside this one write their screenshots there.
build_files() {
  find "$build" -type f ! -path "$build/tests/desktop/screenshots/*" | LC_ALL=C sort
}
build_files >"$work/build-before"

prefix="$work/a prefix"  # with a space, which the desktop entry's Exec= must quote
scratch_install "$cmake" "$build" "$prefix" "$work/install.log"
check_layout "$prefix" "$prefix" "$source"

# An author's edited price list survives the next install.
echo "; the author's own prices" >>"$prefix/lib/quiremont/quiremont.ini"
scratch_install "$cmake" "$build" "$prefix" "$work/again.log"
[ "$(tail -n 1 "$prefix/lib/quiremont/quiremont.ini")" = "; the author's own prices" ] ||
  fail "a second install replaced the edited price list"

# Packagers install with DESTDIR: the entry names the final prefix, not the staging folder.
DESTDIR=$work/stage scratch_install "$cmake" "$build" /opt/quiremont "$work/stage.log"
check_layout "$work/stage/opt/quiremont" /opt/quiremont "$source"
build_files | diff "$work/build-before" - >&2 || fail "installing wrote into the build folder"

# The launcher, reached through a link from elsewhere and started from another folder,
# runs the executable by its real path from the executable's folder and passes on every
# argument. A stand-in executable reports what it was given.
fake=$work/fake
mkdir -p "$fake/bin" "$fake/lib/quiremont" "$work/elsewhere"
cp "$prefix/bin/quiremont" "$fake/bin/quiremont"
cat >"$fake/lib/quiremont/quiremont" <<'EOF'
#!/bin/sh
printf '%s\n' "$0" "$(pwd -P)" "$@"
EOF
chmod +x "$fake/lib/quiremont/quiremont"
ln -s "$fake/bin/quiremont" "$work/elsewhere/quiremont"
realFolder=$(cd "$fake/lib/quiremont" && pwd -P)
expected=$(printf '%s\n' "$realFolder/quiremont" "$realFolder" -style "two words")
actual=$(cd / && "$work/elsewhere/quiremont" -style "two words")
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  fail "the launcher ran the stand-in with other path, folder or arguments (< expected, > ran)"
fi
echo "installed layout, desktop entry, metainfo and launcher are as expected"
