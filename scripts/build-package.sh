#!/usr/bin/env bash
# `make package`: the source and binary packages, built by dpkg-buildpackage from a clean
# copy of the tree, then checked: lintian on the .changes (not one error or warning), and
# the binary package's fields and files (tests/package/check_deb.sh).
#   scripts/build-package.sh OUT
# OUT ends up holding the packages, the .changes and .buildinfo, the build log and
# lintian's report. DEB_BUILD_OPTIONS is honoured (nocheck leaves out the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
out=$(mkdir -p "$1" && cd "$1" && pwd)
# OUT is emptied first, so it must be a folder of this script's own.
marker=$out/.quiremont-packages
if [ -n "$(ls -A "$out")" ] && [ ! -f "$marker" ]; then
  echo "$out holds files that are not packages of an earlier run; give an empty folder" >&2
  exit 1
fi
# The nocheck build option leaves the tests out; the build profile of the same name lets
# dpkg-buildpackage build without the test tools installed.
if [[ " ${DEB_BUILD_OPTIONS-} " == *" nocheck "* ]]; then
  export DEB_BUILD_PROFILES="${DEB_BUILD_PROFILES:+$DEB_BUILD_PROFILES }nocheck"
fi

version=$(dpkg-parsechangelog -S Version)
projectVersion=$(sed -n 's/^project(quiremont VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$version" = "$projectVersion" ] ||
  { echo "debian/changelog's latest entry is $version, the project is $projectVersion" >&2; exit 1; }

# dpkg-buildpackage writes beside the tree it builds, so the copy lives in OUT.
find "$out" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
touch "$marker"
tree=$out/quiremont-$version
bash scripts/copy-tree.sh "$tree"

echo "Building the packages in $out (log: $out/build.log)"
(cd "$tree" && dpkg-buildpackage -us -uc -j"$(nproc)") >"$out/build.log" 2>&1 || {
  tail -n 80 "$out/build.log" >&2
  echo "dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
}
rm -rf "$tree"

changes=$out/quiremont_${version}_$(dpkg --print-architecture).changes
# Errors and warnings fail; the informational and pedantic tags are listed for a reader.
status=0
lintian --info --display-info --pedantic --fail-on error,warning "$changes" \
  >"$out/lintian.log" 2>&1 || status=$?
cat "$out/lintian.log"
if [ $status -ne 0 ] || grep -qE '^[EW]: ' "$out/lintian.log"; then
  echo "lintian reports errors or warnings on $(basename "$changes") (status $status)" >&2
  exit 1
fi

bash tests/package/check_deb.sh "$out/quiremont_${version}_$(dpkg --print-architecture).deb" \
  "$source" "$version"
echo "Packages in $out:"
ls "$out"
