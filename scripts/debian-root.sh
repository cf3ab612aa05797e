#!/usr/bin/env bash
# Runs Quiremont's builds and tests in a clean root of a Debian release, made with
# mmdebstrap from Debian's archive, so that nothing is installed on the machine itself.
#
#   debian-root.sh test RELEASE             `make test` on a clean copy of the tree; the
#                                           windows' pictures in build/debianN/screenshots
#   debian-root.sh package RELEASE OUT      the packages as Debian's build daemons make
#                                           them: the source package made here, built in
#                                           a fresh clean root of build-essential and its
#                                           Build-Depends alone, by a user who is not
#                                           root, then checked; the results in OUT
#   debian-root.sh autopkgtest RELEASE PKG  autopkgtest of the packages in folder PKG; its
#                                           record in build/debianN/autopkgtest
#
# RELEASE is 12 or 13. The roots are kept under build/roots/: the one that tests has
# the tree's package lists installed and is made again when those lists change; the one
# that builds packages holds build-essential and apt alone (mmdebstrap's buildd
# variant), the one for autopkgtest apt and autopkgtest; each package build and each
# autopkgtest run gets a fresh copy.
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

# fresh_root RELEASE NAME MMDEBSTRAP-OPTION...: a fresh copy of the root NAME, made with
# mmdebstrap and those options once and kept as a tarball.
fresh_root() {
  local release=$1 name=$2 tarball root
  shift 2
  tarball=$roots/debian$release-$name.tar root=$roots/debian$release-$name
  if [ ! -f "$tarball" ]; then
    echo "Making the Debian $release root \"$name\" in $tarball" >&2
    mkdir -p "$roots"
    # mmdebstrap writes a tarball for a name that ends in .tar.
    mmdebstrap "$@" "$(codename "$release")" "${tarball%.tar}.new.tar" >&2
    mv "${tarball%.tar}.new.tar" "$tarball"
  fi
  remove_root "$root"
  mkdir -p "$root"
  tar -C "$root" -xf "$tarball"
  echo "$root"
}

# For autopkgtest: apt and autopkgtest, nothing more; the tests install the package and
# what it depends on.
test_root() {
  fresh_root "$1" autopkgtest --variant=apt --include=ca-certificates,autopkgtest
}

# For the package build: build-essential and apt, as a build daemon's; the build
# installs the Build-Depends of the source package itself.
buildd_root() {
  fresh_root "$1" buildd --variant=buildd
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
    sourcePackage=$source/build/debian$release/source
    dsc=$(bash scripts/build-package.sh --source "$release" "$sourcePackage")
    root=$(buildd_root "$release")
    trap 'remove_root "$root"' EXIT
    mkdir -p "$root/build"
    find "$sourcePackage" -maxdepth 1 -type f -exec cp -t "$root/build/" {} +
    # apt installs the Build-Depends of the .dsc (the test tools too, unless nocheck);
    # a user of no rights unpacks and builds it, as the build daemons do; only then come
    # lintian and the check's tools.
    echo "Building $(basename "$dsc") in a clean Debian $release root, as a user (log: $out/build.log)"
    status=0
    run_in "$root" "
      profiles=''
      case \" \${DEB_BUILD_OPTIONS-} \" in *' nocheck '*) profiles='-P nocheck' ;; esac
      export DEBIAN_FRONTEND=noninteractive
      apt-get update -qq
      apt-get build-dep -y -qq --no-install-recommends \$profiles /build/$(basename "$dsc") >/build/deps.log 2>&1 ||
        { cat /build/deps.log; exit 1; }
      useradd --create-home builder
      chown -R builder: /build
      runuser -u builder -- env HOME=/home/builder \
        DEB_BUILD_OPTIONS=\"\${DEB_BUILD_OPTIONS:-parallel=\$(nproc)}\" \
        \${DEB_BUILD_PROFILES:+DEB_BUILD_PROFILES=\"\$DEB_BUILD_PROFILES\"} \
        sh -c 'cd /build && dpkg-source -x $(basename "$dsc") quiremont &&
               cd quiremont && dpkg-buildpackage -us -uc \$1' sh \"\$profiles\" >/build/build.log 2>&1 ||
        { tail -n 80 /build/build.log; echo 'dpkg-buildpackage failed' >&2; exit 1; }
      apt-get install -y -qq --no-install-recommends lintian desktop-file-utils appstream \
        imagemagick >/build/check-tools.log 2>&1 || { cat /build/check-tools.log; exit 1; }
      bash /build/quiremont/scripts/build-package.sh --check /build
    " || status=$?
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
    root=$(test_root "$release")
    # autopkgtest's own record of the run is kept, whatever the outcome.
    trap 'rm -rf "$results"; mkdir -p "$results"
          cp -r "$root/packages/autopkgtest/." "$results/" 2>/dev/null || true
          remove_root "$root"' EXIT
    mkdir -p "$root/packages"
    find "$packages" -maxdepth 1 -type f -exec cp -t "$root/packages/" {} +
    # The source package gives the tests; the binary packages are what they test.
    # mmdebstrap leaves no package lists behind.
    # The tests that need no root run as a user of no rights, as an author would. The
    # root is thrown away after the run, so the tests that break their testbed run too.
    # Debian 13's root of apt alone has no useradd (passwd is no longer essential).
    run_in "$root" 'apt-get update -qq &&
      { command -v useradd >/dev/null ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends passwd >/dev/null; } &&
      useradd --create-home tester && cd /packages &&
      autopkgtest --user=tester --ignore-restrictions=breaks-testbed \
        --output-dir=/packages/autopkgtest \
      ./*.dsc $(ls ./*.deb | grep -v -- -dbgsym_) -- null'
    ;;
  *)
    fail "no action \"$action\" (test, package, autopkgtest)"
    ;;
esac
