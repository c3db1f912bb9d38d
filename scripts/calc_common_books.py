#!/usr/bin/python3
"""Two books of the features people use most, made by LibreOffice Calc,
taken through kg-sheet and read back by Calc, in one start of the office:

    /usr/bin/python3 scripts/calc_common_books.py KG_SHEET OUT_DIR

"sales": sheet "Orders" (a merged title, a list of orders with dates,
times, counts, prices in dollars, discounts in percent, fractions and
codes of a custom format; totals by absolute and mixed references, a
two-line text, formatted runs, a turned, an indented and a top-aligned
text, fonts, fills and borders, a hidden row and column, widths and
heights, frozen panes, a filter's buttons, a list and a whole-number
validation, a conditional format by value, a colour scale and a data bar,
a note, a web link, a landscape page scaled to 80 % with margins, header,
footer, print area and repeated rows, a tab colour), sheet "Summary"
(SUM, IF, VLOOKUP, INDEX with MATCH, SUMIFS, COUNTIFS, AVERAGEIFS, TEXT,
DATE and ROUND over the other sheets and over names of the book), a
hidden sheet "Rates" read by the lookups, and sheet "Locked" (protected).
"schedule": one sheet of dates and durations in many formats, a
protected sheet with unlocked cells, notes, a filled column and a
coloured row each with a cell cleared of that look, and a page fitted to
one page wide. "budget": sheet "Q1 budget" (codes of three sections, of conditions
and of texts among digits, HLOOKUP, COUNTIF, SUBTOTAL, SUMPRODUCT, texts
and dates of formulas, a name of the sheet, borders of every line, a
diagonal, alignments, turned and shrunk texts, runs over two lines, an
icon set and a rule by formula, a filter by number, title columns and a
column group) and sheet "Notes" reading it by its quoted name. "odds":
days of early 1900, truth values, an error, a link made by a formula, a
fitted row, a merge over a hidden row, validations from a name and
between cells, rules by text and by date, a relative name and a password.

Calc saves each as OUT_DIR/<book>.xlsx and OUT_DIR/<book>.ods. kg-sheet
turns the package into <book>.ours.xlsx by `convert`, into
<book>.saved.xlsx by the program's own save (`exec ... file.saveAs`) and
into <book>.json and from there <book>.json.xlsx, and the OpenDocument
book into <book>.ods.xlsx. Calc reports what it finds in
each (scripts/calc_whole_book.py's report) into <file>.report.json. The
script prints kg-sheet's messages and every difference between what Calc
finds in its own package and in each of ours, and between the data,
looks, layout and page setup of its OpenDocument book and of our package
of it (that import takes formulas as their results, names, validations,
conditional formats and protection not at all), in the terms a package
keeps (`package_terms`) and but where Calc's own package of the book shows
what ours does, and the looks of the report's empty probe cells; it exits
1 when kg-sheet fails or a difference is found.

Calc writes no view settings for a hidden document: the frozen panes are
put into its package as Excel writes them. The colour scale and the data
bar are written into a flat OpenDocument copy of the book, which Calc then
reads and saves."""
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile

import calc_bridge as bridge  # beside this script, on its path
flat = bridge.load_script("calc_variant_compare").flat
prop = bridge.prop
fill = bridge.fill_cells
whole = bridge.load_script("calc_whole_book")
enum, address, line, format_key = whole.enum, whole.address, whole.line, whole.format_key

import uno  # noqa: E402  (python3-uno)

ORDERS = [("2025-01-06", 0.375, "North", 12, 19.99, 0.05, 0.25, 17),
          ("2025-02-14", 0.6041666666666666, "South", 3, 250.0, 0.0, 0.5, 42),
          ("2025-03-03", 0.7291666666666666, "East", 40, 4.5, 0.125, 0.3333333333333333, 7),
          ("2025-03-28", 0.4166666666666667, "West", 8, 99.0, 0.1, 0.75, 1234),
          ("2025-04-11", 0.5, "North", 25, 12.0, 0.2, 0.2, 99)]


def date_serial(text):
    import datetime
    return (datetime.date.fromisoformat(text) - datetime.date(1899, 12, 30)).days


def make_orders(doc, sheet):
    fill(sheet, {"A1": "Orders of the first half", "A2": "Date", "B2": "Time", "C2": "Region", "D2": "Units",
                 "E2": "Price", "F2": "Discount", "G2": "Share", "H2": "Code", "I2": "Total", "J2": "Tax",
                 "K2": "Of all", "M1": "Tax rate", "N1": 0.19})
    for r, (day, time, region, units, price, discount, share, code) in enumerate(ORDERS, 3):
        fill(sheet, {"A%d" % r: date_serial(day), "B%d" % r: time, "C%d" % r: region, "D%d" % r: units,
                     "E%d" % r: price, "F%d" % r: discount, "G%d" % r: share, "H%d" % r: code,
                     "I%d" % r: "=D%d*E%d*(1-F%d)" % (r, r, r), "J%d" % r: "=I%d*$N$1" % r,
                     "K%d" % r: "=$I%d/I$9" % r})
    fill(sheet, {"A9": "All", "D9": "=SUM(D3:D7)", "I9": "=SUM(I3:I7)", "J9": "=SUM(J3:J7)",
                 "A11": "first line\nsecond line", "A13": "turned", "B13": "indented", "C13": "at the top",
                 "A14": "hidden row", "L1": "hidden column", "A15": "web"})
    bridge.put_bold_and_red(sheet.getCellRangeByName("A12"))
    whole.add_link(doc, sheet.getCellRangeByName("B15"), "https://example.com/orders?year=2025", "order list")
    sheet.getCellRangeByName("A1:K1").merge(True)
    title = sheet.getCellRangeByName("A1")
    title.CharFontName = "Liberation Sans"
    title.CharHeight = 16.0
    title.CharWeight = 150.0
    title.CharUnderline = 1
    title.HoriJustify = enum("com.sun.star.table.CellHoriJustify", "CENTER")
    head = sheet.getCellRangeByName("A2:K2")
    head.CharWeight = 150.0
    head.CellBackColor = 0xFFE699
    head.TopBorder = line(26, 0x000000)
    head.BottomBorder = line(53, 0x000000)
    body = sheet.getCellRangeByName("A3:K7")
    body.LeftBorder = line(9, 0xA6A6A6)
    body.RightBorder = line(9, 0xA6A6A6)
    sheet.getCellRangeByName("A9:K9").TopBorder = line(26, 0x000000)
    sheet.getCellRangeByName("A9:K9").CharWeight = 150.0
    for ref, code in (("A3:A7", "DD/MM/YYYY"), ("B3:B7", "HH:MM:SS AM/PM"), ("D3:D9", "#,##0"),
                      ("E3:E7", "[$$-409]#,##0.00"), ("F3:F7", "0.0%"), ("G3:G7", "# ??/??"),
                      ("H3:H7", '"ID-"0000'), ("I3:J9", "#,##0.00;[RED]-#,##0.00"), ("K3:K7", "0.00%"),
                      ("N1", "0%")):
        sheet.getCellRangeByName(ref).NumberFormat = format_key(doc, code)
    sheet.getCellRangeByName("C3:C7").CharFontName = "DejaVu Serif"
    sheet.getCellRangeByName("C3:C7").CharColor = 0x1F4E79
    sheet.getCellRangeByName("A11").IsTextWrapped = True
    sheet.getCellRangeByName("A13").RotateAngle = 4500
    sheet.getCellRangeByName("B13").HoriJustify = enum("com.sun.star.table.CellHoriJustify", "LEFT")
    sheet.getCellRangeByName("B13").ParaIndent = 706  # two steps of indent
    sheet.getCellRangeByName("C13").VertJustify = 1  # top
    sheet.getCellRangeByName("C13").CellBackColor = 0xE2EFDA
    for c, width in enumerate((2600, 2800, 2300, 1800, 2400, 2100, 1800, 2200, 2600, 2200, 2000)):
        sheet.Columns.getByIndex(c).Width = width
    sheet.Rows.getByIndex(0).Height = 1000
    sheet.Rows.getByIndex(10).Height = 1200
    sheet.Rows.getByIndex(13).IsVisible = False
    sheet.Columns.getByIndex(11).IsVisible = False
    sheet.Annotations.insertNew(sheet.getCellRangeByName("D5").CellAddress, "a large order\nchecked twice")
    sheet.TabColor = 0xC00000
    whole.validate(sheet, "C3:C7", "LIST", "", '"North";"South";"East";"West"',
                   error=("Region", "pick one of the four", "STOP"))
    whole.validate(sheet, "D3:D7", "WHOLE", "BETWEEN", "0", "1000", prompt=("Units", "0 to 1000"),
                   error=("Units", "a whole number, 0 to 1000", "WARNING"))
    styles = doc.StyleFamilies.getByName("CellStyles")
    style = doc.createInstance("com.sun.star.style.CellStyle")
    styles.insertByName("Large", style)
    style.CellBackColor = 0xF8CBAD
    style.CharWeight = 150.0
    whole.add_condition(sheet, "I3:I7", "GREATER", "500", "Large")
    bridge.filter_sheet(doc, sheet, 0, "A2:K7")
    page = doc.createInstance("com.sun.star.style.PageStyle")
    doc.StyleFamilies.getByName("PageStyles").insertByName("Orders page", page)
    page.IsLandscape = True
    page.Width, page.Height = 29700, 21000
    page.LeftMargin, page.RightMargin, page.TopMargin, page.BottomMargin = 1500, 1500, 2000, 1800
    page.PageScale = 80
    whole.set_page_texts(page, ("Orders", "first half", ""), ("", "", "confidential"))
    sheet.PageStyle = "Orders page"
    sheet.setPrintAreas((address(sheet, "A1:K15"),))
    sheet.PrintTitleRows = True
    sheet.TitleRows = address(sheet, "A2:K2")
    at = sheet.getCellRangeByName("A1").CellAddress
    doc.NamedRanges.addNewByName("TaxRate", "$Orders.$N$1", at, 0)
    doc.NamedRanges.addNewByName("Totals", "$Orders.$I$3:$I$7", at, 0)


def make_summary(doc, sheet):
    fill(sheet, {"A1": "Summary", "A2": "Units of North", "B2": '=SUMIFS(Orders.D3:D7;Orders.C3:C7;"North")',
                 "A3": "Orders over 10 units", "B3": '=COUNTIFS(Orders.D3:D7;">10")',
                 "A4": "Mean price in the north", "B4": '=AVERAGEIFS(Orders.E3:E7;Orders.C3:C7;"North")',
                 "A5": "Rate of the east", "B5": '=VLOOKUP("East";$Rates.$A$2:$B$5;2;0)',
                 "A6": "Region of the largest order", "B6": "=INDEX(Orders.C3:C7;MATCH(MAX(Orders.D3:D7);Orders.D3:D7;0))",
                 "A7": "Total", "B7": "=SUM(Totals)", "A8": "Tax", "B8": "=ROUND(B7*TaxRate;2)",
                 "A9": "Verdict", "B9": '=IF(B7>1000;"good";"weak")',
                 "A10": "Report day", "B10": "=DATE(2025;6;30)", "A11": "Said", "B11": '=TEXT(B10;"DD MMMM YYYY")',
                 "A12": "First order", "B12": "=Orders.A3", "C12": "=$Orders.$D$3+Orders.D$4"})
    sheet.getCellRangeByName("B10").NumberFormat = format_key(doc, "YYYY-MM-DD")
    sheet.getCellRangeByName("B12").NumberFormat = format_key(doc, "NNNN D MMM YYYY")
    sheet.getCellRangeByName("B7:B8").NumberFormat = format_key(doc, "[$€-407] #,##0.00")
    sheet.getCellRangeByName("A1").CharHeight = 14.0
    sheet.Columns.getByIndex(0).Width = 5200


def make_rates(sheet):
    fill(sheet, {"A1": "Region", "B1": "Rate"})
    for r, (region, rate) in enumerate((("North", 0.1), ("South", 0.12), ("East", 0.08), ("West", 0.15)), 2):
        fill(sheet, {"A%d" % r: region, "B%d" % r: rate})
    sheet.IsVisible = False


def make_locked(sheet):
    fill(sheet, {"A1": "hands off", "B1": 7, "A2": "open to edits", "B2": 8})
    free = uno.createUnoStruct("com.sun.star.util.CellProtection")
    free.IsLocked = False
    sheet.getCellRangeByName("B2").CellProtection = free
    sheet.protect("")


# A colour scale and a data bar, in the flat document's own form.
SALES_RULES = """<calcext:conditional-format calcext:target-range-address="Orders.D3:Orders.D7">
<calcext:color-scale>
<calcext:color-scale-entry calcext:value="0" calcext:type="minimum" calcext:color="#ffffff"/>
<calcext:color-scale-entry calcext:value="0" calcext:type="maximum" calcext:color="#5a8ac6"/>
</calcext:color-scale>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Orders.E3:Orders.E7">
<calcext:data-bar calcext:max-length="100" calcext:negative-color="#ff0000" calcext:axis-position="automatic" calcext:positive-color="#63be7b" calcext:axis-color="#000000">
<calcext:formatting-entry calcext:value="0" calcext:type="auto-minimum"/>
<calcext:formatting-entry calcext:value="0" calcext:type="auto-maximum"/>
</calcext:data-bar>
</calcext:conditional-format>
"""


def make_sales(doc):
    sheets = doc.Sheets
    sheets.getByIndex(0).Name = "Orders"
    for i, name in enumerate(["Summary", "Rates", "Locked"], 1):
        sheets.insertNewByName(name, i)
    make_orders(doc, sheets.getByName("Orders"))
    make_summary(doc, sheets.getByName("Summary"))
    make_rates(sheets.getByName("Rates"))
    make_locked(sheets.getByName("Locked"))
    return "Orders", SALES_RULES


def make_schedule(doc):
    sheet = doc.Sheets.getByIndex(0)
    sheet.Name = "Shifts"
    fill(sheet, {"A1": "Start", "B1": "End", "C1": "Hours", "D1": "Week", "E1": "Note"})
    for r, (start, end) in enumerate(((45658.25, 45658.6875), (45659.375, 45659.8125), (45660.9166, 45661.25)), 2):
        fill(sheet, {"A%d" % r: start, "B%d" % r: end, "C%d" % r: "=B%d-A%d" % (r, r),
                     "D%d" % r: "=WEEKNUM(A%d)" % r})
    fill(sheet, {"C5": "=SUM(C2:C4)", "A6": 45658, "A7": 0.1, "A8": 1.5, "A9": 0.0625, "A10": 2.5e-5,
                 "E2": "early", "E3": "late\nand long"})
    for ref, code in (("A2:B4", "DD.MM.YY HH:MM"), ("C2:C4", "[H]:MM"), ("C5", "[HH]:MM:SS"),
                      ("A6", "DDDD, MMMM D, YYYY"), ("A7", "MM:SS.00"), ("A8", "# ?/?"), ("A9", "0.00%"),
                      ("A10", "0.00E+00")):
        sheet.getCellRangeByName(ref).NumberFormat = format_key(doc, code)
    sheet.getCellRangeByName("E3").IsTextWrapped = True
    sheet.getCellRangeByName("E2:E4").HoriJustify = enum("com.sun.star.table.CellHoriJustify", "RIGHT")
    sheet.Annotations.insertNew(sheet.getCellRangeByName("A2").CellAddress, "the first shift")
    # A filled column with a cell cleared of its look, and a coloured row
    # with a cell given the plain look back (the report's probes K30 and
    # M20; B20 keeps the row's).
    sheet.Columns.getByIndex(10).CellBackColor = 0xFCE4D6
    sheet.getCellRangeByName("K30").clearContents(uno.getConstantByName("com.sun.star.sheet.CellFlags.HARDATTR"))
    sheet.Rows.getByIndex(19).CharColor = 0x375623
    sheet.Rows.getByIndex(19).CellBackColor = 0xDDEBF7
    sheet.getCellRangeByName("M20").CellBackColor = -1
    sheet.getCellRangeByName("M20").CharColor = -1
    free = uno.createUnoStruct("com.sun.star.util.CellProtection")
    free.IsLocked = False
    sheet.getCellRangeByName("E2:E4").CellProtection = free
    sheet.protect("")
    sheet.Columns.getByIndex(0).Width = 3600
    sheet.Columns.getByIndex(1).Width = 3600
    page = doc.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
    page.ScaleToPagesX, page.ScaleToPagesY = 1, 0
    page.CenterHorizontally = True
    return None, None


def border(style, width, colour):
    found = line(width, colour)
    found.LineStyle = style
    return found


def make_budget(doc):
    """Sheet "Q1 budget": formats of several sections and conditions, many
    kinds of formulas, borders of every line, alignments, an icon set and a
    rule by formula, a filter by number, title columns, a name of the
    sheet; sheet "Notes" reading it by its quoted name."""
    sheet = doc.Sheets.getByIndex(0)
    sheet.Name = "Q1 budget"
    doc.Sheets.insertNewByName("Notes", 1)
    fill(sheet, {"A1": "Item", "B1": "Plan", "C1": "Actual", "D1": "Diff", "E1": "Phone", "F1": "Zip", "G1": "Lap",
                 "H1": "Unit"})
    items = (("Rent", 1200, 1200, 5551234, 501, 0.00185), ("Power", 150, 171.3, 2125550199, 2134, 0.0412),
             ("Travel", 800, 455.5, 5550000, 90210, 0.00094), ("Food", 300, 320, 8005551212, 10001, 0.0021))
    for r, (item, plan, actual, phone, zip_code, lap) in enumerate(items, 2):
        fill(sheet, {"A%d" % r: item, "B%d" % r: plan, "C%d" % r: actual, "D%d" % r: "=C%d-B%d" % (r, r),
                     "E%d" % r: float(phone), "F%d" % r: zip_code, "G%d" % r: lap, "H%d" % r: r * 3})
    fill(sheet, {"A7": "Sums", "B7": "=SUBTOTAL(9;B2:B5)", "C7": "=SUMPRODUCT(C2:C5;--(C2:C5>200))",
                 "D7": "=ROUNDUP(AVERAGE(D2:D5);1)", "A8": "Lookup", "B8": '=HLOOKUP("Actual";A1:D5;3;0)',
                 "C8": '=COUNTIF(A2:A5;"*o*")', "D8": '=IFERROR(MATCH(5000;B2:B5;0);"none")',
                 "A9": "Texts", "B9": '=LEFT(A2;2)&MID(A3;2;2)&RIGHT(A4;3)', "C9": '=UPPER(A5)&" "&LEN(A5)',
                 "D9": '=SUBSTITUTE(A4;"el";"EL")', "A10": "Dates", "B10": "=EOMONTH(DATE(2025;1;15);1)",
                 "C10": "=NETWORKDAYS(DATE(2025;1;1);DATE(2025;1;31))", "D10": "=WEEKDAY(DATE(2025;3;1);2)",
                 "A11": "Scoped", "B11": "=Margin*B7", "C11": "=MAX(B2:C5)-MIN(B2:C5)", "D11": "=AND(B7>0;C7<>0)",
                 "A12": "multi\nline and runs"})
    runs = sheet.getCellRangeByName("A12").getText()
    cursor = runs.createTextCursor()
    cursor.gotoStart(False)
    cursor.goRight(5, True)
    cursor.CharWeight = 150.0
    cursor.CharColor = 0x2E75B6
    cursor.gotoEnd(False)
    cursor.goLeft(4, True)
    cursor.CharUnderline = 2  # double
    cursor.CharStrikeout = 1
    for ref, code in (("B2:D5", "#,##0.00;[RED](#,##0.00);\"-\""), ("E2:E5", "[<=9999999]###-####;(###) ###-####"),
                      ("F2:F5", "00000"), ("G2:G5", "[MM]:SS.0"), ("H2:H5", '0" pcs"'),
                      ("B7:D7", '#,##0.00 [$€-407];-#,##0.00 [$€-407]'), ("B10", "MMMM YYYY"), ("D8", "@"),
                      ("C10", '[>20]0" long";0" short"')):
        sheet.getCellRangeByName(ref).NumberFormat = format_key(doc, code)
    for k, (style, width) in enumerate(((0, 9), (1, 26), (2, 26), (3, 53), (4, 106), (5, 35)), 2):
        sheet.getCellRangeByName("A%d" % k).BottomBorder = border(style, width, 0x404040)
    diag = sheet.getCellRangeByName("D2")
    diag.DiagonalTLBR2 = border(0, 9, 0xFF0000)
    for ref, h, v in (("B1", "CENTER", 2), ("C1", "RIGHT", 3), ("D1", "BLOCK", 1)):
        sheet.getCellRangeByName(ref).HoriJustify = enum("com.sun.star.table.CellHoriJustify", h)
        sheet.getCellRangeByName(ref).VertJustify = v
    sheet.getCellRangeByName("E1").RotateAngle = 9000
    sheet.getCellRangeByName("F1").RotateAngle = 31500
    sheet.getCellRangeByName("G1").ShrinkToFit = True
    sheet.getCellRangeByName("A12").IsTextWrapped = True
    sheet.getCellRangeByName("A1:H1").CellBackColor = 0xD9E1F2
    sheet.Rows.getByIndex(0).Height = 1500
    sheet.Columns.getByIndex(0).Width = 3000
    styles = doc.StyleFamilies.getByName("CellStyles")
    style = doc.createInstance("com.sun.star.style.CellStyle")
    styles.insertByName("Over", style)
    style.CharColor = 0xC00000
    style.CharPosture = enum("com.sun.star.awt.FontSlant", "ITALIC")
    whole.add_condition(sheet, "A2:A5", "FORMULA", "$C2>$B2", "Over")
    whole.add_condition(sheet, "H2:H5", "BETWEEN", "7", "Over", "12")
    bridge.filter_sheet(doc, sheet, 0, "A1:H5", 1, "GREATER_EQUAL", 300)
    sheet.PrintTitleColumns = True
    sheet.TitleColumns = address(sheet, "A1:A1")
    sheet.NamedRanges.addNewByName("Margin", "0.15", sheet.getCellRangeByName("A1").CellAddress, 0)
    sheet.group(address(sheet, "E1:G1"), enum("com.sun.star.table.TableOrientation", "COLUMNS"))
    notes = doc.Sheets.getByName("Notes")
    fill(notes, {"A1": "=SUM($'Q1 budget'.B2:B5)", "A2": "='Q1 budget'.D7*2", "A3": "=COUNTA('Q1 budget'.A:A)"})
    whole.add_link(doc, notes.getCellRangeByName("B1"), "#'Q1 budget'.A1", "to the budget")
    return "Q1 budget", BUDGET_RULES


BUDGET_RULES = """<calcext:conditional-format calcext:target-range-address="'Q1 budget'.C2:'Q1 budget'.C5">
<calcext:icon-set calcext:icon-set-type="3Arrows">
<calcext:formatting-entry calcext:value="0" calcext:type="percent"/>
<calcext:formatting-entry calcext:value="33" calcext:type="percent"/>
<calcext:formatting-entry calcext:value="67" calcext:type="percent"/>
</calcext:icon-set>
</calcext:conditional-format>
"""


def make_odds(doc):
    """Sheet "Odds": days of early 1900, truth values and an error typed as
    values, a link made by a formula, rows fitted to wrapped texts, a merge
    over a hidden row, a list validation from a name and a decimal one
    between cells, rules by text and by date, a name relative to its cell,
    and a sheet protected with a password, its unlocked cells selectable."""
    sheet = doc.Sheets.getByIndex(0)
    sheet.Name = "Odds"
    fill(sheet, {"A1": 1, "A2": 31, "A3": 59, "A4": 61, "A5": 367, "B1": "=A4+1", "B2": "=YEAR(A2)",
                 "B3": "=DAY(A4)", "C1": "=TRUE()", "C2": "=1=2", "C3": "=NA()",
                 "D1": '=HYPERLINK("https://example.com/odds";"odds page")', "D2": "=Next", "D3": 5,
                 "E1": "a long text that wraps over several lines of its cell", "E2": "short",
                 "F1": "apple", "F2": "banana", "F3": "cherry", "G1": "pick", "G2": 2.5, "H1": 1, "H2": 5})
    doc.NamedRanges.addNewByName("Fruits", "$Odds.$F$1:$F$3", sheet.getCellRangeByName("A1").CellAddress, 0)
    # D2's "Next" is the cell below the one that names it.
    doc.NamedRanges.addNewByName("Next", "Odds.D3", sheet.getCellRangeByName("D2").CellAddress, 0)
    sheet.getCellRangeByName("A1:A5").NumberFormat = format_key(doc, "YYYY-MM-DD")
    sheet.getCellRangeByName("E1").IsTextWrapped = True
    sheet.Columns.getByIndex(4).Width = 3000
    sheet.Rows.getByIndex(0).OptimalHeight = True
    sheet.getCellRangeByName("A7:B9").merge(True)
    sheet.getCellRangeByName("A7").String = "merged over a hidden row"
    sheet.Rows.getByIndex(7).IsVisible = False
    whole.validate(sheet, "G1", "LIST", "", "Fruits", show_list=1)
    whole.validate(sheet, "G2", "DECIMAL", "BETWEEN", "$H$1", "$H$2", blank=False)
    styles = doc.StyleFamilies.getByName("CellStyles")
    style = doc.createInstance("com.sun.star.style.CellStyle")
    styles.insertByName("Hit", style)
    style.CellBackColor = 0xFFEB9C
    protection = uno.createUnoStruct("com.sun.star.util.CellProtection")
    protection.IsLocked = False
    sheet.getCellRangeByName("G1:G2").CellProtection = protection
    sheet.protect("odds")
    return "Odds", ODDS_RULES


ODDS_RULES = """<calcext:conditional-format calcext:target-range-address="Odds.F1:Odds.F3">
<calcext:condition calcext:apply-style-name="Hit" calcext:value="contains-text(&quot;an&quot;)" calcext:base-cell-address="Odds.F1"/>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Odds.A1:Odds.A5">
<calcext:date-is calcext:style="Hit" calcext:date="lastyear"/>
</calcext:conditional-format>
"""


BOOKS = (("sales", make_sales), ("schedule", make_schedule), ("budget", make_budget), ("odds", make_odds))


def freeze(path):
    """Rows 1 and 2 and column A of the first sheet frozen, as Excel
    writes it (Calc keeps no view of a hidden document)."""
    pane = ('<pane xSplit="1" ySplit="2" topLeftCell="B3" activePane="bottomRight" state="frozen"/>'
            '<selection pane="bottomRight" activeCell="B3" sqref="B3"/>')
    with zipfile.ZipFile(path) as z:
        entries = [(i, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in entries:
            if info.filename == "xl/worksheets/sheet1.xml":
                text, count = re.subn(r'(<sheetView [^>]*>)<selection pane="topLeft"[^>]*/>',
                                      lambda m: m.group(1) + pane, data.decode("utf-8"), count=1)
                if count != 1:
                    raise SystemExit("Calc wrote %s's first sheet in another form than expected" % path)
                data = text.encode("utf-8")
            z.writestr(info, data)


def build(desktop, out_dir, name, make):
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    # The default page's paper named, as a window's Calc names it: a hidden
    # document leaves it out of its OpenDocument file, which then prints on
    # the reading program's own paper.
    page = doc.StyleFamilies.getByName("PageStyles").getByName("Default")
    page.Width, page.Height = 21000, 29700
    sheet_name, rules = make(doc)
    doc.CurrentController.setActiveSheet(doc.Sheets.getByIndex(0))
    with tempfile.TemporaryDirectory(prefix="kg_calc_common_books_") as folder:
        if rules:
            doc = bridge.with_flat_rules(desktop, doc, folder, sheet_name, rules)
        path = os.path.join(out_dir, name + ".xlsx")
        bridge.store_document(doc, os.path.join(out_dir, name + ".ods"), "calc8")
        bridge.store_and_close(doc, path, "Calc Office Open XML")
    if name == "sales":
        freeze(path)
    return path


def build_book(desktop, out_dir, name):
    """The book of BOOKS named `name`, made and saved by build."""
    return build(desktop, out_dir, name, dict(BOOKS)[name])


def save_as(kg_sheet, source, target):
    """The program's own open and save of a book: `exec SOURCE file.saveAs`."""
    run = subprocess.run([kg_sheet, "exec", source, "file.saveAs", json.dumps({"path": target})],
                         capture_output=True, text=True)
    for text in run.stderr.splitlines():
        print("kg-sheet exec %s file.saveAs %s: %s" % (os.path.basename(source), os.path.basename(target), text))
    if run.returncode != 0 or not os.path.exists(target):
        raise SystemExit("kg-sheet could not save %s as %s: exit %d" % (source, target, run.returncode))


# Calc's double lines of every spacing: a package has one double line.
DOUBLE_LINES = {3, 4, 5, 6, 7, 8, 9, 15}


def package_terms(found):
    """A report in the terms a package keeps: a number format code by what
    it shows (a text among a number's digits quoted or bare, "ID-"0000 and
    "ID"-0000; Calc's day name with its separator, NNNN, as the day name and
    ", "; a code of three sections without the conditions ">0" and "<0" it
    has anyway), and every double border line as one."""
    for entry in found["sheets"]:
        for part in ("looks", "details"):
            for look in entry[part].values():
                code = look["format"].replace('"', "").replace("NNNN", "DDDD, ")
                sections = code.split(";")
                if len(sections) == 3 and sections[0].startswith("[>0]") and sections[1].startswith("[<0]"):
                    code = ";".join([sections[0][4:], sections[1][4:], sections[2]])
                look["format"] = code
        for details in entry["details"].values():
            for key in ("borders", "diagonals"):
                details[key] = [line and ["double" if line[0] in DOUBLE_LINES else line[0]] + line[1:]
                                for line in details[key]]
    return found


def early_days(found):
    """The cells of each sheet showing a day before 1 March 1900: a
    package's days count 29 February 1900, which Calc's do not, so Calc
    shows them one day early from a package that has them right."""
    out = {}
    for entry in found["sheets"]:
        out[entry["name"]] = {ref for ref, cell in entry["cells"].items()
                              if isinstance(cell.get("value"), (int, float)) and 0 < cell["value"] < 61 and
                              re.search("[YD]", entry["looks"].get(ref, {}).get("format", "").upper())}
    return out


def without(found, cells):
    """The report without the cells named by sheet."""
    for entry in found["sheets"]:
        for ref in cells.get(entry["name"], ()):
            for part in ("cells", "looks", "details"):
                entry[part].pop(ref, None)
    return found


def truth_format(path, a, b):
    """A formula's truth value Calc writes as a number of its own boolean
    format, ours as the truth value it is: Calc names that one's format
    BOOLEAN."""
    return path.endswith("/format") and {a, b} == {"General", "BOOLEAN"}


def main():
    kg_sheet, out_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    os.makedirs(out_dir, exist_ok=True)
    office, ctx = bridge.connect()
    pairs = []
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        make = bridge.in_office(ctx, build_book)
        for name, _ in BOOKS:
            calc = make(desktop, out_dir, name)
            ours, saved, via_json = (os.path.join(out_dir, "%s.%s.xlsx" % (name, kind))
                                     for kind in ("ours", "saved", "json"))
            whole.convert(kg_sheet, calc, ours)
            save_as(kg_sheet, calc, saved)
            book_json = os.path.join(out_dir, name + ".json")
            whole.convert(kg_sheet, calc, book_json)
            whole.convert(kg_sheet, book_json, via_json)
            calc_ods, from_ods = os.path.join(out_dir, name + ".ods"), os.path.join(out_dir, name + ".ods.xlsx")
            whole.convert(kg_sheet, calc_ods, from_ods)
            pairs += [(calc, ours, False), (calc, saved, False), (calc, via_json, False), (calc_ods, from_ods, True)]
        reports = {}
        read = bridge.in_office(ctx, whole.report)
        for path in sorted({p for pair in pairs for p in pair[:2]}):
            reports[path] = bridge.report_book(desktop, path, read)
    finally:
        bridge.end_office(office)
    found = 0
    for calc, ours, from_ods in pairs:
        label = os.path.basename(ours)
        if not from_ods:
            found += whole.report_differences(reports[calc], reports[ours], label, truth_format)
            continue
        own = dict(flat(package_terms(whole.ods_data_of(reports[calc[:-len(".ods")] + ".xlsx"], {}))))
        early = early_days(reports[calc])
        formulas = {entry["name"]: {ref: cell["text"] for ref, cell in entry["cells"].items() if "formula" in cell}
                    for entry in reports[calc]["sheets"]}
        found += whole.report_differences(package_terms(whole.ods_data_of(without(reports[calc], early), formulas)),
                                          package_terms(whole.ods_data_of(without(reports[ours], early), formulas)),
                                          label,
                                          lambda path, a, b: own.get(path) == b or
                                          ("/cols/" in path and path.endswith("/width") and
                                           whole.widths_match(a or 0, b or 0)))
        # The looks of cells that hold nothing: a plain cell inside a filled
        # column or row stays plain, the line's other cells keep its look.
        probes = [{e["name"]: e["probes"] for e in reports[path]["sheets"]} for path in (calc, ours)]
        found += whole.report_differences(probes[0], probes[1], label, lambda path, a, b: False)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
