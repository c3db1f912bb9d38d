#!/usr/bin/env bash
# The pop-ups a client sees and clicks in the real program (SDL's dummy
# video driver, driven through the control channel): `ui.inspect` lists
# every open pop-up as the toolkit keeps them ("popups", outermost first:
# a ribbon menu and the submenu opened from it, the Font box's list of
# choices, the tooltip shown (none for a box while its list is open), the
# grid's cell menu with its cell) and the
# innermost in short ("popup"), a submenu naming the entry it opened from;
# an entry found by its pop-up's layer and clicked where that layer's
# widget lies runs its command and closes them all; the cell menu opened
# over a cell edit holds the focus (Down walks its entries) and Escape
# closes it, not the edit, which takes the focus back;
# the formula editor's function list, its signature tip and a cell's note
# are listed too.
set -euo pipefail
program=$1 client=$2 pixels=$3
. "$(dirname "$0")/control_session.sh"

# A value made of the last snapshot (`s`; `popups` is its list, `widgets`
# the widgets of the layer of pop-up N: `layer_widgets(N)`; the list of
# choices opened from the combo box named B, found by its kind and its
# opener whatever else shows beside it (a tooltip): `list_of(B)`, None
# while it is closed, and its rows: `list_rows(B)`).
define_looks <<'PY'
@look
def snapshot(s, expression):
    popups = s['popups']
    layer_widgets = lambda n: [w for w in s['widgets'] if w['layer'] == popups[n]['layer']]
    box_ids = lambda name: [w['id'] for w in s['widgets'] if w['name'] == name and w['role'] == 'combo_box']
    list_of = lambda name: next((p for p in popups if p['kind'] == 'list' and p['opener'] in box_ids(name)), None)
    list_rows = lambda name: [w for w in s['widgets'] if w['role'] == 'button' and list_of(name) and w['layer'] == list_of(name)['layer']]
    names = dict(globals(), s=s, popups=popups, layer_widgets=layer_widgets, box_ids=box_ids, list_of=list_of, list_rows=list_rows)
    return eval("printed(" + expression + ")", names)
PY
inspect() { look snapshot '{"method":"ui.inspect"}' "$1"; }
# The centre of a box "left top right bottom" as `"x":X,"y":Y`.
box_centre() { awk '{ printf "\"x\":%.17g,\"y\":%.17g", ($1 + $3) / 2, ($2 + $4) / 2 }' <<<"$1"; }
# Waits until the snapshot's expression is true (a pop-up opens a frame or
# two after the click, and is placed on the frame after it is sized).
until_inspect() { PAUSE=0.03 eventually inspect_true "$1" || fail "$2: $(ask '{"method":"ui.inspect"}' | head -c 2000)"; }
inspect_true() { [ "$(inspect "bool($1)")" = True ]; }
click_at_rect() {
    local at
    at=$(box_centre "$1")
    ask "{\"method\":\"ui.click\",\"params\":{$at}}" >/dev/null
}
journal_ends_with() { ask '{"method":"engine.journal","params":{}}' | holds -F "$1}]"; }

start_program
for cell in A1:10 A2:20 A3:30; do run cell.set "{\"cell\":\"${cell%%:*}\",\"input\":\"${cell#*:}\"}"; done
run selection.set '{"range":"A1:A3"}'
until_inspect "s['popups'] == [] and s['popup'] is None" "a pop-up before any opened"

# 1. A ribbon menu and its submenu: two menus, outermost first, each on a
# layer of its own with its rectangle; the submenu's entry is clicked where
# its layer's widget says.
click_widget "Conditional Formatting"
until_inspect "len(popups) == 1 and popups[0]['kind'] == 'menu' and popups[0]['rect'] and popups[0]['opener'] and s['popup'] == {'kind': 'menu'}" \
    "the Conditional Formatting menu is not listed"
until_inspect "any(w['name'] == 'Highlight Cells Rules' for w in layer_widgets(0))" "the menu's entries are not on its layer"
at=$(inspect "' '.join(map(str, [w for w in layer_widgets(0) if w['name'] == 'Highlight Cells Rules'][0]['rect']))")
click_at_rect "$at"
until_inspect "[p['kind'] for p in popups] == ['menu', 'menu'] and popups[1]['layer'] != popups[0]['layer'] and popups[1]['rect']" \
    "the submenu is not listed above its menu"
# The submenu names the menu's entry it came from as its opener.
until_inspect "popups[1]['opener'] == [w['id'] for w in layer_widgets(0) if w['name'] == 'Highlight Cells Rules'][0]" \
    "the submenu does not name its entry as its opener"
until_inspect "any(w['name'].startswith('Greater Than') for w in layer_widgets(1))" "the submenu's entries are not on its layer"
at=$(inspect "' '.join(map(str, [w for w in layer_widgets(1) if w['name'].startswith('Greater Than')][0]['rect']))")
click_at_rect "$at"
until_inspect "popups == [] and s['popup'] is None" "the submenu's entry left a pop-up open"
until_inspect "s['dialog'] is not None" "Greater Than… opened no dialog"
ask '{"method":"ui.dialog.cancel"}' >/dev/null

# 2. The Font box's list is a list of choices, opened from the box; a
# font clicked in it is applied.
at=$(inspect "' '.join(map(str, [w for w in s['widgets'] if w['name'] == 'Font' and w['role'] == 'combo_box'][0]['rect']))")
click_at_rect "$at"
until_inspect "len(popups) == 1 and popups[0]['kind'] == 'list' and popups[0]['opener'] and s['popup'] == {'kind': 'list'}" \
    "the Font box's list is not listed"
until_inspect "any(w['name'] == 'Georgia' for w in layer_widgets(0))" "the Font list shows no Georgia"
# The list is as wide as its longest entry, at least its filter's 220 and
# at most 420 (with the pop-up's frame), every row as wide as the list,
# inside the screen: it reached to the window's right edge.
list_fits() {
    inspect_true "(lambda l, rows: l and 220 <= l['rect'][2] - l['rect'][0] <= 440 and l['rect'][2] <= s['window'][0] and len({round(w['rect'][2] - w['rect'][0]) for w in rows}) == 1)(list_of('$1'), list_rows('$1'))"
}
PAUSE=0.03 eventually list_fits Font || fail "the Font list's width: $(inspect "list_of('Font')")"
at=$(inspect "' '.join(map(str, [w for w in layer_widgets(0) if w['name'] == 'Georgia'][0]['rect']))")
# A row's label starts at the row's left padding, as a list's do (centred,
# a short name stood out in the middle of a wide list): the first dark
# pixel across the row's middle lies within a dozen pixels of its left edge.
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/font_list.png\"}}" | holds '"width":1440' || fail "screenshot"
/usr/bin/python3 - "$pixels" "$work/font_list.png" $at <<'PY' || fail "the Font list's Georgia row"
import subprocess, sys
l, t, r, b = map(float, sys.argv[3:7])
rect = [int(l), int(t) + 4, int(r), int(b) - 4]
lines = subprocess.run([sys.argv[1], sys.argv[2], "--rect"] + [str(v) for v in rect],
                       check=True, capture_output=True, text=True).stdout.splitlines()
dark = [rect[0] + i for line in lines for i, p in enumerate(line.split()) if sum(bytes.fromhex(p)) < 3 * 128]
if not dark or min(dark) - l > 12:
    sys.exit("its label starts %s px right of the row's left edge" % (min(dark) - l if dark else None))
PY
click_at_rect "$at"
eventually journal_ends_with '{"command":"home.fontName","params":{"name":"Georgia"}' || fail "the font chosen in the list did not run"
until_inspect "popups == []" "the Font list stayed open"
# PageDown lands on the last row the list shows whole: the row after it,
# cut at the list's foot, stays in view and the highlight with it (the keys
# counted 20 px rows of the 22 px drawn and paged past the rows shown, onto
# one out of sight); paged to the end, the last row scrolls into view.
at=$(inspect "' '.join(map(str, [w for w in s['widgets'] if w['name'] == 'Font' and w['role'] == 'combo_box'][0]['rect']))")
click_at_rect "$at"
# The box's tooltip may show before the list opens, the pointer resting on
# the box: the list is found by its kind.
rows_py="list_rows('Font')"
until_inspect "any(w['name'] == 'Verdana' for w in $rows_py)" "the Font list did not open again"
# The highlighted row shows whole (a row's rectangle is cut to the view: as
# high as the tallest), and the row after it (when there is one) at least
# partly.
height_py="(lambda w: w['rect'][3] - w['rect'][1])"
paged_to() {
    inspect_true "(lambda rows: [r['name'] for r in rows if r['state'].get('selected')] == ['$1'] and all($height_py(r) >= max(map($height_py, rows)) - 0.5 and (j + 1 == len(rows) or $height_py(rows[j + 1]) > 1) for j, r in enumerate(rows) if r['state'].get('selected')))($rows_py)"
}
ask '{"method":"ui.key","params":{"key":"PageUp"}}' >/dev/null
PAUSE=0.03 eventually paged_to Aptos || fail "PageUp in the Font list: $(inspect "$rows_py")"
ask '{"method":"ui.key","params":{"key":"PageDown"}}' >/dev/null
PAUSE=0.03 eventually paged_to Georgia || fail "PageDown in the Font list: $(inspect "[(r['name'], r['rect'], r['state'].get('selected')) for r in $rows_py]")"
ask '{"method":"ui.key","params":{"key":"PageDown"}}' >/dev/null
PAUSE=0.03 eventually paged_to Verdana || fail "PageDown to the Font list's end: $(inspect "[(r['name'], r['rect'], r['state'].get('selected')) for r in $rows_py]")"
# The pointer moved onto a row takes the highlight; resting there it leaves
# the keys' moves alone (it took each one back in its frame, so Enter chose
# the row under the pointer).
above=$(inspect "(lambda names: names[names.index('Verdana') - 1])([r['name'] for r in $rows_py])")
centre=$(widget_centre "Verdana")
ask "{\"method\":\"ui.move\",\"params\":{$centre}}" >/dev/null
PAUSE=0.03 eventually paged_to Verdana || fail "the pointer moved onto Verdana did not highlight it"
ask '{"method":"ui.key","params":{"key":"ArrowUp"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"Return"}}' >/dev/null
eventually journal_ends_with "{\"command\":\"home.fontName\",\"params\":{\"name\":\"$above\"}" ||
    fail "ArrowUp and Enter with the pointer resting on Verdana did not choose $above"
until_inspect "[p for p in popups if p['kind'] != 'tooltip'] == []" "the Font list stayed open after its choice"
# Opened again, the list shows the box's value highlighted and in view,
# wherever it was left: paged to its top and closed, it opened there again
# with the value out of sight below.
click_at_rect "$at"
PAUSE=0.03 eventually paged_to "$above" || fail "the Font list opened on $above: $(inspect "[(r['name'], r['rect'], r['state'].get('selected')) for r in $rows_py]")"
ask '{"method":"ui.key","params":{"key":"PageUp"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"PageUp"}}' >/dev/null
PAUSE=0.03 eventually paged_to Aptos || fail "PageUp to the Font list's top: $(inspect "$rows_py")"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_inspect "list_of('Font') is None" "Escape left the Font list open"
click_at_rect "$at"
until_inspect "list_of('Font')" "the Font list did not open a third time"
PAUSE=0.03 eventually paged_to "$above" ||
    fail "the Font list opened again away from $above: $(inspect "[(r['name'], r['rect'], r['state'].get('selected')) for r in $rows_py]")"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_inspect "list_of('Font') is None" "Escape left the Font list open"
# The Number Format box's list likewise, found by what it is: the pointer
# rests on a box, whose tooltip may be listed before the list.
at=$(inspect "' '.join(map(str, [w for w in s['widgets'] if w['name'] == 'Number Format' and w['role'] == 'combo_box'][0]['rect']))")
click_at_rect "$at"
until_inspect "any(w['name'].startswith('Percentage') for w in list_rows('Number Format'))" "the Number Format list shows no Percentage"
PAUSE=0.03 eventually list_fits "Number Format" || fail "the Number Format list's width: $(inspect "list_of('Number Format')")"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_inspect "[p for p in popups if p['kind'] != 'tooltip'] == []" "the Number Format list stayed open"

# 3. A tooltip is listed with its text once the pointer rests on a button.
centre=$(widget_centre "Bold (Ctrl+B)")
ask "{\"method\":\"ui.move\",\"params\":{$centre}}" >/dev/null
until_inspect "[p['kind'] for p in popups] == ['tooltip'] and popups[0]['text'] and s['popup'] is None" "no tooltip listed"
# A box's tooltip goes while its list is open and comes back once the list
# has closed and the pointer rests again: with the pointer resting on the
# Font box and its tooltip up, the list opened by its key tip (no press to
# hide the tooltip) showed the tooltip beside it.
tips() { inspect "[p['text'] for p in popups if p['kind'] == 'tooltip']"; }
font_box=$(inspect "' '.join(map(str, [w for w in s['widgets'] if w['name'] == 'Font' and w['role'] == 'combo_box'][0]['rect']))")
centre=$(box_centre "$font_box")
ask "{\"method\":\"ui.move\",\"params\":{$centre}}" >/dev/null
until_inspect "[p['text'] for p in popups if p['kind'] == 'tooltip'] == ['Font']" "no tooltip on the Font box"
for k in AltLeft H F F; do ask "{\"method\":\"ui.key\",\"params\":{\"key\":\"$k\"}}" >/dev/null; done
until_inspect "list_of('Font') and list_of('Font')['rect']" "the key tip HFF opened no Font list"
settle
inspect_true "list_of('Font') and not [p for p in popups if p['kind'] == 'tooltip']" ||
    fail "a tooltip beside the open Font list: $(tips)"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_inspect "list_of('Font') is None and [p['text'] for p in popups if p['kind'] == 'tooltip'] == ['Font']" \
    "the Font box's tooltip after its list closed"

# 4. The grid's cell menu carries its kind and cell in both reports.
ask '{"method":"ui.cell.click","params":{"cell":"B2","button":"right"}}' >/dev/null
until_inspect "[p.get('kind') for p in popups if p['kind'] != 'tooltip'] == ['cell'] and s['popup'] == {'cell': 'B2', 'kind': 'cell'}" \
    "the cell menu is not listed with its cell"
key_escape() { ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null; }
key_escape
until_inspect "s['popup'] is None" "Escape left the cell menu open"
# "Filter by Selected Cell's Value" with the whole sheet selected filters
# the active column over the sheet's used cells (A1:A3), turning the filter
# on in the same step: one undo takes it away. With the active cell beyond
# those cells it is refused with a message and leaves no filter and no undo
# step (the filter turned on first once stayed, with a step of its own).
undo_count() { look py '{"method":"document.inspect"}' "len(r['undo'])"; }
filter_by_value_at() {
    run selection.set "{\"range\":\"A1:XFD1048576\",\"active\":\"$1\"}"
    ask "{\"method\":\"ui.cell.click\",\"params\":{\"cell\":\"$1\",\"button\":\"right\"}}" >/dev/null
    until_inspect "s['popup'] == {'cell': '$1', 'kind': 'cell'} and any(w['name'] == \"Filter by Selected Cell's Value\" for w in layer_widgets(0))" \
        "the cell menu at $1 over the whole sheet"
    click_at_rect "$(inspect "' '.join(map(str, [w for w in layer_widgets(0) if w['name'] == \"Filter by Selected Cell's Value\"][0]['rect']))")"
    until_inspect "s['popup'] is None" "the cell menu stayed open after Filter by Selected Cell's Value"
}
undo_before=$(undo_count)
filter_by_value_at C2
until_inspect "s['message'] and 'column outside the filter range' in s['message']['text']" \
    "no message for a value beyond the used cells"
until_inspect "s['filterButtons'] == []" "a refused filter by value left the filter on"
[ "$(undo_count)" = "$undo_before" ] || fail "a refused filter by value left an undo step"
ask '{"method":"ui.message.dismiss"}' >/dev/null
filter_by_value_at A2
eventually journal_ends_with '{"command":"selection.set","params":{"active":"A2","range":"A1:XFD1048576"}},{"command":"data.filterBy","params":{"column":"A","values":["20"]}' ||
    fail "filtering by A2's value ran: $(ask '{"method":"engine.journal","params":{}}' | tail -c 600)"
until_inspect "s['message'] is None and [b['cell'] for b in s['filterButtons']] == ['A1']" "filtering by A2's value"
[ "$(undo_count)" = "$((undo_before + 1))" ] || fail "filtering by A2's value left $(($(undo_count) - undo_before)) undo steps"
run edit.undo '{}'
until_inspect "s['filterButtons'] == []" "one undo left the filter on"
[ "$(undo_count)" = "$undo_before" ] || fail "the undo of a filter by value"
# A header's menu acts on the selection: a right click on a row header
# outside it selects that row (the menu's Delete once took away the row of
# the selected cell, not the row clicked); one on a column header inside
# the selected whole columns keeps them.
selection_is() { ask '{"method":"document.inspect"}' | holds -F "\"selection\":\"$1\""; }
row2=$(look py '{"method":"ui.cell.click","params":{"cell":"A2"}}' "r['y']")
column_c=$(look py '{"method":"ui.cell.click","params":{"cell":"C3"}}' "r['x']")
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$(inspect "s['grid'][0] + 10"),\"y\":$row2,\"button\":\"right\"}}" >/dev/null
until_inspect "s['popup'] == {'cell': 'A2', 'kind': 'rows'}" "the row header's menu"
eventually selection_is "2:2" || fail "a right click on row 2's header kept the selection C3"
key_escape
run selection.set '{"range":"B:C"}'
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$column_c,\"y\":$(inspect "s['grid'][1] + 10"),\"button\":\"right\"}}" >/dev/null
until_inspect "s['popup'] == {'cell': 'C1', 'kind': 'columns'}" "the column header's menu"
selection_is "B:C" || fail "a right click on column C's header inside B:C changed the selection"
key_escape
until_inspect "s['popup'] is None" "Escape left the header menu open"
# Opened over a cell edit, the menu takes Escape first: it closes, and the
# edit stays open with what was typed (the edit once took the press, lost
# the text and left the menu open).
ask '{"method":"ui.text","params":{"text":"typed"}}' >/dev/null
until_inspect "s['edit'] and s['edit']['text'] == 'typed'" "no edit typed"
ask '{"method":"ui.cell.click","params":{"cell":"C3","button":"right"}}' >/dev/null
until_inspect "s['popup'] == {'cell': 'C3', 'kind': 'cell'}" "the cell menu over an edit"
# The menu holds the focus meanwhile, not the edit nor the cells behind it
# (the sheet once showed it); Down walks the menu's entries.
focused() { inspect "[(w['name'], w['layer'] == (popups[0]['layer'] if popups else None)) for w in s['widgets'] if w['state'].get('focused')]"; }
settle
[ "$(focused)" = "[]" ] || fail "the focus outside the cell menu over an edit: $(focused)"
ask '{"method":"ui.key","params":{"key":"Down"}}' >/dev/null
until_inspect "[w['name'] for w in s['widgets'] if w['state'].get('focused') and w['layer'] == popups[0]['layer']] == ['Cut']" \
    "Down in the cell menu over an edit"
key_escape
until_inspect "s['popup'] is None and s['edit'] and s['edit']['text'] == 'typed'" "Escape on the cell menu over an edit"
# The edit has the focus back.
until_inspect "[w['name'] for w in s['widgets'] if w['state'].get('focused')] == ['Cell editor']" "the edit's focus after the menu"
key_escape
until_inspect "s['edit'] is None" "a second Escape left the edit open"

# 5. The formula editor's function list is listed as a list opened from the
# editor, a name clicked in it goes into the formula (a click pressed and
# released in one frame once did nothing); the signature shown
# inside a call is a tip with its text; a note under the pointer is a tip too.
ask '{"method":"ui.cell.click","params":{"cell":"D2"}}' >/dev/null
ask '{"method":"ui.text","params":{"text":"=SU"}}' >/dev/null
until_inspect "[p['kind'] for p in popups] == ['list'] and popups[0]['opener'] and popups[0]['rect'] and s['popup'] == {'kind': 'list'}" \
    "the function list is not listed"
until_inspect "any(w['name'].endswith('SUMIF') for w in layer_widgets(0))" "the function list shows no SUMIF"
at=$(inspect "' '.join(map(str, [w for w in layer_widgets(0) if w['name'].endswith('SUMIF')][0]['rect']))")
click_at_rect "$at"
until_inspect "s['edit'] and s['edit']['text'] == '=SUMIF('" "the name clicked in the function list"
until_inspect "[p['kind'] for p in popups] == ['tooltip'] and popups[0]['text'].startswith('SUMIF(') and s['popup'] is None" \
    "the signature tip is not listed"
key_escape
until_inspect "s['edit'] is None and popups == []" "Escape left the edit or its tip"
run review.newNote '{"cell":"B3","text":"Check this figure","author":"Ann"}'
ask '{"method":"ui.cell.click","params":{"cell":"A1"}}' >/dev/null
centre=$(look py '{"method":"ui.cell.click","params":{"cell":"B3","button":"right"}}' "'\"x\":%s,\"y\":%s' % (r['x'], r['y'])")
key_escape
ask "{\"method\":\"ui.move\",\"params\":{$centre}}" >/dev/null
until_inspect "any(p['kind'] == 'tooltip' and p['text'] == 'Ann: Check this figure' for p in popups)" "the note under the pointer is not listed"
quit_program
echo ok
