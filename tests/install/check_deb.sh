#!/usr/bin/env bash
# The binary package that dpkg-buildpackage made: its control fields, its dependencies
# against what the executable links, its files unpacked with dpkg -x into a scratch root,
# and that apt can install it on this machine's release without the recommended packages.
#   check_deb.sh <package.deb> <source folder> <version>
set -euo pipefail
package=$(readlink -f "$1") source=$2 version=$3
. "$source/tests/install/layout.sh"
. "$source/tests/install/depends.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = quiremont ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Maintainer)" = "The Quiremont developers <quiremont@example.org>" ] ||
  fail "Maintainer: $(field Maintainer)"

root=$work/root
dpkg -x "$package" "$root"
top=$(ls -A "$root" | tr '\n' ' ')
[ "$top" = "etc usr " ] || fail "the package installs outside /usr and /etc: $top"
[ "$(cd "$root" && find etc -type f)" = etc/quiremont/quiremont.ini ] ||
  fail "the package's /etc holds more than the price list"
check_layout "$root/usr" /usr "$source" libexec
executable=$root/usr/libexec/quiremont/quiremont

# Whatever the release calls its library packages: the package of each Qt library that
# the executable links, as installed here, is among the dependencies.
depends=$(field Depends)
for soname in $(readelf -d "$executable" | sed -n 's/.*(NEEDED).*\[\(libQt6[^]]*\)\]/\1/p'); do
  owner=$(dpkg -S "*/$soname" 2>/dev/null | head -n 1 | cut -d: -f1)
  [ -n "$owner" ] || fail "no installed package holds $soname"
  depends_on "$depends" "$owner" ||
    fail "Depends: $depends; $owner (for $soname) is missing"
done
readelf -d "$executable" | grep -q 'NEEDED.*libQt6Widgets' ||
  fail "the executable links no Qt 6 Widgets library"

# dpkg keeps an edited price list through upgrades, and asks before replacing it.
dpkg-deb -e "$package" "$work/control"
[ "$(cat "$work/control/conffiles")" = /etc/quiremont/quiremont.ini ] ||
  fail "the price list is not a conffile: $(cat "$work/control/conffiles" 2>/dev/null)"
# The package's executable is stripped; the About window still needs its version record.
readelf -W -S "$executable" | grep -q ' \.quiremont_version ' ||
  fail "the packaged executable has lost its version record (.quiremont_version)"
# The changelog is the release record; its latest entry is this version.
changelog=$(zcat "$root/usr/share/doc/quiremont/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog" = "$version" ] ||
  fail "the latest entry of debian/changelog is $changelog, the package is $version"
# apt finds every package it depends on, without the recommended ones.
apt-get install -s --no-install-recommends "$package" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt-get cannot install the package"
}
echo "$(basename "$package"): Depends: $depends"
