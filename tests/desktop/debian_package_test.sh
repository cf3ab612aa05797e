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

package=$(build_package "$cpack" "$build" "$work/out" "$work/cpack.log")
[ "$(basename "$package")" = "quiremont_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package is named $(basename "$package")"

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = quiremont ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Maintainer)" = "The Quiremont developers <quiremont@example.org>" ] ||
  fail "Maintainer: $(field Maintainer)"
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
# The changelog is the release record; its latest entry is this version.
changelog=$(zcat "$root/usr/share/doc/quiremont/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog" = "$version" ] ||
  fail "the latest entry of packaging/changelog is $changelog, the package is $version"
# apt finds every package it depends on, without the recommended ones.
apt-get install -s --no-install-recommends "$package" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt-get cannot install the package"
}
echo "$(basename "$package"): Depends: $depends"
