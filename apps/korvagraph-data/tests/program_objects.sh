#!/usr/bin/env bash
# Drawing objects and the grid's pop-ups in the real program (SDL's dummy
# video driver, driven through the control channel) on a Calc-made book
# with a chart, a picture and a filtered list: the sheet with its objects,
# the cell menu, the Selection pane bringing an object forward, a text box
# edited over the grid, the pen and the eraser, a note and an input
# message, a list validation's drop-down, the sheet shown right to left
# (its objects moved whole, the selected chart's source ranges outlined on
# the mirrored cells); the sheet and the pop-ups against their reviewed
# pictures, saved, and LibreOffice Calc reading the text box's text.
# (The chart's move and resize and the filter pop-up run in the grid drags
# session, the format pane, the PivotTable Fields pane and the Comments
# pane in the full ribbon session.) KG_UPDATE_GOLDEN=1 writes the
# screenshots over the golden pictures instead of comparing (review them
# before committing).
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4 book=$5 golden_sheet=$6 golden_menu=$7 golden_tips=$8 golden_list=$9 golden_rtl=${10}
. "$(dirname "$0")/control_session.sh"
# A number of the last inspection: `pick EXPR` with the reply as `r`.
pick() { look py '{"method":"ui.inspect"}' "$1"; }
chart() { look py '{"method":"document.inspect"}' "json.dumps(r['sheets'][0]['charts'][0]['at'])"; }

cp "$book" "$work/book.xlsx"
start_program "$work/book.xlsx"
until_reply '{"method":"ui.inspect"}' '"kind":"chart"' "no chart on the grid"
[ "$(chart)" = '"C2"' ] || fail "the chart starts at $(chart)"

shot objects_sheet "$golden_sheet"

# 5. A secondary click on a cell opens the cell menu; Escape closes it.
ask '{"method":"ui.click","params":{"x":700,"y":500,"button":"right"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"[A-Z]+[0-9]+","kind":"cell"\}' "no cell menu"
shot objects_cell_menu "$golden_menu"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":null' "Escape left the cell menu open"

# The Selection pane lists the sheet's objects; an object's ▲ brings it
# forward through the command road; closed again.
ask '{"method":"command","params":{"command":"ui.dialog","params":{"name":"selectionPane"}}}' >/dev/null || fail "ui.dialog selectionPane"
until_reply '{"method":"ui.inspect"}' '"taskPane":"selection"' "no Selection pane"
until_reply '{"method":"ui.inspect"}' '"name":"\u25b2"|"name":"▲"' "the Selection pane lists no object"
click_widget "▲"
until_reply '{"method":"engine.journal","params":{}}' '"arrange.bringForward","params":\{"id":[0-9]+,"kind":"' "▲ sent nothing"
ask '{"method":"command","params":{"command":"edit.undo","params":{}}}' >/dev/null || fail "undo of bring forward"
click_widget Close
until_reply '{"method":"ui.inspect"}' '"taskPane":null' "Close left the Selection pane open"
ask '{"method":"ui.click","params":{"x":700,"y":500}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"selectedChart":null' "a click on the cells kept the chart selected"

# 6. A text box: a double click edits its text over it, Escape cancels, a
# press outside commits.
ask '{"method":"command","params":{"command":"insert.textBox","params":{"at":"H30","width":160,"height":60,"text":"Note"}}}' >/dev/null \
    || fail "insert.textBox"
until_reply '{"method":"ui.inspect"}' '"kind":"shape"' "no text box on the grid"
read -r tx ty < <(pick "' '.join(str(o['rect'][0] + o['rect'][2] / 2) + ' ' + str(o['rect'][1] + o['rect'][3] / 2) for o in r['objects'] if o['kind'] == 'shape')")
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$tx,\"y\":$ty,\"count\":2}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"textBox":\{"id":[0-9]+,"text":"Note"\}' "a double click did not edit the text box"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"textBox":null' "Escape left the text box editing"
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$tx,\"y\":$ty,\"count\":2}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"textBox":\{' "the second double click"
ask '{"method":"ui.key","params":{"key":"End"}}' >/dev/null
ask '{"method":"ui.text","params":{"text":" kept"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"text":"Note kept"' "typing into the text box"
# Ctrl+S while the text is being edited writes the text first and saves
# the book with it; no S is typed.
ask '{"method":"ui.key","params":{"key":"S","ctrl":true}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"textBox":null' "Ctrl+S left the text box's edit pending"
until_reply '{"method":"document.inspect"}' '"dirty":false' "Ctrl+S in the text box did not save"
unzip -p "$work/book.xlsx" 'xl/drawings/*.xml' | holds "Note kept" || fail "the book Ctrl+S saved lacks the typed text"
# A press outside commits a second edit.
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$tx,\"y\":$ty,\"count\":2}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"textBox":\{"id":[0-9]+,"text":"Note kept"\}' "a third double click"
ask '{"method":"ui.click","params":{"x":1000,"y":700}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"textBox":null' "a press outside did not commit"

# 7. The pen draws one stroke by a drag; the eraser takes it away.
ask '{"method":"command","params":{"command":"draw.pen","params":{"on":true}}}' >/dev/null || fail "draw.pen"
ask '{"method":"ui.drag","params":{"x":900,"y":600,"toX":1100,"toY":660,"steps":6}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"shapes":2' "the pen drew no stroke"
# With the pen over the cells the arrow keys leave the active cell alone.
active=$(look py '{"method":"document.inspect"}' "r['activeCell']")
ask '{"method":"ui.key","params":{"key":"Down"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"Right"}}' >/dev/null
settle
until_reply '{"method":"document.inspect"}' "\"activeCell\":\"$active\"" "an arrow key moved the active cell under the pen"
ask '{"method":"command","params":{"command":"draw.eraser","params":{"on":true}}}' >/dev/null || fail "draw.eraser"
ask '{"method":"ui.drag","params":{"x":1000,"y":560,"toX":1000,"toY":700,"steps":12}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"shapes":1' "the eraser left the stroke"
ask '{"method":"command","params":{"command":"draw.eraser","params":{"on":false}}}' >/dev/null || fail "draw.eraser off"

# 8. A note under the pointer and the active cell's input message.
ask '{"method":"command","params":{"command":"review.newNote","params":{"cell":"D30","text":"Check this figure","author":"Ann"}}}' >/dev/null \
    || fail "review.newNote"
ask '{"method":"command","params":{"command":"data.validation","params":{"range":"F34","type":"whole","operator":"greater","formula1":"0","inputTitle":"Amount","inputMessage":"A whole number above zero"}}}' >/dev/null \
    || fail "data.validation"
read -r nx ny < <(look py '{"method":"ui.cell.click","params":{"cell":"D30"}}' "printed(r['x'], r['y'])")
ask '{"method":"command","params":{"command":"selection.set","params":{"range":"F34"}}}' >/dev/null
ask "{\"method\":\"ui.move\",\"params\":{\"x\":$nx,\"y\":$ny}}" >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"F34"' "F34 not selected"
shot objects_tips "$golden_tips"

# 9. A list validation's drop-down button opens its choices; a click on one
# writes it into the cell.
ask '{"method":"command","params":{"command":"data.validation","params":{"range":"H40","type":"list","formula1":"\"low,high\""}}}' >/dev/null \
    || fail "data.validation list"
read -r lx ly < <(look py '{"method":"ui.cell.click","params":{"cell":"H40"}}' "printed(r['x'], r['y'])")
until_reply '{"method":"document.inspect"}' '"activeCell":"H40"' "H40 not selected"
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$(calc "$lx + 25.6 + 8"),\"y\":$ly}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"H40","kind":"list"\}' "the drop-down button opened no list"
shot objects_list "$golden_list"
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$(calc "$lx + 20"),\"y\":$(calc "$ly + 8 + 6 + 12 + 25")}}" >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"H40"}}' '"input":"high"' "the chosen entry did not reach H40"

# 9d. Right to left: the cells mirror, the chart and the picture move whole
# to their mirrored places (the chart reads as drawn), and the selected
# chart's source ranges are outlined on the mirrored cells; back to left to right.
run selection.set '{"cell":"A1"}'
read -r x y w h < <(pick "' '.join(str(v) for v in r['objects'][0]['rect'])")
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$(calc "$x + $w / 2"),\"y\":$(calc "$y + $h / 2")}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"selectedChart":[0-9]' "a click on the chart did not select it"
run view.rightToLeft '{"on":true}'
settle
shot objects_right_to_left "$golden_rtl"
run view.rightToLeft '{"on":false}'
# Ctrl+V with the chart still selected pastes nothing over the cells the
# selection held before (A1).
run cell.set '{"cell":"Z1","input":"copied"}'
run edit.copy '{"range":"Z1"}'
ask '{"method":"ui.inspect"}' | holds '"selectedChart":[0-9]' || fail "the chart is no longer selected"
ask '{"method":"ui.key","params":{"key":"V","ctrl":true}}' >/dev/null
settle
ask '{"method":"cell.get","params":{"cell":"A1"}}' | holds '"input":"copied"' && fail "Ctrl+V with a chart selected pasted into A1"
# Nor does Enter, which pastes the cells under the copy marquee.
run selection.set '{"cell":"Z1"}'
ask '{"method":"ui.key","params":{"key":"C","ctrl":true}}' >/dev/null
until_reply '{"method":"ui.inspect"}' 'Select destination and press Enter' "Ctrl+C left no copy marquee"
run selection.set '{"cell":"A1"}'
ask '{"method":"ui.inspect"}' | holds '"selectedChart":[0-9]' || fail "the chart is no longer selected"
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
settle
ask '{"method":"cell.get","params":{"cell":"A1"}}' | holds '"input":"copied"' && fail "Enter with a chart selected pasted into A1"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
run edit.undo '{}'

# 10. Saved; Calc reads the text box's text.
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/saved.xlsx\"}}" >/dev/null || fail "save"
quit_program
/usr/bin/python3 "$root/scripts/calc_sheet_objects.py" "$work/saved.xlsx" "$work/calc.json" - \
    >/dev/null 2>&1 || fail "Calc's bridge could not open the saved book"
/usr/bin/python3 - "$work/calc.json" <<'PY' || { fail "Calc's reading (the book kept as $(keep_failed "$work/saved.xlsx" "objects_saved.xlsx")): $(cat "$work/calc.json")"; }
import json, sys
after = json.load(open(sys.argv[1]))
assert [s.get("text") for s in after["shapes"] if s["kind"] == "CustomShape"] == ["Note kept"], after["shapes"]
PY
echo "objects session passed"
