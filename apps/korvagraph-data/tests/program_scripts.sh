#!/usr/bin/env bash
# Texts in every script in the real program under SDL's dummy video driver,
# driven through its control channel: a sheet of the eleven interface
# languages, Hebrew, Arabic and two mixed lines (the book `kg-sheet pdf`'s
# test prints) against a reviewed picture, where Arabic shows joined and
# right-to-left text in reading order; the PDF the window exports gives
# those texts back through poppler. KG_UPDATE_GOLDEN=1 writes the screenshot
# over the golden picture instead (look at it before committing).
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4 golden=$5
. "$(dirname "$0")/control_session.sh"

"$client" new "$work/scripts.json" >/dev/null
"$client" exec "$work/scripts.json" --script "$root/tools/kg-sheet/tests/data/scripts_book.jsonl" >/dev/null
start_program "$work/scripts.json"
ask '{"method":"ui.resize","params":{"width":1440,"height":900}}' >/dev/null
wait_for '{"method":"ui.inspect"}' '"window":\[1440\(\.0\)\?,900' || fail "the window is not 1440 x 900"
run selection.set '{"range":"C20"}'
settle
shot scripts_sheet "$golden"

run file.exportPdf "{\"path\":\"$work/scripts.pdf\"}"
pdftotext "$work/scripts.pdf" "$work/scripts.txt"
for text in "私はガラスを食べられます" "Příliš žluťoučký kůň" "שלום עולם" "مرحبا بالعالم"; do
    holds -F "$text" "$work/scripts.txt" || fail "the PDF lacks \"$text\": $(cat "$work/scripts.txt")"
done

# The arrows move on screen in Hebrew: from its stored start (its right
# end) Left goes on in reading order, in the cell editor and in the formula
# bar. A12 holds "shalom olam".
ask '{"method":"ui.cell.click","params":{"cell":"A12"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"A12"' "A12 not selected"
ask '{"method":"ui.key","params":{"key":"F2"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"mode":"Edit"' "F2 opened no editor"
for key in Home ArrowLeft ArrowLeft; do ask "{\"method\":\"ui.key\",\"params\":{\"key\":\"$key\"}}" >/dev/null; done
ask '{"method":"ui.text","params":{"text":"X"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"A12"}}' '"input":"שלXום עולם"' "the cell editor's Left in Hebrew"
ask '{"method":"ui.cell.click","params":{"cell":"A12"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"A12"' "A12 not selected again"
click_widget formula_bar
until_reply '{"method":"ui.inspect"}' '"formulaBar":true' "a click on the formula bar opened no edit there"
for key in Home ArrowLeft; do ask "{\"method\":\"ui.key\",\"params\":{\"key\":\"$key\"}}" >/dev/null; done
ask '{"method":"ui.text","params":{"text":"Y"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"A12"}}' '"input":"שYלXום עולם"' "the formula bar's Left in Hebrew"
echo ok
