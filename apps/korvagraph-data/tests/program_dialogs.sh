#!/usr/bin/env bash
# The dialogs in the real program (SDL's dummy video driver, driven through
# the control channel): every kind opens from a selection with its title,
# command and rows; Format Cells sets a number format, font, border, fill
# and protection by clicks on its tabs; Find and Replace replaces on the
# sheet and then in the workbook; Go To selects a named range; Sort sorts by
# two keys; Data Validation adds a list rule and keeps a rule that does not
# validate open with its error; the saved book is opened in LibreOffice
# Calc. The windows are compared with reviewed pictures; KG_UPDATE_GOLDEN=1
# writes the screenshots over them instead (review them before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 root=$4 golden=$5
. "$(dirname "$0")/control_session.sh"
# A click on a widget of the open dialog by its name, once the last frame shows it.
define_looks <<'PY'
@look
def shows(r, start):
    d = r["dialog"]
    return bool(d) and any(w.startswith(start) for w in d["widgets"])
@look
def open_dialog_line(r):
    d = r["dialog"]
    return "none" if d is None else "|".join([d["name"], d["title"], d["command"] or "", ",".join(f["key"] for f in d["fields"] if "key" in f)])
@look
def within_frame(r):
    ws = [w for w in r["widgets"] if w["layer"].startswith("foreground") and w["role"] != "modal"]
    line = next((w for w in ws if w["role"] == "separator"), None)
    return bool(line) and all(w["rect"][2] <= line["rect"][2] + 0.5 for w in ws)
@look
def chosen_radios(r):
    return ",".join(w["name"] for w in r["widgets"] if w["role"] == "radio_button" and w["state"].get("selected"))
@look
def sheet2_row(r):
    return str(next(i for i, n in enumerate(r) if n.get("scope") == "Sheet2"))
@look
def sheet2_target(w):
    rows = [i for i, x in enumerate(w) if x.get("name") == "Target" and any(y.get("name") == "Sheet2" for y in w[i + 1:i + 4])]
    if not rows:
        return None
    l, t, right, b = w[rows[-1]]["rect"]
    return "\"x\":%s,\"y\":%s" % ((l + right) / 2, (t + b) / 2)
@look
def lined_up(r):
    ws = [w for w in r["widgets"] if w["layer"].startswith("foreground")]
    fields = [w["rect"] for w in ws if w["role"] == "drag_value"]
    labels = [w["rect"] for w in ws if w["role"] == "label" and w["name"].endswith("(in):")]
    steps = {round(b[1] - a[1], 3) for a, b in zip(fields, fields[1:])}
    ok = len(fields) == 6 == len(labels) and len({x[0] for x in fields}) == 1 and len({x[0] for x in labels}) == 1
    return bool(ok and len(steps) == 1 and max(x[2] for x in labels) < fields[0][0])
PY
shows() { look shows '{"method":"ui.inspect"}' "$1"; }
# Waits until the open dialog shows a widget whose name starts so.
wait_shows() { PAUSE=0.1 eventually shows "$1"; }
# Clicks the dialog's widget named NAME (of ROLE when given: the combo box,
# not the label beside it that has its name).
click() {
    wait_shows "$1" || fail "the dialog shows no '$1'"
    ask "{\"method\":\"ui.dialog.click\",\"params\":{\"name\":\"$1\"${2:+,\"role\":\"$2\"}}}" >/dev/null || fail "click $1"
}
shot() {
    ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/$1.png\"}}" | holds '"width":1440' || fail "screenshot $1"
    if [ "${KG_UPDATE_GOLDEN:-}" = 1 ]; then cp "$work/$1.png" "$golden/$1.png"; fi
    "$compare" "$work/$1.png" "$golden/$1.png" || { fail "$1 differs from its picture (kept as $(keep_failed "$work/$1.png" "$1.got.png"))"; }
}
# The open dialog as "kind|title|command|row keys", or "none".
open_dialog_line() { look open_dialog_line '{"method":"ui.inspect"}'; }

# The desktop's link opener, standing in for a browser: it notes each address.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened.txt"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
start_program
run selection.set '{"range":"B3:C4"}'

# Whether every control of the open dialog lies within its frame: none
# reaches past the right end of the line under the title (the window drew
# Find and Replace's last check box, a long label or a text box past the
# title bar's close button, which then stood inside the frame).
within_frame() { look within_frame '{"method":"ui.inspect"}'; }

# 1. Each kind opens from the selection: kind, arguments -> title, command,
# rows, every control within the frame.
while IFS='|' read -r kind args expected; do
    [ -z "$kind" ] && continue
    dialog "{\"name\":\"$kind\"${args:+,$args}}"
    got=$(open_dialog_line)
    [ "$got" = "$expected" ] || fail "$kind opened as '$got', not '$expected'"
    [ "$got" = none ] || eventually within_frame || fail "$kind draws controls past its frame's edge"
done <<'TABLE'
zoom||zoom|Zoom|view.zoom|preset,percent
rowHeight||rowHeight|Row Height|home.rowHeight|height
columnWidth||columnWidth|Column Width|home.columnWidth|chars
defaultWidth||defaultWidth|Standard Width|home.defaultWidth|width
insertCells||insertCells|Insert|home.insertCells|shift
insertPaste||insertPaste|Insert Paste|home.insertCopiedCells|shift
deleteCells||deleteCells|Delete|home.deleteCells|shift
moveSheet||moveSheet|Move or Copy|sheet.move|to,copy
renameSheet||renameSheet|Rename Sheet|sheet.rename|name
unhideSheet||unhideSheet|Unhide|sheet.unhide|sheet
series||series|Series|edit.fillSeries|direction,type,dateUnit,step,stop
goToSpecial||goToSpecial|Go To Special|edit.goToSpecial|kind
pasteSpecial||pasteSpecial|Paste Special|edit.pasteSpecial|what,operation,skipBlanks,transpose,link
textToColumns||textToColumns|Convert Text to Columns|data.textToColumns|tab,semicolon,comma,space,other,treatConsecutive,destination
removeDuplicates||removeDuplicates|Remove Duplicates|data.removeDuplicates|header,columnsText
subtotal||subtotal|Subtotal|data.subtotal|groupBy,function,columnsText
pageSetup||pageSetup|Page Setup|pageLayout.margins|left,right,top,bottom,header,footer
headerFooter||headerFooter|Header & Footer|pageLayout.headerFooter|header,footer
insertLink||insertLink|Insert Hyperlink|insert.link|text,target,tooltip
openLink|"url":"https://example.com"|openLink|Open Hyperlink|link.open|
comment|"threaded":false|note|New Note|review.newNote|text
comment||comment|New Comment|review.newComment|text
defineName||defineName|New Name|formulas.defineName|name,scope,comment,refersTo
chartTitle||chartTitle|Chart Title|chart.set|title,xTitle,yTitle
sparkline||sparkline|Create Sparklines|insert.sparkline|range,location,markers
forecastSheet||forecastSheet|Create Forecast Worksheet|data.forecastSheet|timeline,values,end,forecastStart,confidenceInterval,confidence,seasonality,fillMissing,aggregate,statistics,chart
pivotCalculatedField||pivotCalculatedField|Insert Calculated Field|pivot.calculatedField|name,formula
cfQuick|"type":"cellIs","operator":"between"|cfQuick|Conditional Formatting|home.conditionalFormat|value,value2,preset
protectSheet||protectSheet|Protect Sheet|review.protectSheet|password,formatCells,formatColumns,formatRows,insertRows,deleteRows,sort,autofilter
unprotectSheet||unprotectSheet|Unprotect Sheet|review.unprotectSheet|password
protectWorkbook||protectWorkbook|Protect Structure and Windows|review.protectWorkbook|password
unprotectWorkbook||unprotectWorkbook|Unprotect Workbook|review.protectWorkbook|password
allowEditRanges||allowEditRanges|Allow Edit Ranges|review.allowEditRanges|action,title,range,password,newTitle,removePassword
openPassword|"path":"/books/Budget.xlsx"|openPassword|Password|file.open|password
find||find|Find and Replace||
goTo||goTo|Go To||
sort||sort|Sort||
formatCells||formatCells|Format Cells||
nameManager||nameManager|Name Manager||
manageRules||manageRules|Conditional Formatting Rules Manager||
insertFunction||insertFunction|Formula Builder||
dataValidation||dataValidation|Data Validation|data.validation|type,formula1,ignoreBlank,dropdown,inputMessage,errorStyle,errorMessage
goalSeek||goalSeek|Goal Seek||
solver||solver|Solver Parameters|data.solver|
analysisToolPak||analysisToolPak|Data Analysis|data.analysisToolPak|
commandSearch||commandSearch|Search Commands||
TABLE
# A name that is no dialog is refused by name, and the dialog open stays.
reply=$(ask '{"method":"ui.dialog","params":{"name":"noSuchKind"}}') && fail "noSuchKind accepted: $reply"
case $reply in *'"error":"`name` is \"noSuchKind\": no dialog, pane or File view page has that name"'*) ;; *) fail "noSuchKind: $reply" ;; esac
[ "$(open_dialog_line)" = "commandSearch|Search Commands||" ] || fail "noSuchKind closed the open dialog: $(open_dialog_line)"
# The zoom dialog shows the preset equal to the sheet's zoom chosen, and
# none where no preset is the zoom (at 100 % it showed none chosen).
chosen_radios() { look chosen_radios '{"method":"ui.inspect"}'; }
radios_chosen() { [ "$(chosen_radios)" = "$1" ]; }
for row in 100:100% 85: 50:50% 100:100%; do
    run view.zoom "{\"percent\":${row%%:*}}"
    dialog '{"name":"zoom"}'
    eventually radios_chosen "${row#*:}" || fail "the zoom dialog at ${row%%:*} % shows '$(chosen_radios)' chosen, not '${row#*:}'"
done
# A custom percentage typed after a pick leaves the pick.
set_field preset '"75"'
eventually radios_chosen 75% || fail "the picked preset is not shown chosen: '$(chosen_radios)'"
set_field percent 80
eventually radios_chosen "" || fail "a custom 80 % shows '$(chosen_radios)' chosen"
ask '{"method":"ui.dialog.cancel"}' >/dev/null
# The values of forms that read the selection.
dialog '{"name":"goalSeek"}'
ask '{"method":"ui.inspect"}' | holds '"values":{"changing":"","set":"B3","to":"0"}' || fail "goalSeek values"
dialog '{"name":"analysisToolPak","tool":"histogram"}'
ask '{"method":"ui.inspect"}' | holds '"range":"B3:C4"' || fail "the histogram's input range is not the selection"
# Select Data Source without a chart opens nothing and says so.
dialog '{"name":"selectData","chart":0}'
ask '{"method":"ui.inspect"}' | holds '"dialog":null,.*"message":{"text":"Select a chart first.","title":"Select Data"}' || ask '{"method":"ui.inspect"}' | holds '"message":{"text":"Select a chart first.","title":"Select Data"}' || fail "selectData without a chart"
ask '{"method":"ui.message.dismiss"}' >/dev/null
dialog '{"name":"sparkline"}'
ask '{"method":"ui.inspect"}' | holds '"values":{"location":"B3","range":"B3:C4","type":null}' || fail "sparkline values"
dialog '{"name":"defineName"}'
ask '{"method":"ui.inspect"}' | holds '"refersTo":"=Sheet1!$B$3:$C$4"' || fail "defineName refersTo"
# A password typed into a form is never shown.
dialog '{"name":"protectSheet"}'
set_field password '"hunter2"'
ask '{"method":"ui.inspect"}' >"$work/inspect.txt"
grep -q hunter2 "$work/inspect.txt" && fail "the password shows in the inspection"
# Escape changes nothing and closes.
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
wait_for '{"method":"ui.inspect"}' '"dialog":null' || fail "Escape did not close the dialog"

# 2. Format Cells on A1:B2: Currency, bold, an outline, a yellow fill, hidden.
run cell.set '{"cell":"A1","input":"1234.5"}'
run selection.set '{"range":"A1:B2"}'
dialog '{"name":"formatCells"}'
click Currency
wait_for '{"method":"ui.inspect"}' '"num_fmt":"\\"\$\\"#,##0.00"' || fail "Currency did not set the code"
shot dialog_format_cells_number
for tab in Alignment Font Border Fill Protection; do
    click "$tab"
    wait_for '{"method":"ui.inspect"}' "\"tab\":\"$tab\"" || fail "tab $tab"
    case $tab in
        Font)
            click Bold; wait_for '{"method":"ui.inspect"}' '"bold":true' || fail "Bold"
            # The font list is the faces the window's font build registered
            # (Calibri Light among them), not a fixed list (which had DejaVu
            # Sans, a face no workbook cell asks for); the list closes again.
            click Font combo_box
            wait_for '{"method":"ui.widgets","params":{"name":"Calibri Light"}}' '"name":"Calibri Light"' ||
                fail "the font list does not offer Calibri Light"
            ask '{"method":"ui.widgets","params":{"name":"DejaVu Sans"}}' | holds '"result":\[\]' ||
                fail "the font list offers DejaVu Sans"
            click Font combo_box
            wait_for '{"method":"ui.widgets","params":{"name":"Calibri Light"}}' '"result":\[\]' ||
                fail "the font list did not close" ;;
        Border) click Outline; wait_for '{"method":"ui.inspect"}' '"top":{"color":"Auto","style":"Thin"}' || fail "Outline" ;;
        Fill) click '#FFFF00'; wait_for '{"method":"ui.inspect"}' '"fg":{"Rgb":16776960}' || fail "fill" ;;
        Protection) click Hidden; wait_for '{"method":"ui.inspect"}' '"hidden":true' || fail "Hidden" ;;
    esac
    shot "dialog_format_cells_$(echo "$tab" | tr 'A-Z' 'a-z')"
done
click '   OK   '
wait_for '{"method":"ui.inspect"}' '"dialog":null' || fail "OK did not close Format Cells"
ask '{"method":"cell.get","params":{"cell":"B2"}}' | holds '"bold":true' || fail "B2 is not bold"

# 3. Find and Replace: on the sheet, then in the workbook.
run cell.set '{"cell":"A2","input":"apple"}'
run cell.set '{"cell":"A3","input":"apple pie"}'
run home.insertSheet '{}'
run cell.set '{"cell":"A1","input":"apple"}'
run sheet.activate '{"sheet":"Sheet1"}'
dialog '{"name":"find","replace":true}'
set_field what '"apple"'
set_field with '"pear"'
set_field within '"workbook"'
click 'Find All'
wait_shows "3 cell(s) found" || fail "Find All in the workbook"
shot dialog_find_replace
set_field within '"sheet"'
click 'Replace All'
wait_for '{"method":"cell.get","params":{"cell":"A3"}}' '"pear pie"' || fail "Replace All on the sheet"
ask '{"method":"cell.get","params":{"cell":"Sheet2!A1"}}' | holds '"apple"' || fail "the sheet's Replace All reached Sheet2"
set_field within '"workbook"'
click 'Replace All'
wait_for '{"method":"cell.get","params":{"cell":"Sheet2!A1"}}' '"pear"' || fail "Replace All in the workbook"
# The toast of the workbook's replacements (Sheet2's one apple; the sheet's
# two were replaced before), taken away: the pictures below are taken without it.
until_reply '{"method":"command","params":{"command":"ui.toast","params":{}}}' 'We made 1 replacements' "the replacements' toast"
run ui.toast.dismiss '{}'
# Find All with each pair of options over "pear", "pear pie", Sheet2's
# "pear" and a "Pear pie" put in for it (taken away again): what, Match
# case, Match entire cell contents -> the cells found.
run cell.set '{"cell":"A4","input":"Pear pie"}'
while read -r what case whole found; do
    what=${what//_/ }
    set_field what "\"$what\""
    set_field matchCase "$case"
    set_field wholeCell "$whole"
    click 'Find All'
    wait_shows "$found cell(s) found" || fail "Find All of '$what' (case $case, whole $whole) did not find $found cell(s)"
done <<'TABLE'
pear false false 4
pear true false 3
pear false true 2
Pear_pie true true 1
TABLE
# The Replace tab and the Replace button share their name: the role picks
# one (the tab shows the page, the button replaces the "Pear pie" found).
click Find tab
wait_for '{"method":"ui.inspect"}' '"tab":"Find"' || fail "the Find tab"
click 'Find Next'
wait_for '{"method":"document.inspect"}' '"activeCell":"A4"' || fail "Find Next did not find Pear pie"
click Replace tab
wait_for '{"method":"ui.inspect"}' '"tab":"Replace"' || fail "the Replace tab"
click Replace button
wait_for '{"method":"cell.get","params":{"cell":"A4"}}' '"input":"pear"' || fail "the Replace button replaced nothing"
ask '{"method":"ui.inspect"}' | holds '"tab":"Replace"' || fail "the Replace button changed the page"
run edit.undo '{"steps":2}'
ask '{"method":"cell.get","params":{"cell":"A4"}}' | holds -i '"input":"pear' && fail "two undos left A4 filled"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
wait_for '{"method":"ui.inspect"}' '"dialog":null' || fail "Escape did not close Find and Replace"

# 4. Go To a named range.
run formulas.defineName '{"name":"Target","refersTo":"=Sheet1!$D$5:$E$6"}'
dialog '{"name":"goTo"}'
click Target
wait_for '{"method":"ui.inspect"}' '"reference":"Target"' || fail "the name did not fill the reference"
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
wait_for '{"method":"document.inspect"}' '"selection":"D5:E6"' || fail "Go To did not select the named range"
# The Name Manager's Delete takes the chosen row's name in its own scope: of
# two names "Target", Sheet2's goes and the workbook's stays.
run formulas.defineName '{"name":"Target","scope":"Sheet2","refersTo":"=Sheet2!$A$1"}'
dialog '{"name":"nameManager"}'
wait_shows "Sheet2" || fail "the Name Manager does not list Sheet2's name"
# The dialog's first row is chosen when it opens, so a click that misses
# Sheet2's row (taken from a frame whose layout then moved) would make Delete
# take the workbook's name: click its row until the dialog says it is chosen.
sheet2_row=$(look sheet2_row '{"method":"command","params":{"command":"formulas.nameManager","params":{}}}') || fail "no name in Sheet2's scope"
choose_sheet2_row() {
    local at
    at=$(look sheet2_target '{"method":"ui.widgets"}') || return 1
    ask "{\"method\":\"ui.click\",\"params\":{$at}}" >/dev/null || return 1
    settle
    reply_holds '{"method":"ui.inspect"}' "\"selected\":${sheet2_row}[,}]"
}
PAUSE=0.1 eventually choose_sheet2_row || fail "clicking Sheet2's Target does not choose its row"
click Delete
wait_for '{"method":"command","params":{"command":"formulas.nameManager","params":{}}}' '"result":\[[^]]*\]' || fail "no names listed"
eventually not reply_holds '{"method":"command","params":{"command":"formulas.nameManager","params":{}}}' '"scope":"Sheet2"' ||
    true
ask '{"method":"command","params":{"command":"formulas.nameManager","params":{}}}' >"$work/names.txt"
holds '"scope":"Sheet2"' "$work/names.txt" && fail "Delete kept Sheet2's Target: $(cat "$work/names.txt")"
holds '"name":"Target"' "$work/names.txt" || fail "Delete took the workbook's Target too: $(cat "$work/names.txt")"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
wait_for '{"method":"ui.inspect"}' '"dialog":null' || fail "Escape did not close the Name Manager"

# 5. Sort by two keys: the region, then the units from the largest.
i=0
for row in "Region:Units" "South:3" "North:5" "South:9" "North:1" "East:4"; do
    i=$((i + 1))
    run cell.set "{\"cell\":\"G$i\",\"input\":\"${row%%:*}\"}"
    run cell.set "{\"cell\":\"H$i\",\"input\":\"${row#*:}\"}"
done
run selection.set '{"range":"G1:H6"}'
dialog '{"name":"sort"}'
set_field levels '[{"column":"G","order":"asc"},{"column":"H","order":"desc"}]'
click '+ Add Level'
wait_for '{"method":"ui.inspect"}' '"column":"B","order":"asc"' || fail "Add Level"
# Each level keeps what it sorts by through the dialog's frames.
set_field levels '[{"by":"cellColor","column":"G","order":"asc"},{"by":"fontColor","column":"H","order":"desc"}]'
settle
ask '{"method":"ui.inspect"}' | holds '"by":"cellColor","column":"G","order":"asc"},{"by":"fontColor","column":"H","order":"desc"' ||
    fail "the levels' sort kinds: $(ask '{"method":"ui.inspect"}')"
set_field levels '[{"column":"g","order":"asc"},{"column":"H","order":"desc"}]'
wait_for '{"method":"ui.inspect"}' '"column":"G","order":"asc"' || fail "the column was not upper-cased"
click '   OK   '
wait_for '{"method":"cell.get","params":{"cell":"G2"}}' '"East"' || fail "sort"
ask '{"method":"cell.get","params":{"cell":"H4"}}' | holds '"input":"1"' || fail "the second key: $(ask '{"method":"cell.get","params":{"cell":"H4"}}')"

# 6. A name that does not validate keeps its dialog open with the error under
# the dialog's title; Data Validation adds a list rule.
dialog '{"name":"renameSheet"}'
set_field name '"bad[name]"'
rc=0; ask '{"method":"ui.dialog.confirm"}' >"$work/reply.txt" || rc=$?
[ $rc -eq 1 ] || fail "a sheet name with brackets was accepted: $(cat "$work/reply.txt")"
ask '{"method":"ui.inspect"}' >"$work/inspect.txt"
grep -q '"name":"renameSheet"' "$work/inspect.txt" || fail "the dialog closed on its error"
grep -q '"message":{"text":"[^"]*","title":"Rename Sheet"}' "$work/inspect.txt" || fail "the error is not the dialog's: $(cat "$work/inspect.txt")"
ask '{"method":"ui.message.dismiss"}' >/dev/null
ask '{"method":"ui.dialog.cancel"}' >/dev/null
ask '{"method":"cell.get","params":{"cell":"Sheet1!A1"}}' | holds '"ok":true' || fail "Cancel renamed the sheet"
run selection.set '{"range":"J1:J5"}'
dialog '{"name":"dataValidation"}'
set_field type '"whole"'
wait_for '{"method":"ui.inspect"}' '"key":"formula2"' || fail "the bounds of a whole number did not show"
set_field type '"list"'
wait_for '{"method":"ui.inspect"}' '"key":"dropdown"' || fail "the list rows did not show"
set_field formula1 '"low,mid,high"'
ask '{"method":"ui.dialog.confirm"}' | holds '"dialog":null' || fail "the list rule"

# Links: Insert Hyperlink puts one on a cell; Open Hyperlink hands a web
# address to the desktop's opener and refuses any other scheme.
run selection.set '{"range":"L1"}'
dialog '{"name":"insertLink"}'
set_field text '"Example"'
set_field target '"https://example.com/page"'
ask '{"method":"ui.dialog.confirm"}' | holds '"dialog":null' || fail "Insert Hyperlink did not close"
ask '{"method":"cell.get","params":{"cell":"L1"}}' | holds 'https://example.com/page' || fail "L1 has no link: $(ask '{"method":"cell.get","params":{"cell":"L1"}}')"
dialog '{"name":"openLink","url":"https://example.com/page"}'
ask '{"method":"ui.dialog.confirm"}' | holds '"dialog":null' || fail "Open Hyperlink did not close"
PAUSE=0.1 eventually grep -qx 'https://example.com/page' "$work/opened.txt" 2>/dev/null || true
grep -qx 'https://example.com/page' "$work/opened.txt" 2>/dev/null || fail "the address did not reach the link opener"
dialog '{"name":"openLink","url":"file:///etc/passwd"}'
rc=0; ask '{"method":"ui.dialog.confirm"}' >"$work/reply.txt" || rc=$?
[ $rc -eq 1 ] || fail "a file address was followed: $(cat "$work/reply.txt")"
ask '{"method":"ui.inspect"}' | holds '"title":"Open Hyperlink"}' || fail "the refusal is not the dialog's: $(ask '{"method":"ui.inspect"}')"
ask '{"method":"ui.message.dismiss"}' >/dev/null
ask '{"method":"ui.dialog.cancel"}' >/dev/null
# A web address opened after it marks the point to look at: the window hands
# links to the opener in the order they were confirmed, so the refused one,
# had it been handed over, would have been started before this one.
dialog '{"name":"openLink","url":"https://example.com/after"}'
ask '{"method":"ui.dialog.confirm"}' | holds '"dialog":null' || fail "Open Hyperlink did not close"
PAUSE=0.1 eventually grep -qx 'https://example.com/after' "$work/opened.txt" 2>/dev/null ||
    fail "the second address did not reach the link opener"
[ "$(cat "$work/opened.txt")" = $'https://example.com/page\nhttps://example.com/after' ] ||
    fail "the link opener was asked for another address: $(cat "$work/opened.txt")"

# 7. The rules manager, Insert Function and Page Setup as they look.
run selection.set '{"range":"A2:A3"}'
run home.conditionalFormat '{"rule":{"type":"cellIs","operator":"greaterThan","value":"5","preset":"redText"}}'
run selection.set '{"range":"H2:H6"}'
run home.conditionalFormat '{"rule":{"type":"containsText","text":"pear","preset":"lightRedFill"}}'
dialog '{"name":"manageRules"}'
wait_shows "2. " || fail "the rules manager lists no rules"
shot dialog_rules_manager
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
run selection.set '{"range":"K1"}'
dialog '{"name":"insertFunction"}'
wait_shows "Search:" || fail "Insert Function shows no search box"
# Taken at once: the search box's caret shows for half a second after its text changed.
set_field search '"average"'
shot dialog_insert_function
wait_shows "AVERAGEIF " || fail "the search found no AVERAGEIF"
click '   OK   '
wait_for '{"method":"ui.inspect"}' '"edit":{[^}]*"text":"=AVE[A-Z]*("' || fail "Insert Function did not start the formula"
ask '{"method":"ui.edit.cancel"}' >/dev/null

# Page Setup's margins: the fields stand in one column beside the column
# of their labels, the rows evenly apart (each field followed its own
# label, ragged).
lined_up() { look lined_up '{"method":"ui.inspect"}'; }
dialog '{"name":"pageSetup"}'
wait_shows "Footer (in):" || fail "Page Setup shows no footer margin"
eventually lined_up || fail "Page Setup's margin fields are not lined up in one column"
shot dialog_page_setup
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null

# 8. Saved; LibreOffice Calc finds the effects.
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/dialogs.xlsx\"}}" >/dev/null || fail "save"
quit_program
/usr/bin/python3 "$root/scripts/calc_dialog_effects.py" "$work/dialogs.xlsx" "$work/calc.json" \
    >"$work/calc.txt" 2>&1 || fail "Calc's bridge could not open the saved book: $(tail -5 "$work/calc.txt")"
/usr/bin/python3 - "$work/calc.json" <<'PY' || fail "Calc finds other effects: $(cat "$work/calc.json")"
import json, sys
got = json.load(open(sys.argv[1]))
f = got["format"]
assert "$" in f["code"] and "#,##0.00" in f["code"], f
assert f["weight"] == 150.0, f
assert f["fill"] == "FFFF00", f
assert f["top"] > 0 and f["bottom"] > 0, f
assert f["hidden"] is True and f["locked"] is True, f
assert got["replaced"] == ["pear", "pear pie", "pear"], got["replaced"]
assert got["sorted"] == [["Region", "Units"], ["East", "4"], ["North", "5"], ["North", "1"], ["South", "9"], ["South", "3"]], got["sorted"]
assert got["validation"]["type"] == "LIST" and "low" in got["validation"]["formula"], got["validation"]
assert got["link"] == {"text": "Example", "urls": ["https://example.com/page"]}, got["link"]
PY
echo "dialog session passed"
