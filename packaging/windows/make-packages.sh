#!/usr/bin/env bash
# Makes Quiremont's two Windows packages from a configured Windows build folder:
#   <output>/quiremont-<version>-windows-x64.zip   the portable folder "Quiremont"
#   <output>/quiremont-<version>-setup.exe         the installer (NSIS)
#   <output>/qt-source/                            the corresponding source of the Qt they
#                                                  ship, which their third-party notice names
# Both packages hold what `cmake --install` puts into the folder
# (cmake/InstallWindows.cmake): the program, its price list, its guide, its picture, the
# Qt and runtime DLLs it loads, and the licence texts.
# The same commit gives the same bytes, wherever and whenever it is packed: every time
# stamped is the source's (SOURCE_DATE_EPOCH, or scripts/source-date.sh's): strip's in
# each executable's and DLL's header, and each file's date in the zip and the installer;
# the zip names its files in order, with no extra fields (zip -X), in UTC.
# Usage: make-packages.sh <windows build folder> <output folder> [jobs]
#        make-packages.sh --installer <folder as installed> <version> <installer to write>
#          only the installer, of any folder laid out as the install lays it out (the
#          package test makes an earlier version's installer so)
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
command -v makensis >/dev/null || { echo "$0: makensis is missing (Debian's nsis)" >&2; exit 1; }

# The installer of the folder $1, as version $2, into $3; its scratch files go into $4.
# The lists of files are written from what the folder holds: the price list is installed
# on its own (never over one that is there), so it is in neither.
make_installer() {
  local stage=$1 version=$2 setup=$3 work=$4 folder relative file name
  nsis_path() { sed 's/\$/$$/g; s|/|\\|g' <<<"$1"; }
  local files=$work/files.nsh removals=$work/removals.nsh licence=$work/licence-page.txt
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
  # The licence page covers the DLLs too: the program's licence, then the notice that
  # names each library, its licence and its source, each paragraph flowed in the page's box.
  python3 "$here/licence_page.py" "$stage/LICENSE.txt" "$stage/licences/THIRD-PARTY.txt" >"$licence"
  bash "$here/wizard-pictures.sh" "$work"
  # The installer keeps each file's date, the pictures' too.
  [ -z "${SOURCE_DATE_EPOCH-}" ] || touch -d "@$SOURCE_DATE_EPOCH" "$work"/wizard-*.bmp
  makensis -V2 -NOCD \
    -DVERSION="$version" -DSTAGE="$stage" -DFILES="$files" -DREMOVALS="$removals" \
    -DLICENCE="$licence" -DPICTURES="$work" -DOUTFILE="$setup" "$here/quiremont.nsi"
}

if [ "${1-}" = --installer ]; then
  [ $# -eq 4 ] || { echo "usage: $0 --installer <folder> <version> <installer>" >&2; exit 2; }
  stage=$(readlink -f "$2")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  make_installer "$stage" "$3" "$(readlink -f "$(dirname "$4")")/$(basename "$4")" "$work"
  exit 0
fi

build=$(readlink -f "$1")
output=$2
jobs=${3:-2}
[ -f "$build/CMakeCache.txt" ] || { echo "$0: $build is no configured build folder" >&2; exit 1; }
command -v zip >/dev/null || { echo "$0: zip is missing (Debian's zip)" >&2; exit 1; }
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
SOURCE_DATE_EPOCH=$(bash "$here/../../scripts/source-date.sh" "$source")
export SOURCE_DATE_EPOCH

# Built first, so that a version raised since the folder was configured is the one read.
cmake --build "$build" -j "$jobs" --target quiremont quiremont-catalogue
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  { echo "$0: no four-number project version in $build" >&2; exit 1; }
qt=$(sed -n 's/^QUIREMONT_WINDOWS_QT:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -f "$qt/SOURCE.txt" ] && compgen -G "$qt/source/*.dsc" >/dev/null ||
  { echo "$0: the Qt for Windows \"$qt\" keeps no source (SOURCE.txt, source/*.dsc)" >&2; exit 1; }

mkdir -p "$output"
output=$(readlink -f "$output")
work=$output/stage
rm -rf "$work"
mkdir -p "$work"
stage=$work/Quiremont
cmake --install "$build" --prefix "$stage" --strip
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

zip=$output/quiremont-$version-windows-x64.zip
rm -f "$zip"
# The files alone, in name order; a zip's dates are local time, here UTC.
(cd "$work" && find Quiremont -type f | LC_ALL=C sort | TZ=UTC zip -X -q -9 "$zip" -@)

setup=$output/quiremont-$version-setup.exe
make_installer "$stage" "$version" "$setup" "$work"

# The Qt DLLs are LGPL: their corresponding source goes out with the packages, as the
# third-party notice says, so that nobody needs a Debian machine, or an archive that
# still has this version, to get it.
rm -rf "$output/qt-source"
mkdir "$output/qt-source"
cp "$qt"/source/* "$qt/SOURCE.txt" "$output/qt-source/"

echo "Windows packages of Quiremont $version, and the source of their Qt:"
ls -l "$zip" "$setup" "$output/qt-source"
