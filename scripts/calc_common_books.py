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
protected sheet with unlocked cells, notes and a page fitted to one page
wide.

Calc saves each as OUT_DIR/<book>.xlsx and OUT_DIR/<book>.ods. kg-sheet
turns the package into <book>.ours.xlsx by `convert` and into
<book>.saved.xlsx by the program's own save (`exec ... file.saveAs`), and
the OpenDocument book into <book>.ods.xlsx. Calc reports what it finds in
each (scripts/calc_whole_book.py's report) into <file>.report.json. The
script prints kg-sheet's messages and every difference between what Calc
finds in its own package and in each of ours, and between the data,
looks, layout and page setup of its OpenDocument book and of our package
of it (that import takes formulas as their results, names, validations,
conditional formats and protection not at all); it exits 1 when kg-sheet
fails or a difference is found.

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
    ranges = doc.getPropertyValue("UnnamedDatabaseRanges")
    ranges.setByTable(address(sheet, "A2:K7"))
    ranges.getByTable(0).AutoFilter = True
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


BOOKS = (("sales", make_sales), ("schedule", make_schedule))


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
        doc.storeToURL(uno.systemPathToFileUrl(os.path.join(out_dir, name + ".ods")), (prop("FilterName", "calc8"),))
        bridge.store_and_close(doc, path, "Calc Office Open XML")
    if name == "sales":
        freeze(path)
    return path


def save_as(kg_sheet, source, target):
    """The program's own open and save of a book: `exec SOURCE file.saveAs`."""
    run = subprocess.run([kg_sheet, "exec", source, "file.saveAs", json.dumps({"path": target})],
                         capture_output=True, text=True)
    for text in run.stderr.splitlines():
        print("kg-sheet exec %s file.saveAs %s: %s" % (os.path.basename(source), os.path.basename(target), text))
    if run.returncode != 0 or not os.path.exists(target):
        raise SystemExit("kg-sheet could not save %s as %s: exit %d" % (source, target, run.returncode))


def shown_formats(found):
    """A report's number format codes by what they show: a text among a
    number's digits quoted or bare ("ID-"0000, "ID"-0000), and Calc's day
    name with its separator (NNNN) as the day name and ", "."""
    for entry in found["sheets"]:
        for part in ("looks", "details"):
            for look in entry[part].values():
                look["format"] = look["format"].replace('"', "").replace("NNNN", "DDDD, ")
    return found


def main():
    kg_sheet, out_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    os.makedirs(out_dir, exist_ok=True)
    office, ctx = bridge.connect()
    pairs = []
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        for name, make in BOOKS:
            calc = build(desktop, out_dir, name, make)
            ours, saved = (os.path.join(out_dir, "%s.%s.xlsx" % (name, kind)) for kind in ("ours", "saved"))
            whole.convert(kg_sheet, calc, ours)
            save_as(kg_sheet, calc, saved)
            calc_ods, from_ods = os.path.join(out_dir, name + ".ods"), os.path.join(out_dir, name + ".ods.xlsx")
            whole.convert(kg_sheet, calc_ods, from_ods)
            pairs += [(calc, ours, False), (calc, saved, False), (calc_ods, from_ods, True)]
        reports = {}
        for path in sorted({p for pair in pairs for p in pair[:2]}):
            doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0, (prop("Hidden", True),))
            try:
                reports[path] = whole.report(doc)
            finally:
                doc.close(True)
            with open(path + ".report.json", "w", encoding="utf-8") as f:
                json.dump(reports[path], f, indent=1, sort_keys=True, ensure_ascii=False)
    finally:
        bridge.end_office(office)
    found = 0
    for calc, ours, from_ods in pairs:
        label = os.path.basename(ours)
        if not from_ods:
            found += whole.report_differences(reports[calc], reports[ours], label, lambda path, a, b: False)
            continue
        own = dict(flat(shown_formats(whole.ods_data_of(reports[calc[:-len(".ods")] + ".xlsx"], {}))))
        formulas = {entry["name"]: {ref: cell["text"] for ref, cell in entry["cells"].items() if "formula" in cell}
                    for entry in reports[calc]["sheets"]}
        found += whole.report_differences(shown_formats(whole.ods_data_of(reports[calc], formulas)),
                                          shown_formats(whole.ods_data_of(reports[ours], formulas)), label,
                                          lambda path, a, b: own.get(path) == b or
                                          ("/cols/" in path and path.endswith("/width") and
                                           whole.widths_match(a or 0, b or 0)))
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
