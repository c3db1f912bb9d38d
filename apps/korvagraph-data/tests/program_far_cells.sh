#!/usr/bin/env bash
# Cells far down and right of the sheet in the real program (SDL's dummy
# video driver, driven through its control channel). Split at a cell the
# window scrolled to keeps that cell and the rows above it on screen (the
# frozen strip shows the last frozen rows that fit, the scrolling part
# starts past the freeze), the rows past it stay in reach, and a freeze a
# million rows deep draws its frames as one near the top does; undone, the
# row at the top stays there. Zoomed in, the sheet's last row and column
# are shown when selected. The freeze grips of strips that start below row 1
# and right of column A, at several zooms, move the freeze to the line the
# pointer leaves them on, counted from where the strips start. Lines
# inserted or deleted before the scrolling pane of a freeze move where the
# window shows it and where a save says it starts; undone and redone after
# further scrolling, the window goes back with them. Each sheet keeps its own
# scroll when sheets are inserted, deleted or moved before it.
set -euo pipefail
program=$1 client=$2
. "$(dirname "$0")/control_session.sh"
# Where the cell's centre is shown, "x y" (the click selects it too);
# "nan nan" when the window shows it nowhere (the click is refused).
centre_of() {
    look py "{\"method\":\"ui.cell.click\",\"params\":{\"cell\":\"$1\"}}" "*(lambda d: [d.get('x', 'nan'), d.get('y', 'nan')])(r or {})" ||
        echo "nan nan"
}
grid_rect() { look py '{"method":"ui.inspect"}' "*r['grid']"; }
# Whether the cell's centre lies on the grid's cells (below the column headers).
on_screen() {
    local x y gx gy gw gh
    read -r x y < <(centre_of "$1")
    read -r gx gy gw gh < <(grid_rect)
    [ "$(calc "$gx < float('$x') < $gx + $gw and $gy + 20 < float('$y') < $gy + $gh")" = True ]
}
freeze() { look py '{"method":"document.inspect"}' "r['sheets'][0]['freeze']"; }

start_program
for cell in A190 A199 A200 A201; do run cell.set "{\"cell\":\"$cell\",\"input\":\"row ${cell#A}\"}"; done

# 1. Scrolled to row 200, Split there freezes the 199 rows above it: the
# window still shows C200 and, above it in the frozen strip, C199 and C190.
run selection.set '{"range":"C200"}'
settle
run view.split '{}'
[ "$(freeze)" = "[199, 2]" ] || fail "Split at C200 froze $(freeze)"
settle
for cell in C190 C199 C201 C200; do on_screen $cell || fail "$cell is off the window after Split at C200: $(centre_of $cell), grid $(grid_rect)"; done
read -r _ y199 < <(centre_of C199)
read -r _ y200 < <(centre_of C200)
[ "$(calc "0 < float('$y200') - float('$y199') < 30")" = True ] || fail "C199 at $y199 is not just above C200 at $y200"
# The rows past the freeze scroll: a page down and the active cell is shown.
ask '{"method":"ui.key","params":{"key":"PageDown"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"C2[2-9][0-9]"' "Page Down past the freeze"
active=$(look py '{"method":"document.inspect"}' "r['activeCell']")
on_screen "$active" || fail "$active is off the window after Page Down"
run view.split '{}'

# 2. A freeze a million rows deep: the window keeps drawing frames, C1000000 shows.
run selection.set '{"range":"C1000000"}'
settle
run view.split '{}'
[ "$(freeze)" = "[999999, 2]" ] || fail "Split at C1000000 froze $(freeze)"
settle 5
on_screen C1000000 || fail "C1000000 is off the window after Split there"
# 3. Undone, no freeze, and the row that was at the top of the scrolling part stays shown.
run edit.undo '{}'
[ "$(freeze)" = "None" ] || fail "the undo left the freeze $(freeze)"
settle
on_screen C1000000 || fail "C1000000 is off the window after the undo"

# 4. At 200 % fewer than the last 40 rows and 20 columns fill the view:
# the last row and column are still shown whole, the last cell too when
# the jump there from A1 widens the row headers.
run view.zoom '{"percent":200}'
run selection.set '{"range":"A1"}'
settle
for cell in XFD1048576 A1048576 XFD1; do
    run selection.set "{\"range\":\"$cell\"}"
    settle
    on_screen $cell || fail "$cell is off the window at 200 %: $(centre_of $cell), grid $(grid_rect)"
done

# 5. Split at BZ400: the frozen strips show their last rows and columns
# (they start below row 1 and right of column A). A freeze grip dragged two
# lines on freezes two lines more, rows and columns, at each zoom.
drag() { ask "{\"method\":\"ui.drag\",\"params\":{\"x\":$1,\"y\":$2,\"toX\":$3,\"toY\":$4,\"steps\":8}}" >/dev/null; }
froze() { [ "$(freeze)" = "$1" ]; }
for zoom in 60 100 200; do
    run view.zoom "{\"percent\":$zoom}"
    run selection.set '{"range":"A1"}'
    settle
    run selection.set '{"range":"BZ400"}'
    settle
    run view.split '{}'
    [ "$(freeze)" = "[399, 77]" ] || fail "Split at BZ400 froze $(freeze) at $zoom %"
    settle
    # The frozen edges: the top and left of BZ400, the first scrolling cell;
    # a line's size on screen from the centre of CA401.
    read -r x0 y0 < <(centre_of BZ400)
    read -r x1 y1 < <(centre_of CA401)
    read -r gx gy _ _ < <(grid_rect)
    w=$(calc "$x1 - $x0"); h=$(calc "$y1 - $y0")
    edge_x=$(calc "$x0 - $w / 2"); edge_y=$(calc "$y0 - $h / 2")
    # The row grip lies on the row headers' left, the column grip on the column headers' top.
    drag "$(calc "$gx + 3")" "$edge_y" "$(calc "$gx + 3")" "$(calc "$edge_y + 2.3 * $h")"
    eventually froze "[401, 77]" || fail "the row grip dragged two rows down at $zoom % froze $(freeze), not [401, 77]"
    drag "$edge_x" "$(calc "$gy + 2")" "$(calc "$edge_x + 2.3 * $w")" "$(calc "$gy + 2")"
    eventually froze "[401, 79]" || fail "the column grip dragged two columns right at $zoom % froze $(freeze), not [401, 79]"
    run view.split '{}'
    [ "$(freeze)" = "None" ] || fail "Split left the freeze $(freeze) at $zoom %"
done

# 6. Frozen at C5 and scrolled to AZ300, lines inserted or deleted before
# the scrolling pane (inside the frozen part, at the split, across it): the
# window scrolls with the lines it showed, and a save writes the pane's
# first cell where the edit moved it.
pane_top_left() {
    run file.saveAs "{\"path\":\"$work/panes.xlsx\"}"
    /usr/bin/python3 -c "
import re, sys, zipfile
xml = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()
print(re.search(r'<pane [^>]*topLeftCell=\"([A-Z]+[0-9]+)\"', xml).group(1))" "$work/panes.xlsx"
}
# The cell ROWS rows down and COLS columns right of CELL.
moved() {
    /usr/bin/python3 -c "
import re, sys
col, row = re.fullmatch(r'([A-Z]+)([0-9]+)', sys.argv[1]).groups()
n = 0
for ch in col: n = n * 26 + ord(ch) - 64
n += int(sys.argv[3]); name = ''
while n: n, r = divmod(n - 1, 26); name = chr(65 + r) + name
print(name + str(int(row) + int(sys.argv[2])))" "$@"
}
# Scrolled on after the edit, undo shows the pane where the edit found it
# and redo where the edit left it. The active cell keeps its place (the
# selection before the edit is the one after it).
active_cell() { look py '{"method":"document.inspect"}' "r['activeCell']"; }
run view.zoom '{"percent":100}'
while read -r command params rows cols; do
    run selection.set '{"range":"A1"}'
    settle
    run view.freezePanes '{"cell":"C5"}'
    run selection.set '{"range":"AZ300"}'
    settle
    before=$(pane_top_left)
    run "$command" "$params"
    settle
    want=$(moved "$before" "$rows" "$cols")
    got=$(pane_top_left)
    [ "$got" = "$want" ] || fail "$command $params with the pane at $before: saved $got, not $want"
    [ "$(active_cell)" = AZ300 ] || fail "$command $params moved the active cell to $(active_cell)"
    run selection.set '{"range":"CZ900"}'
    settle
    [ "$(pane_top_left)" != "$want" ] || fail "the window did not scroll on to CZ900"
    run edit.undo '{}'
    settle
    got=$(pane_top_left)
    [ "$got" = "$before" ] || fail "undo of $command $params left the pane at $got, not $before"
    run edit.redo '{}'
    settle
    got=$(pane_top_left)
    [ "$got" = "$want" ] || fail "redo of $command $params left the pane at $got, not $want"
    run edit.undo '{}'
    run view.unfreezePanes '{}'
done <<'EDITS'
home.insertRows {"rows":"2:3"} 2 0
home.insertRows {"rows":"5:7"} 3 0
home.deleteRows {"rows":"3:10"} -8 0
home.deleteColumns {"cols":"B:D"} 0 -3
EDITS

# 7. Each sheet keeps its own scroll when sheets are inserted, deleted or
# moved before it, and through the undo of those commands (a sheet deleted
# and brought back by the undo too). Each step runs with a third sheet
# active: a command that deletes a sheet selects A1 of the active one.
scroll_of() {
    run sheet.activate "{\"sheet\":\"$1\"}"
    settle
    look py '{"method":"ui.inspect"}' "*r['scroll']"
}
run selection.set '{"range":"A500"}'
settle
run home.insertSheet '{"name":"Two"}'
run selection.set '{"range":"AZ60"}'
settle
run home.insertSheet '{"name":"Three"}'
run selection.set '{"range":"M2000"}'
settle
first=$(scroll_of Sheet1) second=$(scroll_of Two)
[ "$first" != "$second" ] || fail "the two sheets show the same scroll $first"
# The step, and the sheets there after it.
while read -r command params left; do
    run sheet.activate '{"sheet":"Three"}'
    run "$command" "$params"
    for sheet in $left; do
        if [ "$sheet" = Sheet1 ]; then want=$first; else want=$second; fi
        got=$(scroll_of "$sheet")
        [ "$got" = "$want" ] || fail "after $command $params $sheet shows $got, not $want"
    done
done <<'SHEETS'
home.insertSheet {"name":"Ahead","before":0} Sheet1 Two
edit.undo {} Sheet1 Two
sheet.move {"sheet":"Two","to":0} Sheet1 Two
edit.undo {} Sheet1 Two
home.insertSheet {"name":"Ahead","before":0} Sheet1 Two
home.deleteSheet {"sheet":"Ahead"} Sheet1 Two
home.deleteSheet {"sheet":"Two"} Sheet1
edit.undo {} Sheet1 Two
SHEETS
quit_program
echo "far cells session passed"
