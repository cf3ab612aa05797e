#!/usr/bin/env bash
# Installs, from Debian's archive, the packages of the lists named on the command line,
# only those that are not installed yet:
#   run      building Quiremont and running it (`make run`)
#   package  making its Debian package (`make package`)
#   test     building and running the tests, the benchmarks and the fuzzers (`make test`,
#            `make bench`, `make fuzz`), and generating the de_DE.UTF-8 locale for the
#            tests of a locale that writes ","
#   icons    drawing the icon's PNG sizes from its SVG (packaging/icons/render-icons.sh)
# Usage: scripts/install-deps.sh LIST...     e.g. scripts/install-deps.sh run test
#
# Each list names what Quiremont's build, program or tests use themselves; what those
# packages pull in is left to apt.
set -euo pipefail

# The compiler and build tools; Qt 6 Widgets with moc, uic and rcc (qt6-base-dev-tools)
# and the OpenGL headers its CMake files ask for; libelf for reading the executable's
# version record. To run: the face with Tahoma's metrics (fonts-wine) and DejaVu, the
# sans face that stands in without it. The X11 platform plugin and its libraries come
# with Qt's own packages.
run=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libelf-dev
  fonts-wine fonts-dejavu-core
)

# CPack's Debian generator: dpkg-shlibdeps (dpkg-dev) and file, which picks the
# executables out.
package=(dpkg-dev file)

# By what uses them:
#   libgtest-dev libgmock-dev      the GoogleTest suites (find_package(GTest))
#   libbenchmark-dev libx11-dev    bench/ (Google Benchmark; map_watch of the start-up
#                                  benchmark talks to the X server)
#   clang libclang-rt-14-dev       fuzz/ (libFuzzer and clang's sanitizer runtimes)
#   xvfb xdotool xclip             the end-to-end, desktop and soak tests: an X server of
#                                  their own, driven by keys and clicks, fields read back
#                                  through the selection
#   x11-utils x11-xkb-utils        xdpyinfo, xprop; setxkbmap (a layout with dead keys)
#   imagemagick                    import, compare, identify: screenshots and icons
#   strace                         the check that the program writes no file
#   locales                        locale-gen, for de_DE.UTF-8
#   desktop-file-utils appstream   the desktop entry and the metainfo are validated
#   dpkg-dev file lintian          the package tests build the package and check it
#   man-db groff-base              the manual page is rendered with man and groff
test=(
  libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
  clang libclang-rt-14-dev
  xvfb xdotool xclip x11-utils x11-xkb-utils imagemagick
  strace locales
  desktop-file-utils appstream dpkg-dev file lintian man-db groff-base
)

# With the run list: Qt's SVG image plugin does the drawing, ImageMagick writes the PNGs.
icons=(libqt6svg6 imagemagick)

if [ $# -eq 0 ]; then
  echo "usage: $0 run|package|test|icons..." >&2
  exit 2
fi
packages=()
for list in "$@"; do
  case $list in
    run) packages+=("${run[@]}") ;;
    package) packages+=("${package[@]}") ;;
    test) packages+=("${test[@]}") ;;
    icons) packages+=("${icons[@]}") ;;
    *)
      echo "$0: no package list \"$list\" (run, package, test, icons)" >&2
      exit 2
      ;;
  esac
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The "," locale for the locale tests.
if [[ " $* " == *" test "* ]] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
fi
