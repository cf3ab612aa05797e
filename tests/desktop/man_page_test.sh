#!/usr/bin/env bash
# The manual page quiremont(1) as the build installs it: compressed the way Debian wants
# it, rendered by man and by groff without a single warning, with its sections, a
# whatis entry, and every key the sample price list uses.
#   man_page_test.sh <build folder> <source folder>
set -euo pipefail
build=$1 source=$2
. "$(dirname "$0")/../install/layout.sh"

page=$build/packaging/quiremont.1.gz
[ -f "$page" ] || fail "the build made no $page"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# gzip -9n: no file name (flags 00), no time stamp (00 00 00 00), best compression (02).
header=$(od -An -tx1 -j3 -N6 "$page" | tr -d ' \n')
[ "$header" = 000000000002 ] || fail "the page is not compressed with gzip -9n (header bytes $header)"
zcat "$page" >"$work/quiremont.1"

# groff: every warning (-ww), no output (-z); anything on stderr fails.
groff -man -ww -z "$work/quiremont.1" 2>"$work/groff.log" || fail "groff -man fails"
[ ! -s "$work/groff.log" ] || { cat "$work/groff.log" >&2; fail "groff -man -ww warns"; }

# man, as an author would read it; --warnings passes groff's warnings on to stderr.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/man.log" ||
  fail "man -l fails"
[ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "man -l warns"; }
for section in NAME SYNOPSIS DESCRIPTION "THE PRICE LIST" FILES ENVIRONMENT "EXIT STATUS" \
               DIAGNOSTICS; do
  grep -qx "$section" "$work/page.txt" || fail "the page has no section $section"
done

# The one-line summary that whatis and apropos show.
lexgrog "$page" >"$work/whatis" || fail "lexgrog finds no whatis entry"
grep -q '"quiremont - ' "$work/whatis" || fail "whatis entry: $(cat "$work/whatis")"

# An author reads here what each key of a price list means: each is set in bold in the
# text (.B, .BR, .RB), not only written in the example.
keys=$(sed -n 's/^[[:blank:]]*\([A-Za-z]\{1,\}\)[[:blank:]]*=.*/\1/p' "$source/data/quiremont.ini" |
       LC_ALL=C sort -u)
[ -n "$keys" ] || fail "no key found in data/quiremont.ini"
for key in $keys; do
  grep -qE "^\.(B|BR|RB) (.* )?\"?$key\"?( |\$)" "$work/quiremont.1" ||
    fail "the page does not explain the key $key"
done
echo "quiremont(1): gzip -9n, no warning from groff or man, $(wc -w <<<"$keys") keys explained"
