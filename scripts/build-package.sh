#!/usr/bin/env bash
# The Debian source and binary packages, and their checks.
#   build-package.sh OUT                   `make package`: both, built by dpkg-buildpackage
#                                          for this machine's release, then checked
#   build-package.sh --source RELEASE OUT  the source package for Debian RELEASE alone,
#                                          which a clean root then builds
#   build-package.sh --check OUT           the checks alone, on the packages in OUT:
#                                          lintian on the .changes (not one error or
#                                          warning) and the binary package's fields and
#                                          files (tests/install/check_deb.sh)
# The source package is `3.0 (quilt)`: the upstream tarball is `make dist`'s, from the
# last commit (changes not committed are left out, and named); debian/ is the work
# folder's, as it is now. Debian 13 gets the version of debian/changelog; Debian 12 a
# backport of it, with an entry of its own in the build's copy, so that the two
# packages have versions of their own and 12's sorts below 13's.
# OUT ends up holding the packages, the .changes and .buildinfo, the build log and
# lintian's report. DEB_BUILD_OPTIONS is honoured: nocheck leaves out the tests,
# parallel=N sets the jobs (without it, JOBS or the machine's cores).
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

fail() {
  echo "$0: $*" >&2
  exit 1
}

# empty_out OUT: makes OUT, or empties it if it is a folder of an earlier run.
empty_out() {
  out=$(mkdir -p "$1" && cd "$1" && pwd)
  local marker=$out/.quiremont-packages
  if [ -n "$(ls -A "$out")" ] && [ ! -f "$marker" ]; then
    fail "$out holds files that are not packages of an earlier run; give an empty folder"
  fi
  find "$out" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
  touch "$marker"
}

# source_tree RELEASE: the tree to build in OUT, from the upstream tarball beside it;
# sets tree and version.
source_tree() {
  local release=$1 upstream projectVersion tarball
  upstream=$(dpkg-parsechangelog -S Version)
  upstream=${upstream%-*}
  projectVersion=$(sed -n 's/^project(quiremont VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  [ "$upstream" = "$projectVersion" ] ||
    fail "debian/changelog's latest entry is of $upstream, the project is $projectVersion"
  tarball=$(bash scripts/make-dist.sh "$out")
  [ "$(basename "$tarball")" = "quiremont-$upstream.tar.xz" ] ||
    fail "the last commit is not of version $upstream: commit the version change first"
  mv "$tarball" "$out/quiremont_$upstream.orig.tar.xz"
  tree=$out/quiremont-$upstream
  tar -C "$out" -xJf "$out/quiremont_$upstream.orig.tar.xz"
  rm -rf "$tree/debian"
  bash scripts/copy-tree.sh "$tree" debian
  case $release in
    13) ;;
    12) backport_to_12 "$tree" ;;
    *) fail "no Debian release \"$release\" (12, 13)" ;;
  esac
  version=$(cd "$tree" && dpkg-parsechangelog -S Version)
}

# Debian 12 gets the package as Debian's backports have it: a version that sorts below
# the Debian 13 one (~bpo12+1), and the Standards-Version that its lintian knows. The
# entry is dated a second after the one below it, so that the same tree builds the same
# package.
backport_to_12() {
  local tree=$1 version maintainer date
  version=$(cd "$tree" && dpkg-parsechangelog -S Version)
  maintainer=$(cd "$tree" && dpkg-parsechangelog -S Maintainer)
  date=$(cd "$tree" && dpkg-parsechangelog -S Timestamp)
  date=$(LC_ALL=C date -u -R -d "@$((date + 1))")
  {
    printf 'quiremont (%s~bpo12+1) bookworm-backports; urgency=medium\n\n' "$version"
    printf '  * Rebuild for Debian 12 (bookworm-backports).\n\n'
    printf ' -- %s  %s\n\n' "$maintainer" "$date"
    cat "$tree/debian/changelog"
  } >"$tree/debian/changelog.new"
  mv "$tree/debian/changelog.new" "$tree/debian/changelog"
  sed -i 's/^Standards-Version: .*/Standards-Version: 4.6.2/' "$tree/debian/control"
  # The backport's changelog has two entries, so no bug is waiting to be closed by it.
  rm "$tree/debian/quiremont.lintian-overrides"
}

# check OUT: lintian and the package check on what OUT holds.
check() {
  local changes deb status=0
  changes=$(ls "$out"/quiremont_*_"$(dpkg --print-architecture)".changes)
  deb=$(ls "$out"/quiremont_*_"$(dpkg --print-architecture)".deb)
  # Errors and warnings fail; the informational and pedantic tags are listed for a
  # reader, and the experimental ones too (such as executable-in-usr-lib).
  lintian --info --display-info --pedantic --display-experimental --fail-on error,warning \
    "$changes" >"$out/lintian.log" 2>&1 || status=$?
  cat "$out/lintian.log"
  if [ $status -ne 0 ] || grep -qE '^[EW]: ' "$out/lintian.log"; then
    fail "lintian reports errors or warnings on $(basename "$changes") (status $status)"
  fi
  bash tests/install/check_deb.sh "$deb" "$source" "$(dpkg-deb -f "$deb" Version)"
}

host_release() {
  cut -d. -f1 /etc/debian_version
}

case ${1-} in
  --source)
    release=${2:?the Debian release}
    empty_out "${3:?the folder for the source package}"
    source_tree "$release"
    (cd "$out" && dpkg-source -b "$(basename "$tree")") >"$out/source.log" 2>&1 ||
      { cat "$out/source.log" >&2; fail "dpkg-source failed"; }
    rm -rf "$tree"
    ls "$out"/*.dsc
    ;;
  --check)
    out=$(cd "${2:?the folder of the packages}" && pwd)
    check
    ;;
  -*|"")
    fail "usage: $0 OUT | --source RELEASE OUT | --check OUT"
    ;;
  *)
    empty_out "$1"
    # The nocheck build option leaves the tests out; the build profile of the same name
    # lets dpkg-buildpackage build without the test tools installed.
    if [[ " ${DEB_BUILD_OPTIONS-} " == *" nocheck "* ]]; then
      export DEB_BUILD_PROFILES="${DEB_BUILD_PROFILES:+$DEB_BUILD_PROFILES }nocheck"
    fi
    if [[ " ${DEB_BUILD_OPTIONS-} " != *" parallel="* ]]; then
      export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=${JOBS:-$(nproc)}"
    fi
    # The build on this machine compiles through ccache where it is installed, as the
    # work folders do (CMake takes the launcher from the environment); a clean root's
    # build does not.
    if command -v ccache >/dev/null; then
      export CMAKE_CXX_COMPILER_LAUNCHER=ccache
      export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
    fi
    source_tree "$(host_release)"
    echo "Building the packages $version in $out (log: $out/build.log)"
    (cd "$tree" && dpkg-buildpackage -us -uc) >"$out/build.log" 2>&1 || {
      tail -n 80 "$out/build.log" >&2
      fail "dpkg-buildpackage failed; the whole log is $out/build.log"
    }
    rm -rf "$tree"
    check
    echo "Packages in $out:"
    ls "$out"
    ;;
esac
