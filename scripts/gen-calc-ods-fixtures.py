#!/usr/bin/python3
"""OpenDocument spreadsheets made by LibreOffice Calc (headless, through its
Python bridge), written once to components/engine/tests/data/ods/ with a
table of what Calc holds in them, which the import tests read:

- calc_book.ods: numbers, texts, percentages, currency, dates, date-times,
  durations, booleans, formulas with number, text and error results, a
  merged area, a run of equal cells (which Calc writes as one repeated
  cell), an empty row, three sheets;
- calc_book.expected.tsv: per cell: sheet, cell, kind (n number, s text,
  b boolean, e error shown as text), the value Calc holds (a number in
  repr form, the text, 1 or 0 for booleans), and the number-format code
  Calc shows for it;
- calc_book.merges.tsv: per merged area: sheet and the range in A1 form.

Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-ods-fixtures.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "ods")
import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop

# sheet -> [(cell, content, number format or None)]
SHEETS = {
    "Values": [
        ("A1", 42, None),
        ("A2", -1.25e-7, None),
        ("A3", 1234567.891, "#,##0.00"),
        ("A4", 0.125, "0.00%"),
        ("A5", 19.99, "[$$-409]#,##0.00"),
        ("A6", 45352, "YYYY-MM-DD"),
        ("A7", 45352.3125, "YYYY-MM-DD HH:MM:SS"),
        ("A8", 1.0625, "[HH]:MM:SS"),
        ("A9", 1, "BOOLEAN"),
        ("A10", 0, "BOOLEAN"),
        ("B1", "text", None),
        ("B2", " spaced  & <marked> ", None),
        ("B3", "Ünïcødé €", None),
        ("B4", "two\nlines", None),
        # A12 is left empty: the row between keeps its place.
        ("A13", "after the gap", None),
    ],
    "Formulas": [
        ("A1", 10, None),
        ("A2", 20, None),
        ("A3", 30, None),
        ("B1", "=SUM(A1:A3)", None),
        ("B2", '=IF(A3>25;"big";"small")', None),
        ("B3", "=1/0", None),
        ("B4", "=A1>5", None),
        ("B5", "=A1/A3", "0.00%"),
        ("B6", "=DATE(2024;2;29)", "YYYY-MM-DD"),
    ],
    "Repeats 'and' merges": [
        ("A1", 7, None),
        ("B1", 7, None),
        ("C1", 7, None),
        ("D1", 7, None),
        ("A2", "merged", None),
        ("A4", "x", None),
        ("B4", "x", None),
    ],
}

MERGES = [("Repeats 'and' merges", "A2:C3")]


def main():
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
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
    formats = doc.NumberFormats
    locale = uno_locale()
    for name, cells in SHEETS.items():
        sheet = sheets.getByName(name)
        for ref, content, fmt in cells:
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
    for name, rng in MERGES:
        sheets.getByName(name).getCellRangeByName(rng).merge(True)
    doc.calculateAll()
    os.makedirs(OUT, exist_ok=True)
    book = os.path.abspath(os.path.join(OUT, "calc_book.ods"))
    bridge.store_document(doc, book, "calc8")
    rows = []
    for name, cells in SHEETS.items():
        sheet = sheets.getByName(name)
        for ref, content, fmt in cells:
            cell = sheet.getCellRangeByName(ref)
            is_formula = isinstance(content, str) and content.startswith("=")
            code = formats.getByKey(cell.NumberFormat).FormatString
            ftype = formats.getByKey(cell.NumberFormat).Type
            if cell.getError() != 0:
                kind, value = "e", cell.String
            elif cell.Type.value == "TEXT" or (is_formula and cell.FormulaResultType2 == 2):
                kind, value = "s", cell.String
            elif ftype & 1024:  # com.sun.star.util.NumberFormat.LOGICAL
                kind, value = "b", "1" if cell.Value != 0 else "0"
            else:
                kind, value = "n", repr(cell.Value)
            rows.append("\t".join([name, ref, kind, value.replace("\n", "\\n"), code]))
    with open(os.path.join(OUT, "calc_book.expected.tsv"), "w", encoding="utf-8") as f:
        f.write("# sheet\tcell\tkind\tvalue\tformat (written by scripts/gen-calc-ods-fixtures.py)\n")
        f.write("\n".join(rows) + "\n")
    with open(os.path.join(OUT, "calc_book.merges.tsv"), "w", encoding="utf-8") as f:
        f.write("# sheet\trange (written by scripts/gen-calc-ods-fixtures.py)\n")
        f.write("\n".join("\t".join(m) for m in MERGES) + "\n")
    doc.close(True)


def uno_locale():
    from com.sun.star.lang import Locale
    loc = Locale()
    loc.Language = "en"
    loc.Country = "US"
    return loc


if __name__ == "__main__":
    main()
