#!/usr/bin/env bash
# Peak resident memory of `kg-sheet cells BOOK A1` (the workbook read, as the
# tool reads it) and of `korvagraph-data BOOK` (the workbook opened in the
# window and recalculated, three frames painted under SDL's dummy driver,
# then the process ends), and what the workbook holds once read
# (`bench_sheet_xlsx --memory`), on the workbooks of
# scripts/gen-memory-workbooks.py and bench/sheet-xlsx's list of 100,000
# rows x 10 columns (100,000 formulas). Prints a Markdown table. Needs an
# optimised build:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKG_BENCH=ON -DKG_TESTS=OFF
#   ninja -C build/release kg-sheet korvagraph-data bench_sheet_xlsx
#   bash scripts/measure-memory.sh build/release
set -euo pipefail
build=${1:-build/release}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/compare-lib.sh"
tool="$build/tools/kg-sheet/kg-sheet"
window="$build/apps/korvagraph-data/korvagraph-data"
bench="$build/bench/sheet-xlsx/bench_sheet_xlsx"
work=$(mktemp -d /tmp/kg-memory.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 "$here/gen-memory-workbooks.py" "$work" > /dev/null
"$bench" --write-list "$work/list.xlsx"
mkdir -p "$work/home"

peak_mb() { kg_peak_mb "$work/time" "$@"; }

echo "| workbook | kg-sheet peak | window peak | window / kg-sheet | held after the read (in-process) |"
echo "|---|---|---|---|---|"
for book in shared-column wrapped-cells million-rows list; do
  file="$work/$book.xlsx"
  tool_mb=$(peak_mb "$tool" cells "$file" A1)
  window_mb=$(peak_mb env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_VIDEODRIVER=dummy \
    KORVAGRAPH_DATA_SCREENSHOT="$work/shot.png" "$window" "$file")
  held=$("$bench" --memory "$file" 2>/dev/null | tr -d '\n' || true)
  ratio=$(awk -v a="$window_mb" -v b="$tool_mb" 'BEGIN { if (b > 0) printf "%.2f", a / b }')
  echo "| $book | $tool_mb MB | $window_mb MB | $ratio | $held |"
done
