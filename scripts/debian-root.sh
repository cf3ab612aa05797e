#!/usr/bin/env bash
# Runs Quiremont's builds and tests in a clean root of a Debian release, made with
# mmdebstrap from Debian's archive, so that nothing is installed on the machine itself.
#
#   debian-root.sh test RELEASE             `make test` on a clean copy of the tree; the
#                                           windows' pictures in build/debianN/screenshots
#   debian-root.sh package RELEASE OUT      `make package`, the results copied to OUT
#   debian-root.sh autopkgtest RELEASE PKG  autopkgtest of the packages in folder PKG; its
#                                           record in build/debianN/autopkgtest
#
# RELEASE is 12 or 13. The roots are kept under build/roots/: the one that builds has
# the tree's package lists installed and is made again when those lists change; the one
# for autopkgtest holds no more than apt and autopkgtest, and each run gets a fresh copy.
# Every command runs in a mount namespace of its own, so /proc, /dev and /sys, mounted
# for it in the root, go away with it, whether it succeeds, fails or is interrupted.
# Needs root (mmdebstrap, unshare and chroot); DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES
# are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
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

[ "$(id -u)" -eq 0 ] || fail "making and entering a root needs root; run it with sudo"
command -v mmdebstrap >/dev/null || bash scripts/install-deps.sh roots

# run_in ROOT COMMAND: runs the shell command COMMAND as root in folder ROOT, with /proc,
# /dev and /sys mounted in a namespace that ends with it.
run_in() {
  local root=$1 command=$2
  # A link in the root must not lead the copy out of it.
  cp --remove-destination /etc/resolv.conf "$root/etc/resolv.conf"
  unshare --mount --pid --fork --kill-child --propagation private -- sh -c '
    root=$1
    mount -t proc proc "$root/proc" &&
    mount --rbind /dev "$root/dev" &&
    mount -t sysfs sysfs "$root/sys" &&
    exec chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      LANG=C.UTF-8 ${DEB_BUILD_OPTIONS:+DEB_BUILD_OPTIONS="$DEB_BUILD_OPTIONS"} \
      ${DEB_BUILD_PROFILES:+DEB_BUILD_PROFILES="$DEB_BUILD_PROFILES"} \
      bash -euo pipefail -c "$2"
  ' sh "$root" "$command"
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

# The root that builds, with the build and test dependencies of this tree installed by
# the tree's own script, as `make test` installs them on a fresh machine.
build_root() {
  local release=$1 root=$roots/debian$1-build stamp
  stamp=$(cat debian/control scripts/install-deps.sh scripts/debian-root.sh | sha256sum | cut -c1-16)
  if [ "$(cat "$root/.quiremont-root" 2>/dev/null)" != "$stamp" ]; then
    echo "Making the Debian $release build root in $root" >&2
    remove_root "$root"
    mkdir -p "$roots"
    mmdebstrap --variant=apt --include=ca-certificates,make "$(codename "$release")" \
      "$root" >&2
    mkdir -p "$root/tmp/lists/scripts" "$root/tmp/lists/debian"
    cp scripts/install-deps.sh "$root/tmp/lists/scripts/"
    cp debian/control "$root/tmp/lists/debian/"
    run_in "$root" 'bash /tmp/lists/scripts/install-deps.sh run test package && rm -rf /tmp/lists' >&2
    echo "$stamp" >"$root/.quiremont-root"
  fi
  echo "$root"
}

# A fresh copy of the root for autopkgtest: apt and autopkgtest, nothing more; the
# tests install the package and what it depends on.
test_root() {
  local release=$1 tarball=$roots/debian$1-autopkgtest.tar root=$roots/debian$1-autopkgtest
  if [ ! -f "$tarball" ]; then
    echo "Making the Debian $release root for autopkgtest in $tarball" >&2
    mkdir -p "$roots"
    # mmdebstrap writes a tarball for a name that ends in .tar.
    mmdebstrap --variant=apt --include=ca-certificates,autopkgtest "$(codename "$release")" \
      "${tarball%.tar}.new.tar" >&2
    mv "${tarball%.tar}.new.tar" "$tarball"
  fi
  remove_root "$root"
  mkdir -p "$root"
  tar -C "$root" -xf "$tarball"
  echo "$root"
}

in_build_root() {
  local release=$1 command=$2 root
  root=$(build_root "$release")
  remove_root "$root/quiremont"
  bash scripts/copy-tree.sh "$root/quiremont"
  run_in "$root" "cd /quiremont && $command"
}

action=${1-}
release=${2-}
[ -n "$release" ] || fail "usage: $0 test|package|autopkgtest RELEASE [FOLDER]"
codename "$release" >/dev/null
case $action in
  test)
    # The end-to-end tests leave pictures of every window, to set beside this machine's.
    shots=$source/build/debian$release/screenshots
    rm -rf "$shots"
    status=0
    in_build_root "$release" 'make test' || status=$?
    mkdir -p "$shots"
    cp -r "$roots/debian$release-build/quiremont/build/tests/desktop/screenshots/." "$shots/" 2>/dev/null || true
    exit $status
    ;;
  package)
    out=${3:?the folder for the packages}
    in_build_root "$release" 'make package'
    root=$roots/debian$release-build
    rm -rf "$out"
    mkdir -p "$out"
    find "$root/quiremont/build/package" -maxdepth 1 -type f -exec cp -t "$out" {} +
    echo "Debian $release packages in $out:"
    ls "$out"
    ;;
  autopkgtest)
    packages=$(cd "${3:?the folder of the packages}" && pwd)
    results=$source/build/debian$release/autopkgtest
    root=$(test_root "$release")
    # autopkgtest's own record of the run is kept, whatever the outcome.
    trap 'rm -rf "$results"; mkdir -p "$results"
          cp -r "$root/packages/autopkgtest/." "$results/" 2>/dev/null || true
          remove_root "$root"' EXIT
    mkdir -p "$root/packages"
    find "$packages" -maxdepth 1 -type f -exec cp -t "$root/packages/" {} +
    # The source package gives the tests; the binary packages are what they test.
    # mmdebstrap leaves no package lists behind.
    run_in "$root" 'apt-get update -qq && cd /packages && autopkgtest --output-dir=/packages/autopkgtest \
      ./*.dsc $(ls ./*.deb | grep -v -- -dbgsym_) -- null'
    ;;
  *)
    fail "no action \"$action\" (test, package, autopkgtest)"
    ;;
esac
