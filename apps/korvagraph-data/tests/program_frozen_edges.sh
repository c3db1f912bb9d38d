#!/usr/bin/env bash
# Borders, merges and the split lines where frozen panes meet, in the real
# program under SDL's dummy video driver, on a book made here by commands
# (panes frozen at C4): a dashed line along a row and one down a column,
# each crossing a frozen edge, keep one pattern of dashes through both
# panes; dotted and hair lines in their full colour; a merge across each
# frozen edge is one cell with its fill and its text drawn once across
# the edge; the grey split lines crisp on the pixels, over a border along
# the edge. The window against its reviewed picture, unscrolled, and
# scrolled (each pane then shows its own part of a merge across its edge).
# KG_UPDATE_GOLDEN=1 writes the screenshots over the golden pictures
# instead of comparing (review them before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 pixels=$4 golden=$5 golden_scrolled=$6
. "$(dirname "$0")/control_session.sh"

start_program
until_reply '{"method":"ui.inspect"}' '"grid":\[' "no grid"
run home.borders '{"range":"A2:H2","preset":"bottom","style":"dashed"}'
run home.borders '{"range":"E1:E9","preset":"right","style":"mediumDashed"}'
run home.borders '{"range":"A6:H6","preset":"bottom","style":"dotted"}'
run home.borders '{"range":"A8:H8","preset":"bottom","style":"hair"}'
run home.borders '{"range":"G1:G9","preset":"right","style":"dotted"}'
run home.borders '{"range":"G3:H3","preset":"bottom","style":"thick"}'
run home.borders '{"range":"A3:A3","preset":"bottom","style":"thin"}'
run home.mergeCells '{"range":"B11:D12"}'
run cell.set '{"cell":"B11","input":"Across the column edge"}'
run home.formatCells '{"range":"B11","style":{"align":{"h":"Center","v":"Center"}}}'
run home.fillColor '{"range":"B11:D12","color":"#FFE699"}'
run home.borders '{"range":"B11:D12","preset":"outside","style":"thin"}'
run home.mergeCells '{"range":"J2:K5"}'
run cell.set '{"cell":"J2","input":"Across the row edge"}'
run home.formatCells '{"range":"J2","style":{"align":{"h":"Center","v":"Center","wrap":true}}}'
run home.fillColor '{"range":"J2:K5","color":"#C6E0B4"}'
run view.freezePanes '{"cell":"C4"}'
run selection.set '{"range":"N20"}'
settle
shot grid_frozen_edges "$golden"
# The split lines each on one row or column of pixels, in their full grey
# (a line set between pixels greys two): across the grid below the borders
# and right of them, only the split line's pixel is grey.
split_lines_crisp() {
    /usr/bin/python3 - "$pixels" "$@" <<'PY'
import subprocess, sys
y, x, left, top, right, bottom = map(int, sys.argv[3:9])
# The row and the column in one reading of the picture: the row's line,
# then a line for each pixel down the column.
lines = subprocess.run([sys.argv[1], sys.argv[2], "--rect", str(left), str(y), str(right), str(y + 1),
                        "--rect", str(x), str(top), str(x + 1), str(bottom)],
                       check=True, capture_output=True, text=True).stdout.splitlines()
across = [bytes.fromhex(p) for p in lines[0].split()]
down = [bytes.fromhex(line) for line in lines[1:]]
grey = lambda p: 100 <= p[0] <= 215
for name, run, start in (("row", across, left), ("column", down, top)):
    hits = [i + start for i, p in enumerate(run) if grey(p)]
    run = dict(zip(range(start, start + len(run)), run))
    if len(hits) != 1 or tuple(run[hits[0]]) != (0x96, 0x96, 0x96):
        sys.exit("along the %s the grey pixels are %s" % (name, [(i, tuple(run[i])) for i in hits]))
PY
}
# A row of pixels three quarters down the grid and a column 60 % across,
# clear of the borders, from past the headers to short of the scroll bar.
at=$(ask '{"method":"ui.inspect"}' | /usr/bin/python3 -c "
import json, sys
g = json.load(sys.stdin)['result']['grid']
print(int(g[1] + g[3] * 0.75), int(g[0] + g[2] * 0.6), int(g[0] + 40), int(g[1] + 30), int(g[0] + g[2] - 4), int(g[1] + g[3] - 4))")
split_lines_crisp "$work/grid_frozen_edges.png" $at || fail "the split lines are not crisp"

# Scrolled right and down to a far cell: the merges' parts in the
# scrolling panes move with their cells, those in the frozen ones stay.
run selection.set '{"range":"AC44"}'
until_reply '{"method":"ui.inspect"}' '"scroll":\[[1-9]' "not scrolled right"
settle
shot grid_frozen_edges_scrolled "$golden_scrolled"
quit_program
echo ok
