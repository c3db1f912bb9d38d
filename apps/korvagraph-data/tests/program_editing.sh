#!/usr/bin/env bash
# The editing road of the real program under SDL's dummy video driver,
# driven through its control channel: values typed into cells and a formula
# into the formula bar (the cell showing it as it is typed), a reference
# pointed with the arrows, Escape, a refused formula, copy and paste, undo
# and redo, typing across cells with Tab, a failed save and a save as .xlsx
# that LibreOffice Calc opens with the same values and formulas; then the
# window's own file dialog: a PDF exported, a new workbook saved, one
# opened, and Save in the prompt before the window closes.
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4 golden=$5 golden_drag=$6
. "$(dirname "$0")/control_session.sh"
input_of() { ask "{\"method\":\"cell.get\",\"params\":{\"cell\":\"$1\"}}"; }
# The middle height of the named widget of the last frame (the formula bar
# lies under the ribbon).
define_looks <<'PY'
@look
def middle_y_of(r, name):
    w = [w for w in r["widgets"] if w.get("name") == name]
    return str((w[0]["rect"][1] + w[0]["rect"][3]) / 2) if w else None
PY
middle_y_of() { look middle_y_of '{"method":"ui.inspect"}' "$1" || { echo "no $1" >&2; return 1; }; }

start_program
until_reply '{"method":"ui.inspect"}' '"grid":\[' "no grid"

# 1. Numbers typed into the cells, each ended with Enter (the next row is selected).
ask '{"method":"ui.cell.click","params":{"cell":"A1"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"A1"' "A1 not selected"
for n in 1 2 3; do
    ask "{\"method\":\"ui.text\",\"params\":{\"text\":\"$n\"}}" >/dev/null
    until_reply '{"method":"ui.inspect"}' '"mode":"Enter"' "typing $n opened no editor"
    ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
    until_reply "{\"method\":\"cell.get\",\"params\":{\"cell\":\"A$n\"}}" "\"input\":\"$n\"" "A$n"
done
until_reply '{"method":"document.inspect"}' '"activeCell":"A4"' "Enter did not move down"
# The undo list names each entry's own action, the newest first.
click_widget "Undo list"
until_reply '{"method":"ui.inspect"}' '"name":"Undo Typing \\"3\\" in A3"' "the undo list's newest entry"
for n in 2 1; do
    ask '{"method":"ui.inspect"}' | holds -F "Undo Typing \\\"$n\\\" in A$n" || fail "the undo list has no entry for A$n"
done
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
eventually not reply_holds '{"method":"ui.inspect"}' -F 'Undo Typing' || true
ask '{"method":"ui.inspect"}' | holds -F 'Undo Typing' && fail "Escape left the undo list open"

# 2. =SUM(A1:A3) typed into the formula bar.
bar_y=$(middle_y_of formula_bar) || fail "no formula bar"
ask "{\"method\":\"ui.click\",\"params\":{\"x\":400,\"y\":$bar_y}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"formulaBar":true' "a click on the formula bar opened no edit there"
ask '{"method":"ui.text","params":{"text":"=SUM(A1:A3)"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"text":"=SUM\(A1:A3\)"' "the formula bar did not take the text"
# The cell shows the text as the bar edits it (its editor only mirrors the bar's).
until_reply '{"method":"ui.widgets","params":{"name":"Cell editor"}}' '"focused":false.*"value":"=SUM\(A1:A3\)"' \
    "the cell does not follow the formula bar's edit"
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"A4"}}' '"input":"=SUM\(A1:A3\)"' "A4"
input_of A4 | holds '"value":6' || fail "A4's value: $(input_of A4)"
# Cells pointed at while the formula bar edits: a click after "=" enters
# the cell's reference, the next click replaces it, one after "+" adds
# another; a formula ending in a reference takes none, so a click enters it
# and selects the cell clicked.
ask '{"method":"ui.cell.click","params":{"cell":"D2"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"D2"' "D2 not selected"
ask "{\"method\":\"ui.click\",\"params\":{\"x\":400,\"y\":$bar_y}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"formulaBar":true' "a click on the formula bar opened no edit there"
while IFS='|' read -r typed cell text; do
    [ -n "$typed" ] && ask "{\"method\":\"ui.text\",\"params\":{\"text\":\"$typed\"}}" >/dev/null
    [ -n "$typed" ] && until_reply '{"method":"ui.inspect"}' '"point":true' "'$typed' in the formula bar invites no reference"
    ask "{\"method\":\"ui.cell.click\",\"params\":{\"cell\":\"$cell\"}}" >/dev/null
    until_reply '{"method":"ui.inspect"}' "\"formulaBar\":true,\"point\":true,\"text\":\"${text//+/\\+}\"" "a click on $cell in the formula bar's edit"
done <<'TABLE'
=|A1|=A1
|A2|=A2
+|A3|=A2+A3
TABLE
ask '{"method":"ui.edit.cancel"}' >/dev/null
ask "{\"method\":\"ui.click\",\"params\":{\"x\":400,\"y\":$bar_y}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"formulaBar":true' "a click on the formula bar opened no edit there"
ask '{"method":"ui.text","params":{"text":"=A1"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"point":false,"text":"=A1"' "the formula bar did not take =A1"
ask '{"method":"ui.cell.click","params":{"cell":"A3"}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"D2"}}' '"input":"=A1"' "a click did not enter =A1"
until_reply '{"method":"document.inspect"}' '"activeCell":"A3"' "the click did not select A3"
ask '{"method":"edit.undo","params":{}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"D2"}}' '"input":""' "undo left D2"

# 3. A reference pointed with the arrows: "=" in B1, Left points at A1.
ask '{"method":"ui.cell.click","params":{"cell":"B1"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"B1"' "B1 not selected"
ask '{"method":"ui.text","params":{"text":"="}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"point":true' "= does not invite a reference"
ask '{"method":"ui.inspect"}' | holds '"mode":"Point"' || fail "the status bar after = typed: $(ask '{"method":"ui.inspect"}' | grep -o '"mode":"[A-Za-z]*"')"
ask '{"method":"ui.key","params":{"key":"ArrowLeft"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"text":"=A1"' "Left did not point at A1"
ask '{"method":"ui.text","params":{"text":"*10"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"text":"=A1\*10"' "typing after the reference"
ask '{"method":"ui.inspect"}' | holds '"mode":"Enter"' || fail "the status bar after =A1*10 typed: $(ask '{"method":"ui.inspect"}' | grep -o '"mode":"[A-Za-z]*"')"
# The in-cell editor and the formula bar with the reference coloured,
# against the reviewed picture (KG_UPDATE_GOLDEN=1 writes it instead).
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/editing.png\"}}" | holds '"width":1440' || fail "screenshot"
if [ "${KG_UPDATE_GOLDEN:-}" = 1 ]; then cp "$work/editing.png" "$golden"; fi
"$compare" "$work/editing.png" "$golden" || { fail "screenshot differs from $golden (kept as $(keep_failed "$work/editing.png" "grid_editing_formula.got.png"))"; }
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"B1"}}' '"input":"=A1\*10"' "B1"

# 4. Escape restores the old value.
ask '{"method":"ui.cell.click","params":{"cell":"A2"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"A2"' "A2 not selected"
ask '{"method":"ui.text","params":{"text":"99"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"text":"99"' "typing 99"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"mode":"Ready"' "Escape left the editor open"
input_of A2 | holds '"input":"2"' || fail "Escape changed A2: $(input_of A2)"

# 5. A formula that does not parse is refused, told in the user's words
# under the program's name; the editor stays open.
ask '{"method":"ui.edit.begin","params":{"text":"=1+*2"}}' >/dev/null
rc=0; ask '{"method":"ui.edit.commit"}' >"$work/refused.txt" || rc=$?
[ $rc -eq 1 ] || fail "a refused commit exits $rc"
grep -q '"ok":false' "$work/refused.txt" || fail "refusal: $(cat "$work/refused.txt")"
ask '{"method":"ui.inspect"}' | holds '"text":"=1+\*2"' || fail "the refused edit closed"
ask '{"method":"ui.inspect"}' | holds '"message":{' || fail "no message shown"
ask '{"method":"ui.inspect"}' | holds -F '"message":{"text":"There'"'"'s a problem with this formula: “*” at character 4 is out of place. An operator needs a value on each side.","title":"CellForge"}' \
    || fail "the refusal's message: $(ask '{"method":"ui.inspect"}' | grep -o '"message":{[^}]*}')"
ask '{"method":"ui.message.dismiss"}' >/dev/null
ask '{"method":"ui.edit.cancel"}' >/dev/null
input_of A2 | holds '"input":"2"' || fail "the refused formula reached A2"

# 6. Copy A1:B1 with Ctrl+C and paste at A6 with Ctrl+V: the reference moves.
ask '{"method":"command","params":{"command":"selection.set","params":{"range":"A1:B1"}}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"C","ctrl":true}}' >/dev/null
settle
ask '{"method":"command","params":{"command":"selection.set","params":{"range":"A6"}}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"V","ctrl":true}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"B6"}}' '"input":"=A6\*10"' "the paste"
input_of A6 | holds '"input":"1"' || fail "A6: $(input_of A6)"

# 7. Undo takes the paste back, redo brings it again.
ask '{"method":"edit.undo","params":{}}' >/dev/null
input_of B6 | holds '"input":"=A6' && fail "undo left B6"
ask '{"method":"edit.redo","params":{}}' >/dev/null
input_of B6 | holds '"input":"=A6\*10"' || fail "redo: $(input_of B6)"

# Typed across cells without waiting, as a user types: Tab commits and moves
# right, Shift+Tab commits and moves left, Enter commits and moves down; the
# editor keeps the focus, so nothing typed after a Tab is lost. Undone again
# (the saved book below holds the cells above alone).
ask '{"method":"ui.cell.click","params":{"cell":"C10"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"C10"' "C10 not selected"
for step in 'text north' 'key Tab' 'text south' 'key Tab' 'text east' 'shift Tab' 'text west' 'key Enter'; do
    set -- $step
    case $1 in
        text) ask "{\"method\":\"ui.text\",\"params\":{\"text\":\"$2\"}}" >/dev/null ;;
        key) ask "{\"method\":\"ui.key\",\"params\":{\"key\":\"$2\"}}" >/dev/null ;;
        shift) ask "{\"method\":\"ui.key\",\"params\":{\"key\":\"$2\",\"shift\":true}}" >/dev/null ;;
    esac
done
until_reply '{"method":"document.inspect"}' '"activeCell":"D11"' "Enter after Shift+Tab did not move down from D10"
for want in C10:north D10:west E10:east; do
    input_of "${want%%:*}" | holds "\"input\":\"${want#*:}\"" || fail "${want%%:*} after typing with Tab: $(input_of "${want%%:*}")"
done
ask '{"method":"ui.inspect"}' | holds '"mode":"Ready"' || fail "Enter left the editor open"
for _ in 1 2 3 4; do ask '{"method":"edit.undo","params":{}}' >/dev/null; done
input_of C10 | holds '"input":""' || fail "undo left C10: $(input_of C10)"

# A word a number reader knows, typed, stays the text typed (a cell holds no
# infinity). Undone again.
ask '{"method":"ui.cell.click","params":{"cell":"C12"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"C12"' "C12 not selected"
ask '{"method":"ui.text","params":{"text":"Infinity"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"C12"}}' '"input":"Infinity"' "C12"
input_of C12 | holds '"type":"text","value":"Infinity"' || fail "typed Infinity: $(input_of C12)"
ask '{"method":"edit.undo","params":{}}' >/dev/null
input_of C12 | holds '"input":""' || fail "undo left C12: $(input_of C12)"

# Alt+= under A1:A4 writes their sum, and the "=" the key types
# after its press opens no editor. Undone again.
ask '{"method":"ui.cell.click","params":{"cell":"A5"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"A5"' "A5 not selected"
ask '{"method":"ui.key","params":{"key":"Equals","alt":true,"text":"="}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"A5"}}' '"input":"=SUM\(A1:A4\)"' "Alt+= wrote no sum in A5"
settle
ask '{"method":"ui.inspect"}' | holds '"mode":"Ready"' || fail "Alt+= left the editor open: $(ask '{"method":"ui.inspect"}' | grep -o '"cellEdit":{[^}]*}')"
ask '{"method":"edit.undo","params":{}}' >/dev/null
input_of A5 | holds '"input":""' || fail "undo left A5: $(input_of A5)"

# The name box: a reference typed there and Enter go to it.
box_y=$(middle_y_of "Name box") || fail "no name box"
ask "{\"method\":\"ui.click\",\"params\":{\"x\":50,\"y\":$box_y}}" >/dev/null
settle
ask '{"method":"ui.text","params":{"text":"C7"}}' >/dev/null
settle
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"C7"' "the name box did not go to C7"

# A drag from C2 to D4 selects C2:D4 with C2 active; while the button is
# held the name box shows the range's size (and the screenshot the range
# outlined), after the release the address.
name_box() { look py '{"method":"ui.widgets"}' "[w.get('value') for w in r if w.get('name') == 'Name box'][0]"; }
name_box_is() { [ "$(name_box)" = "$1" ]; }
until_name_box() { eventually name_box_is "$1" || fail "the name box $2: $(name_box)"; }
d4=$(look py '{"method":"ui.cell.click","params":{"cell":"D4"}}' "printed(r['x'], r['y'])")
ask '{"method":"ui.cell.drag","params":{"from":"C2","to":"D4","hold":true}}' >/dev/null
until_name_box "3R x 2C" "during the drag"
shot grid_cell_drag "$golden_drag"
ask "{\"method\":\"ui.release\",\"params\":{\"x\":${d4% *},\"y\":${d4#* }}}" >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"C2".*"selection":"C2:D4"' "the drag's selection"
until_name_box C2 "after the drag"

# 8. A save into a folder that cannot be written (a file stands where its
# folder would be: refused for every user) fails with its message; the
# workbook stays open and changed.
: >"$work/not-a-folder"
rc=0; ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/not-a-folder/book.xlsx\"}}" >"$work/save.txt" || rc=$?
[ $rc -eq 1 ] || fail "a failed save exits $rc: $(cat "$work/save.txt")"
ask '{"method":"ui.inspect"}' | holds '"dirty":true' || fail "the failed save marked the book saved"

# 9. Saved as .xlsx; LibreOffice Calc reads the same values and formulas.
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/book.xlsx\"}}" >/dev/null || fail "save"
ask '{"method":"ui.inspect"}' | holds '"dirty":false' || fail "the saved book is still marked changed"

# 10. With no desktop dialog (no display here) the window draws its own
# file dialog: its name field has the focus, so a path typed and Enter
# choose. Export › Create PDF, Ctrl+S on a new workbook, Ctrl+O, and Save
# in the prompt before the window closes each go through it.
chooser_takes() {
    until_reply '{"method":"ui.inspect"}' '"name":"fileChooser"' "$2 showed no file dialog"
    ask "{\"method\":\"ui.text\",\"params\":{\"text\":\"$1\"}}" >/dev/null
    ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
    [ -n "${3:-}" ] || until_reply '{"method":"ui.inspect"}' '"dialog":null' "the file dialog stayed after $2"
}
run ui.backstage '{"page":"export"}'
settle
click_widget "Create PDF"
chooser_takes "$work/sheet.pdf" "Create PDF"
until_reply '{"method":"ui.inspect"}' '"backstage":null' "the File view stayed after the export"
pdftotext "$work/sheet.pdf" - | holds -x 6 || fail "the exported PDF: $(pdftotext "$work/sheet.pdf" - | head -5)"
ask '{"method":"ui.key","params":{"key":"N","ctrl":true}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"title":"Book' "Ctrl+N opened no new workbook"
ask '{"method":"ui.text","params":{"text":"7"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"S","ctrl":true}}' >/dev/null
chooser_takes "$work/new.xlsx" "Ctrl+S on a new workbook"
unzip -p "$work/new.xlsx" | holds '<v>7</v>' || fail "Ctrl+S did not write the new workbook"
ask '{"method":"ui.inspect"}' | holds '"title":"new.xlsx' || fail "the saved book is not named for its file"
fixture=$root/components/engine/tests/data/xlsx/calc_sheet_features.xlsx
ask '{"method":"ui.key","params":{"key":"O","ctrl":true}}' >/dev/null
chooser_takes "$fixture" "Ctrl+O"
until_reply '{"method":"ui.inspect"}' '"title":"calc_sheet_features.xlsx' "Ctrl+O did not open the workbook"
ask '{"method":"ui.key","params":{"key":"N","ctrl":true}}' >/dev/null
# 11. An edit in progress is written before the window leaves its sheet or
# goes: the Next sheet arrow, a sheet's tab, the File tab, the window's
# close (the new book is changed only by the text still being typed, and
# the prompt asks about it).
run home.insertSheet '{}'
run sheet.activate '{"sheet":0}'
# The centre of the sheet tab INDEX of the last frame, or with "arrow" of
# the Next sheet arrow (left of the first tab: 44 points before its edge).
tab_at() { look tab_centre '{"method":"ui.inspect"}' "$@"; }
sheet_name() { look py '{"method":"ui.inspect"}' "r['sheetTabs'][$1]['name']"; }
first=$(sheet_name 0) second=$(sheet_name 1)
# A typed TEXT, then a click at AT: the text lands in CELL, SHEET is shown.
typed_then_click() {
    ask "{\"method\":\"ui.text\",\"params\":{\"text\":\"$1\"}}" >/dev/null
    until_reply '{"method":"ui.inspect"}' "\"edit\":{[^}]*\"text\":\"$1\"" "typing $1 opened no editor"
    ask "{\"method\":\"ui.click\",\"params\":{$2}}" >/dev/null
    until_reply "{\"method\":\"cell.get\",\"params\":{\"cell\":\"'$3'!A1\"}}" "\"input\":\"$1\"" "$1 is not in $3!A1 after $5"
    until_reply '{"method":"document.inspect"}' "\"activeSheet\":$4," "$5 did not show sheet $4"
}
typed_then_click left "$(tab_at 0 arrow)" "$first" 1 "the Next sheet arrow"
typed_then_click right "$(tab_at 0)" "$second" 0 "a click on the first tab"
# Sixteen sheets overflow the tab strip: the last one shown scrolls the strip
# to show its tab whole, where a click on it takes it again after the one
# before it was chosen.
for _ in $(seq 1 14); do run home.insertSheet '{}'; done
run sheet.activate '{"sheet":15}'
settle
run sheet.activate '{"sheet":14}'
settle
ask "{\"method\":\"ui.click\",\"params\":{$(tab_at 15)}}" >/dev/null
until_reply '{"method":"document.inspect"}' '"activeSheet":15,' "a click on the last tab after the strip scrolled to it"
run sheet.activate "{\"sheet\":\"$first\"}"
ask '{"method":"ui.text","params":{"text":"filed"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"edit":{[^}]*"text":"filed"' "typing filed opened no editor"
click_widget File
until_reply '{"method":"ui.inspect"}' '"backstage":"[A-Za-z]' "the File tab opened no File view"
ask "{\"method\":\"cell.get\",\"params\":{\"cell\":\"'$first'!A1\"}}" | holds '"input":"filed"' || fail "the File view lost the typed text"
run ui.backstage '{"page":"close"}'
# A switch to another workbook writes the text into its own.
book=$(look py '{"method":"ui.inspect"}' "r['activeDocument']")
ask '{"method":"ui.text","params":{"text":"switched"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"edit":{[^}]*"text":"switched"' "typing switched opened no editor"
run window.activate '{"index":0}'
ask '{"method":"ui.inspect"}' | holds '"edit":null' || fail "the edit stayed open over another workbook"
run window.activate "{\"index\":$book}"
ask "{\"method\":\"cell.get\",\"params\":{\"cell\":\"'$first'!A1\"}}" | holds '"input":"switched"' || fail "the switch to another workbook lost the typed text"
run file.close '{"force":true}'
ask '{"method":"ui.key","params":{"key":"N","ctrl":true}}' >/dev/null
ask '{"method":"ui.text","params":{"text":"5"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"edit":{[^}]*"text":"5"' "typing 5 opened no editor"
ask '{"method":"app.quit"}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"Don.t Save"' "no save-changes prompt for the text being typed"
settle
ask '{"method":"ui.dialog.click","params":{"name":"Save"}}' >/dev/null
chooser_takes "$work/on-close" "Save in the prompt" and-the-window-closes
program_ends "Save in the prompt"
unzip -p "$work/on-close.xlsx" | holds '<v>5</v>' || fail "Save in the prompt did not write the book"

/usr/bin/python3 "$root/scripts/calc_sheet_cells.py" "$work/book.xlsx" "$work/calc.json" \
    >/dev/null 2>&1 || fail "Calc's bridge could not open the saved book"
# The first sheet's used area as Calc shows it on opening (one start of Calc
# for the values and the formulas), row by row as its CSV export would give it.
csv=$(/usr/bin/python3 - "$work/calc.json" <<'PY'
import json, re, sys
sheets = json.load(open(sys.argv[1]))["cells"]
cells = next(iter(sheets.values())) if sheets else {}
at = {}
for ref, cell in cells.items():
    col, row = re.fullmatch(r"([A-Z]+)([0-9]+)", ref).groups()
    at[(int(row), sum((ord(c) - 64) * 26 ** i for i, c in enumerate(reversed(col))))] = cell.get("opened", "")
rows = max((r for r, _ in at), default=0)
cols = max((c for _, c in at), default=0)
for r in range(1, rows + 1):
    print(",".join(at.get((r, c), "") for c in range(1, cols + 1)))
PY
) || fail "Calc's cells: $(head -c 600 "$work/calc.json")"
expected='1,10
2,
3,
6,
,
1,10'
[ "$csv" = "$expected" ] || fail "Calc's values: $csv"
for formula in '=SUM(A1:A3)' '=A1\*10' '=A6\*10'; do
    grep -q "\"$formula\"" "$work/calc.json" || fail "Calc does not read $formula: $(head -c 600 "$work/calc.json")"
done
echo "editing session passed"
