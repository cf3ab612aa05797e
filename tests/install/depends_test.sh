#!/usr/bin/env bash
# The package check's Depends rule (depends.sh) against made-up Depends fields: a
# library's package is found among alternatives, version constraints and architecture
# qualifiers, and only under its own whole name.
set -euo pipefail
. "$(dirname "$0")/depends.sh"

failures=0
# expected; package; Depends field
while IFS=';' read -r expected package field; do
  actual=no
  depends_on "$field" "$package" && actual=yes
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: \"$field\" names $package: $actual, expected $expected" >&2
    failures=$((failures + 1))
  fi
done <<'EOF_ROWS'
yes;libqt6core6;libc6 (>= 2.34), libqt6core6 (>= 6.4.0)
no;libqt6core6;libc6 (>= 2.34), libqt6core6t64 (>= 6.6.0)
no;libqt6core6;libqt6core6t64
yes;libqt6core6t64;libqt6core6t64 (>= 6.6.0), libqt6widgets6t64
no;libqt6core6;libqt6widgets6
no;libqt6core6;xlibqt6core6
yes;libqt6core6;libqt6core6
yes;libqt6gui6;libqt6gui6t64 | libqt6gui6 (>= 6.4)
yes;libqt6gui6t64;libqt6gui6 | libqt6gui6t64
yes;libqt6core6;libstdc++6 (>= 14), libqt6core6:amd64 (>= 6.4)
no;libqt6core6;libqt6core6-dev:amd64 (>= 6.4)
yes;libqt6core6t64;libqt6core6t64(>=6.8)
no;libqt6core6;libqt6core6t64(>=6.8)
yes;libqt6core6;${misc:Depends}, fonts-wine [amd64], libqt6core6 <!nocheck>
no;libqt6core6;
EOF_ROWS
[ $failures -eq 0 ] || exit 1
echo "the Depends rule names each package by its whole name"
