#!/usr/bin/python3
"""Column widths of a book whose Normal font is not Calibri 11, and what
LibreOffice Calc makes of them.

    /usr/bin/python3 scripts/calc_column_widths.py make OUT_DIR
        writes OUT_DIR/widths.xlsx: one sheet, its Normal font Liberation
        Sans 11 (digits of 8 pixels), columns A to D 5, 8, 10.625 and 15
        characters wide, which Excel shows as 40, 64, 85 and 120 pixels
    /usr/bin/python3 scripts/calc_column_widths.py BOOK.xlsx OUT.json [PORT]
        the widths of the first sheet's first eight columns as Calc shows
        them, in pixels at 96 dpi

The CTest kg-sheet_cli_xlsx_calc_column_widths checks with it that kg-sheet
reads such a book's widths in its font's unit and that Calc shows the
columns of kg-sheet's save as wide as kg-sheet does; and, of two Calibri
books kg-sheet writes (column B formatted, at the sheet's default width of
64 pixels or of 100), that Calc shows every column at one width, its
answers kept in tools/kg-sheet/tests/data/*_column_widths.calc.json."""
import os
import zipfile

import calc_bridge as bridge  # beside this script, on its path

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = "http://schemas.openxmlformats.org/package/2006/relationships"
DOC_RELS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
WIDTHS = [5, 8, 10.625, 15]


def make(out_dir):
    ml = "application/vnd.openxmlformats-officedocument.spreadsheetml."
    parts = {
        "[Content_Types].xml":
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="' + ml + 'sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="' + ml + 'worksheet+xml"/>'
            '<Override PartName="/xl/styles.xml" ContentType="' + ml + 'styles+xml"/></Types>',
        "_rels/.rels":
            '<Relationships xmlns="' + RELS + '"><Relationship Id="rId1" Type="' + DOC_RELS +
            '/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml":
            '<workbook xmlns="' + MAIN + '" xmlns:r="' + DOC_RELS + '"><sheets>'
            '<sheet name="Widths" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            '<Relationships xmlns="' + RELS + '"><Relationship Id="rId1" Type="' + DOC_RELS +
            '/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="' + DOC_RELS +
            '/styles" Target="styles.xml"/></Relationships>',
        "xl/styles.xml":
            '<styleSheet xmlns="' + MAIN + '"><fonts count="1"><font><sz val="11"/><name val="Liberation Sans"/>'
            '</font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill>'
            '<patternFill patternType="gray125"/></fill></fills><borders count="1"><border/></borders>'
            '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
            '<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>'
            '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>',
        "xl/worksheets/sheet1.xml":
            '<worksheet xmlns="' + MAIN + '"><cols>' +
            "".join('<col min="%d" max="%d" width="%s" customWidth="1"/>' % (i + 1, i + 1, w)
                    for i, w in enumerate(WIDTHS)) +
            '</cols><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>',
    }
    with zipfile.ZipFile(os.path.join(out_dir, "widths.xlsx"), "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' + text)


def widths(doc):
    sheet = doc.Sheets.getByIndex(0)
    # Calc's widths are in 1/100 mm.
    return [round(sheet.Columns.getByIndex(c).Width * 96 / 2540, 2) for c in range(8)]


if __name__ == "__main__":
    bridge.make_or_report(make, widths)
