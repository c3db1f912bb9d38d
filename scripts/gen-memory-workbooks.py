#!/usr/bin/env python3
"""Writes the workbooks whose memory scripts/measure-memory.sh measures, into
the folder given (never committed: some unpack to hundreds of megabytes).

  scripts/gen-memory-workbooks.py OUT_DIR

- shared-column.xlsx: one shared formula, =A1*2, filling B1:B1048576 (one
  master and 1,048,575 followers, each with a cached 0).
- wrapped-cells.xlsx: 1,200 cells (40 rows x 30 columns) of 32,000
  characters each, in a style that wraps text, the rows 60 points high,
  shown at 10 % so that every cell is in view (about 90 KB).
- million-rows.xlsx: 1,000,000 rows of one number each, every row written
  with its height, the sheet's own default (12.8 points), as Calc writes
  its files.
- shared-text.xlsx: one shared string of 1 MiB (words in every script of
  the interface, so that a copy per cell would show) used by 12,000 cells
  (A1:A12000), each cell a reference to it: about 1 MB packed, its JSON
  text would be 12 GB.
"""
import os
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xlsx_fixture import col_name as column_name, content_types, rels  # noqa: E402

NS = ('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
SHEET_PARTS = [("/xl/workbook.xml", "spreadsheetml.sheet.main+xml"),
               ("/xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml"),
               ("/xl/styles.xml", "spreadsheetml.styles+xml")]
ROOT_RELS = rels([("rId1", "officeDocument", "xl/workbook.xml")])
WB_RELS_ITEMS = [("rId1", "worksheet", "worksheets/sheet1.xml"), ("rId2", "styles", "styles.xml")]
WB_RELS = rels(WB_RELS_ITEMS)
WB = '<workbook ' + NS + '><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>'
CONTENT_TYPES = content_types(SHEET_PARTS)
# Style 0 plain, style 1 wraps its text.
STYLES = ('<styleSheet ' + NS + '><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
          '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
          '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
          '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
          '<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
          '<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1">'
          '<alignment wrapText="1"/></xf></cellXfs></styleSheet>')


SST_RELS = rels(WB_RELS_ITEMS + [("rId3", "sharedStrings", "sharedStrings.xml")])
SST_TYPES = content_types(SHEET_PARTS + [("/xl/sharedStrings.xml", "spreadsheetml.sharedStrings+xml")])


def write_package(path, sheet_chunks, shared_strings=None):
    """The package with the sheet part streamed from `sheet_chunks`, and a
    shared-strings part when `shared_strings` is given."""
    parts = [("[Content_Types].xml", SST_TYPES if shared_strings else CONTENT_TYPES), ("_rels/.rels", ROOT_RELS),
             ("xl/workbook.xml", WB), ("xl/_rels/workbook.xml.rels", SST_RELS if shared_strings else WB_RELS),
             ("xl/styles.xml", STYLES)]
    if shared_strings:
        parts.append(("xl/sharedStrings.xml", shared_strings))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        for name, data in parts:
            z.writestr(zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)
        info = zipfile.ZipInfo("xl/worksheets/sheet1.xml", date_time=(1980, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        with z.open(info, "w", force_zip64=True) as f:
            batch = []
            for chunk in sheet_chunks:
                batch.append(chunk)
                if len(batch) >= 4096:
                    f.write("".join(batch).encode())
                    batch = []
            f.write("".join(batch).encode())


def shared_column():
    yield '<worksheet ' + NS + '><dimension ref="B1:B1048576"/><sheetData>'
    yield '<row r="1"><c r="B1"><f t="shared" ref="B1:B1048576" si="0">A1*2</f><v>0</v></c></row>'
    for r in range(2, 1048577):
        yield '<row r="%d"><c r="B%d"><f t="shared" si="0"/><v>0</v></c></row>' % (r, r)
    yield '</sheetData></worksheet>'


def wrapped_cells():
    yield ('<worksheet ' + NS + '><sheetViews><sheetView zoomScale="10" workbookViewId="0"/></sheetViews>'
           '<sheetFormatPr defaultRowHeight="15"/>'
           '<cols><col min="1" max="30" width="20" customWidth="1"/></cols><sheetData>')
    for r in range(1, 41):
        yield '<row r="%d" ht="60" customHeight="1">' % r
        for c in range(30):
            # Words that wrap, the cell's own number first; repeated, so
            # the package stays small, as a hostile one would.
            text = ("cell %d " % ((r - 1) * 30 + c) + "lorem ipsum " * 2700)[:32000]
            yield '<c r="%s%d" s="1" t="inlineStr"><is><t>%s</t></is></c>' % (column_name(c), r, text)
        yield '</row>'
    yield '</sheetData></worksheet>'


def million_rows():
    yield ('<worksheet ' + NS + '><dimension ref="A1:A1000000"/>'
           '<sheetFormatPr defaultRowHeight="12.8" zeroHeight="false" outlineLevelRow="0" outlineLevelCol="0"/>'
           '<sheetData>')
    for r in range(1, 1000001):
        yield ('<row r="%d" customFormat="false" ht="12.8" hidden="false" customHeight="false" outlineLevel="0" '
               'collapsed="false"><c r="A%d" s="0" t="n"><v>%d</v></c></row>' % (r, r, r))
    yield '</sheetData></worksheet>'


SHARED_TEXT_CELLS = 12000


def shared_text_strings():
    words = "Umsatz ventes ricavi ventas vendas przychody Выручка 売上 매출 收入 omzet "
    text = (words * ((1 << 20) // len(words.encode()) + 1)).encode()[:1 << 20].decode(errors="ignore")
    return ('<sst ' + NS + ' count="%d" uniqueCount="1"><si><t xml:space="preserve">%s</t></si></sst>'
            % (SHARED_TEXT_CELLS, text))


def shared_text():
    yield '<worksheet ' + NS + '><dimension ref="A1:A%d"/><sheetData>' % SHARED_TEXT_CELLS
    for r in range(1, SHARED_TEXT_CELLS + 1):
        yield '<row r="%d"><c r="A%d" t="s"><v>0</v></c></row>' % (r, r)
    yield '</sheetData></worksheet>'


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gen-memory-workbooks.py OUT_DIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, chunks in (("shared-column.xlsx", shared_column), ("wrapped-cells.xlsx", wrapped_cells),
                         ("million-rows.xlsx", million_rows)):
        write_package(os.path.join(out, name), chunks())
        print(os.path.join(out, name), os.path.getsize(os.path.join(out, name)))
    path = os.path.join(out, "shared-text.xlsx")
    write_package(path, shared_text(), shared_text_strings())
    print(path, os.path.getsize(path))


main()
