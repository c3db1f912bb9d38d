#!/usr/bin/env bash
# Odd but legal use of the real program under SDL's dummy video driver,
# driven through its control channel: the window resized to tiny and huge
# sizes while a cell is edited, zoomed to its extremes with panes frozen, a
# clipboard far larger than a cell pasted into the cell editor, typing while
# a dialog is open, undo and redo sent in a burst over a fill of a whole
# column, control requests of odd values and shapes, and a quit while a
# long recalculation runs. Each time the program keeps running (or ends
# when asked, at once), keeps the user's data and keeps drawing.
set -euo pipefail
program=$1 client=$2
. "$(dirname "$0")/control_session.sh"
field() { /usr/bin/python3 -c "import json,sys; d=json.load(sys.stdin); print(eval('d' + sys.argv[1]))" "$1"; }
inspect() { ask '{"method":"ui.inspect"}' | field "$1"; }
cell_input() { ask "{\"method\":\"cell.get\",\"params\":{\"cell\":\"$1\"}}" | field "['result']['input']"; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended: $1"; }
# Whether the window still draws frames: one more drawn (each frame is
# painted whole at the window's size) and answered. (A screenshot would
# show the same at the cost of a PNG of up to 8K written each time.)
draws() { ask '{"method":"ui.frame","params":{"frames":1}}' | holds '"frame":[0-9]' || fail "no frame after $1"; }

start_program
run cell.set '{"cell":"B2","input":"kept"}'

# 1. Resized to a tiny and to huge sizes while B3 is being edited: the edit
# stays open with its text at every size, and Enter puts it in.
ask '{"method":"ui.cell.click","params":{"cell":"B3"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"B3"' "B3 not selected"
ask '{"method":"ui.text","params":{"text":"typed while resized"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"text":"typed while resized"' "the typing opened no edit"
for size in "120 80" "20000 300" "300 20000" "7680 4320" "1440 900"; do
    read -r w h <<<"$size"
    ask "{\"method\":\"ui.resize\",\"params\":{\"width\":$w,\"height\":$h}}" | holds '"ok":true' || fail "the resize to $w x $h"
    settle
    alive "a resize to $w x $h while editing"
    [ "$(inspect "['result']['edit']['text']")" = "typed while resized" ] || fail "the edit at $w x $h: $(inspect "['result']['edit']")"
    draws "resized-$w-$h"
done
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
eventually [ "$(cell_input B3)" = "typed while resized" ] || fail "Enter after the resizes left B3 as $(cell_input B3)"

# 2. The extreme zooms with panes frozen at D5, and with strips that start
# below row 1 and right of column A (Split at BZ400): the freeze is kept and
# the active cell stays on the window.
on_screen() {
    ask "{\"method\":\"ui.cell.click\",\"params\":{\"cell\":\"$1\"}}" | holds '"x":' || fail "$1 is off the window at $2 %"
}
run selection.set '{"range":"D5"}'
run view.freezePanes '{"cell":"D5"}'
for zoom in 10 400; do
    run view.zoom "{\"percent\":$zoom}"
    settle
    on_screen D5 $zoom
    draws "zoom-$zoom"
done
run view.freezePanes '{}'
run selection.set '{"range":"BZ400"}'
settle
run view.split '{}'
for zoom in 10 400; do
    run view.zoom "{\"percent\":$zoom}"
    settle
    on_screen BZ400 $zoom
    draws "split-zoom-$zoom"
done
ask '{"method":"document.inspect"}' | holds '"freeze":\[399,77\]' || fail "the zooms changed the freeze"
run view.split '{}'
run view.zoom '{"percent":100}'

# 3. A clipboard of 200,000 lines pasted into F1's editor: the editor stops
# one character past what a cell holds (its frames stay quick), and Enter
# cuts the text to 32,767 characters and says so.
run cell.set '{"cell":"A1","input":"1"}'
run edit.autoFill '{"source":"A1","target":"A1:A200000","mode":"series"}'
run selection.set '{"range":"A1:A200000"}'
ask '{"method":"ui.key","params":{"key":"C","ctrl":true}}' >/dev/null
settle
run selection.set '{"range":"F1"}'
settle
ask '{"method":"ui.key","params":{"key":"F2"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"edit":\{"cell":"F1"' "F2 opened no edit"
ask '{"method":"ui.key","params":{"key":"V","ctrl":true}}' >/dev/null
editor_length() { inspect "['result']['edit']['text'].__len__()"; }
eventually [ "$(editor_length)" -gt 1 ] || fail "the paste put nothing in the editor"
[ "$(editor_length)" = 32768 ] || fail "the editor holds $(editor_length) characters after the paste"
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' "longer than the 32,767 characters a cell holds; it was cut" "no word of the cut"
[ "$(ask '{"method":"cell.get","params":{"cell":"F1"}}' | field "['result']['input'].__len__()")" = 32767 ] || fail "F1 was not cut to 32,767"
ask '{"method":"ui.message.dismiss"}' >/dev/null

# 4. Typed text and keys while Format Cells is open go to the dialog, not
# to the cell behind it.
run selection.set '{"range":"B2"}'
dialog '{"name":"formatCells"}'
ask '{"method":"ui.text","params":{"text":"zzz"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"Delete"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"F2"}}' >/dev/null
settle
[ "$(inspect "['result']['edit']")" = None ] || fail "typing under the dialog opened an edit: $(inspect "['result']['edit']")"
[ "$(cell_input B2)" = kept ] || fail "typing under the dialog changed B2 to $(cell_input B2)"
ask '{"method":"ui.dialog.cancel"}' >/dev/null

# 5. A fill of the whole column C, then ten undos and redos sent at once
# with the keys: the column is filled after them; one undo takes it back,
# one redo brings it again.
run cell.set '{"cell":"C1","input":"1"}'
run cell.set '{"cell":"C2","input":"2"}'
run edit.autoFill '{"source":"C1:C2","target":"C:C","mode":"series"}'
value_of() { ask "{\"method\":\"cell.get\",\"params\":{\"cell\":\"$1\"}}" | field "['result']['value']"; }
[ "$(value_of C1048576)" = 1048576.0 ] || fail "the fill gave C1048576 $(value_of C1048576)"
for _ in $(seq 1 10); do
    printf '%s\n' '{"method":"ui.key","params":{"key":"Z","ctrl":true}}' '{"method":"ui.key","params":{"key":"Y","ctrl":true}}' >&"$client_in"
done
for _ in $(seq 1 20); do IFS= read -r _ <&"$client_out"; done
settle
[ "$(value_of C1048576)" = 1048576.0 ] || fail "after the burst of undos and redos C1048576 is $(value_of C1048576)"
run edit.undo '{}'
[ "$(value_of C1048576)" = None ] && [ "$(value_of C3)" = None ] || fail "one undo left the fill: $(value_of C3)"
run edit.redo '{}'
[ "$(value_of C1048576)" = 1048576.0 ] || fail "one redo did not bring the fill back"
alive "the undos and redos"

# 6. Requests of odd values and shapes: each refused with its reason (a
# line that is no request closes its connection), none changes the book.
# A choice that is none of its names, a reference past the sheet, a commit
# with nothing being edited, a tab or dialog that does not exist: each is
# named in its refusal rather than taken as a default.
active_cell() { ask '{"method":"document.inspect"}' | grep -o '"activeCell":"[A-Z0-9]*"'; }
active_before=$(active_cell)
while IFS='|' read -r request error; do
    reply=$(ask_once "$request") && fail "accepted: $request -> $reply"
    case $reply in *"$error"*) ;; *) fail "$request -> $reply" ;; esac
    alive "$request"
done <<'REQUESTS'
{"method":"ui.resize","params":{"width":1e308,"height":-1e308}}|must be a finite number
{"method":"ui.drag","params":{"x":0,"y":0,"toX":1e300,"toY":1,"steps":3}}|`toX` must be a finite number
{"method":"ui.touch","params":{"x":1,"y":1,"phase":"warp"}}|`phase` must be \"down\", \"move\" or \"up\" (not \"warp\")
{"method":"ui.cell.click","params":{"cell":"XFD1048577"}}|`cell` is XFD1048577: not a cell of the sheet (its last cell is XFD1048576)
{"method":"ui.cell.click","params":{"cell":"$XFE$1"}}|`cell` is $XFE$1: not a cell of the sheet
{"method":"ui.cell.click","params":{"cell":"B2:C3"}}|missing `cell`
{"method":"ui.cell.drag","params":{"from":"A1","to":"A1048577"}}|`to` is A1048577: not a cell of the sheet
{"method":"ui.click","params":{"x":5,"y":5,"button":"middle"}}|`button` must be \"left\" or \"right\" (not \"middle\")
{"method":"ui.edit.commit","params":{"move":"Up"}}|`move` must be \"up\", \"down\", \"left\", \"right\" or \"none\" (not \"Up\")
{"method":"ui.edit.commit","params":{}}|not editing
{"method":"ui.ribbon","params":{"tab":"Bogus"}}|`tab` is \"Bogus\": the ribbon has no such tab (its tabs: Home, Insert,
{"method":"command","params":{"command":"ui.ribbonTab","params":{"tab":"home"}}}|`tab` is \"home\": the ribbon has no such tab
{"method":"ui.dialog","params":{"name":"bogus"}}|`name` is \"bogus\": no dialog, pane or File view page has that name
{"method":"ui.dialog","params":{}}|missing `name`
{"method":"app.open","params":{"path":"/"}}|not a regular file
{"method":"command","params":{"command":"cell.set","params":{"cell":"A0","input":"x"}}}|invalid cell reference `A0`
{"method":"command","params":"text"}|`params` must be an object
{"method":null}|not a control request
["ui.inspect"]|not a control request
{"method":"ui.inspect","params":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}|nesting exceeds the limit
REQUESTS
reply=$(printf '\xff{"method":"ui.inspect"}\n' | "$client" control "$port" 2>&1) && fail "invalid UTF-8 accepted: $reply"
case $reply in *'invalid UTF-8'*) ;; *) fail "invalid UTF-8: $reply" ;; esac
[ "$(cell_input B2)" = kept ] && [ "$(cell_input B3)" = "typed while resized" ] || fail "the odd requests changed the book"
# The refused ones changed nothing on the screen either: Home is the tab,
# no dialog opened, the active cell did not move.
[ "$(inspect "['result']['ui']['ribbonTab']")" = Home ] || fail "a refused tab was selected: $(inspect "['result']['ui']['ribbonTab']")"
[ "$(inspect "['result']['dialog']")" = None ] || fail "a refused name opened $(inspect "['result']['dialog']")"
[ "$(active_cell)" = "$active_before" ] || fail "a refused request moved the active cell from $active_before"
draws "after-odd-requests"
quit_program

# 7. A quit while an open's long recalculation runs on its worker (5,000
# formulas of 200,000 steps each): the program ends at once with 0, without
# waiting for the calculation nobody will see.
/usr/bin/python3 - "$(dirname "$0")/../../../scripts" "$work/slow.xlsx" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from xlsx_fixture import CT, DECL, MAIN, REL, rels, write_package
rows = '<row r="1"><c r="A1"><v>2</v></c></row>'
rows += "".join('<row r="%d"><c r="B%d"><f>SUMPRODUCT(ROW($A$1:$A$200000)*$A$1)+%d</f><v>0</v></c></row>' % (r, r, r)
                for r in range(2, 5002))
sheet = DECL + '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (MAIN, rows)
book = DECL + ('<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>'
               % (MAIN, REL))
types = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Override PartName="/xl/workbook.xml" ContentType="%sspreadsheetml.sheet.main+xml"/>'
         '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sspreadsheetml.worksheet+xml"/></Types>' % (CT, CT))
write_package(sys.argv[2], [("[Content_Types].xml", types), ("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")])),
                            ("xl/workbook.xml", book),
                            ("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml")])),
                            ("xl/worksheets/sheet1.xml", sheet)])
PY
start_program "$work/slow.xlsx"
until_reply '{"method":"ui.inspect"}' '"recalculating":true' "the open's recalculation is not running"
ask '{"method":"app.quit","params":{}}' >/dev/null || true
program_ends "a quit during the open's recalculation"
echo "odd use session passed"
