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
# Usage: scripts/install-deps.sh LIST...          e.g. scripts/install-deps.sh run test
#        scripts/install-deps.sh --print LIST...  names the packages of the lists, one a
#                                                 line, and installs nothing
#
# Every package is named here, so that the tree needs nothing else to know what to
# install (a source tarball has no debian/), and a packager of another distribution reads
# what building needs: the `build` and `checks` lists are debian/control's Build-Depends,
# those without and those with <!nocheck> (a test holds the two to the same names:
# tests/install/upstream_lists_test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

# Building: the compiler and make (build-essential), CMake, pkg-config, libelf, and Qt's
# qt6-base-dev, which brings its tools (moc, uic) and the OpenGL headers it needs.
toolchain=(build-essential)
build=(cmake libelf-dev pkgconf qt6-base-dev)
# The tests': GoogleTest; the faces the windows are laid out for; an X server of their
# own, driven by keys and clicks, its fields read back through the selection and its
# windows as pictures; strace for the check that the program writes no file; the
# de_DE.UTF-8 locale; the validators of the desktop entry, metainfo and manual page;
# a Wayland compositor of their own (weston, inside the X server) and Qt's Wayland
# platform plugin, for the window as a Wayland client.
checks=(appstream desktop-file-utils fonts-dejavu-core fonts-wine groff-base imagemagick
        libgmock-dev libgtest-dev locales-all man-db qt6-wayland strace weston x11-utils
        x11-xkb-utils xclip xdotool xvfb)

# Ninja, which builds the work folders (the package build uses make); to run from the
# build folder, the face with Tahoma's metrics (fonts-wine) and DejaVu, the sans face
# that stands in without it.
run=("${toolchain[@]}" "${build[@]}" ninja-build fonts-wine fonts-dejavu-core)

# Beyond the checks:
#   clang libclang-rt-dev          fuzz/ (libFuzzer and clang's sanitizer runtimes; the
#                                  sanitized test build uses GCC's own)
#   libbenchmark-dev libx11-dev    bench/ (Google Benchmark; map_watch of the start-up
#                                  benchmark talks to the X server)
#   ccache                         keeps compiled objects between clones of the tree
test=("${checks[@]}" clang libclang-rt-dev libbenchmark-dev libx11-dev ccache)

# dpkg-buildpackage comes with build-essential, debhelper-compat (= 13) with debhelper;
# lintian checks what it made, and the check of the binary package validates its desktop
# entry and metainfo and measures its icons. The build's checks come too, unless
# DEB_BUILD_OPTIONS has nocheck.
package=("${toolchain[@]}" "${build[@]}" debhelper lintian desktop-file-utils appstream
         imagemagick)

# mmdebstrap makes a root from Debian's archive with apt.
roots=(mmdebstrap)

# With the run list: Qt's SVG image plugin does the drawing, ImageMagick writes the PNGs.
icons=(libqt6svg6 imagemagick)

# Qt for Windows is built from Debian's qt6-base source (scripts/windows-qt.sh): apt-get
# source needs dpkg-dev and xz-utils, the cross build mingw-w64's posix-threads compilers,
# CMake, Ninja, Perl and Python, and the host's moc, uic and rcc (qt6-base-dev-tools). The
# tests are cross-built with GoogleTest from its source (googletest) and run under Wine
# (64-bit) in Xvfb, typed to with xdotool, read back through the clipboard with xclip,
# drawn with Wine's faces.
windows=(dpkg-dev xz-utils mingw-w64 g++-mingw-w64-x86-64-posix cmake ninja-build perl python3
         qt6-base-dev qt6-base-dev-tools googletest wine wine64 fonts-wine xvfb xauth xdotool
         xclip ccache)
# The Windows packages (`make windows`): NSIS makes the installer, Info-ZIP the zip,
# ImageMagick draws the installer's pictures; their test under Wine keeps the windows'
# pictures with ImageMagick, reads the programs' manifests with icoutils' wrestool, and
# draws the guide with Chromium.
windows+=(nsis zip imagemagick icoutils chromium)

if [ $# -eq 0 ]; then
  echo "usage: $0 run|test|package|roots|icons|windows..." >&2
  exit 2
fi
print=no
if [ "$1" = --print ]; then
  print=yes
  shift
  [ $# -gt 0 ] || { echo "usage: $0 --print LIST..." >&2; exit 2; }
fi
packages=()
for list in "$@"; do
  case $list in
    run) packages+=("${run[@]}") ;;
    test) packages+=("${run[@]}" "${test[@]}") ;;
    package)
      packages+=("${package[@]}")
      [[ " ${DEB_BUILD_OPTIONS-} " == *" nocheck "* ]] || packages+=("${checks[@]}")
      ;;
    roots) packages+=("${roots[@]}") ;;
    icons) packages+=("${icons[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    # For a reader of what building needs, and the test that holds debian/control to it.
    build | checks)
      [ $print = yes ] || { echo "$0: the list \"$list\" is for --print" >&2; exit 2; }
      if [ "$list" = build ]; then packages+=("${build[@]}"); else packages+=("${checks[@]}"); fi
      ;;
    *)
      echo "$0: no package list \"$list\" (run, test, package, roots, icons, windows)" >&2
      exit 2
      ;;
  esac
done
if [ $print = yes ]; then
  printf '%s\n' "${packages[@]}" | awk '!seen[$0]++'
  exit 0
fi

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
