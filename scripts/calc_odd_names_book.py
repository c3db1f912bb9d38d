#!/usr/bin/python3
"""Books of sheets with awkward names and of kinds of content, made by
LibreOffice Calc, taken through kg-sheet and read back by Calc, in one
start of the office:

    /usr/bin/python3 scripts/calc_odd_names_book.py KG_SHEET OUT_DIR

calc.xlsx: the sheets are named with an apostrophe inside, a space and digits, a name
that is a cell's address, one that is a cell's address in the R1C1 notation,
a name of digits alone, letters beyond ASCII
(Latin, Chinese and a character outside the Basic Multilingual Plane) and
a name of exactly 31 characters; one is hidden. Everything that names a
sheet names them: formulas (a reference to one cell, a range, a range
across sheets, a whole column, a multi-cell array, a lookup), names of the
book and of each sheet (two sheets hold one name each), a list
validation, a conditional format by formula, links to cells, a chart's
series and its title's cell, print ranges (two on one sheet, of which the
read keeps the first and says so), title rows and columns, filters, frozen
panes, a merge, a note, a tab colour, a hidden row and column, a picture
and a chart on awkward sheets.

A second book, kinds.xlsx, holds texts that look like numbers, formulas
and errors, number formats of many kinds (currencies and dates of a
locale, the system's long date and time, accounting, native numerals,
fractions, engineering), errors, truth values, formulas
of common kinds, named constants, custom, decimal and literal list
validations (an item of one holds a comma, which Calc writes in alternate
content), formatted runs and a long text.

Calc saves each as OUT_DIR/<book>.xlsx; kg-sheet converts it to
<book>.ours.xlsx, saves it after typing a value into one unread cell
(<book>.saved.xlsx, `exec ... cell.set ... --out`), and converts it to
<book>.json and from there to <book>.json.xlsx. Calc reports what it finds
in each (scripts/calc_user_book_features.py) into <file>.report.json; the
script prints kg-sheet's messages and every difference between Calc's own
package and each of ours but those named (SPANS, PRINT_RANGES), and
exits 1
when kg-sheet fails or one is found."""
import json
import os
import re
import subprocess
import sys

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop
fill = bridge.fill_cells
user_book = bridge.load_script("calc_user_book_features")
whole = bridge.load_script("calc_whole_book")

import uno  # noqa: E402  (python3-uno)

APOSTROPHE = "It's"
SPACED = "Q1 2024"
ADDRESS = "A1"
# Calc writes it bare before "!" (R1C1!B3), a reader of that notation's
# references would take it for a cell; kg-sheet quotes it.
R1C1 = "R1C1"
DIGITS = "2024"
LATIN = "Ünïcødé données"
CHINESE = "数据表"
ASTRAL = "Sales \U0001F4C8"
# 31 characters, the longest name a package allows.
LONGEST = "A name of thirty-one characters"
HIDDEN = "Hidden #1"
SHEETS = ["Data", APOSTROPHE, SPACED, ADDRESS, DIGITS, LATIN, CHINESE, ASTRAL, LONGEST, HIDDEN, R1C1]


# The component context of the office the books are made in.
CONTEXT = [None]


def q(name):
    """A sheet's name as Calc's formulas write it, absolute."""
    return "$'%s'" % name.replace("'", "''")


def address(sheet, ref):
    return sheet.getCellRangeByName(ref).getRangeAddress()


def build(desktop, out_dir):
    assert len(LONGEST) == 31
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    sheets = doc.Sheets
    sheets.getByIndex(0).Name = SHEETS[0]
    for i, name in enumerate(SHEETS[1:], 1):
        sheets.insertNewByName(name, i)
    for i, name in enumerate(SHEETS[1:], 1):
        fill(sheets.getByName(name), {"A1": "Item", "B1": "Count", "A2": "pen %d" % i, "B2": i * 10,
                                      "A3": "ink %d" % i, "B3": i * 10 + 1, "A4": "cap %d" % i, "B4": i * 10 + 2,
                                      "C1": name})
    data = sheets.getByName("Data")
    fill(data, {
        "A1": "from", "B1": "formula",
        "A2": APOSTROPHE, "B2": "=%s.B2" % q(APOSTROPHE),
        "A3": SPACED, "B3": "=SUM(%s.B2:B4)" % q(SPACED),
        "A4": ADDRESS, "B4": "=%s.B3*2" % q(ADDRESS),
        "A5": DIGITS, "B5": "=%s.C1" % q(DIGITS),
        "A6": LATIN, "B6": "=AVERAGE(%s.B2:B4)" % q(LATIN),
        "A7": CHINESE, "B7": "=VLOOKUP(\"ink 6\";%s.A2:B4;2;0)" % q(CHINESE),
        "A8": ASTRAL, "B8": "=%s.C1" % q(ASTRAL),
        "A9": LONGEST, "B9": "=LEN(%s.C1)" % q(LONGEST),
        "A10": HIDDEN, "B10": "=%s.B4+1" % q(HIDDEN),
        "A11": "across sheets", "B11": "=SUM(%s.B2:%s.B2)" % (q(APOSTROPHE), q(DIGITS)),
        "A12": "whole column", "B12": "=SUM(%s.B:B)" % q(LATIN),
        "A13": "book name", "B13": "=SUM(Counts_all)",
        "A14": "sheet name", "B14": "=COUNTIF(%s.B2:B4;\">20\")" % q(SPACED),
        "A15": "by text", "B15": "=INDIRECT(\"'It''s'.B3\")",
        "A16": "choice", "D1": "array",
        "A18": R1C1, "B18": "=%s.B3*3" % q(R1C1),
    })
    # A multi-cell array over the sheet with the apostrophe.
    data.getCellRangeByName("D2:F2").setArrayFormula("TRANSPOSE(%s.B2:B4)" % q(APOSTROPHE))
    names = doc.NamedRanges
    names.addNewByName("Counts_all", "%s.$B$2:$B$4" % q(CHINESE), data.getCellRangeByName("A1").CellAddress, 0)
    names.addNewByName("Across", "SUM(%s.$B$3:%s.$B$3)" % (q(SPACED), q(ASTRAL)),
                       data.getCellRangeByName("A1").CellAddress, 0)
    fill(data, {"A17": "name across sheets", "B17": "=Across"})
    names.addNewByName("First_item", "%s.$A$2" % q(ASTRAL), data.getCellRangeByName("A1").CellAddress, 0)
    # One name held by two sheets, each its own.
    for name in (APOSTROPHE, LONGEST):
        sheet = sheets.getByName(name)
        sheet.NamedRanges.addNewByName("Local_total", "SUM(%s.$B$2:$B$4)" % q(name),
                                       sheet.getCellRangeByName("A1").CellAddress, 0)
        fill(sheet, {"D1": "=Local_total"})
    # A list from a sheet with spaces, a rule reading the sheet with the apostrophe.
    cell = data.getCellRangeByName("B16")
    v = cell.Validation
    v.Type = uno.Enum("com.sun.star.sheet.ValidationType", "LIST")
    v.setFormula1("%s.$A$2:$A$4" % q(SPACED))
    cell.Validation = v
    cell.String = "pen 2"
    cf = data.getCellRangeByName("B2:B10").ConditionalFormat
    cf.addNew((prop("Operator", uno.Enum("com.sun.star.sheet.ConditionOperator", "FORMULA")),
               prop("Formula1", "B2>%s.$B$3" % q(APOSTROPHE)), prop("StyleName", "Accent 1")))
    data.getCellRangeByName("B2:B10").ConditionalFormat = cf
    # Links into sheets whose names need quoting.
    whole.add_link(doc, data.getCellRangeByName("C2"), "#%s.B2" % q(APOSTROPHE)[1:], "to it's")
    whole.add_link(doc, data.getCellRangeByName("C6"), "#%s.A1" % q(LATIN)[1:], "to latin")
    whole.add_link(doc, data.getCellRangeByName("C8"), "#%s.A1" % q(ASTRAL)[1:], "to sales")
    # Print ranges and title rows, a filter, frozen panes, a merge and a note on the odd sheets.
    for name in (APOSTROPHE, LATIN, LONGEST):
        sheet = sheets.getByName(name)
        sheet.setPrintAreas((address(sheet, "A1:C4"),))
        sheet.PrintTitleRows = True
        sheet.TitleRows = address(sheet, "A1:C1")
    bridge.filter_sheet(doc, sheets.getByName(SPACED), SHEETS.index(SPACED), "A1:B4")
    bridge.filter_sheet(doc, sheets.getByName(ASTRAL), SHEETS.index(ASTRAL), "A1:B4")
    chinese = sheets.getByName(CHINESE)
    chinese.getCellRangeByName("A6:C6").merge(True)
    fill(chinese, {"A6": "merged under a Chinese name"})
    chinese.Annotations.insertNew(chinese.getCellRangeByName("B2").CellAddress, "a note on 数据")
    sheets.getByName(HIDDEN).IsVisible = False
    # A chart on the data sheet of a series on the sheet with the apostrophe.
    rect = uno.createUnoStruct("com.sun.star.awt.Rectangle")
    rect.X, rect.Y, rect.Width, rect.Height = 9000, 500, 9000, 6000
    data.getCharts().addNewByName("Counts", rect, (address(sheets.getByName(APOSTROPHE), "A1:B4"),), True, True)
    # Two print ranges on one sheet, title rows and columns on another, a
    # tab colour, a hidden row and column, a picture and a chart of another
    # awkward sheet's data.
    it = sheets.getByName(APOSTROPHE)
    it.setPrintAreas((address(it, "A1:B2"), address(it, "A4:C4")))
    latin = sheets.getByName(LATIN)
    latin.PrintTitleColumns = True
    latin.TitleColumns = address(latin, "A1:A4")
    astral = sheets.getByName(ASTRAL)
    astral.TabColor = 0x3366CC
    latin.Rows.getByIndex(2).IsVisible = False
    sheets.getByName(SPACED).Columns.getByIndex(2).IsVisible = False
    sheet_fixtures = bridge.load_script("gen-calc-xlsx-sheet-fixtures")
    png = os.path.join(out_dir, "square.png")
    with open(png, "wb") as f:
        f.write(sheet_fixtures.png_bytes(40, 40))
    sheet_fixtures.add_picture(doc, CONTEXT[0], chinese, png, (8000, 1000), (3000, 2000), "图 a square")
    astral.getCharts().addNewByName("Latin", rect, (address(latin, "A1:B4"),), True, True)
    for name in (ADDRESS, LONGEST):
        controller = doc.CurrentController
        controller.setActiveSheet(sheets.getByName(name))
        controller.freezeAtPosition(1, 1)
    doc.CurrentController.setActiveSheet(data)
    path = os.path.abspath(os.path.join(out_dir, "calc.xlsx"))
    bridge.store_and_close(doc, path, "Calc Office Open XML")
    return path


# What Calc finds of the spans of sheets, passed over (Calc reads a span
# only in its own spelling, each end quoted on its own), and what our
# package holds for them instead, in the format's own spelling, with the
# value kg-sheet calculated.
SPANS = {"/sheets/0/cells/B11/formula": ("xl/worksheets/sheet1.xml", "<f>SUM('It''s:2024'!B2:B2)</f><v>100</v>"),
         "/names/Across": ("xl/workbook.xml", "name=\"Across\">SUM('Q1 2024:Sales \U0001F4C8'!$B$3:$B$3)<")}


# The reference to the sheet named like an R1C1 cell, quoted in our
# packages (Calc reads it either way).
QUOTED = (("xl/worksheets/sheet1.xml", "<f>'R1C1'!B3*3</f>"),)


def kept_span(path):
    """The number of spans our package does not write as SPANS has them,
    and of QUOTED's texts it lacks."""
    import zipfile
    missing = 0
    with zipfile.ZipFile(path) as book:
        for part, text in tuple(SPANS.values()) + QUOTED:
            found = book.read(part).decode()
            if text not in found and text.replace("'", "&apos;") not in found:
                print("%s: %s lacks %s" % (os.path.basename(path), part, text))
                missing += 1
    return missing


def near_pictures(calc, ours):
    """A chart's frame that Calc places within a millimetre and sizes within
    2 % of where it placed its own is where it was: the package's anchor
    counts columns in the digits of each program's font."""
    for a, b in zip(calc["sheets"], ours["sheets"]):
        if len(a["pictures"]) != len(b["pictures"]):
            continue
        for i, (p, q) in enumerate(zip(a["pictures"], b["pictures"])):
            if (p["kind"] == q["kind"] and abs(p["x"] - q["x"]) <= 100 and abs(p["y"] - q["y"]) <= 100 and
                    abs(p["width"] - q["width"]) <= 0.02 * p["width"] and
                    abs(p["height"] - q["height"]) <= 0.02 * p["height"]):
                b["pictures"][i] = p


def format_key(doc, code):
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")
    key = doc.NumberFormats.queryKey(code, locale, False)
    return key if key != -1 else doc.NumberFormats.addNew(code, locale)


def build_kinds(desktop, out_dir):
    """A second book: texts that look like other things, number formats of
    many kinds, errors, truth values and formulas of common kinds, named
    constants, a custom and a literal list validation, formatted runs and
    a long text."""
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    sheet = doc.Sheets.getByIndex(0)
    sheet.Name = "Kinds"
    for ref, text in {"A1": "00123", "A2": "=1+1", "A3": "TRUE", "A4": "1e5", "A5": "line one\nline two",
                      "A6": "'quoted'", "A7": " lead and trail ", "A8": "#N/A", "A9": "x" * 5000, "A10": "tab\there"}.items():
        sheet.getCellRangeByName(ref).String = text
    sheet.getCellRangeByName("A5").IsTextWrapped = True
    for ref, (value, code) in {"B1": (1234.5, "[$€-407] #,##0.00"), "B2": (0.3125, "# ??/??"),
                               "B3": (1.75, "[HH]:MM:SS"), "B4": (0.12345, "0.000%"), "B5": (123456.0, "0.00E+00"),
                               "B6": (45000.0, "NNNNDD. MMMM YYYY"), "B7": (45000.0, "[$-409]MMM D, YYYY"),
                               "B8": (42.0, '"Total: "0'), "B9": (-1234.0, "#,##0;[RED]-#,##0"),
                               "B10": (17.0, "@"), "B11": (0.5, "[$$-409]#,##0.00;[RED]-[$$-409]#,##0.00"),
                               "B12": (45000.25, "YYYY-MM-DD HH:MM"), "B13": (45000.0, "[$-F800]DDDD, MMMM DD, YYYY"),
                               "B14": (0.6, "[$-F400]HH:MM:SS AM/PM"), "B15": (1234.5, "#,##0.00 [$CHF-807]"),
                               "B16": (-5.0, '_(* #,##0_);_(* (#,##0);_(* "-"_);_(@_)'), "B17": (3.25, '0.00" kg"'),
                               "B18": (12.0, "[NatNum1]0"), "B19": (45000.0, "MM/DD/YY;@"),
                               "B20": (0.000123, "##0.0E+0"), "B21": (2.5, "?/?")}.items():
        cell = sheet.getCellRangeByName(ref)
        cell.Value = value
        cell.NumberFormat = format_key(doc, code)
    fill(sheet, {"C1": "=NA()", "C2": "=1/0", "C3": "=TRUE()", "C4": '=HYPERLINK("http://example.com/?a=1&b=2";"site")',
                 "C5": '=TEXT(B6;"YYYY-MM-DD")', "C6": '=SUMPRODUCT((A1:A5<>"")*1)', "C7": '=IFERROR(1/0;"none")',
                 "C8": '=CONCATENATE("a";"b";A1)', "C10": "=ROUND(PI();4)", "C11": "=Rate*100",
                 "C12": "=SUM(Steps)", "C13": '=COUNTIF(A1:A9;"*e*")', "C14": "=LEN(A9)",
                 "C15": '=IF(AND(B1>1000;OR(B2<1;B3>2));"yes";"no")', "C16": "=MATCH(42;B1:B12;0)",
                 "C17": '=SUMIF(B1:B12;">100")', "C18": "=DATE(2024;2;29)+0", "C19": "=MOD(-7;3)"})
    sheet.getCellRangeByName("C9").setArrayFormula("SUM(B1:B3*2)")
    names = doc.NamedRanges
    origin = sheet.getCellRangeByName("A1").CellAddress
    names.addNewByName("Rate", "0.07", origin, 0)
    names.addNewByName("Steps", "{1;2;3}", origin, 0)
    validations = {"D1": ("CUSTOM", "LEN(D1)<5"), "D2": ("LIST", '"x, y";"z"'), "D4": ("LIST", '"plain";"two words"'), "D3": ("DECIMAL", "0.5")}
    for ref, (kind, formula) in validations.items():
        cell = sheet.getCellRangeByName(ref)
        v = cell.Validation
        v.Type = uno.Enum("com.sun.star.sheet.ValidationType", kind)
        if kind == "DECIMAL":
            v.Operator = uno.Enum("com.sun.star.sheet.ConditionOperator", "GREATER")
        v.setFormula1(formula)
        v.ShowErrorMessage = True
        v.ErrorMessage = "No & <way>"
        cell.Validation = v
    bridge.put_bold_and_red(sheet.getCellRangeByName("E1"))
    path = os.path.abspath(os.path.join(out_dir, "kinds.xlsx"))
    bridge.store_and_close(doc, path, "Calc Office Open XML")
    return path


def run(args, label):
    done = subprocess.run(args, capture_output=True, text=True)
    for text in done.stderr.splitlines():
        print("%s: %s" % (label, text))
    if done.returncode != 0 or not os.path.exists(args[-1]):
        raise SystemExit("%s failed: exit %d" % (label, done.returncode))


# The sheet of two print ranges: the read says it keeps the first.
PRINT_RANGES = ("/sheets/1/names/_xlnm.Print_Area", "/sheets/1/print_areas")
# Each book: its maker, and the empty cell no formula reads that the
# program's save types a value into.
BOOKS = ((build, "Data", "A20"), (build_kinds, "Kinds", "F20"))


def build_book(desktop, ctx, out_dir, index):
    """The book BOOKS[index] makes, in the office of `ctx`."""
    CONTEXT[0] = ctx
    return BOOKS[index][0](desktop, out_dir)


def main():
    kg_sheet, out_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    os.makedirs(out_dir, exist_ok=True)
    office, ctx = bridge.connect()
    reports, saves = {}, []
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        make, read = bridge.in_office(ctx, build_book), bridge.in_office(ctx, user_book.features)
        for index, (_, sheet, cell) in enumerate(BOOKS):
            calc = make(desktop, ctx, out_dir, index)
            stem = calc[:-len(".xlsx")]
            ours, saved, book_json, via_json = (stem + n for n in (".ours.xlsx", ".saved.xlsx", ".json", ".json.xlsx"))
            name = os.path.basename(calc)
            run([kg_sheet, "convert", calc, ours], "kg-sheet convert %s" % name)
            edit = json.dumps({"cell": "%s!%s" % (sheet, cell), "value": "typed"})
            run([kg_sheet, "exec", calc, "cell.set", edit, "--out", saved], "kg-sheet exec %s" % name)
            run([kg_sheet, "convert", calc, book_json], "kg-sheet convert %s to JSON" % name)
            run([kg_sheet, "convert", book_json, via_json], "kg-sheet convert %s's JSON" % name)
            saves.append((calc, ours, saved, via_json, "%s!%s" % (sheet, cell)))
            for path in (calc, ours, saved, via_json):
                reports[path] = bridge.report_book(desktop, path, read)
    finally:
        bridge.end_office(office)
    found = 0
    for calc, ours, saved, via_json, edited in saves:
        odd_names = calc == saves[0][0]
        for path in (ours, saved, via_json):
            if odd_names:
                found += kept_span(path)
            near_pictures(reports[calc], reports[path])
            if path == saved:
                # The typed cell alone may differ: its text, and the looks of
                # a cell that now holds something.
                for part in ("details", "looks"):
                    reports[path]["sheets"][0][part].pop(edited.split("!")[1], None)
                lines = user_book.compare_edited(reports[calc], reports[path], edited + "=typed")
            else:
                lines = user_book.compare(reports[calc], reports[path])
            named = tuple(SPANS) + PRINT_RANGES if odd_names else ()
            lines = [line for line in lines if line.split(":")[0] not in named]
            if path == saved:
                # Calc lists columns and rows a little past the used area,
                # which the typed cell widens.
                lines = [line for line in lines if not re.match(r"/sheets/\d+/(cols|rows)/[^:]*: Calc's book null,", line)]
            for line in lines:
                print("%s %s" % (os.path.basename(path), line))
            found += len(lines)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
