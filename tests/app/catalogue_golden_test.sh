#!/usr/bin/env bash
# quiremont-catalogue on a catalogue with a book of every kind that cannot be priced
# among good ones, read from a file and from standard input: the same bytes out as the
# checked-in output, the same lines on standard error, status 1; and output appended to
# the catalogue it reads is refused, the file left as it was. On Windows the program
# runs under Wine and must give the very bytes the Linux program gives.
#   catalogue_golden_test.sh <program> <folder of the files> [<runner> [<path prefix>]]
# The runner (wine-run) starts the program; the path prefix (Z:) turns the files' Unix
# paths into the Windows program's.
set -euo pipefail
program=$1 folder=$2 runner=${3-} prefix=${4-}
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Its own home, settings and runtime folders: no price list of the person running it.
mkdir -m 700 "$work/home" "$work/config" "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime LC_ALL=C.UTF-8

run() {
  local status=0
  ${runner:+"$runner"} "$program" --price-list "$prefix$folder/price-list.ini" "$@" \
    >"$work/out.csv" 2>"$work/errors.txt" || status=$?
  [ "$status" = 1 ] || fail "$*: status $status, not 1"
  cmp "$work/out.csv" "$folder/books.expected.csv" ||
    { diff <(cat -A "$folder/books.expected.csv") <(cat -A "$work/out.csv") >&2 || true
      fail "$*: another output"; }
  # Windows' standard error ends its lines with CRLF.
  tr -d '\r' <"$work/errors.txt" | diff "$folder/books.expected-errors.txt" - >&2 ||
    fail "$*: other lines on standard error"
}
run "$prefix$folder/books.csv"
run - <"$folder/books.csv"

# Were it not refused, the catalogue would grow under its own reading without end: the
# file size limit and the timeout end such a run.
cp "$folder/books.csv" "$work/books.csv"
status=0
(ulimit -f 200000
 timeout 120 ${runner:+"$runner"} "$program" --price-list "$prefix$folder/price-list.ini" \
   "$prefix$work/books.csv" >>"$work/books.csv" 2>"$work/errors.txt") || status=$?
[ "$status" = 2 ] || fail "output appended to the catalogue: status $status"
cmp -s "$work/books.csv" "$folder/books.csv" || fail "the catalogue was changed by its output"
tr -d '\r' <"$work/errors.txt" | grep -qx "quiremont-catalogue: standard output is .*books.csv, which is read: send the output to another file" ||
  fail "output appended to the catalogue: $(cat "$work/errors.txt")"
echo "the same output from the catalogue file and from standard input; none over the catalogue"
