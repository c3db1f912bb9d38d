#!/usr/bin/env bash
# Our hostile workbooks (scripts/gen-hostile-books.py, made small with
# --scale) in the real window under SDL's dummy video driver, driven as a
# user would: to the last cell and on by pages, all selected and copied, a
# cell typed far out, a column sorted and filtered, Find, the zooms' ends,
# a tiny and a huge window, the sheets switched, undo and redo, and the
# close with the changes unsaved.
set -euo pipefail
program=$1 client=$2 source=$3
. "$(dirname "$0")/control_session.sh"

books=$work/books
# Each book driven the same way in section 2 below: BOOK | SCALE | the cell
# Ctrl+End reaches (the merges' book holds one value, in A1, merged with
# B2; the wide line is cut at the sheet's last column).
driven='chain.xlsx|100|A2001
deep-nesting.xlsx|100|A200
merges.xlsx|100|A1:B2
huge-spans.xlsx|100|XFD1000
rept-texts.xlsx|100|B2000
name-cycles.xlsx|100|B200
lambda-recursion.xlsx|100|B200
sheets-3d.xlsx|100|B1048576
styles.xlsx|100|A655
wide.csv|100|XFD1
tall.csv|100|A20000
list-200k.xlsx|100|G2000'
# Every book, made first by one run of the generator for each scale.
make_books() {
    local scale=$1 names
    shift
    names=$(IFS=,; echo "$*")
    /usr/bin/python3 "$source/scripts/gen-hostile-books.py" "$books/$scale" --scale "$scale" --only "$names" >/dev/null ||
        fail "gen-hostile-books.py --scale $scale --only $names"
}
make_books 5 big-arrays.xlsx
make_books 1 stale-values.xlsx
mapfile -t driven_books < <(printf '%s\n' "$driven" | cut -d'|' -f1)
make_books 100 slow-open.xlsx ods-repeats.ods last-cell.xlsx "${driven_books[@]}"
key() { ask "{\"method\":\"ui.key\",\"params\":{$1}}" >/dev/null || fail "the key $1"; }
# The active document's field (`recalculating`, `dirty`...), the active
# cell of the first sheet (its selection, one cell) and a cell's value, as
# the window has them now, read by the session's parser; "?" for a reply
# without the look (an error, or no reply).
define_looks <<'PY'
@look
def doc_field(r, field):
    return json.dumps(r["documents"][r["activeDocument"]][field])
@look
def selection(r):
    return r["sheetSelections"][0]["selection"]
@look
def value(r):
    v = r.get("value")
    return json.dumps(int(v) if isinstance(v, float) and v.is_integer() else v)
PY
doc_field() { look doc_field '{"method":"ui.inspect"}' "$1" || echo "?"; }
active_cell() { look selection '{"method":"ui.inspect"}' || echo "?"; }
is_active() { [ "$(active_cell)" = "$1" ]; }
settled() { [ "$(doc_field recalculating)" = false ]; }

# 1. A book whose recalculation on opening runs for minutes (thousands of
# cells each summing nine million numbers): moving about the first screen
# does not wait for it, and the close stops it.
start_program "$books/5/big-arrays.xlsx"
[ "$(doc_field recalculating)" = true ] || fail "the recalculation ended at once: the book is too small to show the wait"
key '"key":"End","ctrl":true'
eventually is_active B4000 || fail "Ctrl+End waited for the recalculation: $(active_cell)"
key '"key":"Home","ctrl":true'
eventually is_active A1 || fail "Ctrl+Home: $(active_cell)"
[ "$(doc_field recalculating)" = true ] || fail "the moves outlasted the recalculation: they show nothing"
quit_program

# 1b. Copy, typing and a sort answer while the open's calculation runs (the
# first one held at its start through the FIFO, so it has surely not ended;
# the one started anew after the typing is heavy enough to run on): typing
# calculates what it touches at once, the sort leaves its whole calculation
# to the worker. Setting F1 to 0 makes the heavy sums cheap: the
# calculation started anew on that book ends, and every value is the
# calculated one, the spilled array's far corner the last cell.
value_of() { look value "{\"method\":\"cell.get\",\"params\":{\"cell\":\"$1\"}}" || echo "?"; }
expect_values() {
    local cell want got
    for pair in "$@"; do
        cell=${pair%%=*} want=${pair#*=}
        got=$(value_of "$cell")
        [ "$got" = "$want" ] || fail "$cell holds $got, not $want"
    done
}
# The held worker let go (the program's close waits for its workers).
release_hold() { timeout 10 sh -c 'printf "go\n" >"$1"' sh "$work/hold" || true; }
mkfifo "$work/hold"
KORVAGRAPH_DATA_HOLD_OPEN=$work/hold start_program "$books/100/slow-open.xlsx"
(
    run selection.set '{"range":"A1:B5"}'
    key '"key":"C","ctrl":true'
    until_reply '{"method":"ui.inspect"}' '"Select destination and press Enter' "no copy notice while the calculation runs"
    [ "$(doc_field recalculating)" = true ] || fail "the copy waited for the held calculation"
    ask '{"method":"ui.cell.click","params":{"cell":"A6"}}' >/dev/null || fail "the click on A6"
    ask '{"method":"ui.text","params":{"text":"6"}}' >/dev/null || fail "typing 6"
    key '"key":"Enter"'
    eventually is_active A7 || fail "the typing's Enter: $(active_cell)"
    [ "$(doc_field recalculating)" = true ] || fail "the typing left no calculation to run"
    expect_values A6=6 C1=210
) || { release_hold; fail "while the first calculation was held"; }
release_hold
run selection.set '{"range":"A1:B5"}'
run data.sortAscending '{}'
expect_values A1=1 A5=5
run cell.set '{"cell":"F1","input":"0"}'
eventually settled || fail "the calculation did not end once the sums were cheap"
expect_values A1=1 B1=10 B3=30 B5=50 C1=210 D1=0 D200=0 E1=42 Z198=1 AA202=10
key '"key":"End","ctrl":true'
eventually is_active AA202 || fail "Ctrl+End with the array spilled: $(active_cell)"
[ "$(doc_field dirty)" = true ] || fail "the edits left the book unchanged"
quit_program

# 1c. A save while the first calculation runs (held at its start) finishes
# it first: the file holds the values its formulas give, not the ones it
# was read with, as its own package and LibreOffice Calc (which shows a
# package's kept values as they are) tell. The status bar says the
# calculation runs, and no longer once it has ended.
mkfifo "$work/hold-save"
KORVAGRAPH_DATA_HOLD_OPEN=$work/hold-save start_program "$books/1/stale-values.xlsx"
(
    until_reply '{"method":"ui.inspect"}' '"Calculating…"' "no word of the calculation in the status bar"
    [ "$(doc_field recalculating)" = true ] || fail "the held calculation ended"
    expect_values B1=5 C1=0
    # The save waits for the calculation: its reply comes once the worker is let go.
    printf '%s\n' "{\"method\":\"command\",\"params\":{\"command\":\"file.save\",\"params\":{\"path\":\"$work/saved.xlsx\"}}}" >&"$client_in"
) || { timeout 10 sh -c 'printf "go\n" >"$1"' sh "$work/hold-save" || true; fail "while the first calculation was held"; }
timeout 10 sh -c 'printf "go\n" >"$1"' sh "$work/hold-save" || true
IFS= read -r reply <&"$client_out" || fail "no answer to the save"
[[ $reply == '{"id":'*'"ok":true'* ]] || fail "the save: $reply"
unzip -p "$work/saved.xlsx" xl/worksheets/sheet1.xml >"$work/saved-sheet.xml" || fail "the saved package has no sheet"
for cell in '"B1"[^>]*><f>A1\*3</f><v>6</v>' '"C1"[^>]*><f>B1\+1</f><v>7</v>'; do
    grep -Eq "<c r=$cell" "$work/saved-sheet.xml" || fail "the saved sheet lacks $cell: $(head -c 600 "$work/saved-sheet.xml")"
done
[ "$(doc_field recalculating)" = false ] || fail "the save left the calculation running"
eventually not reply_holds '{"method":"ui.inspect"}' '"Calculating…"' || fail "the status bar still says the calculation runs"
[ "$(doc_field dirty)" = false ] || fail "the saved book counts as changed"
quit_program
# Calc reads the saved book while the sections below run (its start is
# most of its time); what it found is checked at the end.
/usr/bin/python3 "$source/scripts/calc_sheet_cells.py" "$work/saved.xlsx" "$work/calc.json" >"$work/calc.txt" 2>&1 &
calc_pid=$!
session_children="$session_children $calc_pid"

# 1d. F9 leaves the whole book's calculation to a worker, as the open does:
# with the heavy sums switched on in Manual mode (the edit calculates only
# F1), F9 answers at once, the window goes on answering and moving while the
# status bar says the calculation runs; switching the sums off makes it
# start anew on the changed book, and it ends with their values.
start_program "$books/100/slow-open.xlsx"
run formulas.calculationOptions '{"mode":"manual"}'
run cell.set '{"cell":"F1","input":"0"}'
eventually settled || fail "the open's calculation did not end once the sums were cheap"
run cell.set '{"cell":"F1","input":"1"}'
expect_values D1=0 D200=0
key '"key":"F9"'
until_reply '{"method":"ui.inspect"}' '"Calculating…"' "no word of F9's calculation in the status bar"
[ "$(doc_field recalculating)" = true ] || fail "F9 calculated the book before it answered"
key '"key":"Down"'
eventually is_active A2 || fail "the window did not move while F9's calculation ran: $(active_cell)"
run cell.set '{"cell":"F1","input":"0"}'
eventually settled || fail "F9's calculation did not end once the sums were cheap"
expect_values D1=0 D200=0 C1=150 E1=42
quit_program

# 1e. An edit whose readers cost more than the window's bound (twenty maxima
# of 60,000 cells each read A1, the sheet used past them) leaves their
# calculation to the worker
# (held at its start: the program's first worker is this one): the edit is
# in at once, its readers show their values as they stood, the status bar
# says the calculation runs. A save asked for meanwhile waits for it under a
# modal box while the window goes on answering (another connection is
# served; a change to the book is refused, typing reaches no cell); Escape
# gives it up, its answer says so and nothing is written. Asked again and
# the worker let go, the save writes the calculated values, the edit one
# undo entry.
mkfifo "$work/hold-edit"
KORVAGRAPH_DATA_HOLD_OPEN=$work/hold-edit start_program
release_edit() { timeout 10 sh -c 'printf "go\n" >"$1"' sh "$work/hold-edit" || true; }
(
    run cell.set '{"cell":"A60001","input":"1"}'
    for r in $(seq 1 20); do run cell.set "{\"cell\":\"B$r\",\"input\":\"=MAX(A2:A60000)+A1\"}"; done
    run cell.set '{"cell":"A1","input":"5"}'
    expect_values A1=5 B1=0 B20=0
    [ "$(doc_field recalculating)" = true ] || fail "the heavy edit's readers were calculated on the window's thread"
    until_reply '{"method":"ui.inspect"}' '"Calculating…"' "no word of the edit's calculation in the status bar"
    printf '%s\n' "{\"method\":\"command\",\"params\":{\"command\":\"file.save\",\"params\":{\"path\":\"$work/waited.xlsx\"}}}" >&"$client_in"
    # Served on connections of their own while the save waits.
    once_holds() { ask_once "$1" | holds "${@:2}"; }
    eventually once_holds '{"method":"ui.inspect"}' '"outputWait":{"command":"file.save"}' ||
        fail "the window did not answer while the save waited"
    refused=$(ask_once '{"method":"command","params":{"command":"cell.set","params":{"cell":"C1","input":"1"}}}') &&
        fail "an edit was taken while the save waited: $refused"
    [[ $refused == *"cannot change now"* ]] || fail "the edit's refusal: $refused"
    ask_once '{"method":"ui.text","params":{"text":"9"}}' >/dev/null || fail "typing while the save waited"
    once_holds '{"method":"ui.inspect"}' '"edit":null' || fail "the typing reached a cell while the save waited"
    ask_once '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null || fail "Escape while the save waited"
    IFS= read -r reply <&"$client_out" || fail "no answer to the cancelled save"
    [[ $reply == '{"error":'*'cancelled'*'nothing was written'* ]] || fail "the cancelled save: $reply"
    [ ! -e "$work/waited.xlsx" ] || fail "the cancelled save wrote its file"
    expect_values A1=5 C1=null
    [ "$(doc_field recalculating)" = true ] || fail "the held calculation ended"
    printf '%s\n' "{\"method\":\"command\",\"params\":{\"command\":\"file.save\",\"params\":{\"path\":\"$work/waited.xlsx\"}}}" >&"$client_in"
) || { release_edit; fail "while the edit's calculation was held"; }
release_edit
IFS= read -r reply <&"$client_out" || fail "no answer to the save"
[[ $reply == '{"id":'*'"ok":true'* ]] || fail "the save: $reply"
unzip -p "$work/waited.xlsx" xl/worksheets/sheet1.xml >"$work/waited-sheet.xml" || fail "the saved package has no sheet"
for cell in '"B1"[^>]*><f>MAX\(A2:A60000\)\+A1</f><v>5</v>' '"B20"[^>]*><f>MAX\(A2:A60000\)\+A1</f><v>5</v>'; do
    grep -Eq "<c r=$cell" "$work/waited-sheet.xml" || fail "the saved sheet lacks $cell: $(head -c 600 "$work/waited-sheet.xml")"
done
expect_values B1=5 B20=5
run edit.undo '{}'
eventually settled || fail "the undo left a calculation running"
expect_values A1=null B1=0
quit_program

# 1f. A running total down 10,000 rows (each total goes on from the row
# above: cheap, however many cells the totals name) is calculated on the
# window's thread as it is filled and as its first row is typed: no worker
# runs (the first one would be held at its start), every total is at once
# the new one.
mkfifo "$work/hold-totals"
KORVAGRAPH_DATA_HOLD_OPEN=$work/hold-totals start_program
(
    ones=$(/usr/bin/python3 -c 'import json; print(json.dumps({"text": "1\n" * 10000, "at": "A1"}))')
    run edit.paste "$ones"
    run cell.set '{"cell":"B1","input":"=SUM($A$1:A1)"}'
    run edit.fillDown '{"range":"B1:B10000"}'
    settled || fail "the running total's fill was left to the worker"
    expect_values B10000=10000
    run cell.set '{"cell":"A1","input":"5"}'
    settled || fail "the edit of the running total's first row was left to the worker"
    expect_values B1=5 B10000=10004
) || { timeout 10 sh -c 'printf "go\n" >"$1"' sh "$work/hold-totals" || true; fail "the running total"; }
quit_program

# 2. Each book driven the same way, in one window (the list `driven` above).
drive() {
    local book=$1 last=$2
    ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$book\"}}" >"$work/reply.txt" || fail "open $book: $(cat "$work/reply.txt")"
    eventually settled || fail "$book: the recalculation did not end"
    key '"key":"End","ctrl":true'
    eventually is_active "$last" || fail "$book: Ctrl+End reached $(active_cell), not $last"
    key '"key":"Home","ctrl":true'
    key '"key":"Down","ctrl":true'
    for _ in 1 2 3; do key '"key":"PageDown"'; done
    key '"key":"A","ctrl":true'
    key '"key":"C","ctrl":true'
    run cell.set '{"cell":"XFD1048576","input":"far out"}'
    run selection.set '{"range":"A:A"}'
    ask '{"method":"command","params":{"command":"data.sortAscending","params":{}}}' >/dev/null || true
    ask '{"method":"command","params":{"command":"data.filter","params":{}}}' >/dev/null || true
    run edit.find '{"what":"far out"}'
    holds '"XFD1048576"' "$work/reply.txt" || fail "$book: Find: $(cat "$work/reply.txt")"
    run view.zoom '{"percent":10}'
    settle
    run view.zoom '{"percent":400}'
    ask '{"method":"ui.resize","params":{"width":200,"height":150}}' >/dev/null || fail "$book: the tiny window"
    settle
    ask '{"method":"ui.resize","params":{"width":3840,"height":2160}}' >/dev/null || fail "$book: the huge window"
    settle
    ask '{"method":"ui.resize","params":{"width":1440,"height":900}}' >/dev/null || fail "$book: back to 1440 x 900"
    for _ in 1 2; do
        ask '{"method":"command","params":{"command":"sheet.next","params":{}}}' >/dev/null || true
        ask '{"method":"command","params":{"command":"sheet.previous","params":{}}}' >/dev/null || true
    done
    while ask '{"method":"command","params":{"command":"edit.undo","params":{}}}' >/dev/null; do :; done
    ask '{"method":"cell.get","params":{"cell":"XFD1048576"}}' | holds '"input":"far out"' && fail "$book: undone, the far cell stays"
    while ask '{"method":"command","params":{"command":"edit.redo","params":{}}}' >/dev/null; do :; done
    ask '{"method":"cell.get","params":{"cell":"XFD1048576"}}' | holds '"input":"far out"' || fail "$book: redone, the far cell is gone"
    # A frame drawn since, at the size the window went back to.
    ask '{"method":"ui.frame","params":{"frames":1}}' | holds '"frame":[0-9]' || fail "$book: no frame"
    ask '{"method":"ui.inspect"}' | holds -E '"window":\[1440(\.0)?,900(\.0)?\]' || fail "$book: the window is not back at 1440 x 900"
    kill -0 "$pid" 2>/dev/null || fail "$book: the program ended"
}
start_program
while IFS='|' read -r name scale last; do
    drive "$books/$scale/$name" "$last"
done <<<"$driven"

# An OpenDocument sheet whose repeats cover the whole sheet is refused,
# saying why, and the book open stays.
reply=$(ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$books/100/ods-repeats.ods\"}}") && fail "the whole-sheet repeats opened: $reply"
case $reply in *'expands beyond the import limit'*) ;; *) fail "the whole-sheet repeats: $reply" ;; esac
[ "$(doc_field title)" = '"list-200k.xlsx"' ] || fail "the refused open replaced the book: $(doc_field title)"

# The last cell is the used range's corner: a cell holding only a format
# counts, merged areas past it do not.
ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$books/100/last-cell.xlsx\"}}" >"$work/reply.txt" || fail "open last-cell.xlsx: $(cat "$work/reply.txt")"
eventually settled || fail "last-cell.xlsx: the recalculation did not end"
key '"key":"End","ctrl":true'
eventually is_active C5 || fail "last-cell.xlsx: Ctrl+End reached $(active_cell), not C5"

# In the smallest window the status bar's texts (the copy's notice, the
# selection's figures) neither run into each other nor under the view
# buttons.
ask '{"method":"ui.resize","params":{"width":200,"height":150}}' >/dev/null || fail "the tiny window"
run selection.set '{"range":"A1:B3"}'
key '"key":"C","ctrl":true'
until_reply '{"method":"ui.inspect"}' '"Select destination and press Enter' "no copy notice"
settle
ask '{"method":"ui.inspect"}' | /usr/bin/python3 -c '
import json, sys
r = json.load(sys.stdin)["result"]
texts = set(r["statusBar"])
boxes = [(w["name"], w["rect"]) for w in r["widgets"] if w.get("name") in texts or w.get("name") == "Normal"]
for i, (a, p) in enumerate(boxes):
    for b, q in boxes[i + 1:]:
        if p[0] < q[2] and q[0] < p[2] and p[1] < q[3] and q[1] < p[3]:
            sys.exit("%r runs into %r" % (a, b))' || fail "the tiny window's status bar"

# The close with changes unsaved asks for each changed book, and Don't
# Save to each ends the program.
ask '{"method":"app.quit"}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"Don.t Save"' "no save-changes prompt"
dont_save() {
    gone "$pid" && return 0
    reply_holds '{"method":"ui.inspect"}' '"Don.t Save"' &&
        ask '{"method":"ui.dialog.click","params":{"name":"Don'"'"'t Save"}}' >/dev/null
    return 1
}
eventually dont_save || fail "the program did not end after Don't Save to each prompt"
program_ends "Don't Save"

wait "$calc_pid" || fail "Calc's bridge could not open the saved book: $(tail -3 "$work/calc.txt")"
session_children=${session_children% $calc_pid}
/usr/bin/python3 - "$work/calc.json" <<'PY' || fail "Calc's values of the saved book: $(head -c 600 "$work/calc.json")"
import json, sys
cells = next(iter(json.load(open(sys.argv[1]))["cells"].values()))
shown = {ref: cells.get(ref, {}).get("opened") for ref in ("A1", "B1", "C1")}
sys.exit(0 if shown == {"A1": "2", "B1": "6", "C1": "7"} else "Calc shows %s" % shown)
PY
echo "hostile books: ok"
