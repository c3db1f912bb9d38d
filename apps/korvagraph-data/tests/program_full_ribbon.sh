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
# PivotTable of it; LibreOffice Calc opens the saved book and must show the
# effects. KG_UPDATE_GOLDEN=1 writes the screenshots over the golden pictures.
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4 golden_wide=$5 golden_narrow=$6 golden_cell_styles=$7 golden_table_styles=$8 golden_menu=$9
golden_keytips=${10} golden_dir=${11}
. "$(dirname "$0")/control_session.sh"
. "$(dirname "$0")/ribbon_session.sh"

inspect_field() {
    ask '{"method":"ui.inspect"}' | /usr/bin/python3 -c 'import json,sys; r=json.load(sys.stdin)["result"]; print(json.dumps(eval("r" + sys.argv[1])))' "$1"
}

start_program
resize 1440 900
for cell in A1:10 A2:20 A3:30 B1:0.25 C1:Name C2:Turned D1:5 D2:b D3:c D4:v E1:Item F1:Qty E2:pen F2:3 E3:ink F3:4; do
    run cell.set "{\"cell\":\"${cell%%:*}\",\"input\":\"${cell#*:}\"}"
done
select_range A1
ask '{"method":"ui.move","params":{"x":600,"y":600}}' >/dev/null
sleep 0.3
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
sleep 0.3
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
sleep 0.3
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
for _ in $(seq 1 50); do
    after=$(inspect_field '["windowPosition"]')
    [ "$after" != "$before" ] && break
    sleep 0.1
done
/usr/bin/python3 - "$before" "$after" <<'PY' || fail "the window moved from $before to $after, not by (60, 30)"
import json, sys
b, a = json.loads(sys.argv[1]), json.loads(sys.argv[2])
sys.exit(0 if b is not None and a is not None and a[0] - b[0] == 60 and a[1] - b[1] == 30 else 1)
PY

# 5. The narrower window (the row of groups cut at its right), the
# galleries and the conditional-formatting menu. The pointer rests on the
# grid, away from any tooltip.
select_range H9
ask '{"method":"ui.move","params":{"x":600,"y":600}}' >/dev/null
resize 1000 700
sleep 0.3
shot full_ribbon_narrow "$golden_narrow"
resize 1440 900
click "Cell Styles"
ask '{"method":"ui.move","params":{"x":1300,"y":800}}' >/dev/null
sleep 0.3
shot full_ribbon_cell_styles "$golden_cell_styles"
key Escape
click "Format as Table"
ask '{"method":"ui.move","params":{"x":1300,"y":800}}' >/dev/null
sleep 0.3
shot full_ribbon_table_styles "$golden_table_styles"
key Escape
click "Conditional Formatting"
click "Highlight Cells Rules" last
sleep 0.3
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
    sleep 0.3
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
sleep 0.3
shot full_ribbon_tab_chart_design "$golden_dir/full_ribbon_tab_chart_design.png"
click "tab Insert"
click_table <<'TABLE'
J1:K4|PivotTable|-|{"command":"insert.pivotTable","params":{}}
TABLE
# The report's sheet came first; it goes behind the list's sheet, which
# Calc's format check reads as the first.
run sheet.move '{"to":1}'
run sheet.activate '{"sheet":"Sheet1"}'

# 7. Saved as .xlsx; LibreOffice Calc shows what the controls did.
check_saved_formats <<'PY'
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
PY
/usr/bin/python3 "$root/scripts/calc_ribbon_book.py" "$work/book.xlsx" "$work/ribbon.json" $((25000 + RANDOM % 1000)) \
    >/dev/null 2>&1 || fail "Calc's bridge could not read the saved book's charts and pivot tables"
/usr/bin/python3 - "$work/ribbon.json" <<'PY' || fail "Calc finds other charts, pivot tables or filters: $(cat "$work/ribbon.json")"
import json, sys
book = json.load(open(sys.argv[1]))
assert len(book["charts"].get("Sheet1", [])) >= 2, "not two charts on Sheet1"
sources = [p["source"] for tables in book["pivots"].values() for p in tables.values()]
assert "Sheet1!J1:K4" in sources, sources
f = book["filters"].get("Sheet1")
assert f and f["autofilter"] and f["range"] == [9, 0, 10, 3], f
PY
echo "full ribbon session passed"
