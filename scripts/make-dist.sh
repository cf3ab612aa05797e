#!/usr/bin/env bash
# `make dist`: the source tarball of the commit checked out, quiremont-<version>.tar.xz,
# the upstream tarball that the Debian source package is built from. It holds the
# committed files alone, whatever the work folder has besides, and the same commit gives
# the same bytes: git archive names the files in the tree's order and dates each with
# the commit's time, and xz runs on one thread with fixed settings.
#   scripts/make-dist.sh OUT     writes OUT/quiremont-<version>.tar.xz, prints its path
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mkdir -p "$1" && cd "$1" && pwd)
git rev-parse --verify -q HEAD >/dev/null ||
  { echo "$0: a source tarball is made from a git commit, and here is none" >&2; exit 1; }
version=$(git show HEAD:CMakeLists.txt | sed -n 's/^project(quiremont VERSION \([0-9.]*\).*/\1/p')
[ -n "$version" ] || { echo "$0: no version in the committed CMakeLists.txt" >&2; exit 1; }
changes=$(git status --porcelain --untracked-files=no)
if [ -n "$changes" ]; then
  echo "$0: the tarball holds the last commit; changes not committed are left out:" >&2
  echo "$changes" >&2
fi
tarball=$out/quiremont-$version.tar.xz
# debian/ is the Debian package's, which adds it to the tarball; the tarball has none.
git -c tar.umask=0022 archive --format=tar --prefix="quiremont-$version/" HEAD -- . ':!debian' |
  xz -6 --threads=1 --check=crc64 >"$tarball.new"
mv "$tarball.new" "$tarball"
echo "$tarball"
