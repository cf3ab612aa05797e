#!/usr/bin/env bash
# quiremont-catalogue as an author runs it on Linux: which price list it reads (the
# author's own before the one beside it, as the window chooses; --price-list for
# another; read in the author's locale), what it says and the status it ends with when
# it cannot start, and that it writes nothing but standard output, never over what it
# reads.
#   catalogue_cli_test.sh <program>
set -euo pipefail
program=$(readlink -f "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/home" "$work/config" "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime LC_ALL=C.UTF-8
# The program in a folder of its own, beside a price list as an install has it.
mkdir "$work/app"
cp "$program" "$work/app/quiremont-catalogue"
program=$work/app/quiremont-catalogue

# A price list of one format whose base price tells which list was read; $2 the count.
price_list() {
  mkdir -p "$(dirname "$1")"
  printf '[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=%s\n[LuluBook0]\nQuality=Standard\nBasePrice=%s\nPricePerPage=0%s01\n' \
    "${3-1}" "$2" "${4-.}" >"$1"
}
catalogue=$work/books.csv
printf 'Title,Format,Number of Pages,Book Price\nOne,0,100,10\n' >"$catalogue"
priced() { printf 'Title,Format,Number of Pages,Book Price,Base Price,Distribution Fees,Lulu Share,Your Make\r\nOne,0,100,10.00,%s\r\n' "$1"; }

# expect STATUS STDOUT STDERR COMMAND...: the status, all of standard output and all of
# standard error.
expect() {
  local status=$1 out=$2 err=$3 actual=0
  shift 3
  "$@" >"$work/out" 2>"$work/err" || actual=$?
  [ "$actual" = "$status" ] || fail "$*: status $actual, not $status ($(cat "$work/err"))"
  [ "$(cat "$work/out")" = "$out" ] || fail "$*: standard output: $(cat "$work/out")"
  [ "$(cat "$work/err")" = "$err" ] || fail "$*: standard error: $(cat "$work/err")"
}
p=quiremont-catalogue

# No price list at all: the window's box text, about the file beside the program.
expect 2 "" "$p: Configuration file $work/app/quiremont.ini could not be found." \
  "$program" "$catalogue"
price_list "$work/app/quiremont.ini" 3.00
expect 0 "$(priced 3.00,5.00,0.40,1.60)" "" "$program" "$catalogue"
# The author's own comes first; XDG_CONFIG_HOME unset means ~/.config.
price_list "$work/config/quiremont/quiremont.ini" 4.00
expect 0 "$(priced 4.00,5.00,0.20,0.80)" "" "$program" "$catalogue"
price_list "$work/home/.config/quiremont/quiremont.ini" 2.00
expect 0 "$(priced 2.00,5.00,0.60,2.40)" "" env -u XDG_CONFIG_HOME "$program" "$catalogue"
# --price-list names another, and standard input serves for the catalogue.
price_list "$work/other.ini" 1.00
expect 0 "$(priced 1.00,5.00,0.80,3.20)" "" "$program" --price-list "$work/other.ini" - <"$catalogue"
# A count that is not there: the window's box text, with its full stop.
price_list "$work/bad.ini" 1.00 ''
expect 2 "" "$p: Range check error." "$program" --price-list "$work/bad.ini" "$catalogue"
# The price list is read in the author's locale, as the window reads it; the catalogue's
# amounts are always written with a point.
if locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  price_list "$work/comma.ini" 1,50 1 ,
  expect 0 "$(priced 1.50,5.00,0.70,2.80)" "" env LC_ALL=de_DE.UTF-8 "$program" --price-list "$work/comma.ini" "$catalogue"
else
  echo "no de_DE.UTF-8 locale here: the comma price list is not tried"
fi

# Arguments it cannot take.
usage=$("$program" --help)
case "$usage" in Usage:*) ;; *) fail "--help: $usage" ;; esac
expect 2 "" "$p: unknown option --price
$usage" "$program" --price "$catalogue"
expect 2 "" "$p: --price-list needs a file
$usage" "$program" "$catalogue" --price-list
expect 2 "" "$p: one catalogue at a time: $catalogue is a second
$usage" "$program" "$catalogue" "$catalogue"
expect 2 "" "$p: cannot read the catalogue $work/none.csv" "$program" "$work/none.csv"
expect 2 "" "$p: $work is a folder, not a catalogue" "$program" "$work"
printf 'Title,Pages\n' >"$work/header.csv"
expect 2 "" "$p: the header has no column \"Format\"" "$program" "$work/header.csv"

# Never over its input: output sent to the catalogue or the price list is refused
# before a byte is read or written, and the file is as it was.
cp "$catalogue" "$work/before.csv"
status=0
"$program" "$catalogue" >>"$catalogue" 2>"$work/err" || status=$?
[ "$status" = 2 ] || fail "output appended to the catalogue: status $status"
grep -qx "$p: standard output is $catalogue, which is read: send the output to another file" "$work/err" ||
  fail "output appended to the catalogue: $(cat "$work/err")"
cmp -s "$catalogue" "$work/before.csv" || fail "the catalogue was changed"
status=0
ln "$work/other.ini" "$work/other-link.ini"
"$program" --price-list "$work/other.ini" "$catalogue" >>"$work/other-link.ini" 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "output into the price list under another name: status $status"

# Nothing written but standard output: the folders it could write to stay empty.
rm -rf "$work/config/quiremont" "$work/home/.config"
expect 0 "$(priced 3.00,5.00,0.40,1.60)" "" "$program" "$catalogue"
written=$(find "$work/home" "$work/config" "$work/runtime" -mindepth 1)
[ -z "$written" ] || fail "files were written: $written"
echo "price lists chosen as the window chooses, every refusal with its status and text"
