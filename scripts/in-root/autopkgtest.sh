#!/usr/bin/env bash
# In a root of apt and autopkgtest: Debian's autopkgtest of the source package and the
# binary packages in the folder PACKAGES, its record in PACKAGES/autopkgtest. The tests
# that need no root run as a user of no rights, as an author would. The root is thrown
# away after the run, so the tests that break their testbed run too.
#   autopkgtest.sh PACKAGES
set -euo pipefail
cd "$1"
# mmdebstrap leaves no package lists behind.
apt-get update -qq
# Debian 13's root of apt alone has no useradd (passwd is no longer essential).
if ! command -v useradd >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends passwd >/dev/null
fi
useradd --create-home tester
# The source package gives the tests; the binary packages, but for the debug symbols,
# are what they test.
debs=()
for deb in ./*.deb; do
  [[ $deb == *-dbgsym_* ]] || debs+=("$deb")
done
autopkgtest --user=tester --ignore-restrictions=breaks-testbed --output-dir="$1/autopkgtest" \
  ./*.dsc "${debs[@]}" -- null
