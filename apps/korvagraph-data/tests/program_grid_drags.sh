#!/usr/bin/env bash
# The grid's drags and the bottom bars in the real program under SDL's dummy
# video driver, driven through its control channel on a Calc-made workbook
# with a chart, a picture and a table (scripts/gen-calc-grid-drags-book.py):
# the chart moved by a drag and resized by its corner, a column widened by
# dragging its header border and another fitted by a double click, a series
# filled with the fill handle, panes frozen by dragging the freeze grips,
# each drag undone in one step to the book as it was and redone; a sheet
# renamed through its tab menu and moved by dragging its tab; a sheet copied
# through the tab menu's Move or Copy dialog and moved back through it
# (undone and redone), protected and unprotected through its protect entry;
# whole lines selected by clicks, Shift and Ctrl clicks and drags on the
# headers; a range moved by its border and a column by its header, each
# undone to the book as it was; the status bar's sum of a selection; the
# table filtered through its filter button's pop-up (a drag from the button
# opens it too); the status bar, the
# outline gutter and the filter pop-up against their reviewed pictures;
# saved, and LibreOffice Calc reads the widths, the frozen panes, the
# series, the sheet names, the chart's new place and size and the filter of
# the copy; the tab menu's Tab Color palette against its reviewed picture.
# KG_UPDATE_GOLDEN=1 writes the screenshots over the golden
# pictures instead of comparing (review them before committing).
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4 book=$5 golden_status=$6 golden_outline=$7 golden_filter=$8 golden_tab_color=$9
. "$(dirname "$0")/control_session.sh"
define_looks <<'PY'
# The value at a JSON path of a reply (`d` the reply, its "result" below it).
@look
def field(r, path):
    return str(eval("d" + path, globals(), {"d": {"result": r}}))
@look
def chart(r):
    o = r["objects"][0]
    return " ".join(str(v) for v in [o["at"], *o["rect"]])
# The centre ("X Y") of the first widget named NAME in the role menu_item or ROLE over the tab bar.
@look
def menu_entry(r, name, role):
    for w in r:
        if w.get("name") == name and w.get("role") in ("menu_item", role) and w["rect"][3] < 900:
            x = w["rect"]
            return "%s %s" % ((x[0] + x[2]) / 2, (x[1] + x[3]) / 2)
    return ""
@look
def dialog_shows_ok(r, name):
    d = r["dialog"]
    return bool(d) and d["name"] == name and "   OK   " in d["widgets"]
@look
def tint(r):
    names = [w.get("name", "") for w in r]
    swatches = [n for n in names[names.index("Theme Colors"):] if n.startswith("#")]
    return swatches[2 * 10 + 4]  # the third row, the fifth column: a tint of Accent 1
@look
def listed(r):
    rows = [w["name"] for w in r if w["role"] == "button" and w["name"] in ("Notes", "Notes (2)", "Revenue")]
    return rows == ["Revenue"]
@look
def filter_button(r):
    b = r["filterButtons"][0]
    return "%s %s" % (b["rect"][0] + b["rect"][2] / 2, b["rect"][1] + b["rect"][3] / 2) if b["cell"] == "H22" else None
PY
inspect() { look field '{"method":"ui.inspect"}' "$1"; }
# The centre of a cell on screen (the cell is clicked: the selection moves
# there before the next request).
centre() {
    look field "{\"method\":\"ui.cell.click\",\"params\":{\"cell\":\"$1\"}}" "['result']['$2']"
    until_reply '{"method":"document.inspect"}' "\"activeCell\":\"$1\"" "$1 not selected" >&2
}
drag() { ask "{\"method\":\"ui.drag\",\"params\":{\"x\":$1,\"y\":$2,\"toX\":$3,\"toY\":$4,\"steps\":${5:-8}}}" >/dev/null; }
journal_has() { ask '{"method":"engine.journal","params":{}}' | holds "$1"; }
# The book as it is before a drag (saved), and after it: one undo takes the
# drag back (the book saves as it did before), one redo brings it again.
mark() { ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/last.xlsx\"}}" >/dev/null || fail "save"; }
undo_redo() {
    ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/before.xlsx\"}}" >/dev/null || fail "save before $1"
    ask '{"method":"edit.undo","params":{}}' >/dev/null
    ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/undone.xlsx\"}}" >/dev/null || fail "save after undoing $1"
    ask '{"method":"edit.redo","params":{}}' >/dev/null
    ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/redone.xlsx\"}}" >/dev/null || fail "save after redoing $1"
    cmp -s "$work/before.xlsx" "$work/redone.xlsx" || fail "redo did not bring $1 back whole"
    cmp -s "$work/before.xlsx" "$work/undone.xlsx" && fail "undo did not take $1 back"
    cmp -s "$work/undone.xlsx" "$work/last.xlsx" || fail "one undo did not restore the book as it was before $1"
}

cp "$book" "$work/book.xlsx"
start_program "$work/book.xlsx"
until_reply '{"method":"ui.inspect"}' '"grid":\[' "no grid"

# Where the cells are: the centres of A1, B1 and A2 give the column width,
# the row height and the edges of the cells.
xa=$(centre A1 x); xb=$(centre B1 x); y1=$(centre A1 y); y2=$(centre A2 y)
w=$(calc "$xb - $xa"); h=$(calc "$y2 - $y1")
left=$(calc "$xa - $w / 2"); top=$(calc "$y1 - $h / 2"); header=$(calc "$top - 10")

# 0. The chart moved by a drag from its middle (its anchor a new cell) and
# resized from its bottom-right corner (the anchor stays).
chart() { look chart '{"method":"ui.inspect"}'; }
read -r start x y cw ch < <(chart)
[ "$start" = J2 ] || fail "the chart starts at $start"
mark
drag "$(calc "$x + $cw / 2")" "$(calc "$y + $ch / 2")" "$(calc "$x + $cw / 2 + 130")" "$(calc "$y + $ch / 2 + 60")"
until_reply '{"method":"document.inspect"}' '"charts":\[\{"at":"[K-Z][0-9]+"' "the drag did not move the chart"
undo_redo "the chart's move"
read -r moved x y cw ch < <(chart)
mark
drag "$(calc "$x + $cw - 2")" "$(calc "$y + $ch - 2")" "$(calc "$x + $cw - 2 + 90")" "$(calc "$y + $ch - 2 + 45")"
chart_resized() { read -r resized _ _ nw _ < <(chart); [ "$nw" != "$cw" ]; }
eventually chart_resized || true
[ "$nw" != "$cw" ] || fail "the corner drag did not resize the chart"
[ "$resized" = "$moved" ] || fail "the resize moved the chart from $moved to $resized"
undo_redo "the chart's resize"

# 1. Column A widened by 40 points: its border dragged right.
border=$(calc "$xa + $w / 2")
mark
drag "$border" "$header" "$(calc "$border + 40")" "$header"
until_reply '{"method":"engine.journal","params":{}}' '"cols":"A:A","width":'"$(calc "round(($w + 40) / 0.8)")" "the widening drag"
undo_redo "the widening"

# 2. Column C fitted to its long note by a double click on its right border.
xc=$(centre C1 x)
mark
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$(calc "$xc + $w / 2"),\"y\":$header,\"count\":2}}" >/dev/null
until_reply '{"method":"engine.journal","params":{}}' 'home.autofitColumnWidth","params":\{"cols":"C:C"' "the autofit"
undo_redo "the autofit"

# 3. The series 1, 2 in D2:D3 filled down to D6 with the fill handle.
ask '{"method":"command","params":{"command":"selection.set","params":{"range":"D2:D3"}}}' >/dev/null
xd=$(centre D2 x); y3=$(centre A3 y); y6=$(centre A6 y)
ask '{"method":"command","params":{"command":"selection.set","params":{"range":"D2:D3"}}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"Sum: 3"' "D2:D3 not selected"
mark
drag "$(calc "$xd + $w / 2 - 1")" "$(calc "$y3 + $h / 2 - 1")" "$xd" "$y6"
until_reply '{"method":"cell.get","params":{"cell":"D6"}}' '"value":5' "the fill"
# The filled range is selected, the active cell kept.
until_reply '{"method":"document.inspect"}' '"selection":"D2:D6"' "the fill left the filled range D2:D6 unselected"
ask '{"method":"document.inspect"}' | holds '"activeCell":"D2"' || fail "the fill moved the active cell"
undo_redo "the fill"

# 3a. A press on a list validation's drop-down button that drags away
# opens the list, as a click does, and selects no cells.
ask '{"method":"command","params":{"command":"data.validation","params":{"range":"H30","type":"list","formula1":"\"low,high\""}}}' >/dev/null \
    || fail "data.validation list"
# The button stands right of the cell, as high as the row (H and I are
# equally wide: its left edge is halfway between their centres).
xr=$(centre I30 x)
read -r xl yl < <(look field '{"method":"ui.cell.click","params":{"cell":"H30"}}' "['result']['x'], d['result']['y']" | tr -d '(),')
until_reply '{"method":"document.inspect"}' '"activeCell":"H30"' "H30 not selected"
drag "$(calc "($xl + $xr) / 2 + 8")" "$yl" "$(calc "$xl + 3 * $w")" "$(calc "$yl + 4 * $h")"
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"H30","kind":"list"\}' "a drag from the drop-down button opened no list"
ask '{"method":"document.inspect"}' | holds '"selection":"H30"' || fail "a drag from the drop-down button selected cells: $(ask '{"method":"document.inspect"}')"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":null' "Escape left the list open"

# 3b. The filled D2:D6 moved two columns right by its border, undone in one
# step and then taken back, so that the series stays where it was filled.
ask '{"method":"command","params":{"command":"selection.set","params":{"range":"D2:D6"}}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"Sum: 15"' "D2:D6 not selected"
y4=$(centre A4 y)
ask '{"method":"command","params":{"command":"selection.set","params":{"range":"D2:D6"}}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"Sum: 15"' "D2:D6 not selected again"
mark
drag "$(calc "$xd - $w / 2 + 1")" "$y4" "$(calc "$xd - $w / 2 + 1 + 2 * $w")" "$y4"
until_reply '{"method":"cell.get","params":{"cell":"F6"}}' '"value":5' "the move by the border"
# (A redo leaves the selection where the undo put it, so only the cells
# are compared after it.)
ask '{"method":"edit.undo","params":{}}' >/dev/null
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/undone.xlsx\"}}" >/dev/null || fail "save after undoing the move"
cmp -s "$work/undone.xlsx" "$work/last.xlsx" || fail "one undo did not restore the book as it was before the move"
ask '{"method":"edit.redo","params":{}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"F6"}}' '"value":5' "the move redone"
until_reply '{"method":"cell.get","params":{"cell":"D6"}}' '"type":"empty"' "the redone move left D6"
ask '{"method":"edit.undo","params":{}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"D6"}}' '"value":5' "the move taken back"

# 3c. Column D, selected whole, moved right by its header: one undo gives
# the book back as it was; then taken back as well.
ask '{"method":"command","params":{"command":"selection.set","params":{"range":"D:D"}}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"Sum: 15"' "column D not selected"
mark
drag "$xd" "$header" "$(calc "$xd + 2 * $w + $w / 2")" "$header"
until_reply '{"method":"cell.get","params":{"cell":"D6"}}' '"type":"empty"' "the column move by its header"
ask '{"method":"edit.undo","params":{}}' >/dev/null
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/undone.xlsx\"}}" >/dev/null || fail "save after undoing the column move"
cmp -s "$work/undone.xlsx" "$work/last.xlsx" || fail "one undo did not restore the book as it was before the column move"
until_reply '{"method":"cell.get","params":{"cell":"D6"}}' '"value":5' "the column move undone"

# 4. Panes frozen: the column grip dragged to the border of B and C, the
# row grip to the border of rows 2 and 3; each one command.
xb=$(centre B1 x)
mark
drag "$left" "$(calc "$top - 19")" "$(calc "$xb + $w / 2")" "$(calc "$top + 100")"
until_reply '{"method":"engine.journal","params":{}}' '"view.freezePanes","params":\{"cell":"C1"' "the column freeze"
undo_redo "the column freeze"
rows_grip_x=$(calc "$left - 28 + 3")
mark
drag "$rows_grip_x" "$top" "$rows_grip_x" "$(calc "$y2 + $h / 2")"
until_reply '{"method":"engine.journal","params":{}}' '"view.freezePanes","params":\{"cell":"C3"' "the row freeze"
undo_redo "the row freeze"

# 5. The status bar sums a selection: B2:B5 holds 10, 7, 4 and 9.
ask '{"method":"command","params":{"command":"selection.set","params":{"range":"B2:B5"}}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"Sum: 30"' "the status bar's sum"
inspect "['result']['statusBar']" | holds "'Average: 7.5', 'Count: 4', 'Sum: 30'" || fail "status: $(inspect "['result']['statusBar']")"
# The pointer off the freeze grip, so that no tip covers the picture.
ask '{"method":"ui.move","params":{"x":900,"y":600}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"hoverCell":"[A-Z]+[0-9]+"' "the pointer over the cells"
shot grid_status_bar "$golden_status"

# 5b. Whole lines selected by their headers: a click, a Shift click from
# the anchor, a Ctrl click adding a column and a second one taking it out,
# a drag over the row headers.
selected() { until_reply '{"method":"document.inspect"}' "\"selection\":\"$1\"" "$2 selected $(look field '{"method":"document.inspect"}' "['result']['selection']"), not $1"; }
header_click() { ask "{\"method\":\"ui.click\",\"params\":{\"x\":$1,\"y\":$header${2:+,\"$2\":true}}}" >/dev/null; }
header_click "$xb"; selected "B:B" "a click on B's header"
header_click "$xd" shift; selected "B:D" "a Shift click on D's header"
header_click "$(calc "$xd + 2 * $w")" ctrl; selected "B:D,F:F" "a Ctrl click on F's header"
header_click "$(calc "$xd + 2 * $w")" ctrl; selected "B:D" "a second Ctrl click on F's header"
row_header_x=$(calc "$left - 12")
drag "$row_header_x" "$y2" "$row_header_x" "$y6"; selected "2:6" "a drag over the row headers from 2 to 6"

# A right click on tab $1 and a click on its menu's entry $2 (the entry
# shown once the menu is up).
tab_menu() {
    local x y entry
    x=$(inspect "['result']['sheetTabs'][$1]['rect'][0] + 20"); y=$(inspect "['result']['sheetTabs'][$1]['rect'][1] + 15")
    ask "{\"method\":\"ui.click\",\"params\":{\"x\":$x,\"y\":$y,\"button\":\"right\"}}" >/dev/null
    menu_entry() {
        entry=$(look menu_entry '{"method":"ui.widgets"}' "$2" "${3:-menu_item}")
        [ -n "$entry" ]
    }
    eventually menu_entry "$@" || fail "the tab menu has no $2 entry"
    ask "{\"method\":\"ui.click\",\"params\":{\"x\":${entry% *},\"y\":${entry#* }}}" >/dev/null
}
# Waits until the open dialog is of kind $1 and shows its OK button.
dialog_shows_ok() { look dialog_shows_ok '{"method":"ui.inspect"}' "$1"; }
dialog_up() { eventually dialog_shows_ok "$1" || fail "the $1 dialog did not open"; }
ok() { ask '{"method":"ui.dialog.click","params":{"name":"   OK   "}}' | holds '"x":' || fail "OK in $1"; }

# 6. "Sales" renamed "Revenue" through its tab menu (the name is selected
# when renaming starts: typing replaces it).
tab_y=$(inspect "['result']['sheetTabs'][0]['rect'][1] + 15")
tab_menu 0 Rename
until_reply '{"method":"ui.inspect"}' '"tabRename":"Sales"' "Rename did not start renaming"
# The field takes the focus, its name selected, in the frames after.
settle
ask '{"method":"ui.text","params":{"text":"Revenue"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"tabRename":"Revenue"' "typing the new name"
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"name":"Revenue"' "the rename"

# 6b. The tab menu's Tab Color is the colour palette with the theme
# colours and their tints: a tint clicked colours the tab (then undone, the
# book as it was).
tab_menu 0 "Tab Color" menu  # a submenu button
eventually reply_holds '{"method":"ui.widgets"}' '"name":"Theme Colors"' || true
settle
shot grid_tab_color_menu "$golden_tab_color"
tint=$(look tint '{"method":"ui.widgets"}')
mark
click_widget "$tint"
until_reply '{"method":"engine.journal","params":{}}' "\"sheet.tabColor\".*\"color\":\"$tint\"" "the tab colour $tint"
ask '{"method":"edit.undo","params":{}}' >/dev/null

# 7. "Revenue" dragged one tab to the right: it moves after "Notes".
x0=$(inspect "['result']['sheetTabs'][0]['rect'][0] + 20"); w0=$(inspect "['result']['sheetTabs'][0]['rect'][2]")
drag "$x0" "$tab_y" "$(calc "$x0 + $w0")" "$tab_y"
until_reply '{"method":"ui.inspect"}' '"sheetTabs":\[\{"name":"Notes"' "the tab move"

# 7b. "Notes" copied to the end through the tab menu's Move or Copy dialog
# (the clicked tab is the one moved), and "Revenue" protected and
# unprotected through the menu's protect entry, which follows the state.
tab_menu 0 "Move or Copy$(printf '\u2026')"
dialog_up moveSheet
ask '{"method":"ui.dialog.set","params":{"field":"to","value":2}}' >/dev/null || fail "set the position"
ask '{"method":"ui.dialog.set","params":{"field":"copy","value":true}}' >/dev/null || fail "set the copy"
ok moveSheet
until_reply '{"method":"ui.inspect"}' '"sheetTabs":\[\{"name":"Notes".*"name":"Revenue".*"name":"Notes .2."' "the copy"
ask '{"method":"command","params":{"command":"sheet.activate","params":{"sheet":1}}}' >/dev/null
tab_menu 1 "Protect Sheet$(printf '\u2026')"
dialog_up protectSheet
ok protectSheet
until_reply '{"method":"engine.journal","params":{}}' '"review.protectSheet"' "the protection"
tab_menu 1 "Unprotect Sheet$(printf '\u2026')"
dialog_up unprotectSheet
ok unprotectSheet
until_reply '{"method":"engine.journal","params":{}}' '"review.unprotectSheet"' "the unprotection"
# 7c. The copy moved (not copied again) before "Revenue" through the same dialog: one undo takes it back.
tab_menu 2 "Move or Copy$(printf '\u2026')"
dialog_up moveSheet
ask '{"method":"ui.dialog.set","params":{"field":"to","value":1}}' >/dev/null || fail "set the position"
ok moveSheet
until_reply '{"method":"ui.inspect"}' '"sheetTabs":\[\{"name":"Notes".*"name":"Notes .2.".*"name":"Revenue"' "the move"
ask '{"method":"command","params":{"command":"edit.undo","params":{}}}' >/dev/null || fail "undo of the move"
until_reply '{"method":"ui.inspect"}' '"sheetTabs":\[\{"name":"Notes".*"name":"Revenue".*"name":"Notes .2."' "the move's undo"
ask '{"method":"command","params":{"command":"edit.redo","params":{}}}' >/dev/null || fail "redo of the move"
until_reply '{"method":"ui.inspect"}' '"sheetTabs":\[\{"name":"Notes".*"name":"Notes .2.".*"name":"Revenue"' "the move's redo"

# 7d. The status bar's All sheets opens the searchable list of the visible
# sheets: typed letters filter it ("rev" leaves Revenue) and Enter
# activates the sheet.
ask '{"method":"command","params":{"command":"sheet.activate","params":{"sheet":0}}}' >/dev/null
click_widget "All sheets"
until_reply '{"method":"ui.inspect"}' '"name":"Type to filter' "the sheet list's filter box"
ask '{"method":"ui.text","params":{"text":"rev"}}' >/dev/null
listed() { look listed '{"method":"ui.widgets"}'; }
PAUSE=0.1 eventually listed || true
listed || fail "the filtered sheet list: $(ask '{"method":"ui.widgets"}' | head -c 600)"
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeSheet":2' "the sheet picked from the list"

# 8. The outline gutter of the rows 8 to 10 grouped under their total.
ask '{"method":"command","params":{"command":"sheet.activate","params":{"sheet":2}}}' >/dev/null
ask '{"method":"command","params":{"command":"selection.set","params":{"range":"B11"}}}' >/dev/null
shot grid_outline_gutter "$golden_outline"

# 9. The table's filter button opens the list of its column (H22); "east"
# searched and Enter keeps East only.
read -r fx fy < <(look filter_button '{"method":"ui.inspect"}') || fail "no filter button on the table's H22"
# A press that drags away from the button opens the same list and
# selects nothing; Escape closes it.
drag "$fx" "$fy" "$(calc "$fx + 60")" "$(calc "$fy + 50")"
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"H22","kind":"filter"\}' "a drag from the filter button opened no list"
ask '{"method":"document.inspect"}' | holds '"selection":"B11"' || fail "a drag from the filter button selected cells: $(ask '{"method":"document.inspect"}')"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":null' "Escape left the filter list open"
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$fx,\"y\":$fy}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"H22","kind":"filter"\}' "the filter button opened no list"
shot grid_filter_popup "$golden_filter"
ask '{"method":"ui.text","params":{"text":"east"}}' >/dev/null
settle
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":null' "Enter left the filter list open"

# Saved; LibreOffice Calc (one start for both books) reads the widths,
# panes, series, names, the chart's place and size and the filter.
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/saved.xlsx\"}}" >/dev/null || fail "save"
quit_program
/usr/bin/python3 "$root/scripts/calc_sheet_layout.py" "$work/book.xlsx" "$work/calc_before.json" - \
    "$work/saved.xlsx" "$work/calc.json" >/dev/null 2>&1 || fail "Calc's bridge could not open the books"
/usr/bin/python3 - "$work/calc_before.json" "$work/calc.json" "$resized" <<'EOF' 2>"$work/check.txt" || { fail "Calc reads (the book kept as $(keep_failed "$work/saved.xlsx" "grid_drags_saved.xlsx")): $(cat "$work/check.txt")"; }
import json, sys
before, after = (json.load(open(p)) for p in sys.argv[1:3])
chart = lambda d: next(s for s in d["objects"]["shapes"] if s["kind"] == "OLE2Shape")
b, a = chart(before), chart(after)
assert a["cell"] == sys.argv[3], (a, sys.argv[3])
assert a["width"] > b["width"] + 2000 and a["height"] > b["height"] + 1000, (a, b)
assert after["objects"]["hidden_rows"] == [24, 25, 26, 28], after["objects"]["hidden_rows"]
assert after["objects"]["filter"] == [{"field": 0, "values": ["East"]}], after["objects"]["filter"]
names = [s["name"] for s in after["sheets"]]
assert names == ["Notes", "Notes (2)", "Revenue"], names
assert after["sheets"][1]["cells"] == after["sheets"][0]["cells"], "the copy holds what Notes holds"
old, new = before["sheets"][0], after["sheets"][2]
# Column A 50 pixels (7 characters of the book's font: 13 to 15 mm as Calc
# sizes characters) wider, C twice as wide after the fit, B as it was.
assert 1300 < new["widths"][0] - old["widths"][0] < 1500, (old["widths"], new["widths"])
assert new["widths"][2] > old["widths"][2] * 2, new["widths"]
assert abs(new["widths"][1] - old["widths"][1]) < 30, new["widths"]
for cell, text in {"D2": "1", "D3": "2", "D4": "3", "D5": "4", "D6": "5"}.items():
    assert new["cells"].get(cell) == text, (cell, new["cells"].get(cell))
assert after["frozen"]["sheet"] == "Revenue" and after["frozen"]["column"] == 2 and after["frozen"]["row"] == 2, after["frozen"]
EOF
echo "grid drags session passed"
