#!/usr/bin/env bash
# `make release`: every artefact of the version checked out, each built from the last
# commit and tested, in one folder with their checksums:
#   scripts/release.sh OUT    writes OUT/quiremont-<version>/
#
#   quiremont-<version>.tar.xz              the upstream tarball (make dist)
#   quiremont_<version>.orig.tar.xz, *.dsc, *.debian.tar.xz
#                                           the Debian source packages for 12 and 13
#   *.deb, *.buildinfo, *.changes           their binary packages and build records
#   quiremont-<version>-windows-x64.zip     the portable Windows folder
#   quiremont-<version>-setup.exe           the Windows installer
#   qt-source/                              the corresponding source of the Qt they ship
#   SHA256SUMS                              sha256sum's list of all of the above
#
# It refuses a work folder with changes not committed (tracked or new files), a version
# that NEWS records no release of, and a debian/changelog of another version. Then, in
# order: the tarball; the packages of this machine's Debian release (make package) and
# of the other one (make package-debian), each with the whole suite run by the build and
# the autopkgtest of its packages in a clean root; the Windows suite under Wine, the zip
# and the installer made in a new Windows build folder and tested (make test-windows).
# Each step's output goes to a log of its own under OUT/logs/; the first step that fails
# stops the release, named with its log's end, and leaves no folder that looks finished:
# the folder is filled as OUT/quiremont-<version>.partial and renamed last.
# JOBS (default 3) sets every build's jobs. Needs root, as the clean roots do.
set -euo pipefail
cd "$(dirname "$0")/.."
make=${MAKE:-make}
jobs=${JOBS:-3}
build=${BUILD:-build}

fail() {
  echo "$0: $*" >&2
  exit 1
}

[ $# -eq 1 ] || fail "usage: $0 OUT"
git rev-parse --verify -q HEAD >/dev/null || fail "a release is made from a git commit, and here is none"
changes=$(git status --porcelain)
[ -z "$changes" ] ||
  fail "the work folder has changes not committed, which a release would not hold:"$'\n'"$changes"
version=$(sed -n 's/^project(quiremont VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in CMakeLists.txt's project()"
grep -Eq "^Quiremont ${version//./\\.} \([0-9]{4}-[0-9]{2}-[0-9]{2}\)$" NEWS ||
  fail "NEWS records no release of $version (a line \"Quiremont $version (YYYY-MM-DD)\")"
debianVersion=$(dpkg-parsechangelog -S Version)
[ "${debianVersion%-*}" = "$version" ] ||
  fail "debian/changelog's latest entry is of ${debianVersion%-*}, the project is $version"

out=$(mkdir -p "$1" && cd "$1" && pwd)
logs=$out/logs
folder=$out/quiremont-$version
partial=$folder.partial
rm -rf "$logs" "$partial"
mkdir -p "$logs" "$partial"
host=$(cut -d. -f1 /etc/debian_version)
# The packages are built with their tests and with the jobs asked for, whatever the
# environment says.
export DEB_BUILD_OPTIONS="parallel=$jobs"
unset DEB_BUILD_PROFILES

# step NAME COMMAND...: runs COMMAND, its output into a log of its own; stops the
# release, naming the step, when it fails.
count=0
step() {
  local name=$1 log started status=0
  shift
  count=$((count + 1))
  log=$logs/$(printf '%02d' $count)-${name//[^A-Za-z0-9]/-}.log
  started=$SECONDS
  echo "=== $name ($(date -u +%T); log: $log)"
  "$@" >"$log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    tail -n 60 "$log" >&2
    fail "the release stopped at the step \"$name\" (status $status; log: $log)"
  fi
  echo "    done in $((SECONDS - started)) s"
}

# gather FOLDER PATTERN...: copies FOLDER's files of the patterns into the release; a
# file of the same name there already must be the same bytes (the .orig.tar.xz of both
# Debian releases is one tarball).
gather() {
  local from=$1 file name
  shift
  for pattern in "$@"; do
    for file in "$from"/$pattern; do
      [ -f "$file" ] || fail "$from has no $pattern"
      name=$(basename "$file")
      if [ -e "$partial/$name" ]; then
        cmp -s "$file" "$partial/$name" || fail "two different files named $name"
      else
        cp "$file" "$partial/"
      fi
    done
  done
}

debian_packages() {
  local release=$1 packages
  if [ "$release" = "$host" ]; then
    packages=$build/package
    step "Debian $release packages, their suite and lintian" \
      "$make" package BUILD="$build" JOBS="$jobs"
  else
    packages=$build/debian$release/package
    step "Debian $release packages in a build daemon's root, their suite and lintian" \
      "$make" package-debian DEBIAN="$release" BUILD="$build" JOBS="$jobs"
  fi
  step "Debian $release autopkgtest" "$make" autopkgtest DEBIAN="$release" BUILD="$build"
  gather "$packages" "*.dsc" "*.debian.tar.xz" "*.orig.tar.xz" "*.deb" "*.buildinfo" \
    "*.changes"
}

echo "Quiremont $version, commit $(git rev-parse --short HEAD), into $folder"
step "source tarball" bash scripts/make-dist.sh "$build"
gather "$build" "quiremont-$version.tar.xz"
debian_packages 12
debian_packages 13
cmp -s "$partial/quiremont-$version.tar.xz" "$partial/quiremont_$version.orig.tar.xz" ||
  fail "the Debian packages' upstream tarball is not make dist's"

# A Windows build folder of its own, new each time: one made at an earlier commit keeps
# that commit's date in the resources it compiled then.
windowsBuild=$build/release-windows
rm -rf "$windowsBuild"
step "Windows suite under Wine, the zip and the installer, and their test" \
  "$make" test-windows BUILD="$build" WINDOWS_BUILD="$windowsBuild" JOBS="$jobs"
gather "$build/windows" "quiremont-$version-windows-x64.zip" "quiremont-$version-setup.exe"
mkdir "$partial/qt-source"
cp "$build"/windows/qt-source/* "$partial/qt-source/"

checksums() {
  (cd "$partial" && find . -type f | sed 's|^\./||' | LC_ALL=C sort |
     xargs -d '\n' sha256sum >"$logs/SHA256SUMS")
  mv "$logs/SHA256SUMS" "$partial/SHA256SUMS"
  (cd "$partial" && sha256sum --strict -c SHA256SUMS)
}
step "SHA256SUMS" checksums
rm -rf "$folder"
mv "$partial" "$folder"
echo "Quiremont $version's release, checksummed in SHA256SUMS:"
cat "$folder/SHA256SUMS"
