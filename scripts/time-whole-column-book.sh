#!/bin/bash
# Times a full calculation of a book whose whole-column formulas read a
# sheet of three rows while another sheet has a cell on row 1,000,000:
# 300 each of SUMPRODUCT((Data!A:A=1)*Data!B:B), SUMIF(Data!A:A,1,Data!B:B)
# and COUNTIF(Data!A:A,1) on Sheet1, Data!A1:B3 = 1,10 / 2,20 / 1,30 and
# Far!A1000000 = 1. Every formula gives 40, 40 and 2.
#   scripts/time-whole-column-book.sh KG_SHEET [WORK_DIR]
# Prints the seconds of `kg-sheet calc` on the book and checks the answers.
set -euo pipefail
tool=${1:?usage: time-whole-column-book.sh KG_SHEET [WORK_DIR]}
dir=${2:-$(mktemp -d)}
mkdir -p "$dir"
book="$dir/whole-columns.json"
rm -f "$book" "$dir/whole-columns.calc.json"
"$tool" new "$book" --sheets 3 >/dev/null
{
  echo '{"command": "sheet.rename", "args": {"sheet": "Sheet2", "name": "Data"}}'
  echo '{"command": "sheet.rename", "args": {"sheet": "Sheet3", "name": "Far"}}'
  r=1
  for pair in "1 10" "2 20" "1 30"; do
    set -- $pair
    echo "{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!A$r\", \"value\": \"$1\"}}"
    echo "{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B$r\", \"value\": \"$2\"}}"
    r=$((r + 1))
  done
  echo '{"command": "cell.set", "args": {"cell": "Far!A1000000", "value": "1"}}'
  for r in $(seq 1 300); do
    echo "{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!A$r\", \"input\": \"=SUMPRODUCT((Data!A:A=1)*Data!B:B)\"}}"
    echo "{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!B$r\", \"input\": \"=SUMIF(Data!A:A,1,Data!B:B)\"}}"
    echo "{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!C$r\", \"input\": \"=COUNTIF(Data!A:A,1)\"}}"
  done
} > "$dir/whole-columns.jsonl"
"$tool" exec "$book" --script "$dir/whole-columns.jsonl" >/dev/null
start=$EPOCHREALTIME
"$tool" calc "$book" --out "$dir/whole-columns.calc.json" >/dev/null
end=$EPOCHREALTIME
cells=$("$tool" cells "$dir/whole-columns.calc.json" Sheet1!A300:C300)
for want in '"display": "40"' '"display": "2"'; do
  grep -q "$want" <<<"$cells" || { echo "wrong answers: $cells" >&2; exit 1; }
done
awk -v a="$start" -v b="$end" 'BEGIN { printf "kg-sheet calc: %.3f s\n", b - a }'
