#!/usr/bin/env bash
# The File view in the real program (SDL's dummy video driver, driven
# through the control channel): each page against its reviewed picture;
# PDF, CSV and HTML exported from the Export page through the save picker;
# a job printed from the Print page to the recording print stand-in with
# the printer, copies, scope, two-sided printing and grayscale chosen
# there; the workbook saved from Save As; an option changed and found after
# a restart; a recent workbook opened from Home; and a changed workbook
# closed through each answer of the save-changes prompt.
# KG_UPDATE_GOLDEN=1 writes the screenshots over the golden pictures instead
# of comparing (review them before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 golden=$4  # golden: the pictures' path prefix
. "$(dirname "$0")/control_session.sh"
call() { ask "$1" >"$work/reply.txt" || fail "$1: $(cat "$work/reply.txt")"; }
page() { run ui.backstage "{\"page\":\"$1\"}"; settle; }
# The centre of the last frame's widget with that name (and role; the
# first, or the one of that index).
widget_at() {
    ask '{"method":"ui.widgets"}' | /usr/bin/python3 -c '
import json, sys
name, role = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None
index = int(sys.argv[3]) if len(sys.argv) > 3 else 0
found = [w for w in json.load(sys.stdin)["result"] if w["name"] == name and (role is None or w["role"] == role)]
if len(found) > index:
    l, t, r, b = found[index]["rect"]
    print((l + r) / 2, (t + b) / 2)
' "$@"
}
# Clicks it once it shows (a page is drawn a frame or more later).
click_widget() {
    local at=
    widget_shown() { at=$(widget_at "$@") && [ -n "$at" ]; }
    PAUSE=0.1 eventually widget_shown "$@" || fail "no widget named $1"
    set -- $at
    call "{\"method\":\"ui.click\",\"params\":{\"x\":$1,\"y\":$2}}"
    settle
}
backstage_shown() { ask '{"method":"ui.inspect"}' | /usr/bin/python3 -c 'import json,sys; print(json.load(sys.stdin)["result"]["backstage"])'; }

# The system's save picker stands in as a zenity that answers the path in
# pick.txt; the printers are the stand-in's.
mkdir -p "$work/bin" "$work/print" "$work/out"
cat >"$work/bin/zenity" <<SH
#!/bin/sh
[ -s "$work/pick.txt" ] && cat "$work/pick.txt"
SH
chmod +x "$work/bin/zenity"
# A display named for it: the desktop's dialogs are shown only where there is one.
export PATH="$work/bin:$PATH" KORVAGRAPH_PRINT_STAND_IN="$work/print" WAYLAND_DISPLAY=stand-in
printf 'Lab\t1\n*Office Jet\t2\n' >"$work/print/printers.txt"
pick() { printf '%s\n' "$1" >"$work/pick.txt"; }
# Asks the window to close and waits until the save-changes prompt shows its
# buttons where the next frame keeps them (a dialog's first frame sizes it).
close_to_prompt() {
    ask '{"method":"app.quit"}' >/dev/null
    wait_for '{"method":"ui.inspect"}' '"Don.t Save"' || fail "no save-changes prompt"
    settle
}
# Waits for a file the window writes in one of its frames (and for that
# frame to end).
wait_file() { PAUSE=0.1 eventually test -s "$1" && settle 1; }

start_program --sample sales

# 1. Every page against its reviewed picture (the printers listed first).
page print
until_reply '{"method":"command","params":{"command":"ui.printSettings","params":{}}}' '"printer":"Office Jet"' "the stand-in's printers"
for p in home new open info saveAs print export options; do
    page "$p"
    call '{"method":"ui.move","params":{"x":1420,"y":880}}'
    settle
    shot "file_view_$p" "${golden}_$p.png"
done

# The preview's second page holds the sheet's charts: drawn as the PDF's
# page draws them (the exported PDF's pages are kept for a look beside it
# with KG_KEEP_PDF_PAGE).
page print
click_widget "$(printf '\u25b6')" button
until_reply '{"method":"ui.widgets"}' '"name":"Page 2 of' "the preview's second page"
call '{"method":"ui.move","params":{"x":1420,"y":880}}'
settle
shot file_view_print_charts "${golden}_print_charts.png"

# 2. Exports from the Export page: the picked name takes the type's extension.
page export
pick "$work/out/sales.txt"
click_widget "Create PDF"
wait_file "$work/out/sales.pdf" || fail "no PDF exported"
[ "$(backstage_shown)" = None ] || fail "the File view stayed after the export"
pdftotext "$work/out/sales.pdf" - | holds "Quarterly Sales Dashboard" || fail "the PDF lacks the sheet's title"
pdftoppm -png -r 40 -f 1 -l 2 "$work/out/sales.pdf" "$work/out/page"
[ -s "$work/out/page-1.png" ] || fail "the PDF's first page did not render"
[ -n "${KG_KEEP_PDF_PAGE:-}" ] && cp "$work/out/page-1.png" "$KG_KEEP_PDF_PAGE" && cp "$work/out/page-2.png" "${KG_KEEP_PDF_PAGE%.png}-2.png"
page export
pick "$work/out/sales.csv"
click_widget "CSV (Comma delimited)"
wait_file "$work/out/sales.csv" || fail "no CSV exported"
holds '^North,' "$work/out/sales.csv" || fail "CSV: $(head -5 "$work/out/sales.csv")"
page export
pick "$work/out/sales.html"
click_widget "Web Page (.html)"
wait_file "$work/out/sales.html" || fail "no web page exported"
holds -i '<table' "$work/out/sales.html" || fail "no table in the web page"
holds 'North' "$work/out/sales.html" || fail "the web page lacks the cells"

# 3. Printing from the Print page: Lab, two copies, the entire workbook,
# two-sided on the long edge, grayscale.
page print
settings='{"method":"command","params":{"command":"ui.printSettings","params":{}}}'
click_widget Printer combo_box
click_widget Lab
until_reply "$settings" '"printer":"Lab"' "the printer chosen"
click_widget "Two-sided printing" combo_box
click_widget "Two-sided: long edge"
until_reply "$settings" '"duplex":"longEdge"' "two-sided printing chosen"
click_widget Grayscale
until_reply "$settings" '"grayscale":true' "grayscale chosen"
click_widget Settings combo_box
click_widget "Print Entire Workbook"
until_reply '{"method":"ui.widgets"}' '"value":"Print Entire Workbook"' "the entire workbook chosen"
# The scope chosen again, the shown one, brings the preview back to its
# first page.
click_widget "$(printf '\u25b6')" button
until_reply '{"method":"ui.widgets"}' '"name":"Page 2 of' "the preview's next page"
click_widget Settings combo_box
click_widget "Print Entire Workbook"
until_reply '{"method":"ui.widgets"}' '"name":"Page 1 of' "the preview back on its first page"
# The copies field is a drag value: the channel sets what a drag would.
run ui.printSettings '{"copies":2}'
holds '"printer":"Lab"' "$work/reply.txt" || fail "printer not chosen: $(cat "$work/reply.txt")"
holds '"duplex":"longEdge"' "$work/reply.txt" || fail "duplex not chosen: $(cat "$work/reply.txt")"
holds '"grayscale":true' "$work/reply.txt" || fail "grayscale not chosen: $(cat "$work/reply.txt")"
# The Print tile, after the navigation entry of the same name.
click_widget Print button 1
until_reply '{"method":"command","params":{"command":"ui.printSettings","params":{}}}' '"status":"submitted"' "the job's receipt"
/usr/bin/python3 - "$work/print/jobs.jsonl" <<'PY' || fail "recorded job: $(cat "$work/print/jobs.jsonl")"
import json, sys
env = json.loads(open(sys.argv[1]).readline())["environment"]
want = {"FORGE_PRINT_PRINTER": "Lab", "FORGE_PRINT_COPIES": "2", "FORGE_PRINT_DUPLEX": "long-edge",
        "FORGE_PRINT_GRAYSCALE": "1", "FORGE_PRINT_SCALING": "shrink-to-fit", "FORGE_PRINT_TITLE": "CellForge document"}
sys.exit(any(env.get(k) != v for k, v in want.items()))
PY
run file.printPreview '{"sheets":"all"}'
all_pages=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["result"]["pages"])' "$work/reply.txt")
[ "$(pdfinfo "$work/print/job-1.pdf" | awk '/^Pages:/ {print $2}')" = "$all_pages" ] || fail "the job did not hold the whole workbook"
# A range of the active sheet through the channel's print request.
run ui.printSubmit '{"range":"A1:C4"}'
until_reply '{"method":"command","params":{"command":"ui.printSettings","params":{}}}' '"detail":"recorded job 2"' "the second job"
[ "$(pdfinfo "$work/print/job-2.pdf" | awk '/^Pages:/ {print $2}')" = 1 ] || fail "the range printed more than a page"
pdftotext "$work/print/job-2.pdf" - | holds "Region" || fail "the range's cells are not in the job"
pdftotext "$work/print/job-2.pdf" - | holds "Central" && fail "the job printed past its range"

# 4. An option (the formula bar off) and Save As into a workbook file.
page options
click_widget "Show formula bar"
until_reply '{"method":"ui.set","params":{}}' '"formulaBar":false' "the formula bar option"
pick "$work/book.xlsx"
page saveAs
click_widget "Browse…"
wait_file "$work/book.xlsx" || fail "Save As wrote nothing"
[ "$(backstage_shown)" = None ] || fail "the File view stayed after Save As"
quit_program
grep -rq '"formulaBar": false' "$work/config" || fail "the option was not saved"

# 5. After a restart: the option holds, the saved book is in the recent
# list, and Home opens it. Home lists the newest 8 and links to the rest
# from the ninth on: seven more kept before the start make the book's open
# the eighth; one more open the ninth.
/usr/bin/python3 - "$XDG_CONFIG_HOME/CellForge/ui.json" <<'PY' || fail "could not add recent workbooks to the settings"
import json, sys
state = json.load(open(sys.argv[1]))
state["recent"] = ["/books/r%d.xlsx" % i for i in range(1, 8)]
json.dump(state, open(sys.argv[1], "w"))
PY
start_program "$work/book.xlsx"
page options
ask '{"method":"ui.widgets"}' | /usr/bin/python3 -c '
import json, sys
box = [w for w in json.load(sys.stdin)["result"] if w["name"] == "Show formula bar"]
sys.exit(not box or box[0]["state"].get("selected") is not False)' || fail "the formula bar option came back on"
run file.close '{"force":true}'
page home
wait_for '{"method":"ui.widgets"}' '"name":"book.xlsx"' || fail "book.xlsx is not among the recent workbooks"
ask '{"method":"ui.widgets"}' | holds '"name":"r7.xlsx"' || fail "Home does not list the eighth recent workbook"
ask '{"method":"ui.widgets"}' | holds '"name":"More workbooks"' && fail "Home links to more workbooks with 8"
click_widget book.xlsx
until_reply '{"method":"ui.inspect"}' '"backstage":null' "the File view stayed after opening a recent workbook"
ask '{"method":"ui.inspect"}' | holds '"title":"book.xlsx' || fail "the recent workbook did not open"
call "{\"method\":\"app.open\",\"params\":{\"path\":\"$work/out/sales.csv\"}}"
page home
wait_for '{"method":"ui.widgets"}' '"name":"More workbooks"' || fail "Home does not link to the ninth recent workbook"
ask '{"method":"ui.widgets"}' | holds '"name":"r7.xlsx"' && fail "Home lists a ninth recent workbook"
click_widget "More workbooks"
wait_for '{"method":"ui.widgets"}' '"name":"r7.xlsx"' || fail "the Open page does not list the ninth recent workbook"
run file.close '{"force":true}'

# 6. Closing a changed workbook: Cancel and Escape keep the window, Don't
# Save leaves the file byte for byte.
run cell.set '{"cell":"A1","input":"not kept"}'
before=$(md5sum <"$work/book.xlsx")
close_to_prompt
shot file_view_save_prompt "${golden}_save_prompt.png"
call '{"method":"ui.dialog.click","params":{"name":"Cancel"}}'
wait_for '{"method":"ui.inspect"}' '"dialog":null' || fail "Cancel left the prompt"
kill -0 $pid || fail "Cancel closed the window"
close_to_prompt
call '{"method":"ui.key","params":{"key":"Escape"}}'
wait_for '{"method":"ui.inspect"}' '"dialog":null' || fail "Escape left the prompt"
kill -0 $pid || fail "Escape closed the window"
ask '{"method":"ui.inspect"}' | holds '"title":"book.xlsx' || fail "Escape closed the workbook"
close_to_prompt
call '{"method":"ui.dialog.click","params":{"name":"Don'"'"'t Save"}}'
program_ends "Don't Save"
[ "$(md5sum <"$work/book.xlsx")" = "$before" ] || fail "Don't Save changed the file"

# 7. Save, the prompt's default (Enter), writes the change before the window goes.
start_program "$work/book.xlsx"
run cell.set '{"cell":"A1","input":"kept on close"}'
close_to_prompt
call '{"method":"ui.key","params":{"key":"Enter"}}'
program_ends "Enter in the prompt"
unzip -p "$work/book.xlsx" | holds "kept on close" || fail "Save did not write the change"

# 8. The window as a chart's data sheet (`--data-sheet`) draws no file
# dialog of its own: without the desktop's (no display) its exports go to
# the Downloads folder, as a browser's downloads do, never over a file
# there, and the Save As tile says so; without a Downloads folder (no
# home), the message that nothing can take the file.
unset WAYLAND_DISPLAY
export XDG_DOWNLOAD_DIR="$work/downloads"
start_program --data-sheet --sample sales
page saveAs
until_reply '{"method":"ui.widgets"}' '"name":"Download \(\.xlsx\)"' "the data sheet's Save As tile"
click_widget "Download (.xlsx)"
wait_file "$work/downloads/Quarterly Sales Dashboard.xlsx" || fail "the Save As tile downloaded no workbook: $(ls "$work/downloads")"
unzip -p "$work/downloads/Quarterly Sales Dashboard.xlsx" xl/workbook.xml | holds '<sheet ' || fail "the downloaded workbook"
downloaded() { ls "$work/downloads" 2>/dev/null | grep -c "$1" || true; }
for n in 1 2; do
    page export
    click_widget "CSV (Comma delimited)"
    csv_downloads() { [ "$(downloaded '\.csv$')" = "$1" ]; }
    PAUSE=0.1 eventually csv_downloads $n || true
    [ "$(downloaded '\.csv$')" = $n ] || fail "CSV download $n: $(ls "$work/downloads" 2>&1)"
done
holds '^North,' "$work/downloads/Quarterly Sales Dashboard.csv" || fail "the downloaded CSV: $(ls "$work/downloads")"
holds '^North,' "$work/downloads/Quarterly Sales Dashboard (1).csv" || fail "the second CSV download: $(ls "$work/downloads")"
page export
click_widget "Create PDF"
wait_file "$work/downloads/Quarterly Sales Dashboard.pdf" || fail "no PDF downloaded: $(ls "$work/downloads")"
pdftotext "$work/downloads/Quarterly Sales Dashboard.pdf" - | holds "Quarterly Sales Dashboard" || fail "the downloaded PDF lacks the sheet's title"
quit_program
unset XDG_DOWNLOAD_DIR
home=$HOME
unset HOME
start_program --data-sheet --sample sales
export HOME=$home
page export
click_widget "CSV (Comma delimited)"
until_reply '{"method":"ui.inspect"}' '"message":\{"text":"Exporting needs a file picker, which this window doesn.t have."' \
    "the data sheet without a download"
quit_program
echo ok
