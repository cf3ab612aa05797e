#!/usr/bin/env bash
# debian/ follows the upstream tree, which builds without it: debian/changelog's latest
# entry is of the version that CMakeLists.txt's project() names, and debian/control's
# Build-Depends are the packages that scripts/install-deps.sh names for building (those
# without <!nocheck>) and for the checks (those with it), with debhelper-compat besides.
#   upstream_lists_test.sh <source folder>
set -euo pipefail
source=$1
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

# The names of Build-Depends, each with " nocheck" when it is marked <!nocheck>.
build_depends() {
  local entry name
  awk '
    /^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, "") }
    on && /^[^ #]/ && !/^Build-Depends:/ { on = 0 }
    on && !/^#/ { print }
  ' "$source/debian/control" | tr ',' '\n' | while read -r entry; do
    [ -n "$entry" ] || continue
    name=${entry%%[ (<]*}
    case $entry in
      *"<!nocheck>"*) echo "$name nocheck" ;;
      *) echo "$name" ;;
    esac
  done | LC_ALL=C sort
}
expected() {
  {
    bash "$source/scripts/install-deps.sh" --print build
    bash "$source/scripts/install-deps.sh" --print checks | sed 's/$/ nocheck/'
    echo debhelper-compat
  } | LC_ALL=C sort
}
if [ "$(build_depends)" != "$(expected)" ]; then
  diff <(expected) <(build_depends) >&2 || true
  fail "debian/control's Build-Depends differ from install-deps.sh's build and checks lists (< install-deps.sh, > debian/control)"
fi
echo "debian/ follows upstream: version $project, $(build_depends | wc -l) Build-Depends"
