#!/usr/bin/env bash
# The source tarball stands alone, as a packager of another distribution gets it: `make
# dist`'s tarball of the last commit, unpacked where there is no git and no debian/, has
# its packages named by scripts/install-deps.sh, configures, builds, passes its whole
# ctest suite and installs into a prefix, with the day of the release from NEWS in the
# metainfo and the manual page, and LICENSE as the copyright.
#   standalone_tarball_test.sh <source folder> <cmake> <ctest>
# QUIREMONT_TARBALL_JOBS (default 2) sets the jobs of its build and of its suite.
set -euo pipefail
source=$(cd "$1" && pwd -P) cmake=$2 ctest=$3
jobs=${QUIREMONT_TARBALL_JOBS:-2}
. "$source/tests/install/layout.sh"

# The tarball is made from a commit; a tree that is no clone of its own has none.
[ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$source" ] ||
  { echo "SKIP: $source is not the top of a git work tree"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tarball=$(bash "$source/scripts/make-dist.sh" "$work/dist" 2>"$work/dist.log") ||
  { cat "$work/dist.log" >&2; fail "make-dist.sh failed"; }
mkdir "$work/unpacked"
tar -C "$work/unpacked" -xJf "$tarball"
tree=$(echo "$work"/unpacked/quiremont-*)
[ -f "$tree/CMakeLists.txt" ] || fail "the tarball holds no quiremont-<version>/CMakeLists.txt"
[ ! -e "$tree/debian" ] || fail "the tarball holds debian/"
[ ! -e "$tree/.git" ] || fail "the tarball holds .git"
! git -C "$tree" rev-parse --git-dir >/dev/null 2>&1 || fail "$tree lies inside a git work tree"

# git and the Debian build tools stand in PATH as commands that note being called; none
# may be.
mkdir "$work/stand-ins"
for tool in git dpkg-checkbuilddeps dpkg-parsechangelog; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$work/called" >"$work/stand-ins/$tool"
  chmod +x "$work/stand-ins/$tool"
done
export PATH=$work/stand-ins:$PATH
step() {
  local what=$1 log=$work/$2.log
  shift 2
  echo "--- $what"
  (cd "$tree" && "$@") >"$log" 2>&1 || { tail -n 60 "$log" >&2; fail "$what failed (its log above)"; }
}

step "install-deps.sh run test" deps bash scripts/install-deps.sh run test
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Paths relative to the unpacked tree, so that a second run's objects are ccache's hits.
export CCACHE_BASEDIR=$tree
step "configure" configure "$cmake" -S . -B build -G Ninja "${launcher[@]}" -DBUILD_TESTING=ON
step "build" build "$cmake" --build build -j "$jobs"
step "ctest" ctest "$ctest" --test-dir build --output-on-failure -j "$jobs"
grep -q '100% tests passed' "$work/ctest.log" || fail "the suite did not pass whole"
step "install" install "$cmake" --install build --prefix "$work/prefix"
check_layout "$work/prefix" "$work/prefix" "$tree"
cmp -s "$work/prefix/share/doc/quiremont/copyright" "$tree/LICENSE" ||
  fail "the install's copyright is not LICENSE"
[ ! -s "$work/called" ] || fail "the tarball's build called: $(cat "$work/called")"
tests=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$work/ctest.log")
echo "$(basename "$tarball"): without git and debian/, all $tests tests passed, installed"
