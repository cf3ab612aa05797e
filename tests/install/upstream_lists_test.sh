#!/usr/bin/env bash
# debian/ follows the upstream tree, which builds without it: debian/changelog's latest
# entry is of the version that CMakeLists.txt's project() names, and debian/control's
# Build-Depends are the packages that scripts/install-deps.sh names for building (those
# without <!nocheck>) and for the checks (those with it), with debhelper-compat besides.
#   upstream_lists_test.sh <source folder>
set -euo pipefail
source=$1
. "$(dirname "$0")/build_depends.sh"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

project=$(sed -n 's/^project(quiremont VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ -n "$project" ] || fail "CMakeLists.txt names no version in project()"
packaged=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
# Without the epoch and the Debian revision (a backport's ~bpo12+1 is part of that).
upstream=${packaged#*:}
upstream=${upstream%-*}
[ "$upstream" = "$project" ] ||
  fail "debian/changelog's latest entry is $packaged, of $upstream; the project is $project"

expected() {
  {
    bash "$source/scripts/install-deps.sh" --print build
    bash "$source/scripts/install-deps.sh" --print checks | sed 's/$/ nocheck/'
    echo debhelper-compat
  } | LC_ALL=C sort
}
if [ "$(build_depends "$source/debian/control")" != "$(expected)" ]; then
  diff <(expected) <(build_depends "$source/debian/control") >&2 || true
  fail "debian/control's Build-Depends differ from install-deps.sh's build and checks lists (< install-deps.sh, > debian/control)"
fi
echo "debian/ follows upstream: version $project, $(build_depends "$source/debian/control" | wc -l) Build-Depends"
