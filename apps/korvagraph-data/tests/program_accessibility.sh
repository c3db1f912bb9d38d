#!/usr/bin/env bash
# Every control the keyboard reaches has a name a screen reader can say, in
# the real program (SDL's dummy video driver, driven through the control
# channel): the widget tree of the main window on each ribbon tab (the
# contextual ones too) and File view page, of the task panes, of every
# dialog kind the window builds (each tab of those that have tabs) and of
# the data sheet's window lists no focusable control without one, nor one
# named by what looks like a program's id (lower case joined by
# underscores, or words run together in camel case) unless it is one of
# the few exceptions below. The title bar's drag band is no stop of Tab.
# Tab from an open combo box list in a dialog takes its highlighted item and
# moves on to the next control.
set -euo pipefail
program=$1 client=$2 root=$3
. "$(dirname "$0")/control_session.sh"

# The focusable controls of the last frame that have no name, or a name
# that looks like an id, one a line ("role [left, top, right, bottom] value:
# why"); nothing when every one has a name to say.
define_looks <<'PY'
import re
# Names that look like ids and are what the control shows, with the reason.
exceptions = {
}
id_like = re.compile(r"^(?:[a-z][a-z0-9]*(?:_[a-z0-9]+)+|[a-z]+(?:[A-Z][a-z0-9]+)+)$")
@look
def unnamed(r):
    lines = []
    for w in r["widgets"]:
        if not w["state"].get("focusable"):
            continue
        name = w["name"].strip()
        if not name:
            lines.append("%s %s %s: no name" % (w["role"], w["rect"], w.get("value", "")))
        elif id_like.match(name) and name not in exceptions:
            lines.append("%s %s %s: named \"%s\", an id" % (w["role"], w["rect"], w.get("value", ""), name))
    return "\n".join(lines)
PY
unnamed() { look unnamed '{"method":"ui.inspect"}'; }
expect_named() {
    local left
    left=$(unnamed) || fail "inspect in $1"
    [ -z "$left" ] || fail "$1 has controls without a name to say:"$'\n'"$left"
}
# The name of the widget that holds the keyboard focus in the last frame.
focused_name() { look focused '{"method":"ui.widgets"}'; }
# A click on the combo box named NAME (its label beside it has the name too).
click_combo() {
    local at
    at=$(look role_centre '{"method":"ui.inspect"}' "$1" combo_box) || fail "no combo box $1"
    ask "{\"method\":\"ui.click\",\"params\":{$at}}" >/dev/null
}
key() { ask "{\"method\":\"ui.key\",\"params\":{\"key\":\"$1\"$([ -n "${2:-}" ] && printf ',"shift":true')}}" >/dev/null || fail "key $1"; }

start_program
run cell.set '{"cell":"A1","input":"Region"}'
run cell.set '{"cell":"B1","input":"Sales"}'
run cell.set '{"cell":"A2","input":"North"}'
run cell.set '{"cell":"B2","input":"5"}'
run selection.set '{"range":"A1:B2"}'
settle

# 1. The title bar's drag band is no stop of Tab: Tab from the name box goes
# on through the window's last controls (no pane is open yet: a pane keeps
# Tab among its own) and round to its first, the title bar's AutoSave
# switch, not the band before it.
click_widget "Name box"
until_reply '{"method":"ui.widgets","params":{"name":"Name box"}}' '"focused":true' "a click on the name box did not focus it"
stop=
for _ in $(seq 1 200); do
    key Tab
    settle 1
    stop=$(focused_name)
    case $stop in AutoSave | drag_title | "Name box") break ;; esac
done
[ "$stop" = AutoSave ] || fail "Tab from the name box came round to '$stop', not to AutoSave"
key Escape

# 2. The main window on each of its ribbon tabs.
for tab in Home Insert Formulas Data Review View; do
    ask "{\"method\":\"ui.ribbon\",\"params\":{\"tab\":\"$tab\"}}" >/dev/null || fail "ribbon $tab"
    settle
    expect_named "the main window on the $tab tab"
done

# The File view's pages.
for page in home new open info saveAs print export options; do
    run ui.backstage "{\"page\":\"$page\"}"
    until_reply '{"method":"ui.inspect"}' "\"backstage\":\"$page\"" "the File view did not show its $page page"
    settle
    expect_named "the File view's $page page"
done
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"backstage":null' "the File view did not close"

# 3. Every dialog kind the window builds, from its source (a kind added
# later is walked too) and the kinds that keep a query's answer; the tabs
# of those with tabs. A kind that needs what this book lacks shows a
# message instead, which is walked as well.
kinds=$(grep -ho 'kind == "[A-Za-z]*"' "$root"/components/ui-desktop/dialogs/kinds/*.cpp | cut -d'"' -f2 | sort -u)
[ "$(printf '%s\n' "$kinds" | wc -l)" -gt 40 ] || fail "the dialog kinds were not found in the source"
declare -A tabs=([formatCells]="Alignment Font Border Fill Protection" [find]="Replace" [about]="Models Contributors"
                 [recommendedCharts]="All Charts")
for kind in $kinds macros statistics accessibility errorChecking evaluateFormula spelling; do
    dialog "{\"name\":\"$kind\"}"
    settle 2
    expect_named "the $kind dialog"
    for tab in ${tabs[$kind]:-}; do
        set_field tab "\"$tab\""
        settle 2
        expect_named "the $kind dialog on its $tab tab"
    done
    ask '{"method":"ui.dialog.cancel"}' >/dev/null || true
    ask '{"method":"ui.message.dismiss"}' >/dev/null || true
    until_reply '{"method":"ui.inspect"}' '"dialog":null' "the $kind dialog did not close"
done

# 4. The task panes; the Format Chart pane of a chart with each of its
# sections opened (a click on the last widget of the name: the pane is
# drawn after the ribbon).
click_last() {
    local at
    at=$(look role_centre '{"method":"ui.inspect"}' "$1" '*' last) || fail "no widget $1"
    ask "{\"method\":\"ui.click\",\"params\":{$at}}" >/dev/null
    settle 2
}
for pane in watch selectionPane comments; do
    dialog "{\"name\":\"$pane\"}"
    settle 2
    expect_named "the $pane pane"
done
run insert.chart '{"type":"column","subtype":""}'
until_reply '{"method":"ui.inspect"}' '"selectedChart":[0-9]' "the new chart is not selected"
dialog '{"name":"formatChart"}'
until_reply '{"method":"ui.inspect"}' '"taskPane":"formatChart"' "the Format Chart pane did not open"
for section in "Chart Title" "Chart Type" Legend Elements Series "Colors & Layout" Size; do
    click_last "$section"
    expect_named "the Format Chart pane with its $section section open"
done
ask '{"method":"ui.ribbon","params":{"tab":"Chart Design"}}' >/dev/null
settle
expect_named "the main window on the Chart Design tab"
# The Table Design tab of a table's cell.
run insert.table '{"range":"A1:B2","name":"Sales"}'
ask '{"method":"ui.cell.click","params":{"cell":"A2"}}' >/dev/null || fail "a click on A2"
until_reply '{"method":"ui.inspect"}' '"selectedChart":null' "a click on the cells kept the chart selected"
ask '{"method":"ui.ribbon","params":{"tab":"Table Design"}}' >/dev/null
until_reply '{"method":"ui.widgets","params":{"name":"Table Name"}}' '"role":"text_edit"' "the Table Design tab shows no table name"
expect_named "the main window on the Table Design tab"
ask '{"method":"ui.ribbon","params":{"tab":"Home"}}' >/dev/null

# 5. Tab from an open combo box list in a dialog: the item the arrows
# highlighted is taken, the list closes and the next control has the keys;
# Shift+Tab goes back from the combo box the same way. The arrows start
# from the box's value (Stop, the first; List for Allow).
dialog '{"name":"dataValidation"}'
settle 2
click_combo "Error style"
until_reply '{"method":"ui.widgets","params":{"name":"Information"}}' '"role":"button"' "the error style list did not open"
key Down
key Down
until_reply '{"method":"ui.widgets","params":{"name":"Information"}}' '"focused":true' "the arrows did not walk the list"
key Up
until_reply '{"method":"ui.widgets","params":{"name":"Warning"}}' '"focused":true' "Up did not walk the list back"
key Tab
until_reply '{"method":"ui.inspect"}' '"errorStyle":"warning"' "Tab did not take the highlighted item"
[ "$(focused_name)" = "Error message:" ] || fail "after Tab the focus is on '$(focused_name)', not the next control"
ask '{"method":"ui.widgets","params":{"name":"Information"}}' | holds '"result":\[\]' || fail "the list stayed open"
click_combo "Error style"
until_reply '{"method":"ui.widgets","params":{"name":"Information"}}' '"role":"button"' "the error style list did not open again"
key Up
until_reply '{"method":"ui.widgets","params":{"name":"Stop"}}' '"focused":true' "Up did not go to the item before Warning"
key Tab shift
until_reply '{"method":"ui.inspect"}' '"errorStyle":"stop"' "Shift+Tab did not take the highlighted item"
[ "$(focused_name)" = "Input message:" ] || fail "after Shift+Tab the focus is on '$(focused_name)'"
# A choice that changes the rows after it: the focus goes to the control
# that now follows the combo box, not to one that is gone.
click_combo Allow
until_reply '{"method":"ui.widgets","params":{"name":"Whole number"}}' '"role":"button"' "the Allow list did not open"
key Up
key Up
until_reply '{"method":"ui.widgets","params":{"name":"Whole number"}}' '"focused":true' "the arrows did not walk the Allow list"
key Tab
until_reply '{"method":"ui.inspect"}' '"type":"whole"' "Tab did not take Whole number"
until_reply '{"method":"ui.widgets","params":{"name":"Data"}}' '"role":"combo_box","state":\{[^}]*"focused":true' \
    "after Tab the focus is not on the control after Allow"
ask '{"method":"ui.dialog.cancel"}' >/dev/null || true
until_reply '{"method":"ui.inspect"}' '"dialog":null' "the Data Validation dialog did not close"

quit_program

# 6. The data sheet's own window, its compact ribbon and bars.
start_program --data-sheet
settle
expect_named "the data sheet's window"
quit_program
echo "accessibility: ok"
