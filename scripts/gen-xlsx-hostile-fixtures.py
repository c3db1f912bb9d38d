#!/usr/bin/env python3
"""Writes the hostile spreadsheet packages kept as fuzz regression inputs
(fuzz/tests/data/xlsx_package/). Run by hand; the files are committed."""
import io
import os
import zipfile

OUT = os.path.join(os.path.dirname(__file__), "..", "fuzz", "tests", "data", "xlsx_package")

ROOT_RELS = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
             '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
             '</Relationships>')
WB_RELS = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
           '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
           '</Relationships>')
WB = ('<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
      '<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')


def package(name, parts):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        for part, data in parts:
            info = zipfile.ZipInfo(part, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(buf.getvalue())


def sheet(body):
    return '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>' + body + '</sheetData></worksheet>'


os.makedirs(OUT, exist_ok=True)
base = [("_rels/.rels", ROOT_RELS), ("xl/workbook.xml", WB), ("xl/_rels/workbook.xml.rels", WB_RELS)]
package("seed-small-book.xlsx", base + [("xl/worksheets/sheet1.xml", sheet(
    '<row r="1"><c r="A1"><v>1</v></c><c r="B1" t="inlineStr"><is><t>x</t></is></c>'
    '<c r="C1"><f>A1*2</f><v>2</v></c><c r="D1" t="b"><v>1</v></c><c r="E1" t="e"><v>#N/A</v></c></row>'))])
# A part that inflates about a thousand times its size: a spreadsheet's parts
# are bounded by their inflated size, not the ratio, so it is read. Kept small
# enough (2 MiB inflated) that the fuzz target's reads of it stay under the
# fuzzer's time limit of a second per input.
package("zip-bomb.xlsx", base + [("xl/worksheets/sheet1.xml", sheet("") + " " * (2 << 20))])
package("deep-xml.xlsx", base + [("xl/worksheets/sheet1.xml", "<a>" * 5000)])
package("huge-dimensions.xlsx", base + [("xl/worksheets/sheet1.xml", sheet(
    '<row r="4294967295"><c r="XFE1"><v>1</v></c></row><row r="1048577"><c r="A1"><v>1</v></c></row>'
    '<row r="1048576"><c r="XFD1048576"><v>1</v></c><c r="ZZZZZZ1"><v>1</v></c></row>'))])
package("broken-relationships.xlsx", [
    ("_rels/.rels", ROOT_RELS.replace('Target="xl/workbook.xml"', 'Target="../../../../etc/passwd"')),
    ("xl/workbook.xml", WB),
    ("xl/_rels/workbook.xml.rels", WB_RELS.replace("worksheets/sheet1.xml", "../../x.xml") + "<junk"),
])
package("shared-formula-loop.xlsx", base + [("xl/worksheets/sheet1.xml", sheet(
    '<row r="1"><c r="A1"><f t="shared" si="0" ref="A1:A3">A2+1</f><v>1</v></c></row>'
    '<row r="2"><c r="A2"><f t="shared" si="0"/></c><c r="B2"><f t="shared" si="7"/></c></row>'))])
# Shared formulas kept once, their cells referring to them: relative, mixed
# and absolute parts, references wrapping past the sheet's edges, a range, a
# master that does not parse and a cell that leaves its group.
package("seed-shared-formulas.xlsx", base + [("xl/worksheets/sheet1.xml", sheet("".join(
    '<row r="%d">%s<c r="C%d"><v>%d</v></c></row>' % (r, "".join(
        '<c r="%s%d"><f t="shared" si="%d" ref="%s1:%s6">%s</f><v>0</v></c>' % (col, r, si, col, col, text)
        if r == 1 else ('<c r="%s%d"><f>C%d*3</f></c>' % (col, r, r) if (si, r) == (0, 4) else
                        '<c r="%s%d"><f t="shared" si="%d"/><v>0</v></c>' % (col, r, si))
        for si, (col, text) in enumerate([("A", "SUM($C$1:C1)*C$1"), ("B", "C1048576+XFD1"),
                                          ("D", "IF(C1&gt;2,C1&amp;&quot;x&quot;,$C1)"), ("E", "SUM(C1:C")])), r, r)
    for r in range(1, 7))))])


def sheet_with(rows, after):
    return ('<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData>' + rows +
            '</sheetData>' + after + '</worksheet>')


# One hyperlink over the whole grid: stored per cell, so it must stop at the cap.
package("hyperlink-whole-sheet.xlsx", base + [("xl/worksheets/sheet1.xml", sheet_with(
    "", '<hyperlinks><hyperlink ref="A1:XFD1048576" location="Far"/></hyperlinks>'))])
# Sheet objects that point nowhere or past every limit.
SHEET_RELS = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
              '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/table" Target="../tables/table1.xml"/>'
              '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/table" Target="../worksheets/sheet1.xml"/>'
              '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/table" Target="../tables/missing.xml"/>'
              '</Relationships>')
package("sheet-objects-out-of-range.xlsx", base + [
    ("xl/worksheets/sheet1.xml", sheet_with(
        '<row r="1"><c r="A1"><f t="array" ref="A1:XFD1048576">1</f></c></row>',
        '<sheetProtection sheet="1" algorithmName="SHA-512" spinCount="4294967295"/>'
        '<autoFilter ref="A1:XFD1048576"><filterColumn colId="4294967295"><colorFilter dxfId="99"/></filterColumn>'
        '<filterColumn colId="1"><top10 val="1e308"/></filterColumn></autoFilter>'
        '<conditionalFormatting sqref="A1:XFD1048576 ' + 'A1 ' * 2000 + '"><cfRule type="iconSet" priority="4294967295">'
        '<iconSet iconSet="9Stars">' + '<cfvo type="num" val="1"/>' * 500 + '</iconSet></cfRule></conditionalFormatting>'
        '<dataValidations><dataValidation type="list" sqref="XFE1 A0"><formula1>"a</formula1></dataValidation>'
        '</dataValidations><pageSetup scale="4294967295" fitToWidth="99999"/><pageMargins left="1e308" right="-5"/>'
        '<rowBreaks>' + '<brk id="4294967295"/>' * 100 + '</rowBreaks>'
        '<tableParts><tablePart r:id="rId1"/><tablePart r:id="rId2"/><tablePart r:id="rId3"/><tablePart r:id="rId9"/>'
        '</tableParts>')),
    ("xl/worksheets/_rels/sheet1.xml.rels", SHEET_RELS),
    ("xl/tables/table1.xml", '<table xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ref="A1:XFD1048576" '
     'totalsRowCount="1" headerRowCount="0" tableType="xml" connectionId="7"><tableColumns>' +
     '<tableColumn name=""/>' * 300 + '</tableColumns></table>'),
])

# Damaged sheets whose read keeps only the rows before the fault: a NUL
# character reference, a raw control character, a row 0 and a part cut short.
# A tool shows the read's warning and does not save over the file unasked.
GOOD_ROW = '<row r="1"><c r="A1"><v>1</v></c></row>'
LATER_ROWS = '<row r="3"><c r="A3"><v>3</v></c></row>'
for fault, row in [
        ("nul-char-ref", '<row r="2"><c r="A2" t="inlineStr"><is><t>a&#0;b</t></is></c></row>'),
        ("control-char", '<row r="2"><c r="A2" t="inlineStr"><is><t>a\x01b</t></is></c></row>'),
        ("row-zero", '<row r="0"><c r="A2"><v>2</v></c></row>')]:
    package("damaged-sheet-" + fault + ".xlsx",
            base + [("xl/worksheets/sheet1.xml", sheet(GOOD_ROW + row + LATER_ROWS))])
package("damaged-sheet-cut-short.xlsx", base + [("xl/worksheets/sheet1.xml",
        sheet(GOOD_ROW + '<row r="2"><c r="A2"><v>2</v></c></row>' + LATER_ROWS)[:-60])])

# 20,000 sheets naming one worksheet part: refused before any sheet is read.
package("many-sheets-one-part.xlsx", [
    ("_rels/.rels", ROOT_RELS),
    ("xl/workbook.xml", WB.replace('<sheet name="S" sheetId="1" r:id="rId1"/>',
                                   "".join('<sheet name="S%d" sheetId="%d" r:id="rId1"/>' % (i, i + 1)
                                           for i in range(20000)))),
    ("xl/_rels/workbook.xml.rels", WB_RELS),
    ("xl/worksheets/sheet1.xml", sheet('<row r="1"><c r="A1"><v>1</v></c></row>')),
])
