#!/usr/bin/python3
"""A small workbook with date filters, for the round-trip check of
kg-sheet_cli_xlsx_calc_date_filter.

    /usr/bin/python3 scripts/date_filter_book.py write BOOK.xlsx
        writes the book: dates in column A filtered by dates chosen in the
        filter list (March 2024, 2023-12-31 and blanks), a dynamic filter on
        column B (the third month of any year), the rows they hide hidden.
    /usr/bin/python3 scripts/date_filter_book.py filters BOOK.xlsx
        prints the filterColumn elements of the book's first sheet.
    /usr/bin/python3 scripts/date_filter_book.py same A.json B.json
        exits 1 unless the first sheet of two reports of
        calc_sheet_features.py has the same filter and rows."""
import json
import os
import re
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xlsx_fixture import CT, DECL, MAIN, REL, rels, write_package  # noqa: E402

CONTENT_TYPES = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                 '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                 '<Default Extension="xml" ContentType="application/xml"/>'
                 '<Override PartName="/xl/workbook.xml" ContentType="%sspreadsheetml.sheet.main+xml"/>'
                 '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sspreadsheetml.worksheet+xml"/>'
                 '<Override PartName="/xl/styles.xml" ContentType="%sspreadsheetml.styles+xml"/></Types>') % (CT, CT, CT)
WORKBOOK = (DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Dates" sheetId="1" r:id="rId1"/></sheets>'
            '<definedNames><definedName name="_xlnm._FilterDatabase" localSheetId="0" hidden="1">Dates!$A$1:$B$7'
            '</definedName></definedNames></workbook>') % (MAIN, REL)
# Column A shown as dates.
STYLES = (DECL + '<styleSheet xmlns="%s"><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
          '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/>'
          '</fill></fills><borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs>'
          '<cellXfs count="2"><xf/><xf numFmtId="14" applyNumberFormat="1"/></cellXfs></styleSheet>') % MAIN

# (column A serial or None, column B serial, hidden): A shows March 2024,
# 2023-12-31 and blanks; B shows March of any year.
ROWS = [(45356, 45356, False),   # 2024-03-05, 2024-03-05
        (45332, 45361, True),    # 2024-02-10 (A hides it), 2024-03-10
        (45291, 45000, False),   # 2023-12-31, 2023-03-15
        (None, 44621, False),    # blank, 2022-03-01
        (45366, 45383, True),    # 2024-03-15, 2024-04-01 (B hides it)
        (45365, 45365, False)]   # 2024-03-14, 2024-03-14


def sheet_xml():
    rows = ['<row r="1"><c r="A1" t="inlineStr"><is><t>When</t></is></c>'
            '<c r="B1" t="inlineStr"><is><t>Due</t></is></c></row>']
    for i, (a, b, hidden) in enumerate(ROWS, start=2):
        cells = "" if a is None else '<c r="A%d" s="1"><v>%d</v></c>' % (i, a)
        cells += '<c r="B%d" s="1"><v>%d</v></c>' % (i, b)
        rows.append('<row r="%d"%s>%s</row>' % (i, ' hidden="1"' if hidden else "", cells))
    return (DECL + '<worksheet xmlns="%s"><sheetData>' % MAIN + "".join(rows) + '</sheetData>'
            '<autoFilter ref="A1:B7"><filterColumn colId="0"><filters blank="1">'
            '<dateGroupItem year="2024" month="3" dateTimeGrouping="month"/>'
            '<dateGroupItem year="2023" month="12" day="31" dateTimeGrouping="day"/></filters></filterColumn>'
            '<filterColumn colId="1"><dynamicFilter type="M3"/></filterColumn></autoFilter></worksheet>')


def write(path):
    write_package(path, [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", WORKBOOK),
        ("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml"), ("rId2", "styles", "styles.xml")])),
        ("xl/styles.xml", STYLES),
        ("xl/worksheets/sheet1.xml", sheet_xml())])


def filters(path):
    with zipfile.ZipFile(path) as z:
        text = z.read("xl/worksheets/sheet1.xml").decode("utf-8")
    for column in re.findall(r"<filterColumn\b.*?</filterColumn>", text):
        print(column)


def same(a, b):
    def first(path):
        with open(path, encoding="utf-8") as f:
            sheet = json.load(f)[0]
        return {"filter": sheet.get("filter"), "hidden": sorted(r for r, v in sheet["rows"].items() if v.get("hidden"))}
    x, y = first(a), first(b)
    if x != y:
        print("Calc finds\n%s\nin the book we wrote, and\n%s\nin the one we read" % (json.dumps(y), json.dumps(x)))
        return 1
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2])
    elif sys.argv[1] == "filters":
        filters(sys.argv[2])
    else:
        sys.exit(same(sys.argv[2], sys.argv[3]))
