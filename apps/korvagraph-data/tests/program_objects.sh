#!/usr/bin/env bash
# Drawing objects and the grid's pop-ups in the real program (SDL's dummy
# video driver, driven through the control channel) on a Calc-made book
# with a chart, a picture and a filtered list: the chart moved and resized
# by drags (each one undo step, undone exactly) and its format pane opened
# by a double click (its legend set from the pane, undone, the pane
# closed; the chart's title typed and its series coloured red there), a
# PivotTable built by ticking fields in its Fields pane and its field moved
# between areas by a drag and by its menu (each one undo step), a threaded
# comment answered from its card in the Comments pane, the sheet shown right
# to left (its objects moved whole); the sheet, the panes and the pop-ups
# against their reviewed pictures, the list filtered through its filter
# button's pop-up, saved, and LibreOffice Calc reading the chart's new
# place and size, the filter, the chart's title and colour, the PivotTable's
# report cells and the comment. KG_UPDATE_GOLDEN=1 writes the screenshots
# over the golden pictures instead of comparing (review them before committing).
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4 book=$5 golden_sheet=$6 golden_filter=$7 golden_menu=$8 golden_tips=$9 golden_list=${10} golden_pane=${11} golden_pivot=${12} golden_comments=${13} golden_rtl=${14}
. "$(dirname "$0")/control_session.sh"
# A number of the last inspection: `pick EXPR` with the reply as `r`.
pick() { ask '{"method":"ui.inspect"}' | python3 -c "import json,sys; r=json.load(sys.stdin)['result']; print($1)"; }
chart() { ask '{"method":"document.inspect"}' | python3 -c "import json,sys; print(json.dumps(json.load(sys.stdin)['result']['sheets'][0]['charts'][0]['at']))"; }
journal_holds() { until_reply '{"method":"engine.journal","params":{}}' "$1" "$2"; }
anchor() { ask '{"method":"ui.inspect"}' | python3 -c "import json,sys; o=json.load(sys.stdin)['result']['objects'][0]; print(o['at'], o['rect'][2], o['rect'][3])"; }

cp "$book" "$work/book.xlsx"
start_program "$work/book.xlsx"
until_reply '{"method":"ui.inspect"}' '"kind":"chart"' "no chart on the grid"
[ "$(chart)" = '"C2"' ] || fail "the chart starts at $(chart)"

# 1. The chart moved by a drag from its middle: one object.move, its anchor a new cell.
read -r x y w h < <(pick "' '.join(str(v) for v in r['objects'][0]['rect'])")
cx=$(python3 -c "print($x + $w / 2)") cy=$(python3 -c "print($y + $h / 2)")
ask "{\"method\":\"ui.drag\",\"params\":{\"x\":$cx,\"y\":$cy,\"toX\":$(python3 -c "print($cx + 130)"),\"toY\":$(python3 -c "print($cy + 60)")}}" >/dev/null
until_reply '{"method":"document.inspect"}' '"charts":\[\{"at":"[E-Z][0-9]+"' "the drag did not move the chart"
moved=$(anchor)
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/moved.xlsx\"}}" >/dev/null || fail "save after the move"

# 2. Resized from its bottom-right corner: the size grows, the anchor stays.
read -r x y w h < <(pick "' '.join(str(v) for v in r['objects'][0]['rect'])")
bx=$(python3 -c "print($x + $w - 2)") by=$(python3 -c "print($y + $h - 2)")
ask "{\"method\":\"ui.drag\",\"params\":{\"x\":$bx,\"y\":$by,\"toX\":$(python3 -c "print($bx + 90)"),\"toY\":$(python3 -c "print($by + 45)")}}" >/dev/null
for _ in $(seq 1 200); do [ "$(anchor)" != "$moved" ] && break; sleep 0.05; done
resized=$(anchor)
[ "$resized" != "$moved" ] || fail "the corner drag did not resize the chart ($moved)"
[ "${resized%% *}" = "${moved%% *}" ] || fail "the resize moved the chart: $moved -> $resized"

# 3. One undo takes the resize back exactly, a redo puts it again.
ask '{"method":"command","params":{"command":"edit.undo","params":{}}}' >/dev/null || fail "undo"
until_reply '{"method":"ui.inspect"}' '"objects"' "inspect"
[ "$(anchor)" = "$moved" ] || fail "undo of the resize gives $(anchor), not $moved"
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/undone.xlsx\"}}" >/dev/null || fail "save after the undo"
cmp -s "$work/moved.xlsx" "$work/undone.xlsx" || fail "undo of the resize did not give back the book as it was"
ask '{"method":"command","params":{"command":"edit.redo","params":{}}}' >/dev/null || fail "redo"
[ "$(anchor)" = "$resized" ] || fail "redo gives $(anchor), not $resized"
shot objects_sheet "$golden_sheet"

# 4. The filter button of A1 opens the list; "east" searched and Enter keeps East only.
read -r fx fy < <(pick "' '.join(str(v) for v in [r['filterButtons'][0]['rect'][0] + r['filterButtons'][0]['rect'][2] / 2, r['filterButtons'][0]['rect'][1] + r['filterButtons'][0]['rect'][3] / 2])")
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$fx,\"y\":$fy}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"A1","kind":"filter"\}' "the filter button opened no list"
shot objects_filter_popup "$golden_filter"
ask '{"method":"ui.text","params":{"text":"east"}}' >/dev/null
sleep 0.3
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":null' "Enter left the filter list open"

# 5. A secondary click on a cell opens the cell menu; Escape closes it.
ask '{"method":"ui.click","params":{"x":700,"y":500,"button":"right"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"[A-Z]+[0-9]+","kind":"cell"\}' "no cell menu"
shot objects_cell_menu "$golden_menu"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":null' "Escape left the cell menu open"

# 5b. A double click on the chart selects it and opens its format pane.
read -r x y w h < <(pick "' '.join(str(v) for v in r['objects'][0]['rect'])")
ask '{"method":"ui.click","params":{"x":700,"y":500}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"selectedChart":null' "a click on the cells kept the chart selected"
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$(python3 -c "print($x + $w / 2)"),\"y\":$(python3 -c "print($y + $h / 2)"),\"count\":2}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"taskPane":"formatChart"' "a double click on the chart did not open its format pane"
until_reply '{"method":"ui.inspect"}' '"selectedChart":[0-9]' "the double click did not select the chart"
# The pane's Legend section opened by its title, "Top" chosen: one chart.set,
# undone in one step; the Close button takes the pane away.
click_widget Legend
until_reply '{"method":"ui.inspect"}' '"name":"Top"' "the Legend section did not open"
click_widget Top
until_reply '{"method":"engine.journal","params":{}}' '"chart.set","params":\{"chart":[0-9]+,"legend":"top"' "Top sent no chart.set"
shot objects_format_chart "$golden_pane"
ask '{"method":"command","params":{"command":"edit.undo","params":{}}}' >/dev/null || fail "undo of the legend"
until_reply '{"method":"document.inspect"}' '"redo":\["' "the legend's undo"
# The Series section's Fill… menu: Automatic gives the colour back to the chart.
click_widget Series
until_reply '{"method":"ui.inspect"}' '"name":"Fill…"' "the Series section did not open"
click_widget "Fill…"
until_reply '{"method":"ui.inspect"}' '"name":"Automatic"' "Fill… opened no palette"
click_widget Automatic
until_reply '{"method":"engine.journal","params":{}}' '"chart.formatSelection","params":\{"chart":[0-9]+,"color":null,"series":0\}' "Automatic sent nothing"
# A standard colour from the same menu colours the series red.
click_widget "Fill…"
until_reply '{"method":"ui.inspect"}' '"name":"#FF0000"' "Fill… opened no palette"
click_widget "#FF0000"
journal_holds '"chart.formatSelection","params":\{"chart":[0-9]+,"color":"#FF0000","series":0\}' "the red swatch sent nothing"
# The Chart Title section's field: a title typed and committed by Enter.
click_widget "Chart Title"
until_reply '{"method":"ui.inspect"}' '"name":"Chart Type"' "inspect"
# Asked again until the opened section's field is drawn.
for _ in $(seq 1 50); do
    title_field=$(ask '{"method":"ui.inspect"}' | python3 -c "
import json, sys
ws = json.load(sys.stdin)['result']['widgets']
top = next(w['rect'][3] for w in ws if w.get('name') == 'Chart Title')
l, t, r, b = min((w['rect'] for w in ws if w['role'] == 'text_edit' and w['rect'][1] >= top), key=lambda q: q[1])
print('\"x\":%s,\"y\":%s' % ((l + r) / 2, (t + b) / 2))" 2>/dev/null) && break
    sleep 0.1
done
[ -n "$title_field" ] || fail "no title field"
ask "{\"method\":\"ui.click\",\"params\":{$title_field}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"role":"text_edit","state":\{"enabled":true,"focused":true' "the click left the title field without the focus"
ask '{"method":"ui.text","params":{"text":"Amounts by region"}}' >/dev/null
sleep 0.3
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
journal_holds '"chart.set","params":\{"chart":[0-9]+,"title":"Amounts by region"\}' "the title field sent no chart.set"
click_widget Close
until_reply '{"method":"ui.inspect"}' '"taskPane":null' "Close left the pane open"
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
# Ctrl+S saves the book while the text is being edited; no S is typed.
ask '{"method":"ui.key","params":{"key":"S","ctrl":true}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"dirty":false' "Ctrl+S in the text box did not save"
until_reply '{"method":"ui.inspect"}' '"textBox":\{"id":[0-9]+,"text":"Note kept"\}' "Ctrl+S changed the text box's edit"
ask '{"method":"ui.click","params":{"x":1000,"y":700}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"textBox":null' "a press outside did not commit"

# 7. The pen draws one stroke by a drag; the eraser takes it away.
ask '{"method":"command","params":{"command":"draw.pen","params":{"on":true}}}' >/dev/null || fail "draw.pen"
ask '{"method":"ui.drag","params":{"x":900,"y":600,"toX":1100,"toY":660,"steps":6}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"shapes":2' "the pen drew no stroke"
# With the pen over the cells the arrow keys leave the active cell alone.
active=$(ask '{"method":"document.inspect"}' | python3 -c "import json,sys; print(json.load(sys.stdin)['result']['activeCell'])")
ask '{"method":"ui.key","params":{"key":"Down"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"Right"}}' >/dev/null
sleep 0.3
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
read -r nx ny < <(ask '{"method":"ui.cell.click","params":{"cell":"D30"}}' | python3 -c "import json,sys; r=json.load(sys.stdin)['result']; print(r['x'], r['y'])")
ask '{"method":"command","params":{"command":"selection.set","params":{"range":"F34"}}}' >/dev/null
ask "{\"method\":\"ui.move\",\"params\":{\"x\":$nx,\"y\":$ny}}" >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"F34"' "F34 not selected"
shot objects_tips "$golden_tips"

# 9. A list validation's drop-down button opens its choices; a click on one
# writes it into the cell.
ask '{"method":"command","params":{"command":"data.validation","params":{"range":"H40","type":"list","formula1":"\"low,high\""}}}' >/dev/null \
    || fail "data.validation list"
read -r lx ly < <(ask '{"method":"ui.cell.click","params":{"cell":"H40"}}' | python3 -c "import json,sys; r=json.load(sys.stdin)['result']; print(r['x'], r['y'])")
until_reply '{"method":"document.inspect"}' '"activeCell":"H40"' "H40 not selected"
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$(python3 -c "print($lx + 25.6 + 8)"),\"y\":$ly}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"H40","kind":"list"\}' "the drop-down button opened no list"
shot objects_list "$golden_list"
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$(python3 -c "print($lx + 20)"),\"y\":$(python3 -c "print($ly + 8 + 6 + 12 + 25)")}}" >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"H40"}}' '"input":"high"' "the chosen entry did not reach H40"

# 9b. A PivotTable of the list: its Fields pane shows while the active cell
# is on it; ticking Region puts it on the rows, ticking Amount in the
# values. Region's button dragged onto the Columns box moves it there in
# one undo step; its menu moves it to the report filter and back.
run insert.pivotTable '{"source":"Sales!A1:B7","destination":"Sales!M45","name":"Amounts"}'
run selection.set '{"cell":"M45"}'
until_reply '{"method":"ui.inspect"}' '"name":"PivotTable Fields"' "no PivotTable Fields pane on the PivotTable"
click_widget Region
journal_holds '"pivot.addField","params":\{"area":"rows","field":"Region","pivot":"Amounts"\}' "ticking Region"
click_widget Amount
journal_holds '"pivot.addField","params":\{"area":"values","field":"Amount","pivot":"Amounts"\}' "ticking Amount"
until_reply '{"method":"ui.inspect"}' '"name":"Region ▾"' "no Region button in the Rows box"
areas() { ask '{"method":"command","params":{"command":"pivot.fields","params":{"pivot":"Amounts"}}}' | python3 -c "
import json, sys
r = json.load(sys.stdin)['result']
print(' | '.join(','.join(f.get('field', '') for f in r[a]) for a in ('rows', 'columns', 'values', 'filters')))"; }
[ "$(areas)" = "Region |  | Amount | " ] || fail "the ticked fields give $(areas)"
ask "{\"method\":\"ui.drag\",\"params\":{$(widget_centre "Region ▾"),$(widget_centre Columns 0 40 | sed 's/"x"/"toX"/; s/"y"/"toY"/'),\"steps\":6}}" >/dev/null
journal_holds '"pivot.moveField","params":\{"field":"Region","from":"rows","pivot":"Amounts","to":"columns"\}' "the drop on Columns"
[ "$(areas)" = " | Region | Amount | " ] || fail "the drop gives $(areas)"
ask '{"method":"command","params":{"command":"edit.undo","params":{}}}' >/dev/null || fail "undo of the drop"
[ "$(areas)" = "Region |  | Amount | " ] || fail "the drop's undo gives $(areas)"
click_widget "Region ▾"
until_reply '{"method":"ui.inspect"}' '"name":"Move to Report Filter"' "Region's button opened no menu"
shot objects_pivot_pane "$golden_pivot"
click_widget "Move to Report Filter"
journal_holds '"pivot.moveField","params":\{"field":"Region","from":"rows","pivot":"Amounts","to":"filters"\}' "Move to Report Filter"
[ "$(areas)" = " |  | Amount | Region" ] || fail "the menu's move gives $(areas)"
until_reply '{"method":"ui.inspect"}' '"name":"Region ▾"' "no Region button in the Filters box"
click_widget "Region ▾"
until_reply '{"method":"ui.inspect"}' '"name":"Move to Row Labels"' "Region's button opened no menu"
click_widget "Move to Row Labels"
until_reply '{"method":"ui.inspect"}' '"popup":null' "inspect"
journal_holds '"pivot.moveField","params":\{"field":"Region","from":"filters","pivot":"Amounts","to":"rows"\}' "Move to Row Labels"
[ "$(areas)" = "Region |  | Amount | " ] || fail "the move back gives $(areas)"

# 9c. A threaded comment, answered from its card in the Comments pane (Enter sends the reply).
run selection.set '{"cell":"A9"}'
run review.newComment '{"cell":"A9","text":"Where does South stand?","author":"Ann"}'
dialog '{"name":"comments"}'
until_reply '{"method":"ui.inspect"}' '"name":"Reply…"' "the Comments pane shows no card"
click_widget "Reply…"
ask '{"method":"ui.text","params":{"text":"Lowest of the four"}}' >/dev/null
sleep 0.3
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
journal_holds '"review.replyComment","params":\{"cell":"A9","text":"Lowest of the four"\}' "Enter in the reply field sent nothing"
until_reply '{"method":"ui.inspect"}' '"name":"↳ [^"]*: Lowest of the four"' "the card shows no reply"
shot objects_comments_pane "$golden_comments"
click_widget Close
until_reply '{"method":"ui.inspect"}' '"taskPane":null' "Close left the Comments pane open"

# 9d. Right to left: the cells mirror, the chart and the picture move whole
# to their mirrored places (the chart reads as drawn); back to left to right.
run selection.set '{"cell":"A1"}'
run view.rightToLeft '{"on":true}'
sleep 0.5
shot objects_right_to_left "$golden_rtl"
run view.rightToLeft '{"on":false}'

# 10. Saved; Calc reads the chart at its new place and size and the filter.
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/saved.xlsx\"}}" >/dev/null || fail "save"
quit_program
/usr/bin/python3 "$root/scripts/calc_sheet_objects.py" "$work/saved.xlsx" "$work/calc.json" $((23000 + RANDOM % 1000)) \
    >/dev/null 2>&1 || fail "Calc's bridge could not open the saved book"
/usr/bin/python3 "$root/scripts/calc_sheet_objects.py" "$book" "$work/before.json" $((24000 + RANDOM % 1000)) \
    >/dev/null 2>&1 || fail "Calc's bridge could not open the original book"
python3 - "$work/before.json" "$work/calc.json" "${resized%% *}" <<'PY' || { cp "$work/saved.xlsx" "${TMPDIR:-/tmp}/objects_saved.xlsx"; fail "Calc's reading (the book kept in ${TMPDIR:-/tmp}): $(cat "$work/calc.json")"; }
import json, sys
before, after, cell = (json.load(open(sys.argv[1])), json.load(open(sys.argv[2])), sys.argv[3])
chart = lambda d: next(s for s in d["shapes"] if s["kind"] == "OLE2Shape")
b, a = chart(before), chart(after)
assert a["cell"] == cell, (a, cell)
assert a["x"] > b["x"] and a["y"] > b["y"], (a, b)
assert a["width"] > b["width"] and a["height"] > b["height"], (a, b)
assert after["hidden_rows"] == [3, 4, 5, 7], after["hidden_rows"]
assert after["filter"] == [{"field": 0, "values": ["East"]}], after["filter"]
assert [s.get("text") for s in after["shapes"] if s["kind"] == "CustomShape"] == ["Note kept"], after["shapes"]
assert after["charts"][0]["title"] == "Amounts by region", after["charts"]
assert after["charts"][0]["colors"][0] == "#FF0000", after["charts"]
cells = after["pivots"]["Amounts"]["cells"]
report = {cells[k]: cells["N" + k[1:]] for k in cells if k.startswith("M") and "N" + k[1:] in cells}
assert all(report.get(r) == v for r, v in [("East", "210"), ("West", "190"), ("North", "150"), ("South", "60")]), cells
assert any(t == "610" for t in cells.values()), cells
assert [c["cell"] for c in after["comments"] if "Where does South stand?" in c["text"]] == ["A9"], after["comments"]
PY
echo "objects session passed"
