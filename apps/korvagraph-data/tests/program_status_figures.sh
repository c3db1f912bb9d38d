#!/usr/bin/env bash
# The status bar's figures of a selection in the real program (SDL's dummy
# video driver, driven through its control channel). The window keeps them
# while nothing they depend on changes, so they must follow every change
# that leaves the selection where it is: a cell of the selection edited, a
# formula in it recalculated from a cell outside it, undo and redo, the
# active sheet switched away and back, the interface language, and a
# whole-column selection of a longer list.
set -euo pipefail
program=$1 client=$2
. "$(dirname "$0")/control_session.sh"
# The status bar's texts as a JSON list; `shows TEXT WHAT` waits until they hold TEXT.
status_bar() { look py '{"method":"ui.inspect"}' "json.dumps(r['statusBar'], separators=(',', ':'))"; }
status_holds() { status_bar | holds -F "$1"; }
shows() { eventually status_holds "$1" || fail "$2: the status bar shows $(status_bar), not $1"; }

start_program
run cell.set '{"cell":"A1","input":"1"}'
run cell.set '{"cell":"A2","input":"2"}'
run cell.set '{"cell":"A3","input":"=C1*2"}'
run cell.set '{"cell":"C1","input":"1.5"}'
run selection.set '{"range":"A1:A3"}'
shows '"Average: 2","Count: 3","Sum: 6"' "the figures of A1:A3"

# An edit inside the selection, one outside it that a formula inside reads,
# and their undo and redo: the selection never moves.
run cell.set '{"cell":"A2","input":"22"}'
shows '"Sum: 26"' "A2 edited inside the selection"
run cell.set '{"cell":"C1","input":"10"}'
shows '"Average: 14.33333333","Count: 3","Sum: 43"' "C1 recalculating A3"
run edit.undo '{}'
shows '"Sum: 26"' "the undo of C1"
run edit.undo '{}'
shows '"Sum: 6"' "the undo of A2"
run edit.redo '{}'
shows '"Sum: 26"' "the redo of A2"
ask '{"method":"document.inspect"}' | holds '"selection":"A1:A3"' || fail "the selection moved: $(ask '{"method":"document.inspect"}')"

# Another sheet whose selection is one cell shows no figures; back, they return.
run home.insertSheet '{}'
shows '["Ready","100%"]' "the new sheet's status bar"
run sheet.activate '{"sheet":"Sheet1"}'
shows '"Sum: 26"' "back on Sheet1"
run app.language.set '{"language":"pt"}'
shows '"Soma: 26"' "the figures in Portuguese"
run app.language.set '{"language":"en"}'
shows '"Sum: 26"' "the figures in English again"

# A whole column of a list of 3,000 rows, then one of its cells changed.
rows=$(/usr/bin/python3 -c "print(','.join('[%d]' % i for i in range(1, 3001)))")
run range.setValues "{\"range\":\"E1:E3000\",\"values\":[$rows]}"
run selection.set '{"range":"E:E"}'
shows '"Count: 3000","Sum: 4,501,500"' "column E"
run cell.set '{"cell":"E3000","input":"text"}'
shows '"Count: 3000","Sum: 4,498,500"' "E3000 made a text"
quit_program
