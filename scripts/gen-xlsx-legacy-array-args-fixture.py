#!/usr/bin/python3
"""A spreadsheet package written by hand as the files of the time before
dynamic arrays hold their formulas (no dynamic-array mark), and what
LibreOffice Calc calculates in it, written once to
components/engine/tests/data/xlsx/:

- legacy_array_args.xlsx: sheet "Data" with numbers, observed and
  expected counts, holidays, rates, coefficients, a small database and
  probabilities in A1:N8, and in column P formulas whose range arguments
  take arrays (MODE.MULT, T.TEST, CHISQ.TEST, F.TEST, Z.TEST, PERCENTRANK,
  the holidays of WORKDAY and NETWORKDAYS, TRIMMEAN, GCD, LCM,
  MULTINOMIAL, SERIESSUM, FVSCHEDULE, DAVERAGE, PROB, VARA) beside a few
  whose ranges stand where one value is taken, which such a formula
  intersects with its own row (ABS, SUM of a product, IF, an addition);
- legacy_array_args.expected.tsv: per formula cell: the cell, the formula
  as the file holds it, and Calc's value (a number with 17 digits, or an
  error literal), and a note where Calc needed help.

A reader must take the array arguments whole and intersect only the
others (the sheet_engine test XlsxLegacyFormulas reads both files).

Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-xlsx-legacy-array-args-fixture.py
"""
import importlib.util
import os

import uno  # noqa: F401  (python3-uno)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx")
bridge_module = importlib.util.spec_from_file_location("calc_bridge", os.path.join(HERE, "calc_bridge.py"))
bridge = importlib.util.module_from_spec(bridge_module)
bridge_module.loader.exec_module(bridge)
fixture_module = importlib.util.spec_from_file_location("xlsx_fixture", os.path.join(HERE, "xlsx_fixture.py"))
fixture = importlib.util.module_from_spec(fixture_module)
fixture_module.loader.exec_module(fixture)

# Columns of data, from row 1 down.
DATA = {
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
}
# Formulas of column P from row 2 down, in the file's syntax.
FORMULAS = [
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
# Where the one-value places meet the data: the same formulas again in rows
# 3 to 5.
INTERSECTED = {"Q3": "ABS(A1:A8)", "Q4": "SUM(A1:A8*2)", "Q5": "IF(A1:A8>6,10,20)", "Q6": "A1:A8+1"}


def cell_xml(ref, value):
    if isinstance(value, str):
        return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, value)
    return '<c r="%s"><v>%r</v></c>' % (ref, value)


def formula_xml(ref, formula):
    return '<c r="%s"><f>%s</f></c>' % (ref, formula.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;"))


def formula_cells():
    cells = [("P%d" % (k + 2), f) for k, f in enumerate(FORMULAS)]
    return cells + sorted(INTERSECTED.items())


def write_book(path):
    rows = {}
    for col, values in DATA.items():
        for r, v in enumerate(values, start=1):
            rows.setdefault(r, []).append((col, cell_xml("%s%d" % (col, r), v)))
    for ref, f in formula_cells():
        r = int(ref[1:])
        rows.setdefault(r, []).append((ref[0], formula_xml(ref, f)))
    body = "".join('<row r="%d">%s</row>' % (r, "".join(x for _, x in sorted(cells))) for r, cells in sorted(rows.items()))
    sheet = fixture.DECL + '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (fixture.MAIN, body)
    types = (fixture.DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="%sspreadsheetml.sheet.main+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sspreadsheetml.worksheet+xml"/>'
             '</Types>' % (fixture.CT, fixture.CT))
    workbook = (fixture.DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/>'
                '</sheets><calcPr calcId="191029" fullCalcOnLoad="1"/></workbook>' % (fixture.MAIN, fixture.REL))
    fixture.write_package(path, [
        ("[Content_Types].xml", types),
        ("_rels/.rels", fixture.rels([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", fixture.rels([("rId1", "worksheet", "worksheets/sheet1.xml")])),
        ("xl/worksheets/sheet1.xml", sheet),
    ])


ERRORS = {502: "#VALUE!", 503: "#NUM!", 504: "#VALUE!", 519: "#VALUE!", 532: "#DIV/0!", 524: "#REF!",
          525: "#NAME?", 32767: "#N/A"}


def calc_values(path):
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0,
                                           (bridge.prop("Hidden", True),))
        try:
            doc.calculateAll()
            sheet = doc.Sheets.getByIndex(0)
            out = []
            for ref, f in formula_cells():
                cell = sheet.getCellRangeByName(ref)
                note = ""
                if cell.getError() == 525 and "_xlfn." in f:
                    # Calc does not know some prefixed names: its value of the
                    # function under its own name, in the same cell.
                    cell.setFormula("=" + f.replace("_xlfn.", "").replace(",", ";"))
                    doc.calculateAll()
                    note = "Calc reads the _xlfn. name as unknown: its value of the name without the prefix"
                error = cell.getError()
                out.append((ref, f, ERRORS.get(error, "Err:%d" % error) if error else repr(cell.getValue()), note))
            return out
        finally:
            doc.close(True)
    finally:
        bridge.end_office(office)


def main():
    book = os.path.join(OUT, "legacy_array_args.xlsx")
    write_book(book)
    with open(os.path.join(OUT, "legacy_array_args.expected.tsv"), "w", encoding="utf-8") as out:
        out.write("# cell\tformula\tvalue (LibreOffice Calc)\tnote\n")
        for ref, f, value, note in calc_values(book):
            out.write("%s\t%s\t%s\t%s\n" % (ref, f, value, note))


if __name__ == "__main__":
    main()
