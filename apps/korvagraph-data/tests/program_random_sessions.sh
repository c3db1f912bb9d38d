#!/usr/bin/env bash
# Random user sessions on the real program's window (SDL's dummy video
# driver, driven through the control channel by random_sessions.py): a small
# book of our own (values, formulas, styles, a merge, a second sheet with a
# formula into the first) opened, then for each seed a session of seeded
# random input, weighted toward what a user does, the toolkit's pop-ups
# opened and used through `ui.inspect`'s list of them (an entry chosen runs
# no command twice, Escape and a click outside close them; a grid menu's
# entry runs its command once and closes the menu), and Delete, copy, cut
# and paste by their keys and the cells' menu checked on the cells (what
# each must leave, and one undo giving them back). After every
# event the program answers and draws; a dialog or menu opened closes with
# Escape; at
# the end, every edit undone, the book saved holds what the book as opened
# held, and opens again in the program with its cells. LibreOffice Calc
# reads the last seed's saved book.
# With KG_RANDOM_SESSION_BOOK=outlined the book has more for the input to
# meet: an AutoFilter over the table, panes frozen at B2, grouped rows and
# columns, a merge holding a text, and a third sheet between the two; with
# a path to a book (.xlsx, .ods, .xlsb) that book, whose saved form is
# compared the same way (the checks of the own book's cells left out); with
# large.ods or large.xlsb the list of 30,000 rows other_list_books.py
# writes in that form.
# usage: program_random_sessions.sh PROGRAM KG-SHEET ROOT EVENTS SEED...
# A seed written SEED@LANGUAGE (13@fr) runs its session with the window in
# that language from the start.
# A failure prints the seed and the requests sent (the events to replay).
set -euo pipefail
program=$1 client=$2 root=$3 events=$4
shift 4
seeds=("$@")
. "$(dirname "$0")/control_session.sh"
driver=$(dirname "$0")/random_sessions.py

# The book, made by our own commands.
cat >"$work/steps.jsonl" <<'EOF'
{"command":"cell.set","args":{"cell":"A1","input":"Region"}}
{"command":"cell.set","args":{"cell":"B1","input":"Q1"}}
{"command":"cell.set","args":{"cell":"C1","input":"Q2"}}
{"command":"cell.set","args":{"cell":"D1","input":"Total"}}
{"command":"cell.set","args":{"cell":"A2","input":"North"}}
{"command":"cell.set","args":{"cell":"B2","input":"120"}}
{"command":"cell.set","args":{"cell":"C2","input":"135.5"}}
{"command":"cell.set","args":{"cell":"D2","input":"=B2+C2"}}
{"command":"cell.set","args":{"cell":"A3","input":"South"}}
{"command":"cell.set","args":{"cell":"B3","input":"98"}}
{"command":"cell.set","args":{"cell":"C3","input":"101"}}
{"command":"cell.set","args":{"cell":"D3","input":"=SUM(B3:C3)"}}
{"command":"cell.set","args":{"cell":"A4","input":"Sum"}}
{"command":"cell.set","args":{"cell":"B4","input":"=SUM(B2:B3)"}}
{"command":"cell.set","args":{"cell":"C4","input":"=SUM(C2:C3)"}}
{"command":"cell.set","args":{"cell":"D4","input":"=IF(B4>C4,\"up\",\"down\")"}}
{"command":"cell.set","args":{"cell":"A6","input":"Notes on the figures"}}
{"command":"cell.set","args":{"cell":"E2","input":"2026-03-01"}}
{"command":"home.bold","args":{"range":"A1:D1"}}
{"command":"home.fillColor","args":{"range":"A1:D1","color":"#DDEEFF"}}
{"command":"home.mergeCells","args":{"range":"A6:D6"}}
{"command":"home.insertSheet","args":{}}
{"command":"sheet.rename","args":{"sheet":1,"name":"Rates"}}
{"command":"cell.set","args":{"cell":"A1","input":"Rate"}}
{"command":"cell.set","args":{"cell":"A2","input":"0.05"}}
{"command":"cell.set","args":{"cell":"B2","input":"=Sheet1!D2*A2"}}
{"command":"sheet.activate","args":{"sheet":0}}
{"command":"selection.set","args":{"cell":"A1"}}
EOF
if [ "${KG_RANDOM_SESSION_BOOK:-}" = outlined ]; then
    cat >>"$work/steps.jsonl" <<'EOF'
{"command":"data.filter","args":{"range":"A1:D4"}}
{"command":"view.freezePanes","args":{"cell":"B2"}}
{"command":"data.group","args":{"rows":"2:3"}}
{"command":"data.group","args":{"cols":"F:G"}}
{"command":"home.mergeCells","args":{"range":"F8:G9"}}
{"command":"cell.set","args":{"cell":"F8","input":"Merged note"}}
{"command":"home.insertSheet","args":{}}
{"command":"sheet.rename","args":{"sheet":1,"name":"List"}}
{"command":"cell.set","args":{"cell":"A1","input":"=Rates!B2+1"}}
{"command":"cell.set","args":{"cell":"A2","input":"West"}}
{"command":"sheet.activate","args":{"sheet":0}}
{"command":"selection.set","args":{"cell":"A1"}}
EOF
fi
book=${KG_RANDOM_SESSION_BOOK:-}
case $book in
large.ods | large.xlsb)
    mkdir -p "$work/list"
    /usr/bin/python3 "$(dirname "$0")/other_list_books.py" "$work/list" || fail "other_list_books.py"
    book=$work/list/$book
    ;;
esac
if [ -f "$book" ]; then
    ext=${book##*.}
    cp "$book" "$work/book.$ext"
else
    ext=xlsx
    "$client" new "$work/book.json" >/dev/null || fail "kg-sheet new"
    "$client" exec "$work/book.json" --script "$work/steps.jsonl" >/dev/null 2>"$work/exec.txt" || fail "kg-sheet exec: $(tail -3 "$work/exec.txt")"
    "$client" convert "$work/book.json" "$work/book.xlsx" >/dev/null || fail "kg-sheet convert"
fi
"$client" convert "$work/book.$ext" "$work/opened.json" >/dev/null || fail "kg-sheet convert (as opened)"

# What a saved book holds, for the comparison with the book as opened:
# the sheets and names, each cell's style by its content rather than its
# number in the table (the style's JSON text, made once for each number: a
# list of 30,000 rows written out with a whole style in every cell took
# seconds to write and to compare); the view (active sheet, selection, zoom, scroll)
# and the file's properties left out (a user's clicks change them, and
# undo does not undo a look), and so are the watch window's list and the
# custom views, which undo leaves as they are.
# The form is one line of JSON with sorted keys, compared whole; its
# indented lines (LINES given) only to show a difference (they took a list
# of 30,000 rows a second to write).
saved_form() {
    /usr/bin/python3 - "$1" "${2:-}" <<'PY'
import json, sys
book = json.load(open(sys.argv[1]))
styles = book.get("styles") or {}
styles = styles.get("styles", []) if isinstance(styles, dict) else styles
texts = {}
def style(i):
    if not (isinstance(i, int) and 0 <= i < len(styles)):
        return i
    if i not in texts:
        texts[i] = "style " + json.dumps(styles[i], sort_keys=True)
    return texts[i]
for sheet in book["sheets"]:
    for key in ("zoom", "view", "view_active", "view_top_left"):
        sheet.pop(key, None)
    for band in sheet["cells"].get("bands", {}).values():
        for row in band.get("rows", {}).values():
            for cell in row.values():
                cell["style"] = style(cell.get("style"))
    for axis in ("cols", "rows"):
        for entry in sheet.get(axis, {}).values():
            if isinstance(entry, dict) and "style" in entry:
                entry["style"] = style(entry["style"])
names = [n for n in book.get("names") or [] if n.get("name") not in ("_zr_watch", "_zr_custom_views")]
print(json.dumps({"sheets": book["sheets"], "names": names}, sort_keys=True, indent=1 if sys.argv[2] else None))
PY
}
saved_form "$work/opened.json" >"$work/opened.form"
# Whether the book opened beside the session's is the one in front, read
# whole and unchanged, with HELD cells (when given).
define_looks <<'PY'
@look
def reopened(r, held):
    docs, active = r["documents"], r["activeDocument"]
    doc = docs[active]
    if len(docs) == 2 and active == 1 and not doc["dirty"] and not doc["reading"] and (held == "" or doc["cells"] == int(held)):
        return "yes"
    return "%d books open, the active one %s" % (len(docs), json.dumps(doc)[:300])
PY
reopened() {
    look reopened '{"method":"ui.inspect"}' "$1" >"$work/opened.txt" && [ "$(cat "$work/opened.txt")" = yes ]
}

for run in "${seeds[@]}"; do
    seed=${run%@*} language=
    [ "$seed" = "$run" ] || language=${run#*@}
    cp "$work/book.$ext" "$work/session.$ext"
    start_program "$work/session.$ext"
    until_reply '{"method":"ui.inspect"}' '"grid":\[' "no grid"
    # A book given by its path: how many cells it holds once read, for the
    # saved book's open below (which may show its pages, not a grid).
    if [ -f "$book" ]; then
        until_reply '{"method":"ui.inspect"}' '"documents":\[\{"cells":[0-9]+,"dirty":false,"reading":false' "the book's read"
        held=$(ask '{"method":"ui.inspect"}' | grep -o '"documents":\[{"cells":[0-9]*' | grep -o '[0-9]*$')
    fi
    # The session's own client; the script's stays idle meanwhile.
    if ! /usr/bin/python3 "$driver" "$client" "$port" "$seed" "$events" "$work/events.$seed.jsonl" "$work/undone.$seed.xlsx" \
        $language >"$work/driver.txt" 2>&1; then
        echo "seed $seed: $(cat "$work/driver.txt")"
        # A program that stopped answering may not end on TERM either.
        kill -KILL "$pid" 2>/dev/null || true
        echo "the events sent (kept as $(keep_failed "$work/events.$seed.jsonl" "random_session_events.jsonl")):"
        tail -40 "$work/events.$seed.jsonl" | sed 's/^/  /'
        fail "random session $seed"
    fi
    cat "$work/driver.txt"
    ! grep -q "Sanitizer\|runtime error" "$work/err.txt" || fail "seed $seed: a sanitizer report"
    # The saved book opens again in the program with its cells: its bytes,
    # under a name no open document has (the saved book's own name is the
    # session's document, which an open would only bring to the front), read
    # into a document of their own beside the session's.
    cp "$work/undone.$seed.xlsx" "$work/reopened.$seed.xlsx"
    ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$work/reopened.$seed.xlsx\"}}" >"$work/reply.txt" ||
        fail "seed $seed: the saved book did not open: $(cat "$work/reply.txt")"
    eventually reopened "${held:-}" || fail "seed $seed: the saved book opened without its ${held:-} cells: $(cat "$work/opened.txt")"
    [ -f "$book" ] || until_reply '{"method":"cell.get","params":{"cell":"Sheet1!D2"}}' '"value":255.5' "seed $seed: the saved book opened without its cells"
    quit_program
    "$client" convert "$work/undone.$seed.xlsx" "$work/undone.json" >/dev/null 2>"$work/convert.txt" ||
        fail "seed $seed: the undone book does not read back: $(tail -2 "$work/convert.txt")"
    saved_form "$work/undone.json" >"$work/undone.form"
    if ! cmp -s "$work/opened.form" "$work/undone.form"; then
        saved_form "$work/opened.json" lines >"$work/opened.lines"
        saved_form "$work/undone.json" lines >"$work/undone.lines"
        diff -u "$work/opened.lines" "$work/undone.lines" >"$work/form.diff" || true
        echo "seed $seed: the book with every edit undone differs from the book as opened:"
        head -40 "$work/form.diff" | sed 's/^/  /'
        echo "the events sent (kept as $(keep_failed "$work/events.$seed.jsonl" "random_session_events.jsonl"))"
        fail "random session $seed: undo"
    fi
done

[ -f "$book" ] && { echo "random sessions passed on $book: seeds ${seeds[*]}, $events events each"; exit 0; }
# LibreOffice Calc reads the last saved book's cells as it shows them once
# opened (through its bridge: in a test run, one of the run's shared
# offices).
/usr/bin/python3 "$root/scripts/calc_sheet_cells.py" "$work/undone.${seed}.xlsx" "$work/calc.json" >"$work/calc.txt" 2>&1 ||
    fail "Calc's bridge could not open the saved book: $(tail -3 "$work/calc.txt")"
/usr/bin/python3 - "$work/calc.json" <<'PY' 2>"$work/check.txt" || fail "Calc's cells of the saved book: $(tail -1 "$work/check.txt")"
import json, sys
cells = json.load(open(sys.argv[1]))["cells"]["Sheet1"]
row = lambda n: [cells.get("%s%d" % (c, n), {}).get("opened", "") for c in "ABCD"]
assert row(1) == ["Region", "Q1", "Q2", "Total"], row(1)
assert row(2) == ["North", "120", "135.5", "255.5"], row(2)
assert row(4) == ["Sum", "218", "236.5", "down"], row(4)
PY
echo "random sessions passed: seeds ${seeds[*]}, $events events each"
