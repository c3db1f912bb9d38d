#!/usr/bin/env bash
# The window worked with the keyboard alone, in the real program (SDL's
# dummy video driver, driven through the control channel with key presses
# and typed text only): Tab in Go To reaches Special…, OK and Cancel, not
# only its reference box; Enter in Find and Replace's search box finds the
# next match and leaves the keys with the box, so more typing reaches it
# and a message about the search hands the focus back to it; Insert
# Function's matches are chosen by Up and Down and reached by Tab; a colour
# swatch that Tab reaches in Format Cells shows that it holds the focus;
# Tab along the window's own controls moves no cell, and the window's Ctrl
# chords still run with the focus there; a key tip's group
# opens its menu with the entries' letters; a sheet that Shift+F11
# leaves for a new one keeps its selection for Ctrl+PageUp; Enter on a
# dialog's category or radio button is the dialog's OK; Enter that a
# dialog refuses says why and leaves the focus in the field; a name made
# in the Name Manager's New Name, whose name box has the keys as it opens,
# shows in the manager it goes back to; Paste Special's letters choose
# without Tab; Page Setup (Alt, P, S, P; its margins typed or stepped),
# Sort (Alt, A, S, S) and the AutoFilter list (Alt+Down) are worked end to
# end by keys.
set -euo pipefail
program=$1 client=$2 pixels=$3
. "$(dirname "$0")/control_session.sh"
define_looks <<'PY'
# The focused widget's box grown by 3 on each side ("left top right bottom").
@look
def focused_rect(r):
    l, t, right, b = next(w for w in r if w["state"]["focused"])["rect"]
    return "%s %s %s %s" % (l - 3, t - 3, right + 3, b + 3)
# Whether the open dialog's field NAME holds VALUE.
@look
def margin_is(r, name, value):
    d = r["dialog"]
    return bool(d) and abs(d["values"][name] - float(value)) < 1e-6
PY

key() {
    local mods=
    for m in "${@:2}"; do mods="$mods,\"$m\":true"; done
    ask "{\"method\":\"ui.key\",\"params\":{\"key\":\"$1\"$mods}}" >/dev/null || fail "key $1 $*"
}
type_text() { ask "{\"method\":\"ui.text\",\"params\":{\"text\":\"$1\"}}" >/dev/null || fail "text $1"; }
# Alt tapped, then the key tip's letters.
key_tip() {
    key AltLeft
    for letter in "$@"; do key "$letter"; done
}
# The name and role of the widget that holds the keyboard focus in the last
# frame ("Name role"), or nothing.
focused() { look focused '{"method":"ui.widgets"}' role; }
focused_is() { [ "$(focused)" = "$1" ]; }
# Where N presses of Tab take the focus, one "[Name role]" a press.
tab_walk() {
    local walk=
    for _ in $(seq 1 "$1"); do
        key Tab
        settle 1
        walk="${walk}[$(focused)]"
    done
    printf '%s\n' "$walk"
}
expect_focus() { eventually focused_is "$1" || fail "$2: the focus is on '$(focused)', not '$1'"; }
dialog_is() { reply_holds '{"method":"ui.inspect"}' "\"title\":\"$1\""; }
no_dialog() { reply_holds '{"method":"ui.inspect"}' '"dialog":null'; }
selection_is() { reply_holds '{"method":"document.inspect"}' "\"activeCell\":\"$1\""; }

start_program
run cell.set '{"cell":"B2","input":"apple"}'
run cell.set '{"cell":"D4","input":"apple"}'
settle

# 1. Go To (F5): the reference box takes the keys as it opens, and Tab goes
# on from it to the dialog's buttons and round.
key F5
eventually dialog_is "Go To" || fail "F5 opened no Go To"
expect_focus "Reference: text_edit" "Go To as it opens"
key Tab
expect_focus "Special… button" "Tab from Go To's reference box"
seen=$(tab_walk 3)
[ "$seen" = "[   OK    button][ Cancel  button][Reference: text_edit]" ] ||
    fail "Tab in Go To went $seen, not to OK, Cancel and back to the reference box"
type_text C5
key Enter
eventually selection_is C5 || fail "Go To C5 by the keys did not select C5"
eventually no_dialog || fail "Enter left Go To open"

# 2. Find and Replace (Ctrl+F): Enter in the search box finds the next
# match and the box keeps the keys.
key Home ctrl
key F ctrl
eventually dialog_is "Find and Replace" || fail "Ctrl+F opened no Find and Replace"
expect_focus "Find what: text_edit" "Find and Replace as it opens"
type_text apple
key Enter
eventually selection_is B2 || fail "Enter in the search box found no B2"
expect_focus "Find what: text_edit" "Enter in the search box"
key Enter
eventually selection_is D4 || fail "Enter again did not find the next match, D4"
# What is typed next still reaches the box; a search that finds nothing
# tells so, and its message gives the focus back to the box.
type_text "s!"
until_reply '{"method":"ui.inspect"}' '"what":"apples!"' "the keys typed after Enter did not reach the search box"
key Enter
until_reply '{"method":"ui.inspect"}' '"message":\{"text"' "a search for what is not there showed no message"
key Enter
until_reply '{"method":"ui.inspect"}' '"message":null' "Enter did not close the message"
expect_focus "Find what: text_edit" "the closed message over Find and Replace"
key Escape
eventually no_dialog || fail "Escape did not close Find and Replace"

# 3. Insert Function (Shift+F3): Down in the search box chooses the next
# match, Tab goes on from the box through the matches to OK, and OK starts
# the formula with the chosen function.
key F3 shift
until_reply '{"method":"ui.inspect"}' '"name":"insertFunction"' "Shift+F3 opened no Insert Function"
expect_focus "Search: text_edit" "Insert Function as it opens"
type_text sumif
until_reply '{"method":"ui.inspect"}' '"SUMIFS ' "the search for sumif listed no SUMIFS"
key Down
until_reply '{"method":"ui.inspect"}' '"selected":1' "Down in the search box did not choose the second match"
seen=$(tab_walk 3)
[[ $seen == *"[   OK    button]" ]] || fail "Tab from Insert Function's search box went $seen, not through the matches to OK"
key Enter
until_reply '{"method":"ui.inspect"}' '"edit":\{[^}]*"text":"=SUMIFS\("' "OK did not start the formula with SUMIFS"
key Escape
until_reply '{"method":"ui.inspect"}' '"edit":null' "Escape did not end the formula"

# 4. Format Cells on its Font tab (Ctrl+Shift+F): a colour swatch that Tab
# reaches looks other than when the focus has moved on to the next one.
# The parts of the two screenshots round the swatch are compared.
# The rectangle L T R B takes in its last column and row: eight pixels at
# least differ.
region_differs() {
    local rect one two
    rect=$(awk -v l="$3" -v t="$4" -v r="$5" -v b="$6" 'BEGIN { printf "%d %d %d %d", int(l), int(t), int(r) + 1, int(b) + 1 }')
    # shellcheck disable=SC2086
    one=$("$pixels" "$1" --rect $rect) && two=$("$pixels" "$2" --rect $rect) || fail "the pixels round the swatch"
    [ "$(paste -d ' ' <(tr ' ' '\n' <<<"$one") <(tr ' ' '\n' <<<"$two") | awk '$1 != $2' | wc -l)" -ge 8 ]
}
focused_rect() { look focused_rect '{"method":"ui.widgets"}'; }
key F ctrl shift
eventually dialog_is "Format Cells" || fail "Ctrl+Shift+F opened no Format Cells"
until_reply '{"method":"ui.inspect"}' '"tab":"Font"' "Ctrl+Shift+F did not open the Font tab"
for _ in $(seq 1 60); do
    focused_is "#0E2841 button" && break
    key Tab
    settle 1
done
expect_focus "#0E2841 button" "Tab through the Font tab"
around=$(focused_rect)
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/swatch-focused.png\"}}" | holds '"width":1440' || fail "screenshot"
key Tab
expect_focus "#156082 button" "Tab from the swatch"
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/swatch-left.png\"}}" | holds '"width":1440' || fail "screenshot"
# shellcheck disable=SC2086
region_differs "$work/swatch-focused.png" "$work/swatch-left.png" $around ||
    fail "the swatch Tab reached looked the same with the focus and without it (kept as $(keep_failed "$work/swatch-focused.png" swatch-focused.png))"
key Escape
eventually no_dialog || fail "Escape did not close Format Cells"

# 5. Tab from the name box walks the formula bar's buttons and the title
# bar: the keys are theirs, the active cell stays where it is.
click_widget "Name box"
expect_focus "Name box text_edit" "a click on the name box"
for _ in $(seq 1 9); do key Tab; done
expect_focus "Home button" "Tab nine times from the name box"
selection_is D4 || fail "Tab along the window's controls moved the active cell: $(ask '{"method":"document.inspect"}' | head -c 200)"
# The window's Ctrl chords are no control's keys: Ctrl+B bolds the cells,
# Ctrl+Z takes it back, the focus left on the button.
undo_count() { look py '{"method":"document.inspect"}' "len(r['undo'])"; }
undo_count_is() { [ "$(undo_count)" = "$1" ]; }
undos=$(undo_count)
key B ctrl
until_reply '{"method":"engine.journal"}' '"command":"home.bold"' "Ctrl+B with the focus on a button bolded nothing"
eventually undo_count_is $((undos + 1)) || fail "Ctrl+B with the focus on a button left the undo list at $(undo_count)"
key Z ctrl
eventually undo_count_is "$undos" || fail "Ctrl+Z with the focus on a button undid nothing (the undo list at $(undo_count), not $undos)"
expect_focus "Home button" "Ctrl+B and Ctrl+Z"
# A text field's Ctrl chords stay its own: with the focus walked back to
# the name box, Ctrl+Z takes nothing back from the book.
key B ctrl
eventually undo_count_is $((undos + 1)) || fail "Ctrl+B on the button again left the undo list at $(undo_count)"
for _ in $(seq 1 9); do key Tab shift; done
expect_focus "Name box text_edit" "Shift+Tab nine times back from the Home button"
key Z ctrl
key A ctrl
expect_focus "Name box text_edit" "Ctrl+Z and Ctrl+A in the name box"
undo_count_is $((undos + 1)) || fail "Ctrl+Z in the name box undid the book's last change (the undo list at $(undo_count))"
key Escape

# 6. Key tips: Alt, H, I opens the Insert menu, whose entries show their
# letters; Escape takes the I back and closes it; Alt, H, I, R inserts a row.
menu_shows() { ask '{"method":"ui.widgets","params":{"name":"Insert Sheet Rows"}}' | holds '"role":"menu_item"'; }
key AltLeft
until_reply '{"method":"ui.inspect"}' '"keyTips":""' "Alt did not start key tips"
key H
key I
until_reply '{"method":"ui.inspect"}' '"keyTips":"HI"' "H, I did not stay in key-tip mode"
eventually menu_shows || fail "Alt, H, I did not open the Insert menu"
key Escape
until_reply '{"method":"ui.inspect"}' '"keyTips":"H"' "Escape did not take the I back"
eventually not menu_shows || fail "Escape left the Insert menu open"
key I
key R
until_reply '{"method":"engine.journal"}' '"command":"home.insertRows"' "Alt, H, I, R inserted no row"
eventually not menu_shows || fail "the Insert menu stayed open after its key tip ran"

# 7. Sheets: a new sheet (Shift+F11) becomes active; Ctrl+PageUp goes back
# to the sheet left, with the cell it had selected.
key F5
eventually dialog_is "Go To" || fail "F5 opened no Go To the second time"
type_text C5
key Enter
eventually selection_is C5 || fail "Go To C5 did not select C5 the second time"
key F11 shift
until_reply '{"method":"document.inspect"}' '"activeCell":"A1","activeSheet":1' "Shift+F11 made no new sheet active"
key PageUp ctrl
until_reply '{"method":"document.inspect"}' '"activeSheet":0' "Ctrl+PageUp did not go back to the first sheet"
eventually selection_is C5 || fail "the sheet left for a new one lost its selection: $(ask '{"method":"document.inspect"}' | head -c 200)"

# 8. Enter is a dialog's default action wherever Tab left the focus: on
# Format Cells' category Percentage (chosen by Space) it applies the
# format, and Ctrl+Z takes it back; on Paste Special's Values radio button
# it pastes the value alone.
cell_holds() { reply_holds "{\"method\":\"command\",\"params\":{\"command\":\"cell.get\",\"params\":{\"cell\":\"$1\"}}}" "$2"; }
run cell.set '{"cell":"A1","input":"0.5"}'
run home.bold '{"range":"A1"}'
key Home ctrl
key 1 ctrl
eventually dialog_is "Format Cells" || fail "Ctrl+1 opened no Format Cells"
for _ in $(seq 1 30); do
    focused_is "Percentage button" && break
    key Tab
    settle 1
done
expect_focus "Percentage button" "Tab through Format Cells' categories"
key Space
until_reply '{"method":"ui.inspect"}' '"num_fmt":"0.00%"' "Space did not choose Percentage"
key Enter
eventually no_dialog || fail "Enter on the category Percentage left Format Cells open"
eventually cell_holds A1 '"num_fmt":"0.00%"' || fail "Enter in Format Cells did not format A1 as a percentage"
key Z ctrl
eventually cell_holds A1 '"num_fmt":"General"' || fail "Ctrl+Z did not take the percentage format back"
key C ctrl
key Right
key V ctrl alt
eventually dialog_is "Paste Special" || fail "Ctrl+Alt+V opened no Paste Special"
for _ in $(seq 1 10); do
    focused_is "Values (V) radio_button" && break
    key Tab
    settle 1
done
expect_focus "Values (V) radio_button" "Tab through Paste Special"
key Space
key Enter
eventually no_dialog || fail "Enter on the Values radio button left Paste Special open"
eventually cell_holds B1 '"input":"0.5"' || fail "Paste Special's values did not reach B1"
cell_holds B1 '"bold":false' || fail "Paste Special's values pasted A1's bold too"

# 9. New Name opens with the keys in its name box. Enter in the empty box
# refuses the name with a message
# under the dialog's title; once Enter has closed the message the focus is
# back in the box (never nowhere): the name typed next reaches it, Enter
# then defines it and goes back to the Name Manager, whose table lists it;
# Ctrl+Z takes it back.
key F3 ctrl
until_reply '{"method":"ui.inspect"}' '"name":"nameManager"' "Ctrl+F3 opened no Name Manager"
expect_focus "New… button" "Name Manager as it opens"
key Enter
until_reply '{"method":"ui.inspect"}' '"name":"defineName"' "Enter on New… opened no New Name"
expect_focus "Name: text_edit" "New Name as it opens"
key Enter
until_reply '{"method":"ui.inspect"}' '"message":\{"text":"The name that you entered is not valid.","title":"New Name"\}' \
    "Enter in the empty name box said nothing"
until_reply '{"method":"ui.inspect"}' '"name":"defineName"' "Enter in the empty name box closed New Name"
until_reply '{"method":"ui.inspect"}' '"chained":"nameManager"' "Enter in the empty name box lost the Name Manager behind New Name"
key Enter
until_reply '{"method":"ui.inspect"}' '"message":null' "Enter did not close the message about the empty name"
expect_focus "Name: text_edit" "Enter in the empty name box"
type_text Rate
key Enter
until_reply '{"method":"document.inspect"}' '"names":\[\{"name":"Rate"' "the name typed after the refused Enter was not defined"
until_reply '{"method":"ui.inspect"}' '"name":"nameManager"' "OK in New Name did not go back to the Name Manager"
until_reply '{"method":"ui.widgets","params":{"name":"Rate"}}' '"name":"Rate"' "the Name Manager does not list the new name"
key Escape
eventually no_dialog || fail "Escape did not close the Name Manager"
key Z ctrl
until_reply '{"method":"document.inspect"}' '"names":\[\]' "Ctrl+Z did not take the new name back"

# 10. Paste Special's letters choose without Tab: V the values, Alt+E
# Transpose (the letters in its labels).
key V ctrl alt
eventually dialog_is "Paste Special" || fail "Ctrl+Alt+V opened no Paste Special the second time"
key V
until_reply '{"method":"ui.inspect"}' '"what":"values"' "V in Paste Special did not choose Values"
key E alt
until_reply '{"method":"ui.inspect"}' '"transpose":true' "Alt+E in Paste Special did not tick Transpose"
key Escape
eventually no_dialog || fail "Escape did not close Paste Special"

# 11. Page Setup by its key tips, Alt, P, S, P (the P of a tab this ribbon
# has not stops nothing): Tab reaches the left margin, which takes a number
# typed; Tab sets it and goes on to the right margin, which Up raises a
# hundredth at a time; Enter sets the margins.
margin_is() { look margin_is '{"method":"ui.inspect"}' "$1" "$2"; }
key_tip P S P
eventually dialog_is "Page Setup" || fail "Alt, P, S, P opened no Page Setup: $(ask '{"method":"ui.inspect"}' | grep -o '"message":{[^}]*}')"
seen=$(tab_walk 2)
[ "$seen" = "[ Cancel  button][Left margin (in): drag_value]" ] || fail "Tab in Page Setup went $seen, not from OK to Cancel and the left margin"
type_text 1.25
key Tab
expect_focus "Right margin (in): drag_value" "Tab from the left margin"
eventually margin_is left 1.25 || fail "1.25 typed into the left margin did not set it: $(ask '{"method":"ui.inspect"}' | grep -o '"values":{[^}]*}')"
for _ in 1 2 3; do key Up; done
eventually margin_is right 0.73 || fail "Up three times on the right margin did not make it 0.73: $(ask '{"method":"ui.inspect"}' | grep -o '"values":{[^}]*}')"
key Enter
eventually no_dialog || fail "Enter left Page Setup open"
until_reply '{"method":"engine.journal"}' '"command":"pageLayout.margins","params":\{[^}]*"left":1\.25,"right":0\.73' \
    "Enter in Page Setup did not set the left margin to 1.25 and the right to 0.73"

# 12. Sort by its key tips, Alt, A, S, S, on a new sheet's list: the column
# box Tab reaches takes the letter typed in place of its own, Space picks
# Z to A, Enter sorts.
key F11 shift
until_reply '{"method":"document.inspect"}' '"activeSheet":1,.*"name":"Sheet3"' "Shift+F11 made no new sheet active"
for entry in A1:Name B1:Qty A2:apple B2:1 A3:pear B3:3 A4:fig B4:2; do run cell.set "{\"cell\":\"${entry%%:*}\",\"input\":\"${entry#*:}\"}"; done
run selection.set '{"range":"A1:B4"}'
key_tip A S S
eventually dialog_is "Sort" || fail "Alt, A, S, S opened no Sort"
seen=$(tab_walk 3)
[[ $seen == *"[column text_edit]" ]] || fail "Tab in Sort went $seen, not to the column box"
type_text b
until_reply '{"method":"ui.inspect"}' '"column":"B"' "the letter typed in the column box Tab reached did not replace its A"
seen=$(tab_walk 3)
[[ $seen == *"[Z to A radio_button]" ]] || fail "Tab from the column box went $seen, not to Z to A"
key Space
until_reply '{"method":"ui.inspect"}' '"order":"desc"' "Space did not pick Z to A"
key Enter
eventually no_dialog || fail "Enter left Sort open"
for entry in A2:pear A3:fig A4:apple; do
    eventually cell_holds "${entry%%:*}" "\"input\":\"${entry#*:}\"" || fail "the sort by B, Z to A, left ${entry%%:*} without ${entry#*:}"
done

# 13. AutoFilter (Ctrl+Shift+L) and its value list (Alt+Down): the search
# box takes the keys, Tab walks the values, Clear Filter, Apply and the
# sort buttons round to the box; Space unticks a value, Enter applies;
# Enter on Clear Filter clears.
run selection.set '{"range":"A1"}'
key L ctrl shift
until_reply '{"method":"ui.inspect"}' '"filterButtons":\[\{"cell":"A1"' "Ctrl+Shift+L showed no filter buttons"
key Down alt
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"A1","kind":"filter"\}' "Alt+Down on A1 opened no filter list"
expect_focus "Search text_edit" "the filter list as it opens"
seen=$(tab_walk 9)
[ "$seen" = "[(Select All) checkbox][apple checkbox][fig checkbox][pear checkbox][Clear Filter button][Apply button][↑  Sort Ascending button][↓  Sort Descending button][Search text_edit]" ] ||
    fail "Tab in the filter list went $seen"
seen=$(tab_walk 3)
[ "$seen" = "[(Select All) checkbox][apple checkbox][fig checkbox]" ] || fail "Tab from the search box went $seen, not to fig"
key Space
key Enter
until_reply '{"method":"engine.journal"}' '"command":"data.filterBy","params":\{"blanks":false,"column":"A","values":\["apple","pear"\]\}' \
    "Space on fig and Enter did not filter A to apple and pear"
until_reply '{"method":"ui.inspect"}' '"popup":null' "Enter left the filter list open"
key Down alt
until_reply '{"method":"ui.inspect"}' '"popup":\{"cell":"A1","kind":"filter"\}' "Alt+Down opened no filter list the second time"
for _ in $(seq 1 10); do
    focused_is "Clear Filter button" && break
    key Tab
    settle 1
done
expect_focus "Clear Filter button" "Tab through the filtered list"
key Enter
until_reply '{"method":"engine.journal"}' '"command":"data.filterBy","params":\{"clear":true,"column":"A"\}' "Enter on Clear Filter did not clear A's filter"

quit_program
echo "keyboard only: ok"
