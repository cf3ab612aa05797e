#!/usr/bin/env bash
# The Debian package that `cpack -G DEB` makes from the build folder passes lintian:
# not one error (E:) or warning (W:).
#   lintian_test.sh <cpack> <build folder>
set -euo pipefail
cpack=$1 build=$2
. "$(dirname "$0")/layout.sh"
. "$(dirname "$0")/scratch_install.sh"
command -v lintian >/dev/null || fail "lintian is missing; run scripts/install-deps.sh test"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

package=$(build_package "$cpack" "$build" "$work/out" "$work/cpack.log")
# --info explains each tag it reports. Status 1 is tags at the --fail-on levels; any
# other failure is lintian's own.
status=0
lintian --info --fail-on error,warning "$package" >"$work/lintian.log" 2>&1 || status=$?
cat "$work/lintian.log"
if [ $status -eq 1 ] || grep -qE '^[EW]: ' "$work/lintian.log"; then
  fail "lintian reports errors or warnings on $(basename "$package")"
fi
[ $status -eq 0 ] || fail "lintian could not check the package (status $status)"
echo "lintian: no error or warning on $(basename "$package")"
