#!/usr/bin/env bash
# Installs, from Debian's archive, what the lists named on the command line need and is
# not installed yet:
#   run      building Quiremont and running it (`make run`)
#   test     building and running every test (`make test`), the benchmarks and the
#            fuzzers (`make bench`, `make fuzz`)
#   package  making the source and binary packages and checking them (`make package`;
#            the build's test tools too, unless DEB_BUILD_OPTIONS has nocheck)
#   roots    making clean Debian roots for other releases (`make test-debian` and the
#            package targets that take DEBIAN=12 or 13)
#   icons    drawing the icon's PNG sizes from its SVG (packaging/icons/render-icons.sh)
#   windows  cross-building Qt and Quiremont for Windows and running the tests under Wine
#            (`make test-windows`)
# Usage: scripts/install-deps.sh LIST...     e.g. scripts/install-deps.sh run test
#
# What building needs is debian/control's Build-Depends, installed with
# `apt-get build-dep`: without the test tools (the nocheck profile) for `run` and
# `package`, with them for `test`. The lists below hold only what the package build
# itself does not use.
set -euo pipefail
cd "$(dirname "$0")/.."

# Ninja, which builds the work folders (the package build uses make); to run from the
# build folder, the face with Tahoma's metrics (fonts-wine) and DejaVu, the sans face
# that stands in without it.
run=(ninja-build fonts-wine fonts-dejavu-core)

# Beyond the package build's own tests:
#   clang libclang-rt-dev          fuzz/ (libFuzzer and clang's sanitizer runtimes; the
#                                  sanitized test build uses GCC's own)
#   libbenchmark-dev libx11-dev    bench/ (Google Benchmark; map_watch of the start-up
#                                  benchmark talks to the X server)
#   ccache                         keeps compiled objects between clones of the tree
test=(clang libclang-rt-dev libbenchmark-dev libx11-dev ccache)

# dpkg-buildpackage comes with build-essential; lintian checks what it made, and the
# check of the binary package validates its desktop entry and metainfo and measures its
# icons.
package=(lintian desktop-file-utils appstream imagemagick)

# mmdebstrap makes a root from Debian's archive with apt.
roots=(mmdebstrap)

# With the run list: Qt's SVG image plugin does the drawing, ImageMagick writes the PNGs.
icons=(libqt6svg6 imagemagick)

# Qt for Windows is built from Debian's qt6-base source (scripts/windows-qt.sh): apt-get
# source needs dpkg-dev and xz-utils, the cross build mingw-w64's posix-threads compilers,
# CMake, Ninja, Perl and Python, and the host's moc, uic and rcc (qt6-base-dev-tools). The
# tests run under Wine (64-bit) in Xvfb, typed to with xdotool, read back through the
# clipboard with xclip, drawn with Wine's faces.
windows=(dpkg-dev xz-utils mingw-w64 g++-mingw-w64-x86-64-posix cmake ninja-build perl python3
         qt6-base-dev qt6-base-dev-tools wine wine64 fonts-wine xvfb xauth xdotool xclip ccache)
# The Windows packages (`make windows`): NSIS makes the installer; their test under Wine
# keeps the windows' pictures with ImageMagick.
windows+=(nsis imagemagick)

if [ $# -eq 0 ]; then
  echo "usage: $0 run|test|package|roots|icons|windows..." >&2
  exit 2
fi
packages=()
builds=no
profile=(-P nocheck)
for list in "$@"; do
  case $list in
    run) packages+=("${run[@]}") builds=yes ;;
    test) packages+=("${run[@]}" "${test[@]}") builds=yes profile=() ;;
    package)
      packages+=("${package[@]}")
      builds=yes
      [[ " ${DEB_BUILD_OPTIONS-} " == *" nocheck "* ]] || profile=()
      ;;
    roots) packages+=("${roots[@]}") ;;
    icons) packages+=("${icons[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    *)
      echo "$0: no package list \"$list\" (run, test, package, roots, icons, windows)" >&2
      exit 2
      ;;
  esac
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
updated=no
apt_get() {
  if [ $updated = no ]; then
    $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
    updated=yes
  fi
  # Another apt run (a second build, the desktop's updater) may hold the lock for a while.
  $SUDO apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# dpkg-checkbuilddeps (dpkg-dev) answers without asking the archive.
if [ $builds = yes ]; then
  if ! command -v dpkg-checkbuilddeps >/dev/null; then
    apt_get install -y -qq --no-install-recommends build-essential
  fi
  if ! dpkg-checkbuilddeps "${profile[@]}" debian/control 2>/dev/null; then
    echo "Installing the build dependencies of debian/control${profile[*]:+ (${profile[*]})}"
    apt_get build-dep -y -qq --no-install-recommends "${profile[@]}" ./
  fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
