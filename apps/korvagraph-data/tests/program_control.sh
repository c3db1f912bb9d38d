#!/usr/bin/env bash
# Drives the real program under SDL's dummy video driver through its control
# channel, as a test harness or an agent would: kg-sheet control sends the
# requests with the run's secret. KG_UPDATE_GOLDEN=1 writes the screenshot
# over the golden picture instead of comparing (review it before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 book=$4 golden=$5 golden_sample=$6 golden_cells=$7 golden_rtl=$8
. "$(dirname "$0")/control_session.sh"

# A click at the centre the last frame gave a cell selects that cell.
click_selects() {
    ask "{\"method\":\"ui.cell.click\",\"params\":{\"cell\":\"$1\"}}" | holds '"x":' || fail "click on $1"
    wait_for '{"method":"document.inspect"}' "\"activeCell\":\"$1\"" || fail "the click did not select $1"
}

start_program "$book"
secret_file=$(grep -o "control channel secret in .*" "$work/err.txt" | sed 's/control channel secret in //')
[ "$secret_file" = "$XDG_CONFIG_HOME/CellForge/control-$port.secret" ] || fail "secret file $secret_file"
[ "$(stat -c %a "$secret_file")" = 600 ] || fail "the secret file is readable by others"

# 1. A request without the secret is refused and the connection closed.
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf '{"method":"command","params":{"command":"cell.set","params":{"cell":"A1","input":"x"}}}\n' >&3
read -r -t "$wait_limit" refused <&3 || true
exec 3<&- 3>&-
case $refused in *'missing or wrong `secret`'*) ;; *) fail "no-secret reply: $refused" ;; esac
ask '{"method":"cell.get","params":{"cell":"A1"}}' | holds '"input":"Region"' || fail "A1 changed without the secret"

# 2. The grid is laid out; an unknown method is an error reply and exit 1.
wait_for '{"method":"ui.inspect"}' '"grid":\[' || true
ask '{"method":"ui.inspect"}' | holds '"window":\[1440.0,900.0\]' || fail "inspect window"
# The window system files the window under the program's id, with its icon.
ask '{"method":"ui.inspect"}' | holds '"windowIdentity":{"appId":"ai.quillory.cellforge","icon":\[256,256\]}' ||
    fail "the window's id and icon: $(ask '{"method":"ui.inspect"}' | grep -o '"windowIdentity":[^}]*}')"
rc=0; ask_once '{"method":"no.such","id":5}' >"$work/reply.txt" || rc=$?
[ $rc -eq 1 ] || fail "an error reply exits $rc"
grep -q '{"error":"unknown method `no.such`","id":5,"ok":false}' "$work/reply.txt" || fail "unknown method: $(cat "$work/reply.txt")"
# A wait for frames is answered once they have run, with the last one's
# number: the request is served in a frame after the one before, then four
# more run.
frame_of() { ask "$1" | grep -o '"frame":[0-9]*' | grep -o '[0-9]*$'; }
before=$(frame_of '{"method":"ui.frame"}') || fail "ui.frame"
waited=$(frame_of '{"method":"ui.frame","params":{"frames":4}}') || fail "ui.frame waiting 4 frames"
[ "$waited" -ge $((before + 5)) ] || fail "a wait of 4 frames after frame $before was answered in frame $waited"
after=$(frame_of '{"method":"ui.frame"}') || fail "ui.frame"
[ "$after" -gt "$waited" ] || fail "the request after a wait answered in frame $waited was served in frame $after"

# 3. The first sheet as the window shows it, against the reviewed picture.
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/top.png\"}}" | holds '"width":1440' || fail "screenshot"
if [ "${KG_UPDATE_GOLDEN:-}" = 1 ]; then cp "$work/top.png" "$golden"; fi
"$compare" "$work/top.png" "$golden" || { fail "screenshot differs from $golden (kept as $(keep_failed "$work/top.png" "grid_calc_sheet_features.got.png"))"; }

# The sample workbook: number formats, a table style, borders, data bars,
# icon sets and sparklines, against its own reviewed picture.
ask '{"method":"command","params":{"command":"file.new","params":{"sample":"sales"}}}' | holds '"index":1' || fail "sample"
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/sample.png\"}}" | holds '"width":1440' || fail "sample screenshot"
if [ "${KG_UPDATE_GOLDEN:-}" = 1 ]; then cp "$work/sample.png" "$golden_sample"; fi
"$compare" "$work/sample.png" "$golden_sample" || { fail "sample screenshot differs from $golden_sample (kept as $(keep_failed "$work/sample.png" "grid_sample_sales.got.png"))"; }

# A book made here by commands: check boxes (and a check-box cell holding
# text), an AutoFilter's buttons (one column filtered: row 5 hidden), text
# centred across three columns, turned text, a General number in a normal
# and a narrow column, and header text that leaves room for its button.
run() { ask "{\"method\":\"command\",\"params\":{\"command\":\"$1\",\"params\":$2}}" >/dev/null || fail "$1 $2"; }
run file.new '{}'
for cell in A1:Region B1:Units C1:Done D1:"Long header text" A2:North B2:12 A3:South B3:7 A4:East B4:30 A5:West B5:4 \
            F2:"Centred across three" F4:"Turned up 45" G4:Up H4:Down F7:1234567.891 G7:1234567.891; do
    run cell.set "{\"cell\":\"${cell%%:*}\",\"input\":\"${cell#*:}\"}"
done
run insert.checkbox '{"range":"C2:C5"}'
run cell.set '{"cell":"C2","input":"TRUE"}'
run cell.set '{"cell":"C4","input":"TRUE"}'
run cell.set '{"cell":"C3","input":"yes"}'
run home.formatCells '{"range":"F2:H2","style":{"align":{"h":"CenterAcross"},"font":{"bold":true}}}'
run home.formatCells '{"range":"F4","style":{"align":{"rotation":45}}}'
run home.formatCells '{"range":"G4","style":{"align":{"rotation":90,"h":"Center"}}}'
run home.formatCells '{"range":"H4","style":{"align":{"rotation":-90,"v":"Center"}}}'
run selection.set '{"range":"A4"}'
run home.rowHeight '{"height":60}'
run selection.set '{"range":"G7"}'
run home.columnWidth '{"width":30}'
run selection.set '{"range":"A1"}'
run data.filter '{}'
run data.filterBy '{"column":"B","values":["12","7","30"]}'
run selection.set '{"range":"J10"}'
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/cells.png\"}}" | holds '"width":1440' || fail "cells screenshot"
if [ "${KG_UPDATE_GOLDEN:-}" = 1 ]; then cp "$work/cells.png" "$golden_cells"; fi
"$compare" "$work/cells.png" "$golden_cells" || { fail "cells screenshot differs from $golden_cells (kept as $(keep_failed "$work/cells.png" "grid_cell_features.got.png"))"; }
# The same sheet right to left: mirrored (headers on the right, A beside
# them), text still reading normally, and a click still hitting its cell.
run view.rightToLeft '{"on":true}'
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/rtl.png\"}}" | holds '"width":1440' || fail "right-to-left screenshot"
if [ "${KG_UPDATE_GOLDEN:-}" = 1 ]; then cp "$work/rtl.png" "$golden_rtl"; fi
"$compare" "$work/rtl.png" "$golden_rtl" || { fail "right-to-left screenshot differs from $golden_rtl (kept as $(keep_failed "$work/rtl.png" "grid_right_to_left.got.png"))"; }
click_selects D3
ask '{"method":"command","params":{"command":"window.activate","params":{"index":0}}}' >/dev/null || fail "back to the book"

# 4. A click at the centre the last frame gave cell B3 selects B3.
click_selects B3

# 5. Row 1,000,000 and the zoom extremes paint.
ask '{"method":"command","params":{"command":"selection.set","params":{"range":"A1000000"}}}' >/dev/null
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/far.png\"}}" | holds '"height":900' || fail "far screenshot"
ask '{"method":"ui.inspect"}' | holds -E '"scroll":\[0.0,1[0-9]{7}' || fail "not scrolled to row 1,000,000"
# A1 is out of view there: a click at its centre would land on the bars
# above the grid (the formula bar took it, and the next keys typed into
# A1000000), so it is refused and the selection stays.
rc=0; ask '{"method":"ui.cell.click","params":{"cell":"A1"}}' >"$work/away.txt" || rc=$?
[ $rc -eq 1 ] && holds -F '"error":"cell A1 is not in view: scroll to it first"' <"$work/away.txt" || fail "a click on A1 out of view: $(cat "$work/away.txt")"
ask '{"method":"ui.text","params":{"text":"typed"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"mode":"Ready"' "Escape left an edit open"
ask '{"method":"document.inspect"}' | holds '"activeCell":"A1000000"' || fail "the refused click moved the selection"
ask '{"method":"cell.get","params":{"cell":"A1000000"}}' | holds '"input":""' || fail "the typing after the refused click reached a cell"
click_selects A1000000
for zoom in 10 400; do
    ask "{\"method\":\"command\",\"params\":{\"command\":\"view.zoom\",\"params\":{\"percent\":$zoom}}}" | holds "\"zoom\":$zoom" || fail "zoom $zoom"
    ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/zoom$zoom.png\"}}" | holds '"width":1440' || fail "zoom $zoom screenshot"
    "$compare" "$work/zoom$zoom.png" "$work/far.png" >/dev/null && fail "zoom $zoom painted nothing new"
done

# 6. app.quit closes the window; the program ends normally and takes its secret file away.
ask '{"method":"app.quit","params":{"force":true}}' >/dev/null || true
rc=0; wait $pid || rc=$?
pid=
[ $rc -eq 0 ] || fail "exit code $rc"
[ ! -e "$secret_file" ] || fail "the secret file is left behind"
close_client
rc=0; ask_once '{"method":"ui.inspect"}' >/dev/null || rc=$?
[ $rc -eq 1 ] || fail "no program: exit $rc"
echo "control channel session passed"
