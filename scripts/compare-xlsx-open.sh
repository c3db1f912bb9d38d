#!/usr/bin/env bash
# The long list of bench/sheet-xlsx (100,000 rows x 10 columns, 100,000
# formulas: a million cells) opened, and opened and saved as xlsx: ours
# in-process (bench_sheet_xlsx, wall time) and the whole `kg-sheet convert`
# process, SheetJS in one Node process (scripts/sheetjs-xlsx-time.js) and
# LibreOffice Calc timed inside the running program through its Python
# bridge (scripts/calc_xlsx_time.py), all on the same file in one run: the
# list as LibreOffice Calc saves it (ours also on the list as we write it).
# Prints a Markdown table. A peer that is not installed is named so and
# left out. Needs an optimised build with benchmarks:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKG_BENCH=ON -DKG_TESTS=OFF
#   ninja -C build/release bench_sheet_xlsx kg-sheet
#   bash scripts/compare-xlsx-open.sh build/release [RUNS]
# SheetJS (the npm package xlsx) is installed into a scratch folder outside
# the repository; LibreOffice comes from scripts/install-deps.sh.
set -euo pipefail
build=${1:-build/release}
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/compare-lib.sh"
bench="$build/bench/sheet-xlsx/bench_sheet_xlsx"
tool="$build/tools/kg-sheet/kg-sheet"
work=$(mktemp -d /tmp/kg-xlsx-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$bench" --write-list "$work/list.xlsx"
# The book everyone opens: the list as LibreOffice Calc saves it (every
# formula its own text, booleans as TRUE() and FALSE()), ours where Calc
# is not installed.
book="$work/list.xlsx"
book_kind="as we write it"
if command -v soffice > /dev/null; then
  kg_soffice_convert "$work/profile-save" "xlsx:Calc MS Excel 2007 XML" "$work/saved" "$work/list.xlsx" || true
  if [ -s "$work/saved/list.xlsx" ]; then
    book="$work/saved/list.xlsx"
    book_kind="saved by LibreOffice Calc"
  fi
fi

ours=$("$bench" --benchmark_filter='MillionCellList' --benchmark_format=csv 2>/dev/null)
ours_open=$(echo "$ours" | awk -F, '/BM_OpenMillionCellList/ {printf "%.0f", $3}')
ours_both=$(echo "$ours" | awk -F, '/BM_OpenAndSaveMillionCellList/ {printf "%.0f", $3}')
ours_book=$("$bench" --time "$book" 5)
memory=$("$bench" --memory "$book")
whole() {  # the median wall time in ms of $runs conversions
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$tool" convert "$book" "$work/out.xlsx" > /dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
  done | kg_median
}
ours_whole=$(whole)

sheetjs="not installed here"
if kg_npm_scratch "$work" xlsx; then
  sheetjs=$(NODE_PATH="$work/node_modules" node "$here/sheetjs-xlsx-time.js" "$book" "$runs")
fi
calc="not installed here"
calc_headless=""
uno_python=$(kg_uno_python)
if [ -n "$uno_python" ]; then
  calc=$("$uno_python" "$here/calc_xlsx_time.py" "$book" "$runs")
elif command -v soffice > /dev/null; then
  # Without the Python bridge (python3-uno) only the headless conversion
  # can be timed: the whole process, its start-up (a one-line file
  # converted alone) subtracted; the load alone cannot be told apart.
  calc="its Python bridge (python3-uno) is not installed here"
  profile="$work/profile"
  convert() { kg_soffice_convert "$profile" "xlsx:Calc MS Excel 2007 XML" "$2" "$1"; }  # file outdir
  printf 'a\n' > "$work/tiny.csv"
  convert "$work/tiny.csv" "$work/warm"
  start=$(date +%s%N); convert "$work/tiny.csv" "$work/tiny"; end=$(date +%s%N)
  startup=$(((end - start) / 1000000))
  start=$(date +%s%N); convert "$book" "$work/calc"; end=$(date +%s%N)
  [ -s "$work/calc/$(basename "$book")" ] && calc_headless=$(((end - start) / 1000000 - startup))
fi
field() { echo "$1" | python3 -c "import json, sys; print('%.0f' % json.load(sys.stdin)['$2'])" 2> /dev/null || echo "—"; }

echo "| 100,000 rows x 10 columns (1,000,000 cells, 100,000 formulas), $book_kind | open, ms | open and save, ms |"
echo "|---|---|---|"
echo "| ours in-process, the list as we write it (wall, median of 5) | $ours_open | $ours_both |"
echo "| ours in-process (wall, median of 5) | $(field "$ours_book" open_ms) | $(field "$ours_book" open_save_ms) |"
echo "| ours in-process (CPU of every thread, median of 5) | $(field "$ours_book" open_cpu_ms) | $(field "$ours_book" open_save_cpu_ms) |"
echo "| ours, the whole \`kg-sheet convert\` process (median of $runs) | — | $ours_whole |"
if [[ $sheetjs == "{"* ]]; then
  sr=$(field "$sheetjs" read_ms); sw=$(field "$sheetjs" write_ms)
  echo "| SheetJS in-process (Node, median of $runs) | $sr | $((sr + sw)) |"
else
  echo "| SheetJS | $sheetjs | |"
fi
if [[ $calc == "{"* ]]; then
  cl=$(field "$calc" load_ms); cs=$(field "$calc" store_ms)
  echo "| LibreOffice Calc inside the running program (median of $runs) | $cl | $((cl + cs)) |"
else
  echo "| LibreOffice Calc inside the running program | $calc | |"
fi
if [ -n "$calc_headless" ]; then
  echo "| LibreOffice Calc headless conversion, its start-up ($startup ms) subtracted (one run) | — | $calc_headless |"
fi
echo
echo "our read's memory: $memory"
