#!/usr/bin/python3
"""Spreadsheet packages made by LibreOffice Calc (headless, through its
Python bridge), written once to components/engine/tests/data/xlsx/ with a
table of what Calc holds in them, which the tests read:

- calc_book.xlsx: values of every kind, formulas, styles, number formats,
  defined names, three sheets;
- calc_book.expected.tsv: per cell: sheet, cell, kind (n number, s text,
  e error), the value Calc holds as a number or text, the formula text
  (Calc's English form, without "="), and the number-format code;
- calc_notes.xlsx: cell notes (one shown, two hidden, one of two lines) on
  the sheet "Notes", which the tests read back with their texts and
  visibility (NOTES below).

Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-xlsx-fixtures.py [book|notes]
(both when no argument names one).
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx")
import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop

# sheet -> [(cell, content, number format or None, style changes)]
SHEETS = {
    "Values": [
        ("A1", 42, None, {}),
        ("A2", -1.25e-7, None, {}),
        ("A3", 1234567.891, "#,##0.00", {"CharWeight": 150.0}),
        ("A4", 0.375, "0.0%", {"CellBackColor": 0xFFCC00}),
        ("A5", 45292, "YYYY-MM-DD", {}),
        ("B1", "text", None, {"CharPosture": 2}),
        ("B2", " spaced & <marked>", None, {"HoriJustify": 2}),
        ("B3", "Ünïcødé €", None, {"IsTextWrapped": True}),
        ("C1", "=TRUE()", None, {}),
        ("C2", "=1/0", None, {}),
        ("C3", "=NA()", None, {}),
    ],
    "Formulas": [
        ("A1", 10, None, {}),
        ("A2", 20, None, {}),
        ("A3", 30, None, {}),
        ("B1", "=SUM(A1:A3)", None, {}),
        ("B2", "=A2*Rate", "0.00", {}),
        ("B3", '=IF(A3>25;"big";"small")', None, {}),
        ("B4", "=$Values.A1+1", None, {}),
        ("B5", '=CONCATENATE("a";A1)', None, {}),
        ("B6", "=VLOOKUP(20;A1:A3;1;0)", None, {}),
        ("B7", "=ROUND(AVERAGE(A1:A3)/7;4)", None, {}),
        ("B8", "=IFERROR(1/0;-1)", None, {}),
    ],
    "Third sheet": [
        ("A1", "last", None, {}),
    ],
}


# (cell, row, column, text, shown)
NOTES = [
    ("A1", 0, 0, "first note", True),
    ("C3", 2, 2, "two\nlines", False),
    ("B10", 9, 1, "last & <marked>", False),
]


def make_notes(desktop):
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    sheet = doc.Sheets.getByIndex(0)
    sheet.Name = "Notes"
    sheet.getCellRangeByName("A1").Value = 1
    for ref, row, col, text, shown in NOTES:
        sheet.Annotations.insertNew(uno_address(row, col), text)
        sheet.getCellRangeByName(ref).Annotation.IsVisible = shown
    os.makedirs(OUT, exist_ok=True)
    book = os.path.abspath(os.path.join(OUT, "calc_notes.xlsx"))
    bridge.store_document(doc, book, "Calc MS Excel 2007 XML")
    doc.close(True)


def main():
    import sys
    which = sys.argv[1:] or ["book", "notes"]
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        if "notes" in which:
            make_notes(desktop)
        if "book" in which:
            make_book(desktop)
    finally:
        bridge.end_office(office)


def make_book(desktop):
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    sheets = doc.Sheets
    names = list(SHEETS)
    sheets.getByIndex(0).Name = names[0]
    for i, name in enumerate(names[1:], 1):
        sheets.insertNewByName(name, i)
    doc.NamedRanges.addNewByName("Rate", "$Values.$A$4", uno_cell(0, 0), 0)
    formats = doc.NumberFormats
    locale = uno_locale()
    for name, cells in SHEETS.items():
        sheet = sheets.getByName(name)
        for ref, content, fmt, style in cells:
            cell = sheet.getCellRangeByName(ref)
            if isinstance(content, str) and content.startswith("="):
                cell.Formula = content
            elif isinstance(content, str):
                cell.String = content
            else:
                cell.Value = content
            if fmt:
                key = formats.queryKey(fmt, locale, False)
                if key == -1:
                    key = formats.addNew(fmt, locale)
                cell.NumberFormat = key
            for k, v in style.items():
                setattr(cell, k, v)
    doc.calculateAll()
    os.makedirs(OUT, exist_ok=True)
    book = os.path.abspath(os.path.join(OUT, "calc_book.xlsx"))
    bridge.store_document(doc, book, "Calc MS Excel 2007 XML")
    rows = []
    for name, cells in SHEETS.items():
        sheet = sheets.getByName(name)
        for ref, content, fmt, _ in cells:
            cell = sheet.getCellRangeByName(ref)
            is_formula = isinstance(content, str) and content.startswith("=")
            if cell.getError() != 0:
                kind, value = "e", cell.String
            elif cell.Type.value == "TEXT" or (is_formula and cell.FormulaResultType2 == 2):
                kind, value = "s", cell.String
            else:
                kind, value = "n", repr(cell.Value)
            # Calc's API form to the A1 form of files: ";" between arguments, "Sheet!".
            formula = cell.Formula[1:].replace(";", ",").replace("$Values.", "Values!") if is_formula else ""
            code = formats.getByKey(cell.NumberFormat).FormatString
            rows.append("\t".join([name, ref, kind, value, formula, code]))
    with open(os.path.join(OUT, "calc_book.expected.tsv"), "w", encoding="utf-8") as f:
        f.write("# sheet\tcell\tkind\tvalue\tformula\tformat (written by scripts/gen-calc-xlsx-fixtures.py)\n")
        f.write("\n".join(rows) + "\n")
    doc.close(True)


def uno_address(row, col):
    from com.sun.star.table import CellAddress
    a = CellAddress()
    a.Sheet = 0
    a.Column = col
    a.Row = row
    return a


def uno_cell(sheet, col):
    from com.sun.star.table import CellAddress
    a = CellAddress()
    a.Sheet = sheet
    a.Column = col
    a.Row = 0
    return a


def uno_locale():
    from com.sun.star.lang import Locale
    loc = Locale()
    loc.Language = "en"
    loc.Country = "US"
    return loc


if __name__ == "__main__":
    main()
