#!/usr/bin/env bash
# The speed and memory goals of the program as a person waits on it, each
# beside its peer on the same file: ours (and the build before, when one is
# given) and the peer run in alternating rounds, every process pinned to the
# same two cores, medians of the rounds, the load (/proc/loadavg) at each
# goal's start and end. Prints one Markdown table for docs/performance.md.
#   scripts/compare-speed.sh BUILD_DIR [BEFORE_BUILD_DIR] [ROUNDS]
# ROUNDS is 5 unless given; KG_COMPARE_CORES (taskset's list, 0,1 unless
# set) chooses the cores; KG_COMPARE_GOALS (names of the goals below, by
# spaces: start open_list open_list10k running_list running_list10k
# page_down memory shared shared_text convert pdf chart) runs only those. Each build is an optimised tree with benchmarks:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DKG_BENCH=ON -DKG_TESTS=OFF
#   ninja -C build/rel kg-sheet kg-engine korvagraph-data bench_sheet_xlsx bench_sheet_print \
#     bench_sheet_grid bench_engine_build
# The files are made here, by our writer and by LibreOffice Calc saving
# them (the lists and the million-row sheet as Calc writes them; ours where
# Calc is not installed): nothing large is kept. The goals and their peers:
# - start-up to the first frame of an empty window, whole process: 60 ms;
# - open to the first frame that shows the workbook: the 100,000-row list
#   as a whole process, and the list's first 10,000 rows inside a running
#   program (`app.open` through the control channel, to the frame that
#   first shows it): 10x Calc's load inside its running office
#   (scripts/calc_load_serve.py, the load alone); the other two opens (the
#   list inside a running program, its 10,000 rows as a whole process,
#   whose floor is the empty window's start) are shown beside them;
# - a PageDown frame at row 500,000 of the million-row sheet Calc saved
#   (bench_sheet_grid's PageDown frames on that file): 8 ms;
# - resident memory after opening that sheet inside a running program:
#   at most Calc's with the same file loaded;
# - the million shared formulas of one column: the peaks of `kg-sheet
#   cells` and of the window after opening it, 300 MB each;
# - one 1 MiB shared string in 12,000 cells (gen-memory-workbooks.py's
#   shared-text.xlsx): the peaks of `kg-sheet convert` to xlsx and to JSON,
#   1 GB each;
# - `kg-sheet convert` of the 100,000-row list to xlsx, whole process: 10x
#   SheetJS's whole Node process reading and writing it (KG_COMPARE_CORES=N
#   for the one-core figure);
# - the PDF of 10,000 rows x 10, whole process: 10x LibreOffice's headless
#   conversion, and no more bytes;
# - the stacked chart of 1,000 categories x 2 series in-process (CPU of
#   every thread): 10x Vega-Lite in one Node process.
# A peer that is not installed is named in its column and left out. The
# window's start-up has no peer (Calc's headless office paints no frame),
# nor does the PageDown frame.
set -euo pipefail
export LC_ALL=C
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [BEFORE_BUILD_DIR] [ROUNDS]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/compare-lib.sh"
ours=$(cd "$1" && pwd)
before=""
[ -z "${2:-}" ] || before=$(cd "$2" && pwd)
rounds=${3:-5}
pin=(taskset -c "${KG_COMPARE_CORES:-0,1}")
work=$(mktemp -d /tmp/kg-speed.XXXXXX)
calc_pid=""
cleanup() {
  # A window a failed round left running.
  [ ! -f "$work/window-pids" ] || while read -r p; do kill "$p" 2> /dev/null || true; done < "$work/window-pids"
  if [ -n "$calc_pid" ]; then
    exec {calc_in}>&- {calc_out}<&- || true
    wait "$calc_pid" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
note() { echo "$*" >&2; }

tool=tools/kg-sheet/kg-sheet
window=apps/korvagraph-data/korvagraph-data
engine=tools/kg-engine/kg-engine
for target in $tool $window $engine bench/sheet-xlsx/bench_sheet_xlsx bench/sheet-print/bench_sheet_print \
  bench/sheet-grid/bench_sheet_grid bench/engine-build/bench_engine_build; do
  for dir in "$ours" $before; do
    [ -x "$dir/$target" ] || { echo "$dir/$target is not built" >&2; exit 2; }
  done
done

# ---- the files
note "making the files in $work"
"$ours/bench/sheet-xlsx/bench_sheet_xlsx" --write-list "$work/our-list.xlsx"
python3 "$here/cut-xlsx-rows.py" "$work/our-list.xlsx" "$work/our-list10k.xlsx" 10000
python3 "$here/gen-memory-workbooks.py" "$work" > /dev/null
"$ours/bench/sheet-print/bench_sheet_print" --write "$work/rows10k.xlsx"
kg_stacked_bars_json "$ours/$engine" "$work/bars.json"
list=$work/our-list.xlsx list10k=$work/our-list10k.xlsx million=$work/million-rows.xlsx
writer="our writer (Calc is not installed)"
if command -v soffice > /dev/null; then
  for name in our-list our-list10k million-rows; do
    kg_soffice_convert "$work/profile-save" "xlsx:Calc MS Excel 2007 XML" "$work/saved" "$work/$name.xlsx" || true
  done
  if [ -s "$work/saved/our-list.xlsx" ] && [ -s "$work/saved/our-list10k.xlsx" ] && [ -s "$work/saved/million-rows.xlsx" ]; then
    list=$work/saved/our-list.xlsx list10k=$work/saved/our-list10k.xlsx million=$work/saved/million-rows.xlsx
    writer="LibreOffice Calc"
  else
    writer="our writer (Calc did not save them)"
  fi
  rm -rf "$work/profile-save"
fi
shared=$work/shared-column.xlsx

# ---- the peers
uno_python=$(kg_uno_python)
calc_missing="" soffice_missing=""
command -v soffice > /dev/null || soffice_missing="LibreOffice is not installed here"
if [ -n "$soffice_missing" ]; then
  calc_missing="LibreOffice Calc is not installed here"
elif [ -z "$uno_python" ]; then
  calc_missing="Calc's Python bridge (python3-uno) is not installed here"
else
  # One office for the whole run, pinned like ours: a path a line in, a
  # load's time and the office's memory a line out.
  mkfifo "$work/calc-in" "$work/calc-out"
  "${pin[@]}" "$uno_python" "$here/calc_load_serve.py" < "$work/calc-in" > "$work/calc-out" 2> "$work/calc-err.txt" &
  calc_pid=$!
  exec {calc_in}> "$work/calc-in" {calc_out}< "$work/calc-out"
  IFS= read -r -t 180 ready <&"$calc_out" || ready=""
  if [ "$ready" != ready ]; then
    calc_missing="LibreOffice Calc did not start: $(tail -1 "$work/calc-err.txt")"
  fi
fi
# The load of FILE inside the running office: "ms MB" (its memory with the
# file open).
calc_load() {
  local reply
  printf '%s\n' "$1" >&"$calc_in"
  IFS= read -r -t 600 reply <&"$calc_out" || return 1
  echo "$reply" | python3 -c 'import json, sys
r = json.load(sys.stdin)
sys.exit(r["error"]) if "error" in r else print("%.0f %.0f" % (r["load_ms"], r["rss_mb"]))'
}
# The office's first load of a workbook is slower than the next ones: one
# is made before the rounds.
[ -n "$calc_missing" ] || calc_load "$list10k" > /dev/null || calc_missing="LibreOffice Calc did not load the list"
sheetjs_missing=""
kg_npm_scratch "$work/sheetjs" xlsx || sheetjs_missing="SheetJS is not installed here (npm xlsx)"
vega_missing=""
kg_npm_scratch "$work/vega" vega vega-lite || vega_missing="Vega-Lite is not installed here (npm vega, vega-lite)"

# ---- ours, measured
# A fresh settings folder for each start: the recent list and the window's
# size stay the same from run to run.
fresh_home() {
  rm -rf "${work:?}/home"
  mkdir -p "$work/home"
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_STATE_HOME=$work/home/.state
}
# The whole process from its start to the log's "first frame painted" (the
# workbook given, if any, opened before that frame); the process then saves
# its third frame's picture and ends.
first_frame_ms() {  # BUILD [FILE]
  local dir=$1 t0 t1="" line failed=""
  shift
  fresh_home
  t0=$EPOCHREALTIME
  while IFS= read -r line; do
    [[ -z $t1 && $line == *"first frame painted"* ]] && t1=$EPOCHREALTIME
    [[ -n ${1:-} && $line == *"open $1: "* ]] && failed=1
  done < <(CELLFORGE_LOG=info SDL_VIDEODRIVER=dummy KORVAGRAPH_DATA_SCREENSHOT="$work/home/shot.png" \
    "${pin[@]}" timeout 300 "$dir/$window" "$@" 2>&1 > /dev/null < /dev/null)
  [ -n "$t1" ] && [ -z "$failed" ] || return 1
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.0f", (b - a) * 1000}'
}
# FILE opened inside a running window (started empty, its first frame
# painted): from the `app.open` request to the first frame that shows the
# workbook: for a large one whose first screen is painted before its whole
# read (the open's reply then comes after that read), the log's time of
# "first screen painted"; else the reply of a `ui.frame` sent after the
# open's reply (served in the frame after the one that drew the workbook);
# then, once the open's recalculation has ended, the window's resident
# memory and its peak, and the time to the open's reply. "ms MB MB ms".
running_open() {  # BUILD FILE
  local dir=$1 file=$2 pid client port reply t0 ms to from i replied shown
  fresh_home
  CELLFORGE_LOG=info SDL_VIDEODRIVER=dummy "${pin[@]}" "$dir/$window" --control 0 \
    > /dev/null 2> "$work/window-err.txt" < /dev/null &
  pid=$!
  echo "$pid" >> "$work/window-pids"
  for i in $(seq 1200); do
    grep -q "first frame painted" "$work/window-err.txt" 2> /dev/null && break
    kill -0 "$pid" 2> /dev/null || { wait "$pid" || true; return 1; }
    sleep 0.05
  done
  port=$(grep -o "control channel listening on 127.0.0.1:[0-9]*" "$work/window-err.txt" | grep -o "[0-9]*$") ||
    { kill "$pid"; wait "$pid" || true; return 1; }
  rm -f "$work/to-window" "$work/from-window"
  mkfifo "$work/to-window" "$work/from-window"
  "$dir/$tool" control "$port" < "$work/to-window" > "$work/from-window" 2> /dev/null &
  client=$!
  exec {to}> "$work/to-window" {from}< "$work/from-window"
  ask() { printf '%s\n' "$1" >&"$to"; IFS= read -r -t 300 reply <&"$from"; }
  ms=""
if ask '{"method":"ui.frame"}'; then
    t0=$EPOCHREALTIME
    if ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$file\"}}" && [[ $reply == *'"ok":true'* ]] &&
      replied=$(kg_ms_since "$t0") && ask '{"method":"ui.frame"}'; then
      ms=$(kg_ms_since "$t0")
      # The log's time stamps are the system's clock to the millisecond.
      shown=$(grep -o "^[0-9T:.-]*Z .*first screen painted" "$work/window-err.txt" | head -1 | cut -d' ' -f1) || shown=""
      [ -z "$shown" ] || ms=$(awk -v a="$t0" -v b="$(date -d "$shown" +%s.%3N)" 'BEGIN {printf "%.0f", (b - a) * 1000}')
      # The first frame may come while the open's recalculation still runs
      # on its worker: the memory is read once it has ended, so the peak
      # holds what that recalculation builds.
      for _ in $(seq 6000); do
        ask '{"method":"ui.inspect"}' || break
        [[ $reply == *'"recalculating":true'* ]] || break
        sleep 0.05
      done
      ms="$ms $(awk '/^VmRSS:/ {r = $2} /^VmHWM:/ {h = $2} END {printf "%.0f %.0f", r / 1024, h / 1024}' "/proc/$pid/status") $replied"
    fi
  fi
  ask '{"method":"app.quit","params":{"force":true}}' || true
  exec {to}>&- {from}<&-
  wait "$client" || true
  for _ in $(seq 600); do kill -0 "$pid" 2> /dev/null || break; sleep 0.05; done
  kill "$pid" 2> /dev/null || true
  wait "$pid" || true
  [ -n "$ms" ] && echo "$ms"
}
wall_ms() {  # COMMAND...: the wall time of the pinned command, its output dropped
  local t0=$EPOCHREALTIME
  "${pin[@]}" timeout 900 "$@" > /dev/null 2>&1 < /dev/null || return 1
  kg_ms_since "$t0"
}
page_down_ms() {  # BUILD: bench_sheet_grid's mean PageDown frame on the million-row sheet
  KG_PAGE_DOWN_BOOK=$million "${pin[@]}" "$1/bench/sheet-grid/bench_sheet_grid" \
    --benchmark_filter=BM_GridFramePageDownRowHeightsRow500000 --benchmark_format=csv 2> /dev/null |
    awk -F, '/PageDown/ {printf "%.2f", $3}'
}
pdf_of() {  # BUILD: "ms bytes" of `kg-sheet pdf`
  local ms
  rm -f "$work/ours.pdf"
  ms=$(wall_ms "$1/$tool" pdf "$work/rows10k.xlsx" "$work/ours.pdf") && [ -s "$work/ours.pdf" ] &&
    echo "$ms $(stat -c %s "$work/ours.pdf")"
}
calc_pdf() {  # "ms bytes" of LibreOffice's headless conversion (its profile made before)
  local ms
  rm -rf "$work/calc-pdf"
  ms=$(wall_ms soffice "-env:UserInstallation=file://$work/profile-pdf" --headless --norestore \
    --convert-to pdf --outdir "$work/calc-pdf" "$work/rows10k.xlsx") && [ -s "$work/calc-pdf/rows10k.pdf" ] &&
    echo "$ms $(stat -c %s "$work/calc-pdf/rows10k.pdf")"
}
shared_peaks() {  # BUILD: "MB MB", the peaks of `kg-sheet cells` and of the window after opening
  local tool_mb opened
  tool_mb=$(kg_peak_mb "$work/time.txt" "${pin[@]}" "$1/$tool" cells "$shared" A1)
  opened=$(running_open "$1" "$shared") || return 1
  echo "$tool_mb $(echo "$opened" | cut -d' ' -f3)"
}
# A build that copies the text per cell would take 12 GB of a shared machine:
# each run may have 4 GB of address space, and one that needs more fails.
shared_text_peaks() {  # BUILD: "MB MB", the peaks of `kg-sheet convert` of the shared long text to xlsx and to JSON
  local xlsx_mb json_mb
  rm -f "$work/shared-text-out.xlsx" "$work/shared-text-out.json"
  xlsx_mb=$(ulimit -v 4194304 && kg_peak_mb "$work/time.txt" "${pin[@]}" "$1/$tool" convert "$work/shared-text.xlsx" \
    "$work/shared-text-out.xlsx")
  [ -s "$work/shared-text-out.xlsx" ] || return 1
  json_mb=$(ulimit -v 4194304 && kg_peak_mb "$work/time.txt" "${pin[@]}" "$1/$tool" convert "$work/shared-text.xlsx" \
    "$work/shared-text-out.json")
  [ -s "$work/shared-text-out.json" ] || return 1
  rm -f "$work/shared-text-out.xlsx" "$work/shared-text-out.json"
  echo "$xlsx_mb $json_mb"
}
chart_ms() {  # BUILD: the chart's build in-process, CPU of every thread, median of 3
  "${pin[@]}" "$1/bench/engine-build/bench_engine_build" --benchmark_filter='BM_BuildStackedBars/1000' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv 2> /dev/null |
    awk -F, '/_median/ {printf "%.1f", $4}'
}
vega_ms() {  # Vega-Lite compiling and drawing the chart in one Node process, median of 3
  NODE_PATH="$work/vega/node_modules" "${pin[@]}" node "$here/vega-lite-bars.js" 1000 3 |
    python3 -c 'import json, sys; print("%.1f" % json.load(sys.stdin)["median_ms"])'
}

# ---- the rounds
# goal NAME OURS_COMMAND PEER_COMMAND: ROUNDS rounds of ours, the build
# before and the peer in turn (an empty PEER_COMMAND: none); each command
# is run with the build's folder for ours and before appended, the peer's
# alone; each prints one line of figures a run. The lines go to
# $work/NAME.ours, .before and .peer, the load at the start and the end to
# $work/NAME.load.
goal() {
  local name=$1 ours_cmd=$2 peer_cmd=$3 r value
  local start_load
  [ -z "${KG_COMPARE_GOALS:-}" ] || [[ " $KG_COMPARE_GOALS " == *" $name "* ]] || return 0
  start_load=$(cut -d' ' -f1 /proc/loadavg)
  : > "$work/$name.ours"
  : > "$work/$name.before"
  : > "$work/$name.peer"
  for r in $(seq "$rounds"); do
    value=$($ours_cmd "$ours") && echo "$value" >> "$work/$name.ours" || value="failed"
    note "$name round $r: ours $value"
    if [ -n "$before" ]; then
      value=$($ours_cmd "$before") && echo "$value" >> "$work/$name.before" || value="failed"
      note "$name round $r: before $value"
    fi
    if [ -n "$peer_cmd" ]; then
      value=$($peer_cmd) && echo "$value" >> "$work/$name.peer" || value="failed"
      note "$name round $r: peer $value"
    fi
  done
  echo "$start_load–$(cut -d' ' -f1 /proc/loadavg)" > "$work/$name.load"
}
# The median of field N (1 unless given) of NAME.WHO's lines; nothing when
# no run answered.
med() { [ -s "$work/$1.$2" ] && cut -d' ' -f"${3:-1}" "$work/$1.$2" | kg_median || true; }

calc_of() { [ -z "$calc_missing" ] && echo "$1"; }
sheetjs_convert() { wall_ms env NODE_PATH="$work/sheetjs/node_modules" node "$here/sheetjs-xlsx-time.js" "$list" 1; }
first_frame_empty() { first_frame_ms "$1"; }
first_frame_list() { first_frame_ms "$1" "$list"; }
first_frame_list10k() { first_frame_ms "$1" "$list10k"; }
running_list() { running_open "$1" "$list"; }
running_list10k() { running_open "$1" "$list10k"; }
running_million() { running_open "$1" "$million"; }
convert_list() { rm -f "$work/converted.xlsx"; wall_ms "$1/$tool" convert "$list" "$work/converted.xlsx"; }
calc_list() { calc_load "$list"; }
calc_list10k() { calc_load "$list10k"; }
calc_million() { calc_load "$million"; }
calc_shared() { calc_load "$shared"; }
if command -v soffice > /dev/null; then
  kg_soffice_convert "$work/profile-pdf" pdf "$work/warm" "$work/rows10k.xlsx" || true  # makes the profile
fi

goal start first_frame_empty ""
goal open_list first_frame_list "$(calc_of calc_list)"
goal open_list10k first_frame_list10k "$(calc_of calc_list10k)"
goal running_list running_list "$(calc_of calc_list)"
goal running_list10k running_list10k "$(calc_of calc_list10k)"
goal page_down page_down_ms ""
goal memory running_million "$(calc_of calc_million)"
goal shared shared_peaks "$(calc_of calc_shared)"
goal shared_text shared_text_peaks ""
goal convert convert_list "$([ -z "$sheetjs_missing" ] && echo sheetjs_convert)"
goal pdf pdf_of "$([ -z "$soffice_missing" ] && echo calc_pdf)"
goal chart chart_ms "$([ -z "$vega_missing" ] && echo vega_ms)"

# ---- the table
# A cell: the median with its unit, or why there is none.
cell() {  # NAME WHO FIELD UNIT [MISSING]
  local v
  v=$(med "$1" "$2" "$3")
  if [ -n "$v" ]; then echo "$v $4"; elif [ -n "${5:-}" ]; then echo "$5"; else echo "failed"; fi
}
ratio() {  # PEER OURS: the peer's figure over ours, x
  [ -n "$1" ] && [ -n "$2" ] && awk -v p="$1" -v o="$2" 'BEGIN {if (o > 0) printf "%.1fx", p / o}' || echo "—"
}
verdict() {  # CONDITION (awk, on a and b) A B
  [ -n "$2" ] && [ -n "$3" ] || { echo "—"; return; }
  awk -v a="$2" -v b="$3" "BEGIN {print ($1) ? \"yes\" : \"no\"}"
}
before_cell() {  # NAME FIELD UNIT
  if [ -n "$before" ]; then cell "$1" before "$2" "$3"; else echo "—"; fi
}
row() {  # GOAL OURS BEFORE PEER RATIO MET LOAD
  echo "| $1 | $2 | $3 | $4 | $5 | $6 | $7 |"
}
ran() { [ -f "$work/$1.load" ]; }  # whether the goal NAME was measured
ms_row() {  # NAME GOAL_TEXT PEER_MISSING [shown]: a peer's time over ours, 10x ("shown": no goal)
  local o p met
  ran "$1" || return 0
  o=$(med "$1" ours) p=$(med "$1" peer)
  if [ "${4:-}" = shown ]; then met="—"; else met=$(verdict 'b >= 10 * a' "$o" "$p"); fi
  row "$2" "$(cell "$1" ours 1 ms)" "$(before_cell "$1" 1 ms)" "$(cell "$1" peer 1 ms "$3")" \
    "$(ratio "$p" "$o")" "$met" "$(cat "$work/$1.load")"
}
limit_row() {  # NAME GOAL_TEXT LIMIT UNIT: ours at most LIMIT, no peer
  local o
  ran "$1" || return 0
  o=$(med "$1" ours)
  row "$2" "$(cell "$1" ours 1 "$4")" "$(before_cell "$1" 1 "$4")" "—" "—" "$(verdict 'a <= b' "$o" "$3")" "$(cat "$work/$1.load")"
}

page_down_note=""
if [ -n "$before" ] && ! grep -q KG_PAGE_DOWN_BOOK "$before/bench/sheet-grid/bench_sheet_grid"; then
  page_down_note=" (the before build's bench opens its own copy of the sheet)"
fi
if ! grep -q KG_PAGE_DOWN_BOOK "$ours/bench/sheet-grid/bench_sheet_grid"; then
  page_down_note=" (this bench opens its own copy of the sheet, not Calc's)"
fi
calc_word=${calc_missing:-}
echo "Medians of $rounds rounds in turn, pinned to cores ${KG_COMPARE_CORES:-0,1}; the lists and the million-row sheet as $writer saved them; ratio: the peer's figure over ours; load: the 1-minute load at the goal's start and end."
echo
row "goal" "ours" "before" "peer" "ratio" "goal met" "load"
row "---" "---" "---" "---" "---" "---" "---"
limit_row start "start-up to the first frame of an empty window, whole process (≤ 60 ms)" 60 ms
ms_row open_list "open to the first frame, 100,000 x 10 list with 100,000 formulas, whole process; peer: Calc's load in its running office (≥ 10x)" "$calc_word"
ms_row open_list10k "open to the first frame, the list's first 10,000 rows, whole process (shown beside the goals)" "$calc_word" shown
ms_row running_list "open to the first frame inside a running program, 100,000-row list (shown beside the goals)" "$calc_word" shown
ms_row running_list10k "open to the first frame inside a running program, 10,000 rows (≥ 10x)" "$calc_word"
limit_row page_down "PageDown frame at row 500,000 of the 1,000,000-row sheet Calc saved, input to painted pixels$page_down_note (≤ 8 ms)" 8 ms
if ran memory; then
  o=$(med memory ours 2) p=$(med memory peer 2)
  row "resident memory after opening the 1,000,000-row sheet inside a running program; peer: Calc's office with it loaded (≤ Calc's)" \
    "$(cell memory ours 2 MB)" "$(before_cell memory 2 MB)" "$(cell memory peer 2 MB "$calc_word")" \
    "$(ratio "$p" "$o")" "$(verdict 'a <= b' "$o" "$p")" "$(cat "$work/memory.load")"
fi
shared_cell() {  # WHO
  local a b
  a=$(med shared "$1" 1) b=$(med shared "$1" 2)
  if [ -n "$a" ]; then echo "$a MB \`kg-sheet\`, $b MB window"; else echo "failed"; fi
}
if ran shared; then
  t=$(med shared ours 1) w=$(med shared ours 2)
  row "1,048,576 shared formulas in one column: peaks of \`kg-sheet cells\` and of the window after opening; peer: Calc's office with it loaded (≤ 300 MB each)" \
    "$(shared_cell ours)" "$([ -n "$before" ] && shared_cell before || echo —)" "$(cell shared peer 2 MB "$calc_word")" "—" \
    "$([ -n "$t" ] && verdict 'a <= 300 && b <= 300' "$t" "$w" || echo —)" "$(cat "$work/shared.load")"
fi
if ran shared_text; then
  x=$(med shared_text ours 1) j=$(med shared_text ours 2)
  bx=$([ -n "$before" ] && med shared_text before 1 || true) bj=$([ -n "$before" ] && med shared_text before 2 || true)
  row "one 1 MiB shared string in 12,000 cells: peaks of \`kg-sheet convert\` to xlsx and to JSON (≤ 1,000 MB each)" \
    "${x:-failed} / ${j:-failed} MB" "$([ -n "$before" ] && echo "${bx:-failed} / ${bj:-failed} MB" || echo —)" "—" "—" \
    "$([ -n "$x" ] && [ -n "$j" ] && verdict 'a <= 1000 && b <= 1000' "$x" "$j" || echo —)" "$(cat "$work/shared_text.load")"
fi
ms_row convert "\`kg-sheet convert\` of the 100,000-row list to xlsx, whole process; peer: SheetJS's whole Node process reading and writing it (≥ 10x)" "$sheetjs_missing"
ms_row pdf "PDF of 10,000 rows x 10, whole process; peer: LibreOffice's headless conversion (≥ 10x)" "$soffice_missing"
if ran pdf; then
  o=$(med pdf ours 2) p=$(med pdf peer 2)
  row "the same PDF's size (at most LibreOffice's)" "$(cell pdf ours 2 bytes)" "$(before_cell pdf 2 bytes)" \
    "$(cell pdf peer 2 bytes "$soffice_missing")" "$(ratio "$p" "$o")" "$(verdict 'a <= b' "$o" "$p")" "$(cat "$work/pdf.load")"
fi
ms_row chart "stacked bar chart of 1,000 categories x 2 series in-process, CPU of every thread; peer: Vega-Lite in one Node process (≥ 10x)" "$vega_missing"
