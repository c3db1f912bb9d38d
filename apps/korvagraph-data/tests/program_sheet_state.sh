#!/usr/bin/env bash
# What the window keeps of each sheet goes with the sheet when sheets are
# inserted, deleted, moved or copied, and through the undo and redo of
# those, in the real program (SDL's dummy video driver, driven through its
# control channel): the selection a sheet shows when it is shown again
# (one made after the command too), where the grid shows a sheet moved
# with its active cell off screen (it is not scrolled back to that cell),
# the tab being renamed while an undo puts a sheet back before it, and the
# selection of every sheet through the undo and redo of an insert and of a
# move of a sheet that was not active.
set -euo pipefail
program=$1 client=$2
. "$(dirname "$0")/control_session.sh"
inspect() { look py "{\"method\":\"$1\"}" "$2"; }
show() { run sheet.activate "{\"sheet\":\"$1\"}"; }
scroll() { inspect ui.inspect "*r['scroll']"; }
names() { inspect ui.inspect "*[t['name'] for t in r['sheetTabs']]"; }

start_program
run home.insertSheet '{"name":"Two"}'
run home.insertSheet '{"name":"Three"}'
run selection.set '{"range":"C5"}'

# 1. Each step runs with Two active (deleting a sheet selects A1 of the
# active one), then shows Three: it shows the cell it had selected, and
# then selects another, which the next step must keep.
while read -r command params want next; do
    show Two
    run "$command" "$params"
    show Three
    got=$(inspect document.inspect "r['activeCell']")
    [ "$got" = "$want" ] || fail "after $command $params Three shows $got, not $want (sheets: $(names))"
    run selection.set "{\"range\":\"$next\"}"
done <<'STEPS'
home.insertSheet {"name":"Ahead","before":0} C5 D6
edit.undo {} D6 E7
edit.redo {} E7 F8
home.deleteSheet {"sheet":"Ahead"} F8 G9
edit.undo {} G9 H10
edit.redo {} H10 J11
sheet.move {"sheet":"Three","to":0} J11 K12
edit.undo {} K12 L13
sheet.move {"sheet":"Two","to":0,"copy":true} L13 M14
edit.undo {} M14 C5
STEPS
[ "$(names)" = "Sheet1 Two Three" ] || fail "the steps left the sheets $(names)"

# 2. Scrolled away from its active cell by a touch's pan, Three moved to the
# front and back by the undo stays where it was scrolled.
settle
read -r gx gy gw gh < <(inspect ui.inspect "*r['grid']")
x=$(calc "$gx + $gw / 2")
from=$(calc "$gy + $gh - 40") to=$(calc "$gy + 60")
touch() { ask "{\"method\":\"ui.touch\",\"params\":{\"x\":$x,\"y\":$1,\"phase\":\"$2\"}}" >/dev/null; }
before=$(scroll)
touch "$from" down
for step in 1 2 3 4 5; do touch "$(calc "$from + ($to - $from) * $step / 5")" move; done
touch "$to" up
# A request waits for the synthetic input queued before it.
settle
panned=$(scroll)
[ "$panned" != "$before" ] || fail "the pan did not scroll the sheet from $before"
for step in 'sheet.move {"sheet":"Three","to":0}' 'edit.undo {}'; do
    run "${step%% *}" "${step#* }"
    settle
    [ "$(scroll)" = "$panned" ] || fail "after $step Three shows $(scroll), not $panned where it was scrolled"
done

# 3. A tab being renamed is the same sheet's when an undo puts a deleted
# sheet back before it: the name goes to that sheet.
run home.deleteSheet '{"sheet":"Sheet1"}'
show Three
settle
tab=$(inspect ui.inspect "'\"x\":%s,\"y\":%s' % next((t['rect'][0] + t['rect'][2] / 2, t['rect'][1] + t['rect'][3] / 2) for t in r['sheetTabs'] if t['name'] == 'Three')")
ask "{\"method\":\"ui.click\",\"params\":{$tab,\"count\":2}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"tabRename":"Three"' "a double click on Three's tab began no rename"
settle
ask '{"method":"ui.key","params":{"key":"A","ctrl":true}}' >/dev/null
ask '{"method":"ui.text","params":{"text":"Third"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"tabRename":"Third"' "the rename took no typing"
run edit.undo '{}'
ask '{"method":"ui.key","params":{"key":"Return"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"tabRename":null' "Enter did not end the rename"
settle
[ "$(names)" = "Sheet1 Two Third" ] || fail "the rename begun on Three left the sheets $(names)"

# 4. A sheet inserted and a sheet that was not active moved, each undone and
# redone: the undo shows every sheet with the selection it had before the
# command; the redo makes the sheet the command made active show its own,
# as the command left it (it showed the selection from before the command,
# which was Sheet1's D4).
selections() {
    inspect ui.inspect "' '.join(s['name'] + '=' + s['selection'] for s in r['sheetSelections'])"
}
active_sheet() { inspect document.inspect "[s['name'] for s in r['sheets']][r['activeSheet']]"; }
show Third
run selection.set '{"range":"B2"}'
show Two
run selection.set '{"range":"C3:C4"}'
show Sheet1
run selection.set '{"range":"D4"}'
while read -r command params want_after; do
    before="$(active_sheet)* $(selections)"
    run "$command" "$params"
    after="$(active_sheet)* $(selections)"
    [ "$after" = "$want_after" ] || fail "$command $params left '$after', not '$want_after'"
    for round in 1 2; do
        run edit.undo '{}'
        got="$(active_sheet)* $(selections)"
        [ "$got" = "$before" ] || fail "undo $round of $command shows '$got', not '$before'"
        run edit.redo '{}'
        got="$(active_sheet)* $(selections)"
        [ "$got" = "$after" ] || fail "redo $round of $command shows '$got', not '$after'"
    done
    run edit.undo '{}'
done <<'STEPS'
home.insertSheet {"name":"Fourth","before":3} Fourth* Sheet1=D4 Two=C3:C4 Third=B2 Fourth=A1
sheet.move {"sheet":"Third","to":0} Third* Third=B2 Sheet1=D4 Two=C3:C4
STEPS
quit_program
echo "sheet state session passed"
