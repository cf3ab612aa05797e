#!/usr/bin/env bash
# The release day comes from NEWS's entry of the very version that project() names: a
# scratch project of that version, with a NEWS of its own, is configured with the build's
# rule (cmake/ReleaseDate.cmake), row by row. A version NEWS lacks stops the configure,
# whatever other entries it has, rather than ship another release's day.
#   news_rules_test.sh <cmake> <source folder>
set -euo pipefail
cmake=$1 source=$2
. "$(dirname "$0")/layout.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config

# release_day <version> <NEWS entry lines, separated by "|">: the day the configure took,
# or "stops" when it stopped with the reason.
release_day() {
  local version=$1 entries=$2 project=$work/project
  rm -rf "$project"
  mkdir -p "$project"
  cat >"$project/CMakeLists.txt" <<EOF_PROJECT
cmake_minimum_required(VERSION 3.22)
project(scratch VERSION $version LANGUAGES NONE)
include("$source/cmake/ReleaseDate.cmake")
quiremont_release_date(day "\${PROJECT_SOURCE_DIR}/NEWS" "\${PROJECT_VERSION}")
message(STATUS "release day: \${day}")
EOF_PROJECT
  { echo "Quiremont's releases, the latest first."; echo
    tr '|' '\n' <<<"$entries" | sed 's/$/\n\n  * Changes.\n/'; } >"$project/NEWS"
  if "$cmake" -S "$project" -B "$project/build" >"$work/configure.log" 2>&1; then
    sed -n 's/^-- release day: //p' "$work/configure.log"
  elif grep -qF "no entry \"Quiremont $version (YYYY-MM-DD)\"" "$work/configure.log"; then
    echo stops
  else
    cat "$work/configure.log" >&2
    echo "failed for another reason"
  fi
}

failures=0
# version; NEWS's entries, the latest first; the day taken, or stops
while IFS=';' read -r version entries expected; do
  actual=$(release_day "$version" "$entries")
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: version $version with NEWS \"$entries\": $actual, expected $expected" >&2
    failures=$((failures + 1))
  fi
done <<'EOF_ROWS'
0.5.1.0;Quiremont 0.5.1.0 (2026-12-17);2026-12-17
0.5.2.0;Quiremont 0.5.1.0 (2026-12-17);stops
0.5.2.0;Quiremont 0.5.2.0 (2027-02-01)|Quiremont 0.5.1.0 (2026-12-17);2027-02-01
0.5.1.0;Quiremont 0.5.2.0 (2027-02-01)|Quiremont 0.5.1.0 (2026-12-17);2026-12-17
0.5.3.0;Quiremont 0.5.2.0 (2027-02-01)|Quiremont 0.5.1.0 (2026-12-17);stops
0.5.1;Quiremont 0.5.1.0 (2026-12-17);stops
0.5.1.0;Quiremont 0.5.1 (2026-12-17);stops
0.5.1.0;Quiremont 0x5y1z0 (2026-12-17);stops
0.5.1.0;Quiremont 0.5.1.0 (17 December 2026);stops
0.5.1.0;Quiremont 0.5.1.0;stops
0.5.1.0;  Quiremont 0.5.1.0 (2026-12-17);stops
EOF_ROWS
[ $failures -eq 0 ] || exit 1
echo "the release day is the entry of the project's version, and a version NEWS lacks stops the configure"
