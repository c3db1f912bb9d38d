#!/usr/bin/env bash
# Cells drawn in their font's script, turn and stacking in the real program
# (SDL's dummy video driver, driven through the control channel): a cell
# all in superscript or subscript stands raised or lowered at the smaller
# size beside a plain one (the window drew it on the baseline at full
# size), turned texts keep their underline and strike-through, and a line
# feed in stacked text starts a second column of letters to the right (the
# window drew it as a blank letter). The screenshot is compared with its
# reviewed picture; KG_UPDATE_GOLDEN=1 writes it over the picture instead
# (review it before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 golden=$4
. "$(dirname "$0")/control_session.sh"

start_program

run range.setValues '{"range":"B2:E2","values":[["Level","Super","Sub",42]]}'
run home.superscript '{"range":"C2","on":true}'
run home.subscript '{"range":"D2","on":true}'
run home.superscript '{"range":"E2","on":true}'
run range.setValues '{"range":"B4:E4","values":[["Upward","Slanted","Down","ab\ncd\nef"]]}'
run home.formatCells '{"range":"B4","style":{"align":{"rotation":90}}}'
run home.formatCells '{"range":"C4","style":{"align":{"rotation":45}}}'
run home.formatCells '{"range":"D4","style":{"align":{"rotation":-90}}}'
run home.formatCells '{"range":"E4","style":{"align":{"rotation":255}}}'
run home.underline '{"range":"B4:D4","on":true}'
run home.strikethrough '{"range":"C4","on":true}'
run selection.set '{"range":"B4"}'
run home.rowHeight '{"height":75}'
run selection.set '{"range":"H8"}'
shot grid_cell_scripts "$golden"

echo ok
