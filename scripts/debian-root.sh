#!/usr/bin/env bash
# Runs Quiremont's builds and tests in a clean root of a Debian release, made with
# mmdebstrap from Debian's archive, so that nothing is installed on the machine itself.
#
#   debian-root.sh test RELEASE [TARGET]    `make test` (or `make TARGET`) on a clean copy
#                                           of the tree; the windows' pictures in
#                                           build/debianN/screenshots
#   debian-root.sh package RELEASE OUT      the packages as Debian's build daemons make
#                                           them: the source package made here, built in
#                                           a fresh clean root of build-essential and its
#                                           Build-Depends alone, by a user who is not
#                                           root, then checked; the results in OUT
#   debian-root.sh autopkgtest RELEASE PKG  autopkgtest of the packages in folder PKG; its
#                                           record in build/debianN/autopkgtest
#
# RELEASE is 12 or 13. Each action runs in a fresh copy, under build/roots/, of a root
# kept as a tarball (see below): the one that tests has the tree's package lists
# installed and is made again when those lists change; the one that builds packages
# holds build-essential and apt alone (as mmdebstrap's buildd variant), the one for
# autopkgtest apt and autopkgtest.
# What runs inside a root is a program of scripts/in-root/ (or install-deps.sh), given
# its inputs as arguments; each runs in a mount namespace of its own
# (scripts/enter-root.sh), so /proc, /dev and /sys, mounted for it in the root, go away
# with it, whether it succeeds, fails or is interrupted.
# Needs root (mmdebstrap, unshare and chroot); DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES
# are passed on. tests/install/debian_root_test.sh sources it for its functions, which
# it runs with stand-ins for what needs root.
set -euo pipefail
# A command that fails inside $(...) fails the script too.
shopt -s inherit_errexit
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
roots=$source/build/roots

fail() {
  echo "$0: $*" >&2
  exit 1
}

codename() {
  case $1 in
    12) echo bookworm ;;
    13) echo trixie ;;
    *) fail "no Debian release \"$1\" (12, 13)" ;;
  esac
}

# run_in [--ccache FOLDER] ROOT PROGRAM [ARGUMENT...]: runs the tree's file PROGRAM
# (scripts/in-root/<name>.sh) as root in the folder ROOT, with its arguments, /proc,
# /dev and /sys mounted in a namespace that ends with it, and FOLDER, when given, as
# root's ccache folder. The program's copy in the root goes again after it.
run_in() {
  local ccache="" root program status=0
  if [ "$1" = --ccache ]; then
    ccache=$2
    shift 2
  fi
  root=$1 program=$2
  shift 2
  # A link in the root must not lead the copy out of it.
  cp --remove-destination /etc/resolv.conf "$root/etc/resolv.conf"
  mkdir -p "$root/tmp/in-root"
  cp "$source/$program" "$root/tmp/in-root/"
  unshare --mount --pid --fork --kill-child --propagation private -- \
    bash "$source/scripts/enter-root.sh" "$root" "$ccache" "/tmp/in-root/${program##*/}" "$@" ||
    status=$?
  rm -rf "$root/tmp/in-root"
  return $status
}

# A root's contents, which must not survive a mount that went astray: no folder of it is
# removed while anything is mounted below it.
remove_root() {
  local root=$1
  [ -e "$root" ] || return 0
  if findmnt -rn -o TARGET | grep -q "^$root\(/\|$\)"; then
    fail "$root still has something mounted under it; not removing it"
  fi
  rm -rf --one-file-system "$root"
}

# The roots start from tarballs kept outside the clone, in
# ${QUIREMONT_CACHE:-/var/cache/quiremont}/roots/, as sbuild keeps its chroot's: one
# made by mmdebstrap (apt alone) for each release, and from it, by apt, the two that
# test; the one that builds packages is mmdebstrap's own. Each is made under a lock, so
# that a second run waits for the first, and made again when a week old; each action
# unpacks a fresh copy of its own under build/roots/ of the clone.
cache=${QUIREMONT_CACHE:-/var/cache/quiremont}/roots

# tarball NAME MAKER...: prints the path of the tarball NAME.tar, first made by the
# command MAKER FOLDER (which fills FOLDER with the root) if it is missing or old.
tarball() {
  local name=$1 tarball folder lock
  shift
  tarball=$cache/$name.tar folder=$cache/$name.new
  mkdir -p "$cache"
  exec {lock}>"$cache/$name.lock"
  flock "$lock"
  if [ ! -f "$tarball" ] || [ -n "$(find "$tarball" -mtime +6)" ]; then
    echo "Making the root $tarball" >&2
    remove_root "$folder"
    "$@" "$folder" >&2
    tar -C "$folder" -cf "$tarball.new" .
    mv "$tarball.new" "$tarball"
    remove_root "$folder"
  fi
  exec {lock}>&-
  echo "$tarball"
}

# unpack TARBALL ROOT: a fresh copy of the root in TARBALL at ROOT.
unpack() {
  remove_root "$2"
  mkdir -p "$2"
  tar -C "$2" -xf "$1"
}

# The base of the others: the essential packages and apt, as mmdebstrap's apt variant
# has them; no package lists.
make_base() {
  mmdebstrap --variant=apt "$(codename "$release")" "$1"
}

# derive PACKAGES... -- FOLDER: the base with those packages installed by apt, and the
# package lists and downloaded packages gone again, as mmdebstrap leaves them.
derive() {
  local extra=() folder base
  while [ "$1" != -- ]; do extra+=("$1"); shift; done
  folder=$2 base=$(tarball "debian$release-base" make_base)
  unpack "$base" "$folder"
  run_in "$folder" scripts/in-root/install-packages.sh "${extra[@]}"
}

# The root that builds, with the build and test dependencies of this tree installed by
# the tree's own script, as `make test` installs them on a fresh machine; made again when
# the lists change.
make_build_root() {
  derive ca-certificates make -- "$1"
  run_in "$1" scripts/install-deps.sh run test package
}
build_root() {
  local stamp
  stamp=$(cd "$source" && cat debian/control scripts/install-deps.sh scripts/debian-root.sh \
            scripts/enter-root.sh scripts/in-root/*.sh | sha256sum | cut -c1-16)
  tarball "debian$release-build-$stamp" make_build_root
}

# For autopkgtest: apt and autopkgtest, nothing more; the tests install the package and
# what it depends on.
make_test_root() {
  derive ca-certificates autopkgtest -- "$1"
}

# For the package build: build-essential and apt, as a build daemon's: mmdebstrap's
# buildd variant itself, which has a little more than the apt variant and
# build-essential (useradd, for one). The build installs the Build-Depends of the source
# package itself.
make_buildd_root() {
  mmdebstrap --variant=buildd "$(codename "$release")" "$1"
}

# in_build_root TARGET: `make TARGET` in a fresh copy of the root that tests.
in_build_root() {
  local target=$1 root=$roots/debian$release-build tarball
  tarball=$(build_root)
  unpack "$tarball" "$root"
  bash "$source/scripts/copy-tree.sh" "$root/quiremont"
  # The root's compiled objects are kept beside its tarball, for the next copy.
  mkdir -p "$cache/debian$release-ccache" "$root/root/.cache/ccache"
  run_in --ccache "$cache/debian$release-ccache" "$root" scripts/in-root/make-target.sh \
    /quiremont "$target"
}

# main ACTION RELEASE [FOLDER|TARGET]: the actions of the usage above.
main() {
  action=${1-}
  release=${2-}
  [ -n "$release" ] || fail "usage: $0 test|package|autopkgtest RELEASE [FOLDER]"
  codename "$release" >/dev/null
  [ "$(id -u)" -eq 0 ] || fail "making and entering a root needs root; run it with sudo"
  command -v mmdebstrap >/dev/null || bash "$source/scripts/install-deps.sh" roots
  cd "$source"
  case $action in
    test)
      # TARGET, test unless given, is the make target: CI's is test-asan.
      target=${3:-test}
      # The end-to-end tests leave pictures of every window, to set beside this machine's.
      shots=$source/build/debian$release/screenshots
      rm -rf "$shots"
      keep_screenshots() {
        local folder
        mkdir -p "$shots"
        for folder in build build-asan; do
          cp -r "$roots/debian$release-build/quiremont/$folder/tests/desktop/screenshots/." \
            "$shots/" 2>/dev/null && break
        done
      }
      trap keep_screenshots EXIT
      in_build_root "$target"
      ;;
    package)
      out=${3:?the folder for the packages}
      sourcePackage=$source/build/debian$release/source
      dsc=$(bash scripts/build-package.sh --source "$release" "$sourcePackage")
      root=$roots/debian$release-buildd
      tarball=$(tarball "debian$release-buildd" make_buildd_root)
      unpack "$tarball" "$root"
      trap 'remove_root "$root"' EXIT
      mkdir -p "$root/build"
      find "$sourcePackage" -maxdepth 1 -type f -exec cp -t "$root/build/" {} +
      echo "Building $(basename "$dsc") in a clean Debian $release root, as a user (log: $out/build.log)"
      status=0
      run_in "$root" scripts/in-root/build-package.sh "$(basename "$dsc")" || status=$?
      rm -rf "$out"
      mkdir -p "$out"
      find "$root/build" -maxdepth 1 -type f ! -name '*.log' -o -name build.log -o -name lintian.log |
        xargs -r cp -t "$out"
      [ $status -eq 0 ] || fail "the Debian $release package build failed (log: $out/build.log)"
      echo "Debian $release packages in $out:"
      ls "$out"
      ;;
    autopkgtest)
      packages=$(cd "${3:?the folder of the packages}" && pwd)
      results=$source/build/debian$release/autopkgtest
      root=$roots/debian$release-autopkgtest
      tarball=$(tarball "debian$release-autopkgtest" make_test_root)
      unpack "$tarball" "$root"
      # autopkgtest's own record of the run is kept, whatever the outcome.
      trap 'rm -rf "$results"; mkdir -p "$results"
            cp -r "$root/packages/autopkgtest/." "$results/" 2>/dev/null || true
            remove_root "$root"' EXIT
      mkdir -p "$root/packages"
      find "$packages" -maxdepth 1 -type f -exec cp -t "$root/packages/" {} +
      run_in "$root" scripts/in-root/autopkgtest.sh /packages
      ;;
    *)
      fail "no action \"$action\" (test, package, autopkgtest)"
      ;;
  esac
}

# Run, not sourced for its functions.
[ "${BASH_SOURCE[0]}" != "$0" ] || main "$@"
