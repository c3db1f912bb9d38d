#!/usr/bin/env bash
# A table's slicer in the real program (SDL's dummy video driver, driven
# through the control channel): drawn on the grid with its caption and one
# button an item, a click on an item filters the table's rows through the
# slicer's command, a Ctrl click adds an item, the clear button shows every
# row again, a drag moves it and its corner resizes it (each one undo step,
# undone exactly), Delete removes it; the slicer against its reviewed
# picture; saved as a package that reads back with the same slicer (also
# with the table's filter buttons off, which the grid and the package keep
# off), and LibreOffice Calc reading the rows the filter hid, the table's
# filter, and showing the placeholder it is given for the slicer.
# KG_UPDATE_GOLDEN=1 writes the screenshot over the golden picture instead
# of comparing (review it before committing).
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4 golden_slicer=$5
. "$(dirname "$0")/control_session.sh"
command() { ask "{\"method\":\"command\",\"params\":{\"command\":\"$1\",\"params\":$2}}" | holds '"result"' || fail "$1 $2: $(ask "{\"method\":\"command\",\"params\":{\"command\":\"$1\",\"params\":$2}}")"; }
# The slicer as the grid shows it: its cell and [x, y, width, height].
define_looks <<'PY'
@look
def slicer(r):
    o = [o for o in r["objects"] if o["kind"] == "slicer"]
    return " ".join([o[0]["at"]] + [str(v) for v in o[0]["rect"]]) if o else "none"
@look
def visible(r):
    v = r["value"]
    return str(int(v) if isinstance(v, (int, float)) else v)
PY
slicer() { look slicer '{"method":"ui.inspect"}'; }
# The centre of item button I (0-based, one column) of a slicer WIDTH
# units wide: the layout's 26-unit header, 6 of padding, 22-unit buttons 3 apart.
button() { read -r _ x y w _ < <(slicer); calc "printed($x + 30, $y + (26 + 6 + $1 * 25 + 11) * ($w/160))"; }
visible() { look visible '{"method":"cell.get","params":{"cell":"E1"}}'; }
visible_is() { [ "$(visible)" = "$1" ]; }
until_visible() { eventually visible_is "$1" || fail "$2: $(visible) rows shown, not $1"; }
click() { ask "{\"method\":\"ui.click\",\"params\":{\"x\":$1,\"y\":$2$3}}" >/dev/null; }

start_program
until_reply '{"method":"ui.inspect"}' '"objects"' "no inspection"
command range.setValues '{"range":"A1","values":[["Name","Region"],["a","East"],["b","West"],["c","North"],["d","East"],["e","West"],["f","South"]]}'
command insert.table '{"range":"A1:B7","name":"Sales"}'
command range.setValues '{"range":"E1","values":[["=SUBTOTAL(103,A2:A7)"]]}'
command insert.slicer '{"table":"Sales","column":"Region","at":"D3","width":160,"height":150}'
command selection.set '{"range":"H20"}'
until_reply '{"method":"ui.inspect"}' '"kind":"slicer"' "no slicer on the grid"
until_visible 6 "before any choice"

# 1. A click on West shows its two rows only; a Ctrl click adds North.
read -r bx by < <(button 1)
click "$bx" "$by" ""
until_visible 2 "a click on West"
until_reply '{"method":"ui.inspect"}' '"selectedChart":[0-9]' "the click did not select the slicer"
read -r nx ny < <(button 2)
click "$nx" "$ny" ',"ctrl":true'
until_visible 3 "a Ctrl click on North"
shot slicer_items "$golden_slicer"
# One undo takes the Ctrl click back.
command edit.undo '{}'
until_visible 2 "undo of the Ctrl click"
command edit.redo '{}'
until_visible 3 "redo of the Ctrl click"

# 2. The clear button shows every row again.
read -r _ x y w _ < <(slicer)
click "$(calc "$x + $w - 14 * ($w/160)")" "$(calc "$y + 13 * ($w/160)")" ""
until_visible 6 "the clear button"
command edit.undo '{}'
until_visible 3 "undo of the clear button"

# 3. Moved by a drag from its header, resized from its corner: each one
# undo step that gives back the slicer exactly.
before=$(slicer)
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/before.json\"}}" >/dev/null || fail "save before the drags"
read -r at x y w h <<<"$before"
ask "{\"method\":\"ui.drag\",\"params\":{\"x\":$(calc "$x + 20"),\"y\":$(calc "$y + 6"),\"toX\":$(calc "$x + 220"),\"toY\":$(calc "$y + 86")}}" >/dev/null
slicer_is() { [ "$(slicer)" = "$1" ]; }
eventually not slicer_is "$before" || true
moved=$(slicer)
[ "${moved%% *}" != "$at" ] || fail "the drag left the slicer at $at"
read -r _ x y w h <<<"$moved"
ask "{\"method\":\"ui.drag\",\"params\":{\"x\":$(calc "$x + $w - 2"),\"y\":$(calc "$y + $h - 2"),\"toX\":$(calc "$x + $w + 60"),\"toY\":$(calc "$y + $h + 40")}}" >/dev/null
eventually not slicer_is "$moved" || true
resized=$(slicer)
[ "${resized%% *}" = "${moved%% *}" ] || fail "the resize moved the slicer: $moved -> $resized"
read -r _ _ _ w2 h2 <<<"$resized"
[ "$(calc "$w2 > $w and $h2 > $h")" = True ] || fail "the corner drag did not grow the slicer: $moved -> $resized"
[ "$(visible)" = 3 ] || fail "a drag changed the filter"
command edit.undo '{}'
[ "$(slicer)" = "$moved" ] || fail "undo of the resize gives $(slicer), not $moved"
command edit.undo '{}'
[ "$(slicer)" = "$before" ] || fail "undo of the move gives $(slicer), not $before"
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/undone.json\"}}" >/dev/null || fail "save after the undos"
grep -q "\"slicers\"" "$work/before.json" || fail "the workbook file holds no slicer"
cmp -s "$work/before.json" "$work/undone.json" || fail "the two undos did not give the book back as it was before the drags"
command edit.redo '{}'
command edit.redo '{}'
[ "$(slicer)" = "$resized" ] || fail "redo gives $(slicer), not $resized"

# 4. Saved with West and North chosen and names other than "e"; Calc finds
# the other rows hidden and both criteria in the table's filter. The
# package keeps the slicer: read back, it is the slicer the workbook file
# holds (all but its id, which a read gives afresh).
command data.filterBy '{"column":"A","custom":{"op":"<>","value":"e"}}'
until_visible 2 "the filter on the names"
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/saved.xlsx\"}}" >/dev/null || fail "save"
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/saved.json\"}}" >/dev/null || fail "save as JSON"
"$client" convert "$work/saved.xlsx" "$work/from_xlsx.json" >/dev/null || fail "the saved package does not read"
/usr/bin/python3 - "$work/saved.json" "$work/from_xlsx.json" <<'PY' || fail "the package's slicers differ from the workbook file's"
import json, sys
def slicers(path):
    book = json.load(open(path))
    found = [dict((k, v) for k, v in s.items() if k != "id") for sheet in book["sheets"] for s in sheet.get("slicers", [])]
    assert found, path + " holds no slicer"
    return found
# Lengths in the package are whole EMU (9525 to a pixel): equal within 0.01 pixel.
def same(a, b):
    if isinstance(a, dict):
        return isinstance(b, dict) and a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return isinstance(b, list) and len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, float) or isinstance(b, float):
        return abs(a - b) < 0.01
    return a == b
saved, read = slicers(sys.argv[1]), slicers(sys.argv[2])
assert same(saved, read), (saved, read)
PY

# 4b. With the table's filter buttons turned off the slicer still filters:
# the grid shows no buttons, and the package keeps them off with the
# selection (read back by us here, by Calc below).
command table.headerRow '{"table":"Sales","on":false}'
[ "$(look py '{"method":"ui.inspect"}' "r['filterButtons'] == []")" = True ] \
    || fail "the table without filter buttons shows buttons"
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/buttons_off.xlsx\"}}" >/dev/null || fail "save without buttons"
"$client" convert "$work/buttons_off.xlsx" "$work/buttons_off.json" >/dev/null || fail "the package without buttons does not read"
/usr/bin/python3 - "$work/buttons_off.json" <<'PY' || fail "the package lost the table's buttons off or the slicer's selection"
import json, sys
sheet = json.load(open(sys.argv[1]))["sheets"][0]
assert sheet["tables"][0]["filter_button"] is False, sheet["tables"][0]
assert [s["selected"] for s in sheet["slicers"]] == [["West", "North"]], sheet["slicers"]
assert len(sheet["autofilter"]["criteria"]) == 2, sheet["autofilter"]
PY
command edit.undo '{}'

# 5. Delete takes the selected slicer away; the filter stays.
read -r _ x y w h < <(slicer)
click "$(calc "$x + 20")" "$(calc "$y + 6")" ""
until_reply '{"method":"ui.inspect"}' '"selectedChart":[0-9]' "a click on the header did not select the slicer"
ask '{"method":"ui.key","params":{"key":"Delete"}}' >/dev/null
eventually slicer_is none || true
[ "$(slicer)" = none ] || fail "Delete left the slicer"
[ "$(visible)" = 2 ] || fail "deleting the slicer changed the filter"
quit_program

# Calc reads both books (saved with the buttons on and off), in one start,
# with the same filter and hidden rows; it shows its buttons in both, having
# no columns with hidden buttons.
/usr/bin/python3 "$root/scripts/calc_sheet_objects.py" "$work/saved.xlsx" "$work/calc_saved.json" - \
    "$work/buttons_off.xlsx" "$work/calc_buttons_off.json" >/dev/null 2>&1 || fail "Calc's bridge could not open the saved books"
for book in saved buttons_off; do
    /usr/bin/python3 - "$work/calc_$book.json" <<'PY' || { fail "Calc's reading of $book.xlsx (the book kept as $(keep_failed "$work/$book.xlsx" "slicers_$book.xlsx")): $(cat "$work/calc_$book.json")"; }
import json, sys
calc = json.load(open(sys.argv[1]))
assert calc["hidden_rows"] == [2, 5, 6, 7], calc["hidden_rows"]
assert calc["table_filters"]["Sales"] == [{"field": 0, "operator": "NOT_EQUAL", "values": ["e"]},
                                          {"field": 1, "operator": "EQUAL", "values": ["North", "West"]}], calc["table_filters"]
# Calc has no slicers: it shows the placeholder the package gives it instead.
assert [s["text"] for s in calc["shapes"]] == ['This is the table slicer "Region". Open the workbook in a program with table slicers to use it.'], calc["shapes"]
PY
done
echo "slicers session passed"
