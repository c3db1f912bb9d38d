#!/usr/bin/env bash
# The data sheet's compact ribbon in the real program (SDL's dummy video
# driver, driven through the control channel; --data-sheet shows the window
# as a chart's data sheet does). Every button is clicked where `ui.inspect`
# says it is, menus open and their entries are clicked, and the engine's
# journal must show the command each ran with its arguments; then key tips
# (Alt, then the letters) run the same commands. The ribbon is compared at
# three window widths (its groups folding), at a width where even the
# folded row does not fit (it scrolls sideways) and with the conditional
# formatting menu and a submenu open; the saved book is opened by
# LibreOffice Calc, which must show the formats the buttons applied.
# KG_UPDATE_GOLDEN=1 writes the screenshots over the golden pictures.
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4 golden_wide=$5 golden_middle=$6 golden_narrow=$7 golden_menu=$8 golden_scroll=$9
. "$(dirname "$0")/control_session.sh"

. "$(dirname "$0")/ribbon_session.sh"

start_program --data-sheet
resize 1440 900
for cell in A1:10 A2:20 A3:30 B1:Name C1:0.25 D1:5 F1:c F2:a F3:b G1:moved; do
    run cell.set "{\"cell\":\"${cell%%:*}\",\"input\":\"${cell#*:}\"}"
done
select_range A1
shot ribbon_wide "$golden_wide"

# 1. Clicks. Each row: the range to select, the control, the menu entry
# it opens (or -), and the command with the arguments it must run.
click_table <<'TABLE'
A1|Bold (Ctrl+B)|-|{"command":"home.bold","params":{}}
A2|Italic (Ctrl+I)|-|{"command":"home.italic","params":{}}
A3|Underline (Ctrl+U)|-|{"command":"home.underline","params":{}}
A3|Underline (Ctrl+U) options|Double_Underline|{"command":"home.underline","params":{"style":"double"}}
B1|Strikethrough|-|{"command":"home.strikethrough","params":{}}
B1|Font|typed:ari|{"command":"home.fontName","params":{"name":"Arial"}}
B1|Font Size|typed:14|{"command":"home.fontSize","params":{"size":14.0}}
B1|Increase Font Size|-|{"command":"home.increaseFontSize","params":{}}
B1|Decrease Font Size|-|{"command":"home.decreaseFontSize","params":{}}
A1|Borders|-|{"command":"home.borders","params":{"preset":"bottom"}}
A1|Borders options|Thick_Bottom_Border|{"command":"home.borders","params":{"preset":"thickBottom"}}
A2|Fill Color|-|{"command":"home.fillColor","params":{"color":"#FFFF00"}}
A2|Fill Color options|#00B050|{"command":"home.fillColor","params":{"color":"#00B050"}}
A3|Font Color|-|{"command":"home.fontColor","params":{"color":"#C00000"}}
A3|Font Color options|Automatic|{"command":"home.fontColor","params":{"color":"auto"}}
A3|Font Color|-|{"command":"home.fontColor","params":{"color":"#C00000"}}
B1|Top Align|-|{"command":"home.alignTop","params":{}}
B1|Bottom Align|-|{"command":"home.alignBottom","params":{}}
B1|Middle Align|-|{"command":"home.alignMiddle","params":{}}
B1|Align Left|-|{"command":"home.alignLeft","params":{}}
B1|Align Right|-|{"command":"home.alignRight","params":{}}
B1|Center|-|{"command":"home.alignCenter","params":{}}
B1|Wrap Text|-|{"command":"home.wrapText","params":{}}
C1|Number Format|typed:perc|{"command":"home.numberFormat","params":{"format":"Percentage"}}
C1|Accounting Number Format|-|{"command":"home.accounting","params":{}}
C1|Accounting Number Format options|$_English_(United_States)|{"command":"home.numberFormat","params":{"code":"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"}}
C1|Percent Style|-|{"command":"home.percent","params":{}}
C1|Increase Decimal|-|{"command":"home.increaseDecimal","params":{}}
C1|Decrease Decimal|-|{"command":"home.decreaseDecimal","params":{}}
A3|Comma Style|-|{"command":"home.comma","params":{}}
A1:A3|Conditional Formatting|Top/Bottom_Rules>Top_10_Items|{"command":"home.conditionalFormat","params":{"rule":{"rank":10,"type":"top10"}}}
A6|Insert|Insert_Sheet_Rows|{"command":"home.insertRows","params":{}}
A6|Delete|Delete_Sheet_Rows|{"command":"home.deleteRows","params":{}}
B1|Format|AutoFit_Column_Width|{"command":"home.autofitColumnWidth","params":{}}
A4|AutoSum|SUM|{"command":"formulas.autoSum","params":{"function":"SUM"}}
D1:D2|Fill|Down|{"command":"edit.fillDown","params":{}}
E1|Clear|Clear_Formats|{"command":"edit.clearFormats","params":{}}
F1:F3|Sort & Filter|Sort_A_to_Z|{"command":"data.sortAscending","params":{}}
G1|Cut|-|{"command":"edit.cut"}
G2|Paste|-|{"command":"edit.paste"}
G2|Undo|-|{"command":"edit.undo","params":{}}
G2|Redo|-|{"command":"edit.redo","params":{}}
H1|Copy|-|{"command":"edit.copy"}
TABLE

# A menu entry that opens a dialog: Find, Go To… opens the Go To dialog.
click Find
click "Go To…" last
until_reply '{"method":"ui.inspect"}' '"name":"goTo"' || fail "Go To… did not open its dialog"
ask '{"method":"ui.dialog.cancel"}' >/dev/null

# 2. Key tips: Alt, then the letters; the badges show while the mode is on.
while IFS='|' read -r range letters expected; do
    [ -z "$range" ] && continue
    select_range "$range"
    key AltLeft
    wait_for '{"method":"ui.inspect"}' '"keyTips":""' || fail "Alt did not start key tips: $(ask '{"method":"ui.inspect"}' | grep -o '"dialog":[^,]*\|"keyTips":[^,]*\|"message":[^,]*\|"edit":[^,]*')"
    for ((i = 0; i < ${#letters}; i++)); do
        letter=${letters:i:1}
        key "$letter"
    done
    expect_ran "key tip $letters" "$expected"
done <<'TABLE'
H1|H1|{"command":"home.bold","params":{}}
H1|H2|{"command":"home.italic","params":{}}
H1|H3|{"command":"home.underline","params":{}}
H1|HFG|{"command":"home.increaseFontSize","params":{}}
H1|HFK|{"command":"home.decreaseFontSize","params":{}}
H2|HAT|{"command":"home.alignTop","params":{}}
H2|HAM|{"command":"home.alignMiddle","params":{}}
H2|HAB|{"command":"home.alignBottom","params":{}}
H2|HAL|{"command":"home.alignLeft","params":{}}
H2|HAR|{"command":"home.alignRight","params":{}}
H2|HAC|{"command":"home.alignCenter","params":{}}
H2|HWW|{"command":"home.wrapText","params":{}}
H3|HP|{"command":"home.percent","params":{}}
H3|HK|{"command":"home.comma","params":{}}
H3|H0|{"command":"home.increaseDecimal","params":{}}
H3|H9|{"command":"home.decreaseDecimal","params":{}}
H3|HAN|{"command":"home.accounting","params":{}}
A7|HIR|{"command":"home.insertRows","params":{}}
A7|HDR|{"command":"home.deleteRows","params":{}}
H3|HOI|{"command":"home.autofitColumnWidth","params":{}}
H4|HEF|{"command":"edit.clearFormats","params":{}}
F1:F3|HSO|{"command":"data.sortDescending","params":{}}
F1:F3|HSS|{"command":"data.sortAscending","params":{}}
H1|HC|{"command":"edit.copy"}
H5|HVP|{"command":"edit.paste"}
TABLE
# Key tips that open a control's list: the fill colour palette (HH) takes
# a click on a swatch, the font size box (HFS) a typed size.
select_range H2
key AltLeft; key H; key H
click "#FFC000" last
expect_ran "key tip HH" '{"command":"home.fillColor","params":{"color":"#FFC000"}}'
key AltLeft; key H; key F; key S
settle
text 16; key Enter
expect_ran "key tip HFS" '{"command":"home.fontSize","params":{"size":16.0}}'
# Alt, H shows the badges under the Home controls; Escape twice leaves.
key AltLeft; key H
wait_for '{"method":"ui.inspect"}' '"keyTips":"H"' || fail "H did not stay in key-tip mode"
key Escape; key Escape
wait_for '{"method":"ui.inspect"}' '"keyTips":null' || fail "Escape did not leave key-tip mode"

# 3. The groups fold as the window narrows, and the conditional
# formatting menu opens with a submenu. The pointer rests on the grid, away
# from any tooltip.
select_range A1
ask '{"method":"ui.move","params":{"x":600,"y":500}}' >/dev/null
resize 1000 700
shot ribbon_middle "$golden_middle"
resize 700 600
shot ribbon_narrow "$golden_narrow"
# Narrower than the folded row (the smallest window at twice the interface
# size): a bar under the row, its thumb dragged to the end shows the last
# group whole.
resize 640 600
run view.interfaceScale '{"percent":200}'
settle
shot ribbon_scroll "$golden_scroll"
ask '{"method":"ui.inspect"}' >"$work/inspect.json"
drag=$(/usr/bin/python3 - "$work/inspect.json" <<'PY'
import json, sys
widgets = json.load(open(sys.argv[1]))["result"]["widgets"]
bar = [w for w in widgets if w.get("name") == "ds_ribbon_row horizontal"]
if not bar:
    sys.exit("no scroll bar under the ribbon")
l, t, r, b = bar[0]["rect"]
print('"x":%s,"y":%s,"toX":%s,"toY":%s' % (l + 4, (t + b) / 2, r + 40, (t + b) / 2))
PY
) || fail "the ribbon does not scroll at 360 wide"
ask "{\"method\":\"ui.drag\",\"params\":{$drag}}" >/dev/null
settle
ask '{"method":"ui.inspect"}' >"$work/inspect.json"
/usr/bin/python3 - "$work/inspect.json" <<'PY' || fail "the last group is not in view after the drag"
import json, sys
widgets = json.load(open(sys.argv[1]))["result"]["widgets"]
editing = [w for w in widgets if w.get("name") == "Editing"]
bar = [w for w in widgets if w.get("name") == "ds_ribbon_row horizontal"]
sys.exit(0 if editing and bar and bar[0]["rect"][0] <= editing[0]["rect"][0]
         and editing[0]["rect"][2] <= bar[0]["rect"][2] + 0.5 else 1)
PY
run view.interfaceScale '{"percent":100}'
resize 1440 900
click "Conditional Formatting"
click "Highlight Cells Rules" last
settle
shot ribbon_menu "$golden_menu"
key Escape; key Escape

# 4. Saved as .xlsx; LibreOffice Calc shows what the buttons did.
check_saved_formats <<'PY'
check("A1", bold=True)
assert cells["A1"]["bottom"] > 0, "A1 has no bottom border"
check("A2", italic=True, fill="#00B050")
check("A3", color="#C00000")
# Comma Style pads the number on both sides.
assert cells["A3"]["text"].strip() == "30.00", "A3 shows %r" % cells["A3"]["text"]
assert cells["A3"]["underline"] != 0, "A3 is not underlined"
check("B1", strike=True, font="Arial", size=14.0, wrap=True, hori="CENTER")
check("C1", text="25%")
check("A4", formula="=SUM(A1:A3)", text="60")
check("D2", text="5")
check("F1", text="a")
check("G2", text="moved")
assert "G1" not in cells, "the cut left G1 holding something"
if book["conditionalFormats"] < 1:
    sys.exit("no conditional format")
PY
echo "ribbon session passed"
