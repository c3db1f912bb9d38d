#!/usr/bin/env bash
# korvagraph-data opening the long list of bench/sheet-xlsx (100,000 rows x
# 10 columns, 100,000 formulas) and the first 10,000 rows of it as the
# whole process does it: from the program's start to its first frame
# showing the workbook (the log's "first frame painted": the book is open
# before the window's first frame), and the whole process to its
# screenshot (the third frame, with the recalculated values) and exit; beside LibreOffice Calc's load of the same file
# inside its running office (scripts/calc_xlsx_time.py). One build or two
# (before and after) run in turns, each run pinned to the same two cores.
#   scripts/compare-data-open.sh BUILD [OTHER_BUILD] [ROUNDS] [CORES]
# BUILD is a tree with korvagraph-data and bench_sheet_xlsx (Release). The
# books are the lists as LibreOffice Calc saves them (ours where it is not
# installed). Prints each run, then a Markdown table of medians.
set -euo pipefail
a=$1
b=${2:-}
rounds=${3:-7}
cores=${4:-0,1}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/compare-lib.sh"
work=$(mktemp -d /tmp/kg-data-open.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$a/bench/sheet-xlsx/bench_sheet_xlsx" --write-list "$work/list.xlsx"
# The first 10,000 rows of the list: the same columns and formulas.
python3 "$here/cut-xlsx-rows.py" "$work/list.xlsx" "$work/list10k.xlsx" 10000
kind="as we write them"
if command -v soffice > /dev/null; then
  for f in list list10k; do
    kg_soffice_convert "$work/profile-save" "xlsx:Calc MS Excel 2007 XML" "$work/saved" "$work/$f.xlsx" || true
  done
  if [ -s "$work/saved/list.xlsx" ] && [ -s "$work/saved/list10k.xlsx" ]; then
    cp "$work/saved/list.xlsx" "$work/saved/list10k.xlsx" "$work/"
    kind="saved by LibreOffice Calc"
  fi
fi

ms_of() { date -d "$1" +%s%3N; }
# One run: "first-frame-ms whole-ms".
run() {  # binary book
  rm -rf "${work:?}/home"
  mkdir -p "$work/home"
  local start end shown
  start=$(date +%s%3N)
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/home/.state" \
    SDL_VIDEODRIVER=dummy CELLFORGE_LOG=info KORVAGRAPH_DATA_SCREENSHOT="$work/shot.png" \
    taskset -c "$cores" "$1" "$2" > /dev/null 2> "$work/err.txt" < /dev/null
  end=$(date +%s%3N)
  shown=$(grep -m1 "first frame painted" "$work/err.txt" | cut -d' ' -f1 || true)
  [ -n "$shown" ] || { echo "no painted frame: $(head -5 "$work/err.txt")" >&2; exit 1; }
  echo "$(($(ms_of "$shown") - start)) $((end - start))"
}
for book in list list10k; do
  for side in a b; do : > "$work/$side-$book"; done
done
run "$a/apps/korvagraph-data/korvagraph-data" "$work/list10k.xlsx" > /dev/null  # the disk cache
i=0
while [ "$i" -lt "$rounds" ]; do
  for book in list list10k; do
    t=$(run "$a/apps/korvagraph-data/korvagraph-data" "$work/$book.xlsx"); echo "$t" >> "$work/a-$book"; echo "a $book $t"
    if [ -n "$b" ]; then
      t=$(run "$b/apps/korvagraph-data/korvagraph-data" "$work/$book.xlsx"); echo "$t" >> "$work/b-$book"; echo "b $book $t"
    fi
  done
  i=$((i + 1))
done
median() {  # file column
  local m
  m=$(awk -v c="$2" '{print $c}' "$1" | kg_median)
  echo "${m:-—}"
}

calc_list="not installed here"
calc_10k=""
uno_python=$(kg_uno_python)
if [ -n "$uno_python" ]; then
  field() { echo "$1" | python3 -c "import json, sys; print('%.0f' % json.load(sys.stdin)['load_ms'])"; }
  calc_list=$(field "$(taskset -c "$cores" "$uno_python" "$here/calc_xlsx_time.py" "$work/list.xlsx" "$rounds")")
  calc_10k=$(field "$(taskset -c "$cores" "$uno_python" "$here/calc_xlsx_time.py" "$work/list10k.xlsx" "$rounds")")
fi

echo
echo "Books $kind; cores $cores; load $(cut -d' ' -f1-3 /proc/loadavg); medians of $rounds."
echo
echo "| open, ms (whole process) | 100,000 rows | 10,000 rows |"
echo "|---|---|---|"
echo "| $a: start to the first frame | $(median "$work/a-list" 1) | $(median "$work/a-list10k" 1) |"
echo "| $a: start to the exit after its screenshot | $(median "$work/a-list" 2) | $(median "$work/a-list10k" 2) |"
if [ -n "$b" ]; then
  echo "| $b: start to the first frame | $(median "$work/b-list" 1) | $(median "$work/b-list10k" 1) |"
  echo "| $b: start to the exit after its screenshot | $(median "$work/b-list" 2) | $(median "$work/b-list10k" 2) |"
fi
echo "| LibreOffice Calc: the load inside its running office | $calc_list | $calc_10k |"
