#!/usr/bin/env bash
# Makes Quiremont's two Windows packages from a configured Windows build folder:
#   <output>/quiremont-<version>-windows-x64.zip   the portable folder "Quiremont"
#   <output>/quiremont-<version>-setup.exe         the installer (NSIS)
# Both hold what `cmake --install` puts into the folder (cmake/InstallWindows.cmake):
# the program, its price list, its picture, the Qt and runtime DLLs it loads, and the
# licence texts.
# Usage: make-packages.sh <windows build folder> <output folder> [jobs]
set -euo pipefail
build=$(readlink -f "$1")
output=$2
jobs=${3:-2}
here=$(dirname "$(readlink -f "$0")")

[ -f "$build/CMakeCache.txt" ] || { echo "$0: $build is no configured build folder" >&2; exit 1; }
command -v makensis >/dev/null || { echo "$0: makensis is missing (Debian's nsis)" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  { echo "$0: no four-number project version in $build" >&2; exit 1; }

cmake --build "$build" -j "$jobs" --target quiremont

mkdir -p "$output"
output=$(readlink -f "$output")
work=$output/stage
rm -rf "$work"
mkdir -p "$work"
stage=$work/Quiremont
cmake --install "$build" --prefix "$stage" --strip

zip=$output/quiremont-$version-windows-x64.zip
rm -f "$zip"
# The files in name order (a folder named would bring its files twice), each dated by
# the build's source commit where there is one, so that the same tree gives the same
# archive.
stamp=$(date -u -R -d "@$(git -C "$here" log -1 --format=%ct 2>/dev/null || date +%s)")
(cd "$work" && find Quiremont -type f | LC_ALL=C sort >entries &&
   cmake -E tar cf "$zip" --format=zip --mtime="$stamp" --files-from=entries)
rm -f "$work/entries"

# The installer's lists of files, written from what the install put into the folder: the
# price list is installed on its own (never over one that is there), so it is in neither.
nsis_path() { sed 's/\$/$$/g; s|/|\\|g' <<<"$1"; }
files=$work/files.nsh
removals=$work/removals.nsh
: >"$files"
: >"$removals"
while IFS= read -r folder; do
  relative=${folder#"$stage"}
  echo "SetOutPath \"\$INSTDIR$(nsis_path "$relative")\"" >>"$files"
  while IFS= read -r file; do
    name=${file#"$stage/"}
    [ "$name" = quiremont.ini ] && continue
    echo "File \"$file\"" >>"$files"
    echo "Delete \"\$INSTDIR\\$(nsis_path "$name")\"" >>"$removals"
  done < <(find "$folder" -maxdepth 1 -type f | LC_ALL=C sort)
done < <(find "$stage" -type d | LC_ALL=C sort)
# Deepest folders first; each goes only once empty.
while IFS= read -r folder; do
  echo "RMDir \"\$INSTDIR\\$(nsis_path "${folder#"$stage/"}")\"" >>"$removals"
done < <(find "$stage" -mindepth 1 -type d | LC_ALL=C sort -r)

setup=$output/quiremont-$version-setup.exe
makensis -V2 -NOCD \
  -DVERSION="$version" -DSTAGE="$stage" -DFILES="$files" -DREMOVALS="$removals" \
  -DOUTFILE="$setup" "$here/quiremont.nsi"

echo "Windows packages of Quiremont $version:"
ls -l "$zip" "$setup"
