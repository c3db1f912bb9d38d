#!/usr/bin/python3
"""Spreadsheet packages written by hand as the files of the time before
dynamic arrays hold their formulas (no dynamic-array mark), and what
LibreOffice Calc calculates in them, written once to
components/engine/tests/data/xlsx/ (the sheet_engine test
XlsxLegacyFormulas reads each book and its table):

- legacy_array_args.xlsx: sheet "Data" with numbers, observed and
  expected counts, holidays, rates, coefficients, a small database and
  probabilities in A1:N8, and in column P formulas whose range arguments
  take arrays (MODE.MULT, T.TEST, CHISQ.TEST, F.TEST, Z.TEST, PERCENTRANK,
  the holidays of WORKDAY and NETWORKDAYS, TRIMMEAN, GCD, LCM,
  MULTINOMIAL, SERIESSUM, FVSCHEDULE, DAVERAGE, PROB, VARA) beside a few
  whose ranges stand where one value is taken, which such a formula
  intersects with its own row (ABS, SUM of a product, IF, an addition):
  a reader must take the array arguments whole and intersect only the
  others;
- sheet_sums.xlsx: sheets "Jan", "Feb" and "Mar 24" of items and amounts,
  and a sheet "Summary" that lists their names and sums across them with
  the conditional aggregates over INDIRECT of the list (SUMPRODUCT(SUMIF(
  INDIRECT("'"&A2:A4&"'!A2:A5"), ...)) and the like): every sheet counts,
  not only the first;
- <book>.expected.tsv: per formula cell: the sheet, the cell, the formula
  as the file holds it, Calc's value (a number with 17 digits, or an error
  literal), and a note where Calc needed help.

Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-xlsx-formula-value-fixtures.py
"""
import importlib.util
import os

import uno  # noqa: F401  (python3-uno)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx")
import calc_bridge as bridge  # beside this script, on its path
fixture_module = importlib.util.spec_from_file_location("xlsx_fixture", os.path.join(HERE, "xlsx_fixture.py"))
fixture = importlib.util.module_from_spec(fixture_module)
fixture_module.loader.exec_module(fixture)

def columns(data):
    """{"A": [v1, v2, ...]} as {"A1": v1, "A2": v2, ...}."""
    return {"%s%d" % (col, r): v for col, values in data.items() for r, v in enumerate(values, start=1)}


# legacy_array_args: the data, from row 1 down.
LEGACY_DATA = columns({
    "A": [3, 5, 5, 7, 7, 9, 2, 4],
    "B": [4, 6, 5, 9, 8, 10, 3, 6],
    "C": [10, 20, 30, 40],
    "D": [12, 18, 33, 37],
    "E": [45292, 45306, 45341],  # 1 Jan, 15 Jan, 19 Feb 2024
    "F": [0.05, 0.04, 0.03, 0.02],
    "G": [1, 2, 3, 4],
    "H": ["Kind", "a", "b", "a", "b", "a"],
    "I": ["Qty", 10, 20, 30, 40, 50],
    "K": ["Kind", "a"],
    "L": [1, 2, 3, 4],
    "M": [0.1, 0.2, 0.3, 0.4],
    "N": [12, 18, 24],
})
# Formulas of column P from row 2 down, in the file's syntax.
LEGACY_FORMULAS = [
    "_xlfn.MODE.MULT(A1:A8)",
    "TTEST(A1:A8,B1:B8,2,1)",
    "_xlfn.T.TEST(A1:A8,B1:B8,2,3)",
    "CHITEST(C1:C4,D1:D4)",
    "_xlfn.CHISQ.TEST(C1:C4,D1:D4)",
    "FTEST(A1:A8,B1:B8)",
    "_xlfn.F.TEST(A1:A8,B1:B8)",
    "ZTEST(A1:A8,5)",
    "_xlfn.Z.TEST(A1:A8,5,2)",
    "PERCENTRANK(A1:A8,7)",
    "_xlfn.PERCENTRANK.INC(A1:A8,7,2)",
    "_xlfn.PERCENTRANK.EXC(A1:A8,2)",
    "WORKDAY(45290,10,E1:E3)",
    "_xlfn.WORKDAY.INTL(45290,10,1,E1:E3)",
    "NETWORKDAYS(45290,45350,E1:E3)",
    "_xlfn.NETWORKDAYS.INTL(45290,45350,11,E1:E3)",
    "TRIMMEAN(A1:A8,0.25)",
    "GCD(N1:N3)",
    "LCM(N1:N3)",
    "MULTINOMIAL(L1:L3)",
    "SERIESSUM(2,1,1,G1:G4)",
    "FVSCHEDULE(100,F1:F4)",
    "DAVERAGE(H1:I6,\"Qty\",K1:K2)",
    "PROB(L1:L4,M1:M4,2,3)",
    "VARA(A1:A8)",
    # A range where one value is taken: intersected with the formula's row
    # (rows 27 and 28 lie below the data, so nothing meets them).
    "ABS(A1:A8)",
    "SUM(A1:A8*2)",
]
LEGACY = {
    "Data": dict(LEGACY_DATA, **{"P%d" % (k + 2): "=" + f for k, f in enumerate(LEGACY_FORMULAS)},
                 # Where the one-value places meet the data: in rows 3 to 6.
                 Q3="=ABS(A1:A8)", Q4="=SUM(A1:A8*2)", Q5="=IF(A1:A8>6,10,20)", Q6="=A1:A8+1"),
}

# sheet_sums: three months of items and amounts, and the sums across them.
MONTHS = {
    "Jan": [("apples", 10), ("pears", 20), ("apples", 5), ("plums", 7)],
    "Feb": [("pears", 3), ("apples", 8), ("plums", 11), ("apples", 2)],
    "Mar 24": [("plums", 4), ("apples", 30), ("pears", 6), ("pears", 9)],
}
ITEMS = "INDIRECT(\"'\"&$A$2:$A$4&\"'!A2:A5\")"
AMOUNTS = "INDIRECT(\"'\"&$A$2:$A$4&\"'!B2:B5\")"
SHEET_SUMS = {name: dict({"A1": "Item", "B1": "Amount"},
                         **{"%s%d" % (c, r + 2): v for r, row in enumerate(rows) for c, v in zip("AB", row)})
              for name, rows in MONTHS.items()}
SHEET_SUMS["Summary"] = {
    "A1": "Sheet", "A2": "Jan", "A3": "Feb", "A4": "Mar 24", "B1": "apples",
    "C1": "=SUMPRODUCT(SUMIF(%s,B1,%s))" % (ITEMS, AMOUNTS),
    "C2": "=SUMPRODUCT(COUNTIF(%s,B1))" % ITEMS,
    "C3": "=SUMPRODUCT(SUMIFS(%s,%s,B1))" % (AMOUNTS, ITEMS),
    "C4": "=SUMPRODUCT(COUNTIFS(%s,B1,%s,\">6\"))" % (ITEMS, AMOUNTS),
    "C5": "=SUMPRODUCT(AVERAGEIF(%s,B1,%s))" % (ITEMS, AMOUNTS),
    "C6": "=SUMPRODUCT(SUMIF(%s,\"pears\",%s))" % (ITEMS, AMOUNTS),
    "C7": "=SUMPRODUCT(N(INDIRECT(\"'\"&$A$2:$A$4&\"'!B2\")))",
    "C8": "=SUMIF(INDIRECT(\"'\"&A2&\"'!A2:A5\"),B1,INDIRECT(\"'\"&A2&\"'!B2:B5\"))",
}

# Calc gives #VALUE! for the sum and average ranges of SUMIF and AVERAGEIF
# when they are lists of references (COUNTIF's range and SUMIFS' ranges it
# takes): the value it gives for the same sums written with SUMIFS and
# AVERAGEIFS.
EQUIVALENTS = {
    ("Summary", "C1"): "=SUMPRODUCT(SUMIFS(%s,%s,B1))" % (AMOUNTS, ITEMS),
    ("Summary", "C5"): "=SUMPRODUCT(AVERAGEIFS(%s,%s,B1))" % (AMOUNTS, ITEMS),
    ("Summary", "C6"): "=SUMPRODUCT(SUMIFS(%s,%s,\"pears\"))" % (AMOUNTS, ITEMS),
}

BOOKS = {"legacy_array_args": LEGACY, "sheet_sums": SHEET_SUMS}


def cell_xml(ref, value):
    if isinstance(value, str) and value.startswith("="):
        f = value[1:].replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        return '<c r="%s"><f>%s</f></c>' % (ref, f)
    if isinstance(value, str):
        return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, value)
    return '<c r="%s"><v>%r</v></c>' % (ref, value)


def split_ref(ref):
    letters = ref.rstrip("0123456789")
    return int(ref[len(letters):]), len(letters), letters


def sheet_xml(cells):
    rows = {}
    for ref, value in cells.items():
        r, width, letters = split_ref(ref)
        rows.setdefault(r, []).append(((width, letters), cell_xml(ref, value)))
    body = "".join('<row r="%d">%s</row>' % (r, "".join(x for _, x in sorted(row))) for r, row in sorted(rows.items()))
    return fixture.DECL + '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (fixture.MAIN, body)


def write_book(path, sheets):
    names = list(sheets)
    types = (fixture.DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="%sspreadsheetml.sheet.main+xml"/>' % fixture.CT +
             "".join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="%sspreadsheetml.worksheet+xml"/>'
                     % (i + 1, fixture.CT) for i in range(len(names))) + '</Types>')
    workbook = (fixture.DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets>' % (fixture.MAIN, fixture.REL) +
                "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (n, i + 1, i + 1) for i, n in enumerate(names)) +
                '</sheets><calcPr calcId="191029" fullCalcOnLoad="1"/></workbook>')
    parts = [
        ("[Content_Types].xml", types),
        ("_rels/.rels", fixture.rels([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels",
         fixture.rels([("rId%d" % (i + 1), "worksheet", "worksheets/sheet%d.xml" % (i + 1)) for i in range(len(names))])),
    ]
    parts += [("xl/worksheets/sheet%d.xml" % (i + 1), sheet_xml(sheets[n])) for i, n in enumerate(names)]
    fixture.write_package(path, parts)


ERRORS = {502: "#VALUE!", 503: "#NUM!", 504: "#VALUE!", 519: "#VALUE!", 532: "#DIV/0!", 524: "#REF!",
          525: "#NAME?", 32767: "#N/A"}


def calc_values(desktop, path, sheets):
    """(sheet, cell, formula, Calc's value, note) of each formula cell."""
    doc = bridge.open_document(desktop, path)
    try:
        doc.calculateAll()
        out = []
        for name, cells in sheets.items():
            sheet = doc.Sheets.getByName(name)
            for ref, value in cells.items():
                if not (isinstance(value, str) and value.startswith("=")):
                    continue
                f = value[1:]
                cell = sheet.getCellRangeByName(ref)
                note = ""
                if cell.getError() == 525 and "_xlfn." in f:
                    # Calc does not know some prefixed names: its value of the
                    # function under its own name, in the same cell.
                    cell.setFormula("=" + f.replace("_xlfn.", "").replace(",", ";"))
                    doc.calculateAll()
                    note = "Calc reads the _xlfn. name as unknown: its value of the name without the prefix"
                elif (name, ref) in EQUIVALENTS:
                    error = cell.getError()
                    first = ERRORS.get(error, "Err:%d" % error) if error else repr(cell.getValue())
                    other = EQUIVALENTS[(name, ref)]
                    cell.setFormula(other.replace(",", ";"))
                    doc.calculateAll()
                    note = "Calc gives %s; its value of %s" % (first, other)
                error = cell.getError()
                shown = ERRORS.get(error, "Err:%d" % error) if error else repr(cell.getValue())
                out.append((name, ref, f, shown, note))
        return out
    finally:
        doc.close(True)


def main():
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        for book, sheets in BOOKS.items():
            path = os.path.join(OUT, book + ".xlsx")
            write_book(path, sheets)
            with open(os.path.join(OUT, book + ".expected.tsv"), "w", encoding="utf-8") as out:
                out.write("# sheet\tcell\tformula\tvalue (LibreOffice Calc)\tnote\n")
                for row in calc_values(desktop, path, sheets):
                    out.write("\t".join(row) + "\n")
    finally:
        bridge.end_office(office)


if __name__ == "__main__":
    main()
