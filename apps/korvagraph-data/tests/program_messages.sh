#!/usr/bin/env bash
# The window's three message surfaces in the real program (SDL's dummy video
# driver, driven through the control channel): a toast for a command that
# cannot run, the message box of a refused edit, and the warning notice of
# a workbook whose macros were removed, each against its reviewed picture;
# then what their buttons and keys do. Last, a book whose file holds stale
# values opens showing the recalculated ones, and an edit typed while it
# recalculates is kept.
# KG_UPDATE_GOLDEN=1 writes the screenshots over the golden pictures instead
# of comparing (review them before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 golden_toast=$4 golden_box=$5 golden_notice=$6 golden_stale=$7
. "$(dirname "$0")/control_session.sh"
call() { ask "$1" >"$work/reply.txt" || fail "$1: $(cat "$work/reply.txt")"; }
run() { call "{\"method\":\"command\",\"params\":{\"command\":\"$1\",\"params\":$2}}"; }
screenshot() { ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/$1.png\"}}" | holds '"width":1440' || fail "screenshot $1"; }
shot() {
    screenshot "$1"
    if [ "${KG_UPDATE_GOLDEN:-}" = 1 ]; then cp "$work/$1.png" "$2"; fi
    "$compare" "$work/$1.png" "$2" || { fail "$1 differs from $2 (kept as $(keep_failed "$work/$1.png" "$1.got.png"))"; }
}
click() { call "{\"method\":\"ui.click\",\"params\":{\"x\":$1,\"y\":$2}}"; settle; }

start_program

# Ctrl+Z with nothing to undo: a toast above the bottom edge, gone after 2.5 s
# of the wall clock. The picture is of a frame that showed it: the toast is
# still there after the screenshot's answer (it never comes back by itself);
# a loaded machine whose frames outlast it shows it again.
toast_shows() { reply_holds '{"method":"command","params":{"command":"ui.toast","params":{}}}' -E '"result":\{"text":"'; }
toast_pictured() {
    call '{"method":"ui.key","params":{"key":"Z","ctrl":true}}'
    # The key is typed in a later frame than the request's.
    until_reply '{"method":"command","params":{"command":"ui.toast","params":{}}}' '"result":\{"text":"' "no toast"
    screenshot messages_toast
    toast_shows
}
eventually toast_pictured || fail "no picture while the toast showed"
if [ "${KG_UPDATE_GOLDEN:-}" = 1 ]; then cp "$work/messages_toast.png" "$golden_toast"; fi
"$compare" "$work/messages_toast.png" "$golden_toast" ||
    { fail "messages_toast differs from $golden_toast (kept as $(keep_failed "$work/messages_toast.png" "messages_toast.got.png"))"; }
# It goes by itself, 2.5 s after it showed (asked every 0.2 s: each request
# draws a frame).
PAUSE=0.2 eventually reply_holds '{"method":"command","params":{"command":"ui.toast","params":{}}}' '"result":null' || true
ask '{"method":"command","params":{"command":"ui.toast","params":{}}}' | holds '"result":null' || fail "the toast stayed"
screenshot after_toast
if cmp -s "$work/after_toast.png" "$work/messages_toast.png"; then fail "the toast stayed"; fi

# A formula the editor refuses: the message box over the dimmed window. A
# click on the backdrop leaves it; Escape closes it.
call '{"method":"ui.edit.begin","params":{"text":"=1+"}}'
if ask '{"method":"ui.edit.commit","params":{}}' | holds '"ok":true'; then fail "the broken formula was taken"; fi
wait_for '{"method":"ui.inspect"}' '"message":{' || fail "no message box"
shot messages_box "$golden_box"
# The edit it puts back is in Edit, though "=1+" ends inviting a reference.
ask '{"method":"ui.inspect"}' | holds '"mode":"Edit"' || fail "the refused edit's mode: $(ask '{"method":"ui.inspect"}' | grep -o '"mode":"[A-Za-z]*"')"
click 20 600
ask '{"method":"ui.inspect"}' | holds '"message":{' || fail "a click on the backdrop closed the message box"
call '{"method":"ui.key","params":{"key":"Escape"}}'
wait_for '{"method":"ui.inspect"}' '"message":null' || fail "Escape left the message box"
call '{"method":"ui.edit.cancel","params":{}}'

# A workbook that carried a VBA project: the warning notice with its action.
run cell.set '{"cell":"A1","input":"macro book"}'
call "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/macros.xlsx\"}}"
# A copy under another name: opening the saved path again would only show it.
/usr/bin/python3 - "$work/macros.xlsx" "$work/with-macros.xlsx" <<'PY'
import sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path) as z:
    parts = {n: z.read(n) for n in z.namelist()}
rels = parts["xl/_rels/workbook.xml.rels"].decode()
rel = ('<Relationship Id="rIdVba" Type="http://schemas.microsoft.com/office/2006/relationships/vbaProject" '
       'Target="vbaProject.bin"/>')
parts["xl/_rels/workbook.xml.rels"] = rels.replace("</Relationships>", rel + "</Relationships>").encode()
parts["xl/vbaProject.bin"] = b"\0" * 16
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in parts.items():
        z.writestr(name, data)
PY
# The channel answers with the removal as the open's message; the window shows the notice.
ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$work/with-macros.xlsx\"}}" >"$work/reply.txt" || true
grep -q 'macros' "$work/reply.txt" || fail "open: $(cat "$work/reply.txt")"
run ui.notice '{}'
grep -q '"kind":"warning"' "$work/reply.txt" || fail "no warning notice: $(cat "$work/reply.txt")"
call '{"method":"ui.move","params":{"x":700,"y":500}}'
shot messages_notice "$golden_notice"
# The action opens its dialog and the notice stays; Dismiss drops it (the
# bar lies under the title bar and the ribbon).
click "${NOTICE_ACTION_X:-1345}" 174
wait_for '{"method":"ui.inspect"}' '"name":"macros"' || fail "the action did not open its dialog"
run ui.notice '{}'
grep -q '"kind":"warning"' "$work/reply.txt" || fail "the action dismissed the notice"
call '{"method":"ui.dialog.cancel","params":{}}'
click 1418 174
wait_for '{"method":"command","params":{"command":"ui.notice","params":{}}}' '"result":null' || fail "Dismiss left the notice"

# A book whose file holds stale values (B1 = A1*3 saved as 5, C1:C2000 =
# $A$1*ROW() saved as 0) is painted with them while the open's
# recalculation runs, then, with no input, with the recalculated ones.
/usr/bin/python3 - "$(dirname "$0")/../../../scripts" "$work" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from xlsx_fixture import CT, DECL, MAIN, REL, rels, write_package
rows = '<row r="1"><c r="A1"><v>2</v></c><c r="B1"><f>A1*3</f><v>5</v></c><c r="C1"><f>$A$1*ROW()</f><v>0</v></c></row>'
rows += "".join('<row r="%d"><c r="C%d"><f>$A$1*ROW()</f><v>0</v></c></row>' % (r, r) for r in range(2, 2001))
sheet = DECL + '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (MAIN, rows)
book = DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>' % (MAIN, REL)
types = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Override PartName="/xl/workbook.xml" ContentType="%sspreadsheetml.sheet.main+xml"/>'
         '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sspreadsheetml.worksheet+xml"/></Types>' % (CT, CT))
parts = [("[Content_Types].xml", types), ("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")])),
         ("xl/workbook.xml", book), ("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml")])),
         ("xl/worksheets/sheet1.xml", sheet)]
write_package(sys.argv[2] + "/stale.xlsx", parts)
write_package(sys.argv[2] + "/stale-edited.xlsx", parts)
PY
call "{\"method\":\"app.open\",\"params\":{\"path\":\"$work/stale.xlsx\"}}"
until_reply '{"method":"ui.inspect"}' '"recalculating":false,"title":"stale.xlsx"' "the open's recalculation never showed"
shot stale_book_recalculated "$golden_stale"
# An edit typed as the next book opens is applied to its recalculated values, not lost under them.
call "{\"method\":\"app.open\",\"params\":{\"path\":\"$work/stale-edited.xlsx\"}}"
call '{"method":"ui.cell.click","params":{"cell":"A1"}}'
call '{"method":"ui.text","params":{"text":"4"}}'
call '{"method":"ui.key","params":{"key":"Enter"}}'
until_reply '{"method":"cell.get","params":{"cell":"A1"}}' '"input":"4"' "the edit typed during the open's recalculation"
ask '{"method":"cell.get","params":{"cell":"B1"}}' | holds '"value":12' || fail "B1 after the edit"
ask '{"method":"cell.get","params":{"cell":"C2000"}}' | holds '"value":8000' || fail "C2000 after the edit"
echo ok
