#!/usr/bin/env bash
# The manual page quiremont-catalogue(1) as the build installs it: compressed the way
# Debian wants it, rendered by man and by groff without a single warning, with its
# sections and a whatis entry; and its example is what the program does with the
# sample price list.
#   catalogue_man_page_test.sh <build folder> <source folder> <program>
set -euo pipefail
build=$1 source=$2 program=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

page=$build/packaging/quiremont-catalogue.1.gz
[ -f "$page" ] || fail "the build made no $page"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/home" "$work/config" "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime

header=$(od -An -tx1 -j3 -N6 "$page" | tr -d ' \n')
[ "$header" = 000000000002 ] || fail "the page is not compressed with gzip -9n (header bytes $header)"
zcat "$page" >"$work/page.1"
groff -man -ww -z "$work/page.1" 2>"$work/groff.log" || fail "groff -man fails"
[ ! -s "$work/groff.log" ] || { cat "$work/groff.log" >&2; fail "groff -man -ww warns"; }
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/man.log" ||
  fail "man -l fails"
[ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "man -l warns"; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "THE CATALOGUE" EXAMPLES FILES ENVIRONMENT \
               "EXIT STATUS" DIAGNOSTICS; do
  grep -qx "$section" "$work/page.txt" || fail "the page has no section $section"
done
lexgrog "$page" >"$work/whatis" || fail "lexgrog finds no whatis entry"
grep -q '"quiremont-catalogue - ' "$work/whatis" || fail "whatis entry: $(cat "$work/whatis")"

# The example's catalogue and output, as the page shows them and as the README does:
# the lines after "$ cat books.csv" up to the command, and after "$ cat priced.csv" up to
# a blank line.
example() {  # text folder
  sed -n '/^ *\$ cat books.csv$/,/^ *\$ quiremont/p' "$1" | sed '1d;$d;s/^ *//' >"$2/books.csv"
  sed -n '/^ *\$ cat priced.csv$/,/^ *$/p' "$1" | sed '1d;s/^ *//;/^$/d' >"$2/shown.csv"
  [ -s "$2/books.csv" ] && [ -s "$2/shown.csv" ] || fail "$1 has no example"
  LC_ALL=C.UTF-8 "$program" --price-list "$source/data/quiremont.ini" "$2/books.csv" |
    tr -d '\r' >"$2/priced.csv"
  diff "$2/shown.csv" "$2/priced.csv" >&2 || fail "the example of $1 is not what the program writes"
}
mkdir "$work/page" "$work/readme"
example "$work/page.txt" "$work/page"
example "$source/README.md" "$work/readme"
echo "quiremont-catalogue(1): gzip -9n, no warning from groff or man; its example and the README's the program's"
