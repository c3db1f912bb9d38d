#!/usr/bin/python3
"""Seeds of the fuzz targets xlsx_package and workbook_json for what a
spreadsheet package brings that the program keeps for its next save or
measures on open: column widths in the unit of the book's Normal font (not
Calibri), a legacy array formula over two cells, the error checks a sheet
turned off (ignoredErrors), named styles under a localised book's names with
their built-in numbers, and the format a table gives its column's data
cells (dataDxfId).

- fuzz/tests/data/xlsx_package/seed-widths-arrays-kept-fragments.parts: the
  package's parts in the parts form the target zips itself;
- fuzz/tests/data/workbook_json/seed-kept-fragments.json: the same book
  converted to the native JSON book by kg-sheet (builtin_style_names,
  ignored_errors, a table column's data_format), when its path is given.

Run by hand: python3 scripts/gen-kept-fragment-seeds.py [KG_SHEET]
"""
import os
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "fuzz", "tests", "data")

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"


def rels(*targets):
    body = "".join('<Relationship Id="rId%d" Type="%s/%s" Target="%s"/>' % (i, REL, kind, target)
                   for i, (kind, target) in enumerate(targets, 1))
    return '<Relationships xmlns="%s">%s</Relationships>' % (PKG_REL, body)


PARTS = [
    ("[Content_Types].xml",
     '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
     '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
     '<Default Extension="xml" ContentType="application/xml"/>'
     '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.'
     'spreadsheetml.sheet.main+xml"/>'
     '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-'
     'officedocument.spreadsheetml.worksheet+xml"/>'
     '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.'
     'spreadsheetml.styles+xml"/>'
     '<Override PartName="/xl/tables/table1.xml" ContentType="application/vnd.openxmlformats-'
     'officedocument.spreadsheetml.table+xml"/></Types>'),
    ("_rels/.rels", rels(("officeDocument", "xl/workbook.xml"))),
    ("xl/workbook.xml",
     '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Blatt" sheetId="1" r:id="rId1"/></sheets>'
     '</workbook>' % (MAIN, REL)),
    ("xl/_rels/workbook.xml.rels", rels(("worksheet", "worksheets/sheet1.xml"), ("styles", "styles.xml"))),
    ("xl/styles.xml",
     '<styleSheet xmlns="%s"><numFmts count="1"><numFmt numFmtId="164" formatCode="0.000"/></numFmts>'
     '<fonts count="2"><font><sz val="10"/><name val="Arial"/></font><font><b/><sz val="10"/>'
     '<name val="Arial"/></font></fonts>'
     '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/>'
     '</fill></fills><borders count="1"><border/></borders>'
     '<cellStyleXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>'
     '<xf numFmtId="0" fontId="1" fillId="0" borderId="0"/></cellStyleXfs>'
     '<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
     '<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="1"/></cellXfs>'
     '<cellStyles count="4"><cellStyle name="Standard" xfId="0" builtinId="0"/>'
     '<cellStyle name="Zeilenebene_1" xfId="0" builtinId="1" iLevel="0"/>'
     '<cellStyle name="Gut" xfId="1" builtinId="26"/><cellStyle name="Eigene" xfId="1"/></cellStyles>'
     '<dxfs count="1"><dxf><numFmt numFmtId="164" formatCode="0.000"/></dxf></dxfs></styleSheet>' % MAIN),
    ("xl/worksheets/sheet1.xml",
     '<worksheet xmlns="%s" xmlns:r="%s"><sheetFormatPr baseColWidth="10" defaultRowHeight="12.75"/>'
     '<cols><col min="1" max="1" width="20.7109375" customWidth="1"/>'
     '<col min="3" max="5" width="3.28515625" customWidth="1" style="1"/></cols><sheetData>'
     '<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="array" ref="B1:B2">A1:A2*2</f><v>2</v></c>'
     '<c r="C1" t="str"><f>A1&amp;""</f><v>1</v></c></row>'
     '<row r="2"><c r="A2" t="inlineStr"><is><t>2</t></is></c><c r="B2"><v>4</v></c></row>'
     '<row r="4"><c r="A4" t="inlineStr"><is><t>Item</t></is></c><c r="B4" t="inlineStr"><is><t>Price</t></is>'
     '</c></row><row r="5"><c r="A5" t="inlineStr"><is><t>tea</t></is></c><c r="B5"><v>1.5</v></c></row>'
     '<row r="6"><c r="A6" t="inlineStr"><is><t>milk</t></is></c><c r="B6"><v>0.25</v></c></row>'
     '</sheetData><ignoredErrors><ignoredError sqref="A1:A3" numberStoredAsText="1"/>'
     '<ignoredError sqref="C1 B5:B6" formula="1" evalError="1"/></ignoredErrors>'
     '<tableParts count="1"><tablePart r:id="rId1"/></tableParts></worksheet>' % (MAIN, REL)),
    ("xl/worksheets/_rels/sheet1.xml.rels", rels(("table", "../tables/table1.xml"))),
    ("xl/tables/table1.xml",
     '<table xmlns="%s" id="1" name="Prices" displayName="Prices" ref="A4:B6"><autoFilter ref="A4:B6"/>'
     '<tableColumns count="2"><tableColumn id="1" name="Item"/><tableColumn id="2" name="Price" dataDxfId="0"/>'
     '</tableColumns><tableStyleInfo name="TableStyleMedium2" showRowStripes="1"/></table>' % MAIN),
]


def main():
    if len(sys.argv) > 2:
        sys.exit(__doc__)
    with open(os.path.join(DATA, "xlsx_package", "seed-widths-arrays-kept-fragments.parts"), "wb") as out:
        out.write(b"\0".join(name.encode() + b"\n" + text.encode() for name, text in PARTS))
    if len(sys.argv) < 2:
        return
    with tempfile.TemporaryDirectory() as tmp:
        book = os.path.join(tmp, "book.xlsx")
        with zipfile.ZipFile(book, "w", zipfile.ZIP_DEFLATED) as z:
            for name, text in PARTS:
                z.writestr(name, text)
        json_book = os.path.join(DATA, "workbook_json", "seed-kept-fragments.json")
        subprocess.run([sys.argv[1], "convert", book, json_book], check=True)


if __name__ == "__main__":
    main()
