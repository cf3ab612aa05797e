#!/usr/bin/env bash
# Builds Qt for Windows (x86_64, shared, release; Core, Gui, Widgets and Test) from Debian's
# own qt6-base source package, the version of the host's qt6-base-dev, whose moc, uic and
# rcc the build uses. The compilers are Debian's mingw-w64 ones with posix threads.
#
# The result is installed into a cache folder outside the clone, named by the Qt version
# and this script's hash, and reused while it has its stamp (written last, so that an
# interrupted build is never taken as done):
#   ${QUIREMONT_CACHE:-/var/cache/quiremont}/qt6-windows-<version>-<hash>
# Prints that folder, alone, on standard output; the build's messages go to a log,
# <folder>.log beside it, whose end is shown when the build fails.
# Usage: scripts/windows-qt.sh            build when not cached, then print the folder
#        scripts/windows-qt.sh --prefix   print the folder, build nothing
# JOBS (default 6) sets the build's parallelism.
set -euo pipefail

script=$(readlink -f "$0")
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)        # e.g. 6.4.2+dfsg-10
qt_version=${version%%[+~-]*}                                  # e.g. 6.4.2
cache=${QUIREMONT_CACHE:-/var/cache/quiremont}
name=qt6-windows-$qt_version-$(sha256sum "$script" | cut -c1-12)
prefix=$cache/$name
stamp=$prefix/.built

if [ "${1-}" = --prefix ]; then
  echo "$prefix"
  exit 0
fi

if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
  echo "$0: cannot write the Qt cache $cache; set QUIREMONT_CACHE to a folder of yours" >&2
  exit 1
fi
# A second run (another build folder, another clone) waits for the first one's Qt.
exec 9>"$cache/$name.lock"
flock 9
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

scratch=$cache/$name.scratch
rm -rf "$prefix" "$scratch"
mkdir -p "$scratch"
log=$cache/$name.log
echo "Building Qt $qt_version for Windows into $prefix (log: $log)" >&2
exec 3>&1 4>&2 >"$log" 2>&1
trap 'status=$?; [ $status -eq 0 ] || { tail -n 40 "$log" >&4; echo "$0: the Qt build failed, see $log" >&4; }' EXIT
started=$(date +%s)

# The source, from the archive this machine's apt already uses: its deb lines, as deb-src,
# in a private apt state, so that the machine's own lists are not changed.
apt_dir=$scratch/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for list in /etc/apt/sources.list.d/*.sources; do
  if [ -f "$list" ]; then
    sed 's/^Types:.*/Types: deb-src/' "$list" >"$apt_dir/sources.list.d/${list##*/}"
  fi
done
touch "$apt_dir/sources.list"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  if [ -f "$list" ]; then
    sed -n 's/^deb[[:space:]]/deb-src /p' "$list" >>"$apt_dir/sources.list"
  fi
done
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=$(id -un)"
)
apt-get "${apt_options[@]}" update
# dpkg-source, which apt-get source calls, unpacks the source and applies Debian's patches.
(cd "$scratch" && apt-get "${apt_options[@]}" source "qt6-base=$version")
source_dir=$(find "$scratch" -maxdepth 1 -type d -name "qt6-base-*" | head -n 1)

cat >"$scratch/mingw.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# Only what the program and its tests use: Core, Gui, Widgets and Test, the ICO and PNG
# readers, no OpenGL, network, SQL, XML or printing; built for size (-Os), which also
# compiles faster than Release's optimisation, and with precompiled headers.
# Freetype (Qt's own copy) brings the offscreen platform plugin, on which the widget tests
# run under Wine with no X server, and the freetype font engine that draws the program's
# text (its qt.conf). Debian's source has no src/3rdparty/wintab: no tablets.
configure=(
  -prefix "$prefix" -xplatform win32-g++ -release -shared -optimize-size -pch
  -qt-host-path /usr -nomake examples -nomake tests
  -no-opengl -no-dbus -no-feature-sql -no-feature-network -no-feature-concurrent
  -no-feature-xml -no-feature-printsupport -no-feature-tabletevent -no-feature-vulkan
  -no-libjpeg -no-feature-gif -qt-freetype -qt-zlib -qt-libpng -qt-harfbuzz -qt-pcre
)
# Qt 6.4 (Debian 12) leaves qwindows.dll unlinkable without Direct2D unless DirectWrite 3
# goes too; Qt 6.8 (Debian 13) does not compile its font database without them.
case $qt_version in
  6.[0-7].*) configure+=(-no-feature-direct2d -no-feature-directwrite3) ;;
esac
mkdir -p "$scratch/build"
cd "$scratch/build"
"$source_dir/configure" "${configure[@]}" -- \
  -DCMAKE_TOOLCHAIN_FILE="$scratch/mingw.cmake" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
nice -n 10 cmake --build . --parallel "${JOBS:-6}"
cmake --install .

# What a package of the program needs to say about the Qt it carries, and the
# corresponding source it offers: Debian's source package as fetched, and how it was built.
mkdir -p "$prefix/licenses" "$prefix/source"
cp "$source_dir"/LICENSES/* "$source_dir"/LICENSE.* "$prefix/licenses/" 2>/dev/null || true
cp "$source_dir/debian/copyright" "$prefix/licenses/debian-copyright"
find "$scratch" -maxdepth 1 -type f \( -name '*.dsc' -o -name '*.tar.*' \) \
  -exec cp {} "$prefix/source/" \;
{
  echo "Qt $qt_version for Windows, built from Debian's source package qt6-base $version"
  echo "(apt-get source qt6-base=$version), with Debian's patches:"
  cat "$source_dir/debian/patches/series" 2>/dev/null || true
  echo
  echo "Configured with:"
  printf '  configure'
  printf ' %q' "${configure[@]}"
  echo
  echo "with the compilers x86_64-w64-mingw32-gcc-posix and x86_64-w64-mingw32-g++-posix."
} | sed "s|$prefix|<prefix>|g" >"$prefix/SOURCE.txt"

finished=$(date +%s)
echo "Built in $((finished - started)) s; CPU (user, system) of the build: $(times | tail -n 1)"
rm -rf "$scratch"
touch "$stamp"
exec 1>&3 2>&4
echo "$prefix"
