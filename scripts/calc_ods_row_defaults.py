#!/usr/bin/python3
"""What a row's default cell style does in an OpenDocument spreadsheet, as
LibreOffice Calc reads it.

    /usr/bin/python3 scripts/calc_ods_row_defaults.py make OUT.fods
    /usr/bin/python3 scripts/calc_ods_row_defaults.py BOOK.fods OUT.json

"make" writes a flat OpenDocument book of our own: one sheet a case, each
with rows naming the yellow cell style "ce1" as their default cell style
(`table:default-cell-style-name` on `table:table-row`), with and without
column elements, repeated, beside a column of the green default style
"ce2", and a cell naming "ce1" itself for comparison. The other form opens
the book in Calc and reports, per sheet, the look of the probed cells as
one letter each: Y yellow, G green, . plain.

Calc takes no look from a row's default cell style: not for the cells the
row writes, with or without a style of their own, nor past its last cell,
nor for a repeated row; a column's default style still reaches the cells
the row writes in it, and a cell's own style holds. The book and Calc's
report are components/engine/tests/data/ods/row_defaults.fods and
row_defaults.calc.json, which io_ods_import_test.cpp reads; the CTest
kg-sheet_cli_calc_ods_row_defaults reports kg-sheet's package of the book
too and compares both with that report."""
import json
import os
import sys

PROBES = ['A1', 'B1', 'C1', 'D1', 'A2', 'B2', 'A3', 'A4', 'E5', 'A1048576']

TEXT = '<table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell>'
BLANK = '<table:table-cell/>'
OWN = '<table:table-cell table:style-name="ce1"/>'


def row(cells, repeated=1, style='ce1'):
    times = ' table:number-rows-repeated="%d"' % repeated if repeated > 1 else ''
    default = ' table:default-cell-style-name="%s"' % style if style else ''
    return '<table:table-row%s%s>%s</table:table-row>' % (times, default, ''.join(cells))


PLAIN_COLUMNS = '<table:table-column table:number-columns-repeated="4" table:default-cell-style-name="Default"/>'
GREEN_B = ('<table:table-column table:default-cell-style-name="Default"/>'
           '<table:table-column table:default-cell-style-name="ce2"/>'
           '<table:table-column table:number-columns-repeated="2" table:default-cell-style-name="Default"/>')

# sheet name -> (its columns, its rows)
CASES = [
    ("no_columns", ("", row([TEXT, BLANK]) + row([BLANK], style=None))),
    ("with_columns", (PLAIN_COLUMNS, row([TEXT, BLANK]) + row([BLANK], style=None))),
    ("repeated", (PLAIN_COLUMNS, row([TEXT, BLANK], 3) + row([BLANK], style=None))),
    ("styled_rows", (PLAIN_COLUMNS, row([BLANK] * 4, 3) + row([TEXT] + [BLANK] * 3, 2))),
    ("styled_rows_no_columns", ("", row([BLANK] * 4, 3) + row([TEXT] + [BLANK] * 3, 2))),
    ("styled_rows_short", (PLAIN_COLUMNS, row([BLANK], 3) + row([TEXT], 2))),
    ("whole_rows_no_cells", (PLAIN_COLUMNS, row([], 1048576))),
    ("tail_rows", (PLAIN_COLUMNS, row([BLANK] * 4, 3, style=None) + row([TEXT] + [BLANK] * 3, 2))),
    ("all_but_one", (PLAIN_COLUMNS, row([TEXT] + [BLANK] * 3) + row([BLANK] * 4, style=None)
                     + row([BLANK] * 4, 3))),
    ("to_the_end_unwritten", (PLAIN_COLUMNS, row([TEXT] + [BLANK] * 3, 4) + row([], 1048572))),
    ("to_the_end_plain", (PLAIN_COLUMNS, row([TEXT] + [BLANK] * 3, 4) + row([], 1048572, style=None))),
    ("last_row_styled", (PLAIN_COLUMNS, row([TEXT, BLANK], style=None) + row([TEXT, BLANK]))),
    ("middle_row_styled", (PLAIN_COLUMNS, row([TEXT, BLANK], style=None) + row([TEXT, BLANK])
                           + row([TEXT, BLANK], style=None))),
    ("one_row", (PLAIN_COLUMNS, row([TEXT, BLANK]))),
    ("one_row_no_columns", ("", row([TEXT, BLANK]))),
    ("green_column", (GREEN_B, row([TEXT, BLANK, BLANK]) + row([BLANK, TEXT], style=None))),
    ("green_column_then_styled", (GREEN_B, row([TEXT, BLANK, BLANK], style=None) + row([BLANK, TEXT]))),
    ("own_style", (PLAIN_COLUMNS, row([OWN, TEXT]) + row([OWN], style=None))),
]

DOCUMENT = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" \
xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" \
xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" \
xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" \
xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" \
office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:styles><style:style style:name="Default" style:family="table-cell"/></office:styles>
<office:automatic-styles><style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default">\
<style:table-cell-properties fo:background-color="#ffff00"/></style:style>\
<style:style style:name="ce2" style:family="table-cell" style:parent-style-name="Default">\
<style:table-cell-properties fo:background-color="#00ff00"/></style:style></office:automatic-styles>
<office:body><office:spreadsheet>
%s
</office:spreadsheet></office:body></office:document>
'''

LOOKS = {0xFFFF00: 'Y', 0x00FF00: 'G'}


def make(path):
    tables = '\n'.join('<table:table table:name="%s">%s%s</table:table>' % (name, columns, rows)
                       for name, (columns, rows) in CASES)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(DOCUMENT % tables)


def report(doc):
    out = {}
    for name, _ in CASES:
        sheet = doc.Sheets.getByName(name)
        out[name] = ''.join(LOOKS.get(sheet.getCellRangeByName(ref).CellBackColor, '.') for ref in PROBES)
    return out


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == 'make':
        make(sys.argv[2])
    else:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import calc_bridge as bridge
        bridge.dump_document_json(report)
