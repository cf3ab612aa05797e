#!/usr/bin/env bash
# scripts/release.sh in small git trees of its own, with a stand-in for make that writes
# each target's artefacts as the real targets name them (or fails the target it is told
# to): the release refuses a tree with changes not committed and versions that NEWS or
# debian/changelog do not record; stops at the first step that fails, naming it, without
# running the rest or leaving a finished folder; and otherwise gathers every artefact
# into one folder whose SHA256SUMS sha256sum accepts.
#   release_test.sh <source folder>
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.org GIT_COMMITTER_NAME=Test
export GIT_COMMITTER_EMAIL=test@example.org GIT_CONFIG_NOSYSTEM=1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The stand-in for make: records each target, fails the one named by FAIL_TARGET, and
# otherwise writes what the real target leaves in BUILD.
cat >"$work/make" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
target=$1
shift
for setting in "$@"; do export "${setting?}"; done
echo "$target" >>"$RECORD"
[ "$target" != "${FAIL_TARGET-}" ] || { echo "$target: 1 test failed"; exit 2; }
version=$(sed -n 's/^project(quiremont VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
host=$(cut -d. -f1 /etc/debian_version)
debian_packages() {
  local folder=$1 revision=$2
  mkdir -p "$folder"
  cp "$BUILD/quiremont-$version.tar.xz" "$folder/quiremont_$version.orig.tar.xz"
  for name in "$revision.dsc" "$revision.debian.tar.xz" "${revision}_amd64.deb" \
              "${revision}_amd64.buildinfo" "${revision}_amd64.changes" build.log; do
    echo "$name" >"$folder/quiremont_$name"
  done
}
revision() {
  case $1 in 12) echo "$version-1~bpo12+1" ;; *) echo "$version-1" ;; esac
}
case $target in
  package) debian_packages "$BUILD/package" "$(revision "$host")" ;;
  package-debian) debian_packages "$BUILD/debian$DEBIAN/package" "$(revision "$DEBIAN")" ;;
  test-windows)
    mkdir -p "$BUILD/windows/qt-source"
    echo zip >"$BUILD/windows/quiremont-$version-windows-x64.zip"
    echo setup >"$BUILD/windows/quiremont-$version-setup.exe"
    echo dsc >"$BUILD/windows/qt-source/qt6-base_6.4.2.dsc"
    echo how >"$BUILD/windows/qt-source/SOURCE.txt"
    ;;
esac
EOF
chmod +x "$work/make"

# tree NAME VERSION NEWS-VERSION CHANGELOG-VERSION: a committed tree of the release
# script, make dist's script and the files they read.
make_tree() {
  local folder=$work/$1
  mkdir -p "$folder/scripts" "$folder/debian"
  cp "$source/scripts/release.sh" "$source/scripts/make-dist.sh" "$folder/scripts/"
  echo "project(quiremont VERSION $2 LANGUAGES CXX)" >"$folder/CMakeLists.txt"
  printf 'Quiremont %s (2026-12-17)\n\n  * A release.\n' "$3" >"$folder/NEWS"
  printf 'quiremont (%s) unstable; urgency=medium\n\n  * A release.\n\n -- Test <test@example.org>  Thu, 17 Dec 2026 12:00:00 +0000\n' \
    "$4" >"$folder/debian/changelog"
  printf '/build/\n' >"$folder/.gitignore"
  git -C "$folder" init -q
  git -C "$folder" add -A
  git -C "$folder" commit -q -m "Version $2"
  echo "$folder"
}

# release FOLDER: runs the release there, its output in FOLDER.output, the targets
# made in FOLDER.targets; prints the status.
release() {
  local status=0
  : >"$1.targets"
  (cd "$1" && RECORD=$1.targets MAKE=$work/make BUILD=build JOBS=1 \
     bash scripts/release.sh build/release) >"$1.output" 2>&1 || status=$?
  echo $status
}

# Refusals: the case, how the tree differs, the words expected.
while IFS='|' read -r name versions change expected; do
  read -r version news changelog <<<"$versions"
  folder=$(make_tree "refusal-${name// /-}" "$version" "$news" "$changelog")
  (cd "$folder" && eval "$change")
  status=$(release "$folder")
  [ "$status" = 1 ] || fail "$name: status $status, not 1"
  grep -qF -- "$expected" "$folder.output" || fail "$name: no \"$expected\" in: $(cat "$folder.output")"
  [ ! -s "$folder.targets" ] || fail "$name: made $(tr '\n' ' ' <"$folder.targets")before refusing"
done <<'EOF'
a changed file|1.2.0.0 1.2.0.0 1.2.0.0-1|echo more >>NEWS|changes not committed
a new file|1.2.0.0 1.2.0.0 1.2.0.0-1|touch notes.txt|changes not committed
a version NEWS does not record|1.3.0.0 1.2.0.0 1.3.0.0-1|:|NEWS records no release of 1.3.0.0
a version NEWS names in passing|1.3.0.0 1.3.0.0.1 1.3.0.0-1|:|NEWS records no release of 1.3.0.0
a changelog of another version|1.3.0.0 1.3.0.0 1.2.0.0-1|:|debian/changelog's latest entry is of 1.2.0.0
EOF

# Failing steps: the target that fails and the step the release names. The targets
# before it are those of this machine's order: its own Debian release's packages are
# make package's, the other's make package-debian's, 12 first.
host=$(cut -d. -f1 /etc/debian_version)
if [ "$host" = 12 ]; then
  order="package autopkgtest package-debian autopkgtest test-windows"
else
  order="package-debian autopkgtest package autopkgtest test-windows"
fi
while IFS='|' read -r target step; do
  before=${order%%"$target"*}
  folder=$(make_tree "failing-$target" 1.2.0.0 1.2.0.0 1.2.0.0-1)
  status=$(FAIL_TARGET=$target release "$folder")
  [ "$status" = 1 ] || fail "$target failing: status $status, not 1"
  grep -qF "stopped at the step \"$step" "$folder.output" ||
    fail "$target failing: the step \"$step\" is not named in: $(cat "$folder.output")"
  grep -qF "1 test failed" "$folder.output" || fail "$target failing: the log's end is not shown"
  [ "$(tr '\n' ' ' <"$folder.targets")" = "$before$target " ] ||
    fail "$target failing: made $(tr '\n' ' ' <"$folder.targets"), not $before$target"
  [ ! -e "$folder/build/release/quiremont-1.2.0.0" ] ||
    fail "$target failing: a finished release folder is there"
done <<EOF
package|Debian $host packages
autopkgtest|Debian 12 autopkgtest
test-windows|Windows suite under Wine
EOF

# The whole release: every artefact once, each in SHA256SUMS, which sha256sum accepts.
folder=$(make_tree complete 1.2.0.0 1.2.0.0 1.2.0.0-1)
status=$(release "$folder")
made=$folder/build/release/quiremont-1.2.0.0
if [ "$status" != 0 ]; then
  fail "a release that nothing stops: status $status: $(cat "$folder.output")"
else
  expected="qt-source/SOURCE.txt qt-source/qt6-base_6.4.2.dsc quiremont-1.2.0.0-setup.exe
quiremont-1.2.0.0-windows-x64.zip quiremont-1.2.0.0.tar.xz"
  for revision in 1.2.0.0-1 1.2.0.0-1~bpo12+1; do
    expected+=" quiremont_$revision.debian.tar.xz quiremont_$revision.dsc
quiremont_${revision}_amd64.buildinfo quiremont_${revision}_amd64.changes
quiremont_${revision}_amd64.deb"
  done
  expected+=" quiremont_1.2.0.0.orig.tar.xz"
  expected=$(tr ' ' '\n' <<<"$expected" | sed '/^$/d' | LC_ALL=C sort)
  listed=$(sed 's/^[0-9a-f]\{64\}  //' "$made/SHA256SUMS")
  [ "$listed" = "$expected" ] || fail "SHA256SUMS lists:"$'\n'"$listed"$'\n'"not:"$'\n'"$expected"
  (cd "$made" && sha256sum --quiet --strict -c SHA256SUMS) || fail "SHA256SUMS does not check"
  cmp -s "$made/quiremont-1.2.0.0.tar.xz" "$made/quiremont_1.2.0.0.orig.tar.xz" ||
    fail "the upstream tarball and the Debian packages' differ"
  [ ! -e "$made.partial" ] || fail "the unfinished folder is left beside the release"
fi

[ $failures -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "the release: refusals, failing steps and the whole folder hold"
