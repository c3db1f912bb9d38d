#!/usr/bin/env bash
# Wrapped texts in the real program (SDL's dummy video driver, driven
# through the control channel), shown at 200 %. Row 2 holds seven lines at
# the height Calc fits them to (106.47 pixels: 11.2 points a line of
# 11-point text, and 1.45), aligned at the bottom in B2 and at the top in
# C2: their lines stand closer than the font's line height and all show
# whole (the window stepped them the line height apart and cut the last
# one). Row 3 is fitted to D3's text indented four steps and shows every
# line (the fit broke it in the whole column's room, lines too few). Row 4
# is too low for E4's lines even at their closest: they keep their step and
# show from the top, bottom-aligned as the cell is. The screenshot is
# compared with its reviewed picture; KG_UPDATE_GOLDEN=1 writes it over the
# picture instead (review it before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 golden=$4
. "$(dirname "$0")/control_session.sh"

start_program

run home.columnWidth '{"cols":"B:C","width":40}'
run home.columnWidth '{"cols":"D:E","width":100}'
run home.formatCells '{"range":"B2:C2","style":{"align":{"wrap":true}}}'
run home.formatCells '{"range":"C2","style":{"align":{"v":"Top"}}}'
run home.formatCells '{"range":"D3","style":{"align":{"wrap":true,"indent":4}}}'
run home.formatCells '{"range":"E4","style":{"align":{"wrap":true}}}'
run range.setValues '{"range":"B2:C2","values":[["red fox jam hat cow pen ink","ash elm fig oak yew bay gum"]]}'
run range.setValues '{"range":"D3","values":[["cat dog owl emu yak ant bee eel gnu koi ram elk asp boa"]]}'
run range.setValues '{"range":"E4","values":[["one two six ten bag cup elk fig oak yew ash elm gum bay"]]}'
run home.rowHeight '{"rows":"2:2","height":106.47}'
run home.rowHeight '{"rows":"4:4","height":40}'
run selection.set '{"range":"H9"}'
run view.zoom '{"percent":200}'
shot grid_wrapped_lines "$golden"

echo ok
