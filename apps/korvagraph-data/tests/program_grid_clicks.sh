#!/usr/bin/env bash
# What a user does with the pointer and the keys on a workbook with a link,
# a check box, an accounting column and a long validation list, in the real
# program (SDL's dummy video driver, driven through the control channel):
# the corner box selects the sheet, the check box toggles, the link goes to
# its cell, the Font and Number Format boxes opened and left with Enter
# change nothing, Shift+Down past the window's edge scrolls the grid,
# Alt+Down opens the list (against its reviewed picture), a finger dragged
# pans the sheet and one held still opens the cell menu, and a text box
# edited and saved with Ctrl+S keeps its text, which LibreOffice Calc reads
# (with the cells, converted to CSV).
# KG_UPDATE_GOLDEN=1 writes the screenshot over the golden picture instead
# of comparing (review it before committing).
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4 golden_list=$5
. "$(dirname "$0")/control_session.sh"
inspect() { look py '{"method":"ui.inspect"}' "$1"; }
document() { look py '{"method":"document.inspect"}' "$1"; }
value_of() { look py "{\"method\":\"cell.get\",\"params\":{\"cell\":\"$1\"}}" "json.dumps(r.get('value'))"; }
journal_count() { look py '{"method":"engine.journal","params":{}}' "len(r)"; }

# The book, made by our own commands: a link to a far cell, a check box,
# an accounting column, a list rule on B6 whose 60 entries come from Z1:Z60.
{
    printf '{"command":"cell.set","args":{"cell":"A1","input":"Item"}}\n'
    printf '{"command":"cell.set","args":{"cell":"B1","input":"Amount"}}\n'
    for r in 2 3 4 5; do printf '{"command":"cell.set","args":{"cell":"B%s","input":"%s"}}\n' "$r" "$((r * 1250))"; done
    printf '{"command":"home.accounting","args":{"range":"B2:B5"}}\n'
    printf '{"command":"home.fontName","args":{"range":"B2:B5","name":"Georgia"}}\n'
    printf '{"command":"home.numberFormat","args":{"range":"C2","format":"checkbox"}}\n'
    printf '{"command":"insert.link","args":{"cell":"A3","target":"Sheet1!H300","text":"Totals"}}\n'
    for r in $(seq 1 60); do printf '{"command":"cell.set","args":{"cell":"Z%s","input":"Choice %s"}}\n' "$r" "$r"; done
    printf '{"command":"data.validation","args":{"range":"B6","type":"list","formula1":"=$Z$1:$Z$60"}}\n'
    printf '{"command":"selection.set","args":{"cell":"A1"}}\n'
} >"$work/steps.jsonl"
"$client" new "$work/book.json" >/dev/null || fail "kg-sheet new"
"$client" exec "$work/book.json" --script "$work/steps.jsonl" >/dev/null 2>"$work/exec.txt" || fail "kg-sheet exec: $(tail -3 "$work/exec.txt")"
"$client" convert "$work/book.json" "$work/book.xlsx" >/dev/null || fail "kg-sheet convert"

start_program "$work/book.xlsx"
until_reply '{"method":"ui.inspect"}' '"grid":\[' "no grid"
settle

# 1. The corner box (left of the column headers, above the row headers).
read -r gx gy < <(inspect "' '.join(str(v + 6) for v in r['grid'][:2])")
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$gx,\"y\":$gy}}" >/dev/null
until_reply '{"method":"document.inspect"}' '"A1:XFD1048576"' "the corner box did not select the sheet"

# 2. The check box toggles on a click; the link's cell goes to its target.
[ "$(value_of C2)" = null ] || fail "C2 starts as $(value_of C2)"
ask '{"method":"ui.cell.click","params":{"cell":"C2"}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"C2"}}' '"value":true' "a click did not tick the check box"
ask '{"method":"ui.cell.click","params":{"cell":"A3"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"H300"' "a click on the link did not follow it"
until_reply '{"method":"ui.inspect"}' '"scroll":\[[0-9.]+,[1-9]' "the link's target is out of sight"

# 3. The Font and Number Format boxes on an accounting cell in Georgia:
# opened and left with Enter, they change nothing.
run selection.set '{"cell":"B3"}'
settle
before=$(journal_count)
for box in Font "Number Format"; do
    click_widget "$box"
    until_reply '{"method":"ui.inspect"}' '"focused":true' "the $box box opened no list"
    ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
    settle
    [ "$(journal_count)" = "$before" ] || fail "Enter in the $box box ran $(ask '{"method":"engine.journal","params":{}}')"
done
ask '{"method":"cell.get","params":{"cell":"B3"}}' | holds '"text":" \$ *3,750.00 "' ||
    ask '{"method":"cell.get","params":{"cell":"B3"}}' | holds '3,750' || fail "B3 changed: $(ask '{"method":"cell.get","params":{"cell":"B3"}}')"

# The pointer leaves the ribbon (no tip over the picture below).
ask '{"method":"ui.move","params":{"x":700,"y":600}}' >/dev/null
# 4. Shift+Down from A1 past the window's bottom edge: the grid follows.
run selection.set '{"cell":"A1"}'
until_reply '{"method":"ui.inspect"}' '"scroll":\[0(\.0)?,0(\.0)?\]' "A1 did not scroll back"
for _ in $(seq 1 45); do ask '{"method":"ui.key","params":{"key":"Down","shift":true}}' >/dev/null; done
until_reply '{"method":"document.inspect"}' '"A1:A46"' "45 Shift+Down did not select A1:A46"
until_reply '{"method":"ui.inspect"}' '"scroll":\[0(\.0)?,[1-9]' "the grid did not scroll with the selection"

# 5. Alt+Down on the list cell opens its list.
run selection.set '{"cell":"B6"}'
settle
ask '{"method":"ui.key","params":{"key":"Down","alt":true}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"B6","kind":"list"\}' "Alt+Down opened no list"
settle
shot grid_clicks_list "$golden_list"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":null' "Escape left the list open"

# 6. Touch: a finger dragged up the grid pans the sheet and selects
# nothing; a finger held still on a cell opens its menu (the long touch
# comes by the program's clock: the script waits for the menu).
run selection.set '{"cell":"A1"}'
until_reply '{"method":"ui.inspect"}' '"scroll":\[0(\.0)?,0(\.0)?\]' "A1 did not scroll back"
settle
touch() { ask "{\"method\":\"ui.touch\",\"params\":{\"phase\":\"$1\",\"x\":$2,\"y\":$3}}" >/dev/null; }
read -r cx cy < <(inspect "' '.join(str(v) for v in [r['grid'][0] + 200, r['grid'][1] + 300])")
touch down "$cx" "$cy"
for step in 1 2 3 4 5 6; do touch move "$cx" "$((${cy%.*} - step * 40))"; done
touch up "$cx" "$((${cy%.*} - 240))"
until_reply '{"method":"ui.inspect"}' '"scroll":\[0(\.0)?,[1-9]' "a touch drag did not pan the sheet"
settle
ask '{"method":"document.inspect"}' | holds '"activeCell":"A1"' ||
    fail "the touch pan selected: $(ask '{"method":"document.inspect"}' | head -c 400)"
run selection.set '{"cell":"B2"}'
settle
run selection.set '{"cell":"A1"}'
until_reply '{"method":"ui.inspect"}' '"scroll":\[0(\.0)?,0(\.0)?\]' "A1 did not scroll back"
settle
read -r lx ly < <(inspect "' '.join(str(v) for v in [r['grid'][0] + 200, r['grid'][1] + 100])")
touch down "$lx" "$ly"
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"[A-Z]+[0-9]+","kind":"cell"\}' "a long touch opened no cell menu"
touch up "$lx" "$ly"
settle
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":null' "Escape left the cell menu open"
run selection.set '{"cell":"A1"}'
settle

# 7. A text box edited and saved with Ctrl+S: the book holds the text.
ask '{"method":"command","params":{"command":"insert.textBox","params":{"at":"E3","width":160,"height":60,"text":"Draft"}}}' >/dev/null ||
    fail "insert.textBox"
until_reply '{"method":"ui.inspect"}' '"kind":"shape"' "no text box on the grid"
read -r tx ty < <(inspect "' '.join(str(o['rect'][0] + o['rect'][2] / 2) + ' ' + str(o['rect'][1] + o['rect'][3] / 2) for o in r['objects'] if o['kind'] == 'shape')")
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$tx,\"y\":$ty,\"count\":2}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"textBox":\{"id":[0-9]+,"text":"Draft"\}' "a double click did not edit the text box"
until_reply '{"method":"ui.inspect"}' '"mode":"Edit"' "the status bar does not say Edit"
ask '{"method":"ui.key","params":{"key":"End"}}' >/dev/null
ask '{"method":"ui.text","params":{"text":" final"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"text":"Draft final"' "typing into the text box"
ask '{"method":"ui.key","params":{"key":"S","ctrl":true}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"textBox":null' "Ctrl+S left the text box's edit pending"
until_reply '{"method":"document.inspect"}' '"dirty":false' "Ctrl+S did not save"
quit_program
/usr/bin/python3 "$root/scripts/calc_sheet_objects.py" "$work/book.xlsx" "$work/calc.json" - \
    >/dev/null 2>&1 || fail "Calc's bridge could not open the saved book"
/usr/bin/python3 - "$work/calc.json" <<'PY' || { fail "Calc's reading (the book kept as $(keep_failed "$work/book.xlsx" "grid_clicks_saved.xlsx")): $(cat "$work/calc.json")"; }
import json, sys
after = json.load(open(sys.argv[1]))
assert [s.get("text") for s in after["shapes"] if s["kind"] == "CustomShape"] == ["Draft final"], after["shapes"]
PY
# Calc's own reading of the saved cells: the amounts of the accounting
# column, the ticked check box and the link's text. The office's temporary
# files go to the work folder, and with it.
mkdir -p "$work/lo-tmp"
TMPDIR="$work/lo-tmp" soffice "-env:UserInstallation=file://$work/lo-profile" --headless --norestore --convert-to csv \
    --outdir "$work/csv" "$work/book.xlsx" >/dev/null 2>&1 || fail "soffice --convert-to csv"
/usr/bin/python3 - "$work/csv/book.csv" <<'PY' 2>"$work/csv.txt" || fail "Calc's CSV of the saved book: $(tail -1 "$work/csv.txt")"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8")))
assert rows[0][:2] == ["Item", "Amount"], rows[0]
assert rows[1][2] == "TRUE", rows[1]
assert rows[2][0] == "Totals", rows[2]
assert [r[1] for r in rows[1:5]] == ["2500", "3750", "5000", "6250"], rows[1:5]
PY
echo "grid clicks session passed"
