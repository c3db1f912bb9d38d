#!/usr/bin/env bash
# The page layout view in the real program under SDL's dummy video driver,
# driven through its control channel: the status bar's Page Layout button
# shows the sheet as pages (a chart on the first, a long text cut 3 points
# past its printable area), where typing edits the selected cell; the left and top margins are dragged on the
# rulers (the picture taken while the left one is held, the book unchanged
# until the release), a drag let go with Escape changes nothing; a header
# is typed on the first page with the Page Number field of the Header &
# Footer tab and a footer chosen from its Footer presets; the pages against
# their reviewed pictures at 100 % and 50 %; a range dragged across two
# pages and one extended by Shift and a click; cells clicked by
# `ui.cell.click` where their pages draw them (one off the pages shown
# refused, and a `ui.cell.drag` onto it); a margin dragged on the mirrored rulers of a right-to-left
# sheet, and a cell clicked on its mirrored pages; saved, LibreOffice Calc reads
# the margins, header and footer of the page style, and `kg-sheet pdf`
# prints them. KG_UPDATE_GOLDEN=1 writes the screenshots over the golden
# pictures instead of comparing (review them before committing).
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4 golden_drag=$5 golden_full=$6 golden_half=$7
. "$(dirname "$0")/control_session.sh"
# A value of the page view as the last frame showed it (`p` is its record).
define_looks <<'PY'
@look
def page_view(r, expression):
    return eval("printed(" + expression + ")", dict(globals(), p=r["pageView"]))
PY
view() { look page_view '{"method":"ui.inspect"}' "$1"; }
journal() { ask '{"method":"engine.journal","params":{}}'; }
count_in_journal() { journal | grep -o "$1" | wc -l; }
drag() { ask "{\"method\":\"ui.drag\",\"params\":{\"x\":$1,\"y\":$2,\"toX\":$3,\"toY\":$4${5:+,\"hold\":true}}}" >/dev/null; }

start_program
# Sixty rows make two pages down.
for cell in A1:Region B1:Sales A2:North B2:120 A3:South B3:95 A4:East A60:Total B60:=SUM\(B2:B4\); do
    run cell.set "{\"cell\":\"${cell%%:*}\",\"input\":\"${cell#*:}\"}"
done
# A chart over the first page's cells shows on it as it prints; a note too
# long for its row runs on to the page's right margin line and 3 points past.
run insert.chart '{"range":"A1:B4","type":"column","title":"Sales","at":"D7","width":300,"height":180}'
run cell.set '{"cell":"H5","input":"Regional totals for the first quarter, before returns and discounts"}'
run selection.set '{"range":"A1"}'
click_widget "Page Layout"
until_reply '{"method":"ui.inspect"}' '"pageView":\{' "the status bar's Page Layout button shows no pages"
# Typing on the pages edits the selected cell (in the formula bar).
run selection.set '{"range":"B4"}'
ask '{"method":"ui.text","params":{"text":"143"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"edit":\{"cell":"B4","formulaBar":true' "typing on the pages"
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"cell.get","params":{"cell":"B4"}}' '"value":143' "the typed cell"
# AutoSum's formula on the pages is edited in the formula bar too (its
# edit once stayed in the cell no page shows an editor for, and took no
# keys, not even Escape).
run selection.set '{"range":"H20"}'
ask '{"method":"ui.menu.invoke","params":{"command":"formulas.autoSum"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"edit":\{"cell":"H20","formulaBar":true' "AutoSum's edit on the pages"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"edit":null' "Escape on AutoSum's edit on the pages"
# With the formula bar hidden, typing on the pages shows it for the edit
# (the edit once took no keys there), and Escape leaves it.
run view.formulaBar '{"on":false}'
ask '{"method":"ui.text","params":{"text":"7"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"edit":\{"cell":"H20","formulaBar":true' "typing on the pages with the formula bar hidden"
until_reply '{"method":"ui.inspect"}' '"name":"Formula bar","rect":\[[^]]*\],"role":"text_edit","state":\{"enabled":true,"focusable":true,"focused":true' \
    "the formula bar hidden does not take the edit on the pages"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"edit":null' "Escape on the pages with the formula bar hidden"
run view.formulaBar '{"on":true}'
run selection.set '{"range":"A1"}'

# Where the first page's margin lines lie: the view's corner, its scale and
# the margins in layout units; the rulers are the 18-point bands above and
# left of it.
read -r vx vy s gap ml mt < <(view "p['rect'][0], p['rect'][1], p['scale'], p['gap'], p['margins'][0], p['margins'][2]")
left=$(calc "$vx + ($gap + $ml) * $s"); top=$(calc "$vy + ($gap + $mt) * $s")
hruler=$(calc "$vy - 9"); vruler=$(calc "$vx - 9")

# 1. The left margin dragged 48 points right (60 layout units: 0.625 inch
# on 0.7): held, the preview shows the pages with it and nothing is sent.
drag "$left" "$hruler" "$(calc "$left + 48")" "$hruler" hold
until_reply '{"method":"ui.inspect"}' '"marginDrag":\{"side":0,"value":1.32' "the held drag of the left margin"
[ "$(count_in_journal pageLayout.pageSetup)" = 0 ] || fail "a margin was sent before the release"
shot page_view_margin_drag "$golden_drag"
ask "{\"method\":\"ui.release\",\"params\":{\"x\":$(calc "$left + 48"),\"y\":$hruler}}" >/dev/null
until_reply '{"method":"engine.journal","params":{}}' '"margins":\{"left":1.32\},"sheet":0' "the left margin on release"

# 2. The top margin dragged 24 points down (30 units: 0.3125 inch on 0.75).
drag "$vruler" "$top" "$vruler" "$(calc "$top + 24")"
until_reply '{"method":"engine.journal","params":{}}' '"margins":\{"top":1.06\},"sheet":0' "the top margin"
until_reply '{"method":"ui.inspect"}' '"marginDrag":null' "the drag ended"
# 3. A drag of the new top margin let go with Escape sends nothing.
read -r mt < <(view "p['margins'][2]")
top=$(calc "$vy + ($gap + $mt) * $s")
drag "$vruler" "$top" "$vruler" "$(calc "$top + 40")" hold
until_reply '{"method":"ui.inspect"}' '"marginDrag":\{"side":2' "the held drag of the top margin"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"marginDrag":null' "Escape ending the drag"
ask "{\"method\":\"ui.release\",\"params\":{\"x\":$vruler,\"y\":$(calc "$top + 40")}}" >/dev/null
[ "$(count_in_journal pageLayout.pageSetup)" = 2 ] || fail "the drag let go with Escape was sent: $(journal)"

# 4. A header typed into the first page's centre section, its page number
# from the Header & Footer tab; a click on the cells stores it.
read -r ml mr mt mb pw ph < <(view "p['margins'][0], p['margins'][1], p['margins'][2], p['margins'][3], p['page'][0], p['page'][1]")
centre=$(calc "$vx + ($gap + $ml + ($pw - $ml - $mr) / 2) * $s")
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$centre,\"y\":$(calc "$vy + ($gap + $mt / 2) * $s")}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"edit":\{"kind":"header","page":\[0,0\],"section":1' "no header edit on the first page"
until_reply '{"method":"ui.inspect"}' '"ribbonTab":"Header & Footer"' "the Header & Footer tab"
ask '{"method":"ui.text","params":{"text":"Sales report, page "}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"texts":\["","Sales report, page ",""\]' "the typed header"
click_widget "Page Number"
until_reply '{"method":"ui.inspect"}' '"texts":\["","Sales report, page &\[Page\]",""\]' "the Page Number field"
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$centre,\"y\":$(calc "$vy + ($gap + $mt + 40) * $s")}}" >/dev/null
until_reply '{"method":"engine.journal","params":{}}' '"header":"&CSales report, page &P","sheet":0' "the header stored"
until_reply '{"method":"ui.inspect"}' '"ribbonTab":"Home"' "the tab before the edit"

# The pages at 100 %: the header as it prints on the first page.
ask '{"method":"ui.move","params":{"x":1300,"y":700}}' >/dev/null
shot page_view_100 "$golden_full"

# 5. At 50 % (the whole first page shows), its footer from the Footer
# presets: "Page 1 of ?".
run view.zoom '{"percent":50}'
until_reply '{"method":"ui.inspect"}' '"scale":0.4,' "the pages at 50 %"
s=0.4
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$(calc "$vx + ($gap + $ml + ($pw - $ml - $mr) / 2) * $s"),\"y\":$(calc "$vy + ($gap + $ph - $mb / 2) * $s")}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"edit":\{"kind":"footer","page":\[0,0\]' "no footer edit on the first page"
# The custom footer pop-up from the Footer menu: its fields are the edit's
# sections; Escape closes it as "  OK  " does, and the edit stays open.
click_widget "Footer"
until_reply '{"method":"ui.inspect"}' '"name":"Custom Footer…"' "the Footer menu's custom entry"
click_widget "Custom Footer…"
until_reply '{"method":"ui.inspect"}' '"name":"Right section"' "the custom footer pop-up"
click_widget "Right section"
ask '{"method":"ui.text","params":{"text":"Draft"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"texts":\["","","Draft"\]' "the custom footer's right section"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.widgets","params":{"name":"Right section"}}' '"result":\[\]' "Escape did not close the custom footer"
ask '{"method":"ui.inspect"}' | holds -E '"edit":\{"kind":"footer","page":\[0,0\]' || fail "Escape in the custom footer ended the edit"
click_widget "Footer"
until_reply '{"method":"ui.inspect"}' '"name":"Page 1 of \?"' "the Footer presets"
click_widget "Page 1 of ?"
until_reply '{"method":"engine.journal","params":{}}' '"footer":"&CPage &P of &N","sheet":0' "the footer preset"
until_reply '{"method":"ui.inspect"}' '"edit":null' "the preset ends the edit"
ask '{"method":"ui.move","params":{"x":1300,"y":700}}' >/dev/null
shot page_view_50 "$golden_half"

# 6. At 50 % the first page and the top of the second show: a drag from B3
# onto the second row of the second page selects the range across the gap
# between them (B3 stays active); Shift and a click on A2 take it from B3.
read -r sx sy mt mb < <(view "p['scroll'][0], p['scroll'][1], p['margins'][2], p['margins'][3]")
next=$(calc "int(($ph - $mt - $mb) / 20) + 1")  # the second page's first row: 20 units a row
cell_x() { calc "$vx + ($gap + $ml + 64 * $1 + 20 - $sx) * $s"; }
row_y() { calc "$vy + ($2 + $mt + 20 * $1 + 8 - $sy) * $s"; }
drag "$(cell_x 1)" "$(row_y 2 "$gap")" "$(cell_x 2)" "$(row_y 1 "$gap + $ph + $gap")"
selected="B3:C$((next + 1))"
until_reply '{"method":"document.inspect"}' "\"selection\":\"$selected\"" "the range dragged onto the second page"
ask "{\"method\":\"ui.click\",\"params\":{\"x\":$(cell_x 0),\"y\":$(row_y 1 "$gap"),\"shift\":true}}" >/dev/null
until_reply '{"method":"document.inspect"}' '"selection":"A2:B3"' "Shift and a click on the pages"
# ui.cell.click lands on a cell where its page draws it (C4 on the first
# page, A of the second page's second row); a row past those shown is
# refused as out of view.
at=$(ask '{"method":"ui.cell.click","params":{"cell":"C4"}}') || fail "ui.cell.click on the pages: $at"
# (cell_x and row_y point 20 and 8 units into a cell of 64 by 20.)
/usr/bin/python3 -c "
import json, sys
p = json.loads(sys.argv[1])['result']
sys.exit(abs(p['x'] - ($(cell_x 2) + 12 * $s)) > 0.01 or abs(p['y'] - ($(row_y 3 "$gap") + 2 * $s)) > 0.01)" "$at" ||
    fail "C4 is clicked at $at, not where its page draws it"
until_reply '{"method":"document.inspect"}' '"selection":"C4"' "a cell clicked on the first page"
ask "{\"method\":\"ui.cell.click\",\"params\":{\"cell\":\"A$((next + 1))\"}}" >/dev/null || fail "ui.cell.click on the second page"
until_reply '{"method":"document.inspect"}' "\"selection\":\"A$((next + 1))\"" "a cell clicked on the second page"
refused=$(ask '{"method":"ui.cell.click","params":{"cell":"A900"}}') && fail "a cell off the pages shown is clicked: $refused"
[[ $refused == *'cell A900 is not in view'* ]] || fail "a cell off the pages shown: $refused"
# A drag onto a cell past the pages is refused the same way and selects
# nothing (a drag does not end at the window's corner instead).
refused=$(ask '{"method":"ui.cell.drag","params":{"from":"B2","to":"A900"}}') && fail "a drag onto a cell off the pages: $refused"
[[ $refused == *'cell A900 is not in view'* ]] || fail "a drag onto a cell off the pages: $refused"
settle
reply_holds '{"method":"document.inspect"}' "\"selection\":\"A$((next + 1))\"" || fail "the refused drag changed the selection"
# A right click on the pages opens the cells' menu, as on the grid (it once
# opened nothing): on a cell outside the selection it selects that cell.
ask '{"method":"ui.cell.click","params":{"cell":"C4","button":"right"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":{"cell":"C4","kind":"cell"}' "a right click on the pages opened no cell menu"
until_reply '{"method":"document.inspect"}' '"selection":"C4"' "a right click on the pages"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"popup":null' "Escape left the cell menu on the pages open"

# 7. Right to left the pages show mirrored (about the view's area, x 0 to
# 1440): the first page's right margin line, shown on its left, dragged 20
# points inwards widens the margin by 50 units (0.52 inch).
run view.rightToLeft '{"on":true}'
right_line=$(calc "1440 - ($vx + ($gap + $pw - $mr) * $s)")
drag "$right_line" "$hruler" "$(calc "$right_line + 20")" "$hruler"
until_reply '{"method":"engine.journal","params":{}}' '"margins":\{"right":1.22\},"sheet":0' "the right margin of a right-to-left sheet"
# The mirrored pages take a cell clicked where they draw it.
until_reply '{"method":"ui.cell.click","params":{"cell":"B2"}}' '"ok":true' "ui.cell.click on the mirrored pages"
until_reply '{"method":"document.inspect"}' '"selection":"B2"' "a cell clicked on the mirrored pages"

ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/pages.xlsx\"}}" >/dev/null || fail "save"
quit_program

/usr/bin/python3 "$root/scripts/calc_page_style.py" "$work/pages.xlsx" "$work/calc.json" - \
    >/dev/null 2>&1 || fail "Calc's bridge could not open the saved book"
/usr/bin/python3 - "$work/calc.json" <<'PY' 2>"$work/check.txt" || fail "Calc reads: $(cat "$work/check.txt")"
import json, sys
sheet = json.load(open(sys.argv[1]))["sheets"][0]
mm100 = lambda inches: inches * 2540
# Calc keeps the header inside its top margin: the page's top margin is the
# header margin (0.3 in) and the header's height reaches the body.
assert abs(sheet["LeftMargin"] - mm100(1.32)) <= 2, sheet
assert abs(sheet["RightMargin"] - mm100(1.22)) <= 2, sheet
assert abs(sheet["TopMargin"] + sheet["HeaderHeight"] - mm100(1.06)) <= 3, sheet
assert sheet["HeaderIsOn"] and sheet["FooterIsOn"], sheet
assert sheet["header"]["center"] == "Sales report, page <PageNumber>", sheet["header"]
assert sheet["footer"]["center"] == "Page <PageNumber> of <PageCount>", sheet["footer"]
PY

# kg-sheet prints the same pages: the header and footer on both.
"$client" pdf "$work/pages.xlsx" "$work/pages.pdf" >/dev/null || fail "kg-sheet pdf"
pdftotext -layout "$work/pages.pdf" "$work/pages.txt"
for text in "Sales report, page 1" "Page 1 of 2" "Sales report, page 2" "Page 2 of 2"; do
    holds -F "$text" "$work/pages.txt" || fail "the PDF lacks \"$text\": $(cat "$work/pages.txt")"
done
echo ok
