#!/usr/bin/env bash
# The marks over the grid's cells in the real program (SDL's dummy video
# driver, driven through the control channel): a list validation's drop-down
# button on the active cell with the arrows of Trace Precedents, then the
# page-break preview's page marks, each against its reviewed picture.
# KG_UPDATE_GOLDEN=1 writes the screenshots over the golden pictures instead
# of comparing (review them before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 golden_trace=$4 golden_pages=$5
. "$(dirname "$0")/control_session.sh"

start_program

# Four numbers, a total of them and of B9, a list of choices on the total's cell.
for cell in A2:10 A3:20 A4:30 A5:40 B9:5 D6:"=SUM(A2:A5)+B9"; do
    run cell.set "{\"cell\":\"${cell%%:*}\",\"input\":\"${cell#*:}\"}"
done
run data.validation '{"range":"D6","type":"list","formula1":"\"low,high\""}'
run selection.set '{"range":"D6"}'
run formulas.tracePrecedents '{}'
grep -q '"range":"A2:A5"' "$work/reply.txt" || fail "precedents: $(cat "$work/reply.txt")"
shot grid_overlays_trace "$golden_trace"
# Remove Arrows clears them: the picture differs again.
run formulas.removeArrows '{}'
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/removed.png\"}}" >/dev/null
if cmp -s "$work/removed.png" "$work/grid_overlays_trace.png"; then fail "the arrows stayed after Remove Arrows"; fi

# Page-break preview: rows down to 70 make two pages; an edit further down
# adds a page on the next frame.
run cell.set '{"cell":"A70","input":"end"}'
run view.pageBreakPreview '{}'
run cell.set '{"cell":"F20","input":"wide"}'
run selection.set '{"range":"A1"}'
shot grid_overlays_pages "$golden_pages"
echo ok
