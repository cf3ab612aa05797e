#!/usr/bin/env bash
# quiremont-catalogue itself on catalogues of 10^4, 10^5 and 10^6 rows, streamed through
# a pipe as a spreadsheet's export would be read: its time and its peak memory, which
# must not grow with the rows (it keeps one row at a time).
#   catalogue_memory.sh <program> <price list>
set -euo pipefail
program=$1 priceList=$2
rows() {
  awk -v n="$1" 'BEGIN {
    print "Title,Format,Number of Pages,Fees,Book Price,Your Make\r"
    for (i = 0; i < n; i++)
      printf "\"Book %d, a title\",%d,%d,%s,%s\r\n", i, i % 6, 100 + i % 401,
             (i % 3 ? "yes" : "no"), (i % 2 ? (9 + i % 20) ".99," : "," (i % 7) "." (10 + i % 90))
  }'
}
printf '%10s %10s %12s\n' rows seconds "peak KiB"
for n in 10000 100000 1000000; do
  report=$(mktemp)
  rows "$n" | /usr/bin/time -f '%e %M' -o "$report" "$program" --price-list "$priceList" >/dev/null
  read -r seconds peak <"$report"
  rm -f "$report"
  printf '%10s %10s %12s\n' "$n" "$seconds" "$peak"
done
