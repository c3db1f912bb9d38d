#!/usr/bin/env bash
# The PDF of a 10,000-row sheet of ten columns (the workbook of
# bench/sheet-print, saved as .xlsx): `kg-sheet pdf` beside LibreOffice
# Calc's headless conversion of the same file, whole processes, in one run.
# Prints a Markdown table: seconds (best of RUNS), pages and bytes of each,
# and the ratios. Needs an optimised build of the bench and the tool, soffice
# and poppler's pdfinfo:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKG_BENCH=ON -DKG_TESTS=OFF
#   ninja -C build/release bench_sheet_print kg-sheet
#   bash scripts/compare-pdf-export.sh build/release [RUNS]
set -euo pipefail
build=${1:-build/release}
runs=${2:-3}
bench="$build/bench/sheet-print/bench_sheet_print"
tool="$build/tools/kg-sheet/kg-sheet"
. "$(cd "$(dirname "$0")" && pwd)/compare-lib.sh"
work=$(mktemp -d /tmp/kg-pdf-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$bench" --write "$work/rows.xlsx"
profile="$work/profile"

best() {  # command... ; prints the best wall time of $runs runs in seconds
  local best_s=""
  for _ in $(seq "$runs"); do
    local start end t
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc)
    if [ -z "$best_s" ] || [ "$(echo "$t < $best_s" | bc)" = 1 ]; then best_s=$t; fi
  done
  printf '%.2f' "$best_s"
}
calc() { kg_soffice_convert "$profile" pdf "$2" "$1"; }  # file outdir

printf 'a\n' > "$work/tiny.csv"
calc "$work/tiny.csv" "$work/warm" > /dev/null 2>&1  # creates the profile
ours=$(best "$tool" pdf "$work/rows.xlsx" "$work/ours.pdf")
theirs=$(best calc "$work/rows.xlsx" "$work/calc")
startup=$(best calc "$work/tiny.csv" "$work/tiny")
[ -s "$work/calc/rows.pdf" ] || { echo "Calc wrote nothing" >&2; exit 1; }

pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }
bytes() { stat -c %s "$1"; }
echo "| PDF of 10,000 rows x 10 | seconds (best of $runs) | pages | bytes |"
echo "|---|---|---|---|"
echo "| kg-sheet pdf | $ours | $(pages "$work/ours.pdf") | $(bytes "$work/ours.pdf") |"
echo "| LibreOffice --convert-to pdf | $theirs (start-up alone $startup) | $(pages "$work/calc/rows.pdf") | $(bytes "$work/calc/rows.pdf") |"
echo
echo "time ratio (LibreOffice / ours): $(echo "scale=1; $theirs / $ours" | bc)," \
  "without Calc's start-up: $(echo "scale=1; ($theirs - $startup) / $ours" | bc)"
echo "size ratio (ours / LibreOffice): $(echo "scale=2; $(bytes "$work/ours.pdf") / $(bytes "$work/calc/rows.pdf")" | bc)"
