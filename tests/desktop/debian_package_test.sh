#!/usr/bin/env bash
# The Debian package that `cpack -G DEB` makes from the build folder: its control fields,
# and its files unpacked with dpkg -x into a scratch root.
#   debian_package_test.sh <cpack> <build folder> <source folder> <version>
set -euo pipefail
cpack=$1 build=$2 source=$3 version=$4
. "$(dirname "$0")/layout.sh"
. "$(dirname "$0")/scratch_install.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# -B keeps the package and CPack's staging folder out of the build folder.
(cd "$build" && keeping_install_manifest "$build" \
  "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB"
}
shopt -s nullglob
packages=("$work"/out/*.deb)
[ ${#packages[@]} -eq 1 ] || fail "cpack made ${#packages[@]} packages: ${packages[*]}"
package=${packages[0]}
[ "$(basename "$package")" = "quiremont_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package is named $(basename "$package")"

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = quiremont ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Maintainer)" = "The Quiremont developers" ] || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6; do
  [[ ",$depends," =~ [,\ ]"$library"[\ ,\(] ]] || fail "Depends: $depends; $library is missing"
done

root=$work/root
dpkg -x "$package" "$root"
top=$(ls -A "$root" | tr '\n' ' ')
[ "$top" = "etc usr " ] || fail "the package installs outside /usr and /etc: $top"
[ "$(cd "$root" && find etc -type f)" = etc/quiremont/quiremont.ini ] ||
  fail "the package's /etc holds more than the price list"
check_layout "$root/usr" /usr "$source"
# dpkg keeps an edited price list through upgrades, and asks before replacing it.
dpkg-deb -e "$package" "$work/control"
[ "$(cat "$work/control/conffiles")" = /etc/quiremont/quiremont.ini ] ||
  fail "the price list is not a conffile: $(cat "$work/control/conffiles" 2>/dev/null)"
# The package's executable is stripped; the About window still needs its version record.
readelf -W -S "$root/usr/lib/quiremont/quiremont" | grep -q ' \.quiremont_version ' ||
  fail "the packaged executable has lost its version record (.quiremont_version)"
echo "$(basename "$package"): Depends: $depends"
