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
work=$(mktemp -d /tmp/kg-data-open.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$a/bench/sheet-xlsx/bench_sheet_xlsx" --write-list "$work/list.xlsx"
python3 - "$work/list.xlsx" "$work/list10k.xlsx" <<'EOF'
# The first 10,000 rows of the list: the same columns and formulas.
import re, sys, zipfile
src, dst = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(src) as z, zipfile.ZipFile(dst, "w", zipfile.ZIP_DEFLATED) as out:
    for info in z.infolist():
        data = z.read(info.filename)
        if info.filename == "xl/worksheets/sheet1.xml":
            text = data.decode()
            cut = text.index('<row r="10001"')
            end = text.index("</sheetData>")
            text = text[:cut] + text[end:]
            text = text.replace('ref="A1:J100000"', 'ref="A1:J10000"')
            data = text.encode()
        out.writestr(info, data)
EOF
kind="as we write them"
if command -v soffice > /dev/null; then
  for f in list list10k; do
    soffice "-env:UserInstallation=file://$work/profile-save" --headless --norestore \
      --convert-to "xlsx:Calc MS Excel 2007 XML" --outdir "$work/saved" "$work/$f.xlsx" > /dev/null 2>&1 || true
  done
  if [ -s "$work/saved/list.xlsx" ] && [ -s "$work/saved/list10k.xlsx" ]; then
    cp "$work/saved/list.xlsx" "$work/saved/list10k.xlsx" "$work/"
    kind="saved by LibreOffice Calc"
  fi
fi

ms_of() { date -d "$1" +%s%3N; }
# One run: "first-frame-ms whole-ms".
run() {  # binary book
  rm -rf "$work/home"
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
  awk -v c="$2" '{print $c}' "$1" | sort -n | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print "—"}'
}

calc_list="not installed here"
calc_10k=""
uno_python=python3
python3 -c 'import uno' 2> /dev/null || uno_python=/usr/bin/python3
if command -v soffice > /dev/null && "$uno_python" -c 'import uno' 2> /dev/null; then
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
