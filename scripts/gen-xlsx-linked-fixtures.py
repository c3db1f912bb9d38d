#!/usr/bin/python3
"""Small spreadsheet packages written by hand, as Excel lays them out, into
components/engine/tests/data/xlsx/:

- linked_book.xlsx: a sheet whose formulas read another workbook
  ("[1]Data!A1", "'[2]My Data'!B2"), with both external-link parts and the
  last values they cached (30, "Hello!", 142, TRUE; a range summed), and
  each cell's saved result. kg-sheet must keep the links and show those
  values (the CTest kg-sheet_cli_xlsx_calc_linked has Calc open its copy).

    python3 scripts/gen-xlsx-linked-fixtures.py
"""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx")
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "application/vnd.openxmlformats-officedocument.spreadsheetml."
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def rels(items):
    body = "".join('<Relationship Id="%s" Type="%s/%s" Target="%s"%s/>'
                   % (i, REL, t, target, ' TargetMode="External"' if ext else "")
                   for i, t, target, ext in items)
    return DECL + '<Relationships xmlns="%s">%s</Relationships>' % (PKG, body)


def external_link(sheets, cells):
    names = "".join('<sheetName val="%s"/>' % s for s in sheets)
    data = ""
    for sheet_id, rows in cells:
        body = ""
        for r, row in rows:
            body += '<row r="%d">%s</row>' % (r, "".join(
                '<cell r="%s"%s><v>%s</v></cell>' % (ref, ' t="%s"' % t if t else "", v) for ref, t, v in row))
        data += '<sheetData sheetId="%d">%s</sheetData>' % (sheet_id, body)
    return (DECL + '<externalLink xmlns="%s" xmlns:r="%s"><externalBook r:id="rId1"><sheetNames>%s</sheetNames>'
            '<sheetDataSet>%s</sheetDataSet></externalBook></externalLink>' % (MAIN, REL, names, data))


def linked_book(path):
    types = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="%ssheet.main+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sworksheet+xml"/>'
             '<Override PartName="/xl/externalLinks/externalLink1.xml" ContentType="%sexternalLink+xml"/>'
             '<Override PartName="/xl/externalLinks/externalLink2.xml" ContentType="%sexternalLink+xml"/>'
             '</Types>' % (CT, CT, CT, CT))
    workbook = (DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/>'
                '</sheets><externalReferences><externalReference r:id="rId2"/><externalReference r:id="rId3"/>'
                '</externalReferences><definedNames><definedName name="Linked">[1]Data!$A$1</definedName>'
                '</definedNames><calcPr calcId="191029"/></workbook>' % (MAIN, REL))
    cells = [
        ("A1", "n", "[1]Data!A1", "30"),
        ("B1", "str", "[1]Data!B1", "Hello!"),
        ("C1", "n", "[1]Data!C1", "142"),
        ("D1", "b", "[1]Data!D1", "1"),
        ("E1", "n", "SUM([1]Data!A1:A3)", "60"),
        ("F1", "n", "'[2]My Data'!B2*2", "14"),
        ("G1", "n", "Linked+1", "31"),
    ]
    row = "".join('<c r="%s"%s><f>%s</f><v>%s</v></c>' % (r, ' t="%s"' % t if t != "n" else "", f, v)
                  for r, t, f, v in cells)
    sheet = DECL + '<worksheet xmlns="%s"><sheetData><row r="1">%s</row></sheetData></worksheet>' % (MAIN, row)
    parts = [
        ("[Content_Types].xml", types),
        ("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml", False)])),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml", False),
                                            ("rId2", "externalLink", "externalLinks/externalLink1.xml", False),
                                            ("rId3", "externalLink", "externalLinks/externalLink2.xml", False)])),
        ("xl/worksheets/sheet1.xml", sheet),
        ("xl/externalLinks/externalLink1.xml", external_link(["Data"], [(0, [
            (1, [("A1", "", "30"), ("B1", "str", "Hello!"), ("C1", "", "142"), ("D1", "b", "1")]),
            (2, [("A2", "", "10")]), (3, [("A3", "", "20")])])])),
        ("xl/externalLinks/_rels/externalLink1.xml.rels",
         rels([("rId1", "externalLinkPath", "source.xlsx", True)])),
        ("xl/externalLinks/externalLink2.xml", external_link(["Other", "My Data"], [(1, [(2, [("B2", "", "7")])])])),
        ("xl/externalLinks/_rels/externalLink2.xml.rels",
         rels([("rId1", "externalLinkPath", "more/second.xlsx", True)])),
    ]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            info = zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)


if __name__ == "__main__":
    linked_book(os.path.join(OUT, "linked_book.xlsx"))
