#!/usr/bin/env bash
# The keys of the window's lists and where a click leaves the focus, in the
# real program (SDL's dummy video driver, driven through the control
# channel): a combo box list outside a dialog (the File view's Options page)
# starts its arrows from the box's value, and Tab or Shift+Tab closes it,
# takes the highlighted item and moves on from the box, as in a dialog (the
# ribbon's Font box too); a cell's list drop-down stops at its ends as a
# list does and opens on the cell's value (a number by value); Escape
# closes an open list alone; Enter on a list's item leaves the focus on its
# box; a closed pop-up (the cell menu) keeps no focused entry for its next
# opening; a click on a title-bar control runs it without taking the focus,
# over the sheet and over the File view alike, where a click on a page's
# control takes it.
set -euo pipefail
program=$1 client=$2
. "$(dirname "$0")/control_session.sh"
define_looks <<'PY'
@look
def marked(r):
    return " ".join(w["name"] + " button" for w in r if w["role"] == "button" and w["state"].get("selected"))
@look
def row_whole(r):
    return bool(r) and r[0]["rect"][3] - r[0]["rect"][1] >= 18
PY

# The name and role of the widget that holds the keyboard focus in the last
# frame ("Name role"), or nothing.
focused() { look focused '{"method":"ui.widgets"}' role; }
expect_focus() { eventually focused_is "$1" || fail "$2: the focus is on '$(focused)', not '$1'"; }
focused_is() { [ "$(focused)" = "$1" ]; }
# A click on the first widget named NAME in the role ROLE.
click_role() {
    local at
    at=$(look role_centre '{"method":"ui.inspect"}' "$1" "$2") || fail "no $2 $1"
    ask "{\"method\":\"ui.click\",\"params\":{$at}}" >/dev/null
}
key() {
    ask "{\"method\":\"ui.key\",\"params\":{\"key\":\"$1\"$([ -n "${2:-}" ] && printf ',"%s":true' "$2")}}" >/dev/null || fail "key $1"
}
# The buttons marked as a list's value ("Name button" each), or nothing.
marked() { look marked '{"method":"ui.widgets"}'; }
marked_is() { [ "$(marked)" = "$1" ]; }
expect_marked() { eventually marked_is "$1" || fail "$2: '$(marked)' is marked, not '$1'"; }
cell_list_open() { reply_holds '{"method":"ui.inspect"}' '"popup":{"cell"'; }
# The row NAME of the open list shows whole (18 points high, not cut).
row_whole() { look row_whole '{"method":"ui.widgets","params":{"name":"'"$1"'"}}'; }
list_open() { ask '{"method":"ui.widgets","params":{"name":"System"}}' | holds '"role":"button"'; }

start_program
settle

# 1. Over the sheet a click on a title-bar control leaves the keys with
# the sheet, as a click on the ribbon does.
click_role "Undo (Ctrl+Z)" button
settle
expect_focus "" "a click on the title bar's Undo over the sheet"

# The ribbon's Font box, a list with a filter box: Down goes to the font
# after the cell's (Calibri, the book's), Tab takes it, closes the list and
# moves on to the Font Size box.
click_role Font combo_box
expect_focus "Type to filter… text_edit" "a click on the Font box"
key Down
key Tab
until_reply '{"method":"cell.get","params":{"cell":"A1"}}' '"name":"Cambria"' "Tab did not take the font after Calibri"
expect_focus "Font Size combo_box" "Tab from the Font list"
ask '{"method":"ui.widgets","params":{"name":"Type to filter…"}}' | holds '"result":\[\]' || fail "Tab left the Font list open"

# 2. Over the File view the title bar is the same toolbar; a control of the
# page takes the focus on a click. Escape closes the open list only: the
# box keeps the focus and the File view stays.
run ui.backstage '{"page":"options"}'
until_reply '{"method":"ui.inspect"}' '"backstage":"options"' "the File view did not show its Options page"
settle
click_role "Display theme" combo_box
expect_focus "Display theme combo_box" "a click on the Display theme box"
eventually list_open || fail "the Display theme list did not open"
key Escape
eventually not list_open || fail "Escape left the Display theme list open"
settle
ask '{"method":"ui.inspect"}' | holds '"backstage":"options"' || fail "Escape on the open list closed the File view"
expect_focus "Display theme combo_box" "Escape on the open list"
click_role "Undo (Ctrl+Z)" button
settle
expect_focus "" "a click on the title bar's Undo over the File view"

# 3. The open list starts from the box's value (Light): Up goes to the
# item before it, not to the list's last; Tab closes the list, takes the
# item and moves on to the next control.
until_reply '{"method":"ui.inspect"}' '"dark":false' "the window is not light to begin with"
click_role "Display theme" combo_box
eventually list_open || fail "the Display theme list did not open again"
key Up
expect_focus "System button" "Up from the open list"
key Tab
until_reply '{"method":"ui.inspect"}' '"systemTheme":true' "Tab did not take System"
expect_focus "Interface language combo_box" "Tab from the open list"
eventually not list_open || fail "Tab left the list open"
# Down goes to the item after the value (now System); Shift+Tab takes it
# and goes back from the box.
click_role "Display theme" combo_box
eventually list_open || fail "the Display theme list did not open a third time"
key Down
expect_focus "Light button" "Down from the open list"
key Tab shift
until_reply '{"method":"ui.inspect"}' '"dark":false,[^}]*"systemTheme":false' "Shift+Tab did not take Light"
expect_focus "Options button" "Shift+Tab from the open list"
eventually not list_open || fail "Shift+Tab left the list open"
# Enter takes the highlighted item and gives the focus back to the box, as
# Escape does.
click_role "Display theme" combo_box
eventually list_open || fail "the Display theme list did not open a fourth time"
key Up
expect_focus "System button" "Up from the list holding Light"
key Enter
until_reply '{"method":"ui.inspect"}' '"systemTheme":true' "Enter did not take System"
eventually not list_open || fail "Enter left the list open"
expect_focus "Display theme combo_box" "Enter in the open list"
key Escape
until_reply '{"method":"ui.inspect"}' '"backstage":null' "the File view did not close"

# 4. A cell's list drop-down (Alt+Down) is a list: with nothing chosen Up
# goes to its first entry and Down stops at its last, where a menu's keys
# would go round.
run data.validation '{"range":"B2","type":"list","formula1":"\"low,mid,high\""}'
run selection.set '{"cell":"B2"}'
key Down alt
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"B2","kind":"list"\}' "Alt+Down opened no list"
key Up
expect_focus "low button" "Up in the cell's list"
key End
expect_focus "high button" "End in the cell's list"
key Down
expect_focus "high button" "Down from the last entry"
key Enter
until_reply '{"method":"cell.get","params":{"cell":"B2"}}' '"input":"high"' "Enter did not write the entry into B2"
eventually not cell_list_open || fail "the cell's list stayed open after Enter"
# It opens on the cell's value, the entry the rule's check takes it for
# (LOW is low, case aside): that entry is marked, and Down goes to the one
# after it.
run cell.set '{"cell":"B2","input":"LOW"}'
key Down alt
eventually cell_list_open || fail "Alt+Down did not open the list again"
expect_marked "low button" "the list of a cell holding LOW"
key Down
expect_focus "mid button" "Down from the cell's value"
key Escape
eventually not cell_list_open || fail "Escape left the cell's list open"
# A value the list lacks marks nothing: Down goes to the first entry.
run cell.set '{"cell":"C3","input":"other"}'
run data.validation '{"range":"C3","type":"list","formula1":"\"low,mid,high\""}'
run selection.set '{"cell":"C3"}'
key Down alt
eventually cell_list_open || fail "Alt+Down opened no list on C3"
expect_marked "" "the list of a cell whose value it lacks"
key Down
expect_focus "low button" "Down in a list without the cell's value"
key Escape
eventually not cell_list_open || fail "Escape left C3's list open"
# A number is its entry by value, not by how it shows: 1.5 shown as
# "1.50" opens its list on 1.5.
run data.validation '{"range":"E5","type":"list","formula1":"\"1.5,2\""}'
run cell.set '{"cell":"E5","input":"1.5"}'
run home.numberFormat '{"range":"E5","code":"0.00"}'
until_reply '{"method":"cell.get","params":{"cell":"E5"}}' '"text":"1.50"' "E5 does not show 1.50"
run selection.set '{"cell":"E5"}'
key Down alt
eventually cell_list_open || fail "Alt+Down opened no list on E5"
expect_marked "1.5 button" "the list of a cell showing 1.50"
key Escape
eventually not cell_list_open || fail "Escape left E5's list open"
# A long list opens scrolled to the value, its row whole in view.
entries=$(printf 'e%02d,' $(seq 1 30))
run data.validation "{\"range\":\"D4\",\"type\":\"list\",\"formula1\":\"\\\"${entries%,}\\\"\"}"
run cell.set '{"cell":"D4","input":"e27"}'
run selection.set '{"cell":"D4"}'
key Down alt
eventually cell_list_open || fail "Alt+Down opened no list on D4"
expect_marked "e27 button" "the long list of a cell holding e27"
eventually row_whole e27 || fail "the long list did not open with e27 in view"
key Escape

# A pop-up that closes takes its entries' focus with it: the cell menu
# (Shift+F10) left by Enter on its Copy opens again with nothing focused,
# and Down starts from its first entry, not from the one chosen last.
cell_menu_open() { reply_holds '{"method":"ui.inspect"}' '"popup":{"cell":"A1","kind":"cell"}'; }
run selection.set '{"cell":"A1"}'
key F10 shift
eventually cell_menu_open || fail "Shift+F10 opened no cell menu"
key Down
key Down
expect_focus "Copy menu_item" "Down twice in the cell menu"
key Enter
eventually not cell_menu_open || fail "Enter left the cell menu open"
key F10 shift
eventually cell_menu_open || fail "Shift+F10 did not open the cell menu again"
settle
expect_focus "" "the cell menu opened again"
key Down
expect_focus "Cut menu_item" "Down in the cell menu opened again"
key Escape
eventually not cell_menu_open || fail "Escape left the cell menu open"

# 5. In a dialog too, Escape on an open combo box list closes the list
# alone: the dialog and what was typed into it stay.
dialog '{"name":"dataValidation"}'
settle 2
set_field errorTitle '"Kept"'
click_role "Error style" combo_box
until_reply '{"method":"ui.widgets","params":{"name":"Information"}}' '"role":"button"' "the error style list did not open"
key Escape
until_reply '{"method":"ui.widgets","params":{"name":"Information"}}' '"result":\[\]' "Escape left the error style list open"
settle
ask '{"method":"ui.inspect"}' | holds '"errorTitle":"Kept"' || fail "Escape on the open list closed the dialog: $(ask '{"method":"ui.inspect"}' | head -c 300)"
expect_focus "Error style combo_box" "Escape on the dialog's open list"
key Escape
until_reply '{"method":"ui.inspect"}' '"dialog":null' "a second Escape did not close the dialog"

quit_program
echo "list keys: ok"
