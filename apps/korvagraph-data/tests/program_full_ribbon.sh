#!/usr/bin/env bash
# The spreadsheet editor's full ribbon in the real program (SDL's dummy
# video driver, driven through the control channel). Home controls are
# clicked where `ui.inspect` says they are, their menus and galleries open
# and their entries are clicked, and the engine's journal must show the
# command each ran with its arguments; key tips (Alt, then the letters) run
# commands and open a control's list; the selected tab collapses and
# expands the ribbon; a drag on the title bar moves the window. The Home tab
# is compared at two window widths, with its key-tip badges, with the Cell
# Styles and table-style galleries open and with the conditional-formatting
# menu and a submenu open; each other tab is compared once (Insert,
# Formulas, Data, Review, View, Table Design, Chart Design), the Data tab
# sorts and filters a list and the Insert tab makes two charts and a
# PivotTable of it; the PivotTable is built in its Fields pane (fields
# ticked, one dragged to another area and moved by its menu), the chart's
# legend, series colour and title set in its format pane, a threaded
# comment answered from its card in the Comments pane, each pane against
# its reviewed picture; LibreOffice Calc opens the saved book once and must
# show the effects: the formats, the sorted list and its filter, the
# PivotTable's report cells, the chart's title and colour and the comment.
# KG_UPDATE_GOLDEN=1 writes the screenshots over the golden pictures.
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4 golden_wide=$5 golden_narrow=$6 golden_cell_styles=$7 golden_table_styles=$8 golden_menu=$9
golden_keytips=${10} golden_dir=${11}
. "$(dirname "$0")/control_session.sh"
. "$(dirname "$0")/ribbon_session.sh"

# The session parser's looks: a field of `ui.inspect` (by its Python
# subscript), the PivotTable's areas, the centre of the last chart and of
# the first text field under the Chart Title section.
define_looks <<'PY'
@look
def field(r, path):
    return json.dumps(eval("r" + path))
@look
def areas(r):
    return " | ".join(",".join(f.get("field", "") for f in r[a]) for a in ("rows", "columns", "values", "filters"))
@look
def chart_centre(r):
    x, y, w, h = [o for o in r["objects"] if o["kind"] == "chart"][-1]["rect"]
    return "\"x\":%s,\"y\":%s" % (x + w / 2, y + h / 2)
@look
def title_field(r):
    ws = r["widgets"]
    top = next(w["rect"][3] for w in ws if w.get("name") == "Chart Title")
    l, t, right, b = min((w["rect"] for w in ws if w["role"] == "text_edit" and w["rect"][1] >= top), key=lambda q: q[1])
    return "\"x\":%s,\"y\":%s" % ((l + right) / 2, (t + b) / 2)
PY
inspect_field() { look field '{"method":"ui.inspect"}' "$1"; }

start_program
resize 1440 900
for cell in A1:10 A2:20 A3:30 B1:0.25 C1:Name C2:Turned D1:5 D2:b D3:c D4:v E1:Item F1:Qty E2:pen F2:3 E3:ink F3:4; do
    run cell.set "{\"cell\":\"${cell%%:*}\",\"input\":\"${cell#*:}\"}"
done
select_range A1
ask '{"method":"ui.move","params":{"x":600,"y":600}}' >/dev/null
settle
shot full_ribbon_wide "$golden_wide"

# 1. Clicks. Each row: the range to select, the control, the menu entries
# it opens one after another (or -), and the command with the arguments it
# must run.
click_table <<'TABLE'
A1|Bold (Ctrl+B)|-|{"command":"home.bold","params":{}}
A2|Fill Color|-|{"command":"home.fillColor","params":{"color":"#FFFF00"}}
A3|Font Color ▾|#00B050|{"command":"home.fontColor","params":{"color":"#00B050"}}
B1|Number Format|typed:perc|{"command":"home.numberFormat","params":{"format":"Percentage"}}
C1|Cell Styles|Good|{"command":"home.cellStyle","params":{"name":"Good"}}
C2|Orientation|Angle_Clockwise|{"command":"home.orientation","params":{"angle":"clockwise"}}
D1|Center|-|{"command":"home.alignCenter","params":{}}
A1:A3|Conditional Formatting|Top/Bottom_Rules>Top_10_Items|{"command":"home.conditionalFormat","params":{"rule":{"rank":10,"type":"top10"}}}
A4|AutoSum (Ctrl+Shift+T) ▾|SUM|{"command":"formulas.autoSum","params":{"function":"SUM"}}
E1:F3|Format as Table|TableStyleMedium9|{"command":"home.formatAsTable","params":{"style":"TableStyleMedium9"}}
G1:H1|Merge & Center ▾|Merge_Across|{"command":"home.mergeAcross","params":{}}
TABLE
# The table at the active cell brings its contextual tab.
select_range E2
wait_for '{"method":"ui.inspect"}' '"name":"tab Table Design"' || fail "no Table Design tab inside the table"
select_range A1

# 2. Key tips: Alt, then the letters.
while IFS='|' read -r range letters expected; do
    [ -z "$range" ] && continue
    select_range "$range"
    key AltLeft
    wait_for '{"method":"ui.inspect"}' '"keyTips":""' || fail "Alt did not start key tips"
    for ((i = 0; i < ${#letters}; i++)); do key "${letters:i:1}"; done
    expect_ran "key tip $letters" "$expected"
done <<'TABLE'
D2|H1|{"command":"home.bold","params":{}}
D3|HAC|{"command":"home.alignCenter","params":{}}
D3|HWW|{"command":"home.wrapText","params":{}}
TABLE
# Key tips that open a control's list: the font size box (HFS) takes a
# typed size, the orientation menu (HFQ) a click on an entry.
select_range D4
key AltLeft; key H; key F; key S
settle
text 16; key Enter
expect_ran "key tip HFS" '{"command":"home.fontSize","params":{"size":16.0}}'
key AltLeft; key H; key F; key Q
click "Vertical Text" last
expect_ran "key tip HFQ" '{"command":"home.orientation","params":{"angle":"vertical"}}'
key Escape
# Alt shows the tabs' letters; H the Home controls' badges, each centred on
# its control's bottom edge.
select_range H9
ask '{"method":"ui.move","params":{"x":600,"y":600}}' >/dev/null
key AltLeft; key H
wait_for '{"method":"ui.inspect"}' '"keyTips":"H"' || fail "H did not stay in key-tip mode"
settle
shot full_ribbon_keytips "$golden_keytips"
key Escape; key Escape
wait_for '{"method":"ui.inspect"}' '"keyTips":null' || fail "Escape did not leave key-tip mode"

# 3. The selected tab collapses and expands the ribbon; another tab is
# selected and expands it.
select_range A1
click "tab Home"
wait_for '{"method":"ui.inspect"}' '"ribbonCollapsed":true' || fail "clicking Home did not collapse the ribbon"
click "tab Data"
wait_for '{"method":"ui.inspect"}' '"ribbonCollapsed":false' || fail "clicking Data did not expand the ribbon"
wait_for '{"method":"ui.inspect"}' '"ribbonTab":"Data"' || fail "Data is not selected"
click "tab Home"
wait_for '{"method":"ui.inspect"}' '"ribbonTab":"Home"' || fail "Home is not selected"
ask '{"method":"ui.inspect"}' | holds '"ribbonCollapsed":false' || fail "selecting Home collapsed the ribbon"

# 4. A drag on the title bar moves the window by the pointer's way (one
# step: a real pointer stays on the press point as the window follows it,
# a synthetic one does not).
before=$(inspect_field '["windowPosition"]')
ask '{"method":"ui.drag","params":{"x":700,"y":19,"toX":760,"toY":49,"steps":1}}' >/dev/null
window_moved() { after=$(inspect_field '["windowPosition"]') && [ "$after" != "$before" ]; }
PAUSE=0.1 eventually window_moved || true
/usr/bin/python3 - "$before" "$after" <<'PY' || fail "the window moved from $before to $after, not by (60, 30)"
import json, sys
b, a = json.loads(sys.argv[1]), json.loads(sys.argv[2])
sys.exit(0 if b is not None and a is not None and a[0] - b[0] == 60 and a[1] - b[1] == 30 else 1)
PY

# 5. The narrower window (its last groups folded to their buttons), the
# galleries and the conditional-formatting menu. The pointer rests on the
# grid, away from any tooltip.
select_range H9
ask '{"method":"ui.move","params":{"x":600,"y":600}}' >/dev/null
resize 1000 700
settle
shot full_ribbon_narrow "$golden_narrow"
resize 1440 900
click "Cell Styles"
ask '{"method":"ui.move","params":{"x":1300,"y":800}}' >/dev/null
settle
shot full_ribbon_cell_styles "$golden_cell_styles"
key Escape
click "Format as Table"
ask '{"method":"ui.move","params":{"x":1300,"y":800}}' >/dev/null
settle
shot full_ribbon_table_styles "$golden_table_styles"
key Escape
click "Conditional Formatting"
click "Highlight Cells Rules" last
settle
shot full_ribbon_menu "$golden_menu"
key Escape; key Escape

# 6. The other tabs, each at rest; the Data tab sorts and filters a list,
# the Insert tab charts it and makes a PivotTable of it.
for cell in J1:Fruit K1:Count J2:pear K2:3 J3:apple K3:5 J4:fig K4:1; do
    run cell.set "{\"cell\":\"${cell%%:*}\",\"input\":\"${cell#*:}\"}"
done
tab_shot() {
    select_range "$2"
    click "tab $1"
    wait_for '{"method":"ui.inspect"}' "\"ribbonTab\":\"$1\"" || fail "$1 is not selected"
    ask '{"method":"ui.move","params":{"x":600,"y":600}}' >/dev/null
    settle
    shot "full_ribbon_tab_$3" "$golden_dir/full_ribbon_tab_$3.png"
}
tab_shot Insert H9 insert
tab_shot Formulas H9 formulas
tab_shot Review H9 review
tab_shot View H9 view
tab_shot Data H9 data
click_table <<'TABLE'
J2|Sort A to Z|-|{"command":"data.sortAscending","params":{}}
J1|Filter (Ctrl+Shift+L)|-|{"command":"data.filter","params":{}}
TABLE
tab_shot "Table Design" E2 table_design
click "tab Insert"
click_table <<'TABLE'
J1:K4|Column or Bar|Clustered_Column|{"command":"insert.chart","params":{"type":"column","subtype":""}}
J1:K4|Recommended Charts|-|{"command":"insert.recommendedCharts","params":{}}
TABLE
# Recommended Charts selects its chart, which brings Chart Design.
wait_for '{"method":"ui.inspect"}' '"name":"tab Chart Design"' || fail "no Chart Design tab for the new chart"
click "tab Chart Design"
ask '{"method":"ui.move","params":{"x":600,"y":600}}' >/dev/null
settle
shot full_ribbon_tab_chart_design "$golden_dir/full_ribbon_tab_chart_design.png"
click "tab Insert"
click_table <<'TABLE'
J1:K4|PivotTable|-|{"command":"insert.pivotTable","params":{}}
TABLE

# 6b. The new PivotTable built in its Fields pane (shown while the active
# cell is on the report): ticking Fruit puts it on the rows, ticking Count
# in the values. Fruit's button dragged onto the Columns box moves it there
# in one undo step; its menu moves it to the report filter and back.
until_reply '{"method":"ui.inspect"}' '"name":"PivotTable Fields"' "no PivotTable Fields pane on the new PivotTable"
click Fruit
expect_ran "ticking Fruit" '{"command":"pivot.addField","params":{"area":"rows","field":"Fruit","pivot":"PivotTable1"}}'
click Count
expect_ran "ticking Count" '{"command":"pivot.addField","params":{"area":"values","field":"Count","pivot":"PivotTable1"}}'
until_reply '{"method":"ui.inspect"}' '"name":"Fruit ▾"' "no Fruit button in the Rows box"
areas() { look areas '{"method":"command","params":{"command":"pivot.fields","params":{"pivot":"PivotTable1"}}}'; }
[ "$(areas)" = "Fruit |  | Count | " ] || fail "the ticked fields give $(areas)"
ask "{\"method\":\"ui.drag\",\"params\":{$(widget_centre "Fruit ▾"),$(widget_centre Columns 0 40 | sed 's/"x"/"toX"/; s/"y"/"toY"/'),\"steps\":6}}" >/dev/null
expect_ran "the drop on Columns" '{"command":"pivot.moveField","params":{"field":"Fruit","from":"rows","pivot":"PivotTable1","to":"columns"}}'
[ "$(areas)" = " | Fruit | Count | " ] || fail "the drop gives $(areas)"
run edit.undo '{}'
[ "$(areas)" = "Fruit |  | Count | " ] || fail "the drop's undo gives $(areas)"
click "Fruit ▾"
until_reply '{"method":"ui.inspect"}' '"name":"Move to Report Filter"' "Fruit's button opened no menu"
shot pivot_fields_pane "$golden_dir/pivot_fields_pane.png"
click "Move to Report Filter"
expect_ran "Move to Report Filter" '{"command":"pivot.moveField","params":{"field":"Fruit","from":"rows","pivot":"PivotTable1","to":"filters"}}'
[ "$(areas)" = " |  | Count | Fruit" ] || fail "the menu's move gives $(areas)"
until_reply '{"method":"ui.inspect"}' '"name":"Fruit ▾"' "no Fruit button in the Filters box"
click "Fruit ▾"
until_reply '{"method":"ui.inspect"}' '"name":"Move to Row Labels"' "Fruit's button opened no menu"
click "Move to Row Labels"
until_reply '{"method":"ui.inspect"}' '"popup":null' "inspect"
[ "$(areas)" = "Fruit |  | Count | " ] || fail "the move back gives $(areas)"
# The report's sheet came first; it goes behind the list's sheet, which
# Calc's format check reads as the first.
run sheet.move '{"to":1}'
run sheet.activate '{"sheet":"Sheet1"}'

# 6c. A double click on the chart Recommended Charts made (the last one)
# selects it and opens its format pane. The pane's Legend section opened by
# its title, "Top" chosen: one chart.set, undone in one step. The Series
# section's Fill… menu: Automatic gives the colour back to the chart, a
# standard colour colours the series red; the Chart Title section's field
# takes a title committed by Enter; the Close button takes the pane away.
chart_at=$(look chart_centre '{"method":"ui.inspect"}') || fail "no chart on the sheet"
select_range H9
until_reply '{"method":"ui.inspect"}' '"selectedChart":null' "a click on the cells kept the chart selected"
ask "{\"method\":\"ui.click\",\"params\":{$chart_at,\"count\":2}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"taskPane":"formatChart"' "a double click on the chart did not open its format pane"
until_reply '{"method":"ui.inspect"}' '"selectedChart":[0-9]' "the double click did not select the chart"
click_widget Legend
until_reply '{"method":"ui.inspect"}' '"name":"Top"' "the Legend section did not open"
click_widget Top
until_reply '{"method":"engine.journal","params":{}}' '"chart.set","params":\{"chart":[0-9]+,"legend":"top"' "Top sent no chart.set"
shot format_chart_pane "$golden_dir/grid_format_chart_pane.png"
run edit.undo '{}'
until_reply '{"method":"document.inspect"}' '"redo":\["' "the legend's undo"
click_widget Series
until_reply '{"method":"ui.inspect"}' '"name":"Fill…"' "the Series section did not open"
click_widget "Fill…"
until_reply '{"method":"ui.inspect"}' '"name":"Automatic"' "Fill… opened no palette"
click_widget Automatic
until_reply '{"method":"engine.journal","params":{}}' '"chart.formatSelection","params":\{"chart":[0-9]+,"color":null,"series":0\}' "Automatic sent nothing"
click_widget "Fill…"
until_reply '{"method":"ui.inspect"}' '"name":"#FF0000"' "Fill… opened no palette"
click_widget "#FF0000"
until_reply '{"method":"engine.journal","params":{}}' '"chart.formatSelection","params":\{"chart":[0-9]+,"color":"#FF0000","series":0\}' "the red swatch sent nothing"
click_widget "Chart Title"
until_reply '{"method":"ui.inspect"}' '"name":"Chart Type"' "inspect"
# Asked again until the opened section's field is drawn.
title_field_shown() {
    title_field=$(look title_field '{"method":"ui.inspect"}')
}
PAUSE=0.1 eventually title_field_shown || fail "no title field"
ask "{\"method\":\"ui.click\",\"params\":{$title_field}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"role":"text_edit","state":\{"enabled":true,"focusable":true,"focused":true' "the click left the title field without the focus"
# The chart is titled by its series: Ctrl+A selects that title, the typing replaces it.
ask '{"method":"ui.key","params":{"key":"A","ctrl":true}}' >/dev/null
text "Fruit counts"
settle
key Enter
until_reply '{"method":"engine.journal","params":{}}' '"chart.set","params":\{"chart":[0-9]+,"title":"Fruit counts"\}' "the title field sent no chart.set"
click_widget Close
until_reply '{"method":"ui.inspect"}' '"taskPane":null' "Close left the pane open"

# 6d. A threaded comment, answered from its card in the Comments pane (Enter sends the reply).
select_range B9
run review.newComment '{"cell":"B9","text":"Where does fig stand?","author":"Ann"}'
dialog '{"name":"comments"}'
until_reply '{"method":"ui.inspect"}' '"name":"Reply…"' "the Comments pane shows no card"
click_widget "Reply…"
text "Lowest of the three"
settle
key Enter
until_reply '{"method":"engine.journal","params":{}}' '"review.replyComment","params":\{"cell":"B9","text":"Lowest of the three"\}' "Enter in the reply field sent nothing"
until_reply '{"method":"ui.inspect"}' '"name":"↳ [^"]*: Lowest of the three"' "the card shows no reply"
shot comments_pane "$golden_dir/comments_pane.png"
click_widget Close
until_reply '{"method":"ui.inspect"}' '"taskPane":null' "Close left the Comments pane open"

# 7. Saved as .xlsx; LibreOffice Calc (one start) shows what the controls
# and the panes did.
check_saved_formats calc_ribbon_book.py <<'PY'
check("A1", bold=True)
check("A2", fill="#FFFF00")
check("A3", color="#00B050")
check("B1", text="25.00%")
check("C1", fill="#C6EFCE", color="#006100")
assert cells["C2"]["rotation"] not in (0, None), "C2 is not turned"
check("D1", hori="CENTER")
check("A4", formula="=SUM(A1:A3)", text="60")
check("D2", bold=True)
check("D3", hori="CENTER", wrap=True)
check("D4", size=16.0)
if book["conditionalFormats"] < 1:
    sys.exit("no conditional format")
for cell, fruit in (("J2", "apple"), ("J3", "fig"), ("J4", "pear")):
    check(cell, text=fruit)
check("K2", text="5")
assert len(book["charts"].get("Sheet1", [])) >= 2, "not two charts on Sheet1"
assert {"title": "Fruit counts", "colors": ["#FF0000"]} in book["objects"]["charts"], book["objects"]["charts"]
tables = [p for tables in book["pivots"].values() for p in tables.values()]
assert [p["source"] for p in tables] == ["Sheet1!J1:K4"], tables
report = tables[0]["cells"]
right = lambda ref: chr(ord(ref[0]) + 1) + ref[1:]
got = {report[k]: report.get(right(k)) for k in report if report[k] in ("apple", "fig", "pear")}
# (Calc names the grand total row in its own words.)
assert got == {"apple": "5", "fig": "1", "pear": "3"} and "9" in report.values(), report
f = book["filters"].get("Sheet1")
assert f and f["autofilter"] and f["range"] == [9, 0, 10, 3], f
assert [c["cell"] for c in book["objects"]["comments"] if "Where does fig stand?" in c["text"]] == ["B9"], book["objects"]["comments"]
PY
echo "full ribbon session passed"
