#!/usr/bin/python3
"""How far a column's default cell style reaches in an OpenDocument
spreadsheet, as LibreOffice Calc reads it.

    /usr/bin/python3 scripts/calc_ods_column_defaults.py make OUT.fods
    /usr/bin/python3 scripts/calc_ods_column_defaults.py BOOK.fods OUT.json

"make" writes a flat OpenDocument book of our own: one sheet a case, each
with three columns, the second of the yellow default cell style "ce1" and
the others of "Default", and rows written as the case says (how many, how
far their cells reach, a cell naming "Default", "ce1" or the blue "ce2"). The
other form opens the book in Calc and reports, per sheet, the look of
column B at the probed rows as one letter each: Y yellow, B blue, . plain
(and, as "<sheet>.C", of another column where the case asks).

Calc formats the cells the rows write in such a column, not the places
below the last row element nor past a row's last cell; the column is
formatted whole only where every row of the sheet writes a cell in it.
The book and Calc's report are components/engine/tests/data/ods/
column_defaults.fods and column_defaults.calc.json, which
io_ods_import_test.cpp reads; the CTest
kg-sheet_cli_calc_ods_column_defaults reports kg-sheet's package of the
book too and compares both with that report."""
import json
import os
import sys

PROBES = [1, 2, 3, 4, 6, 10, 11, 100, 1048576]

TEXT = '<table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell>'
BLANK = '<table:table-cell/>'
PLAIN = '<table:table-cell table:style-name="Default"/>'
YELLOW = '<table:table-cell table:style-name="ce1"/>'
BLUE = '<table:table-cell table:style-name="ce2"/>'


def row(cells, repeated=1, style=None):
    times = ' table:number-rows-repeated="%d"' % repeated if repeated > 1 else ''
    named = ' table:style-name="%s"' % style if style else ''
    return '<table:table-row%s%s>%s</table:table-row>' % (named, times, ''.join(cells))


def cells_repeated(cell, count):
    return cell.replace('<table:table-cell', '<table:table-cell table:number-columns-repeated="%d"' % count, 1)


# sheet name -> its rows
CASES = [
    ("one_row", row([TEXT, BLANK, BLANK])),
    ("three_rows", row([TEXT, BLANK, BLANK]) + row([BLANK, TEXT, BLANK]) + row([BLANK] * 3)),
    ("repeated_to_10", row([TEXT, BLANK, BLANK]) + row([BLANK] * 3, 9)),
    ("value_in_row_6", row([TEXT, BLANK, BLANK]) + row([BLANK] * 3, 4) + row([BLANK, TEXT, BLANK])),
    ("plain_cell", row([TEXT, BLANK, BLANK]) + row([BLANK, PLAIN, BLANK]) + row([BLANK] * 3, 8)),
    ("short_rows", row([TEXT]) + row([TEXT], 2)),
    ("to_the_end", row([TEXT, BLANK, BLANK]) + row([BLANK] * 3, 1048575)),
    ("to_one_before_the_end", row([TEXT, BLANK, BLANK]) + row([BLANK] * 3, 1048574)),
    ("short_rows_to_the_end", row([TEXT]) + row([BLANK], 1048575)),
    # Empty cells naming the yellow style from column B on, across C,
    # whose style differs, and one naming it in column A.
    ("yellow_across_columns", row([TEXT, cells_repeated(YELLOW, 2)]) + row([YELLOW, BLANK, BLANK], 9), "C"),
    # Rows formatted blue ("ce2") from row 4 to the sheet's foot, as Calc
    # writes a formatted row: its cells blue to the sheet's last column.
    # Over column B's yellow and C's plain; the rows above write B and C.
    ("blue_cells_to_the_foot", row([TEXT, BLANK, BLANK]) + row([BLANK] * 3, 2) +
     row([cells_repeated(BLUE, 16384)], 1048573), "C"),
    # The same rows in the two row elements Calc writes such a run in: all
    # but the last repeated, then the last by itself.
    ("blue_rows_in_two", row([TEXT, BLANK, BLANK]) + row([BLANK] * 3, 2) +
     row([cells_repeated(BLUE, 16384)], 1048572) + row([cells_repeated(BLUE, 16384)]), "C"),
    # Rows blue from row 100 to the foot as Calc writes them when such a run
    # starts above the sheet's middle: blue the default style of columns C
    # on (see COLUMNS_OF), the rows above it writing "Default" cells from C
    # to the sheet's last column (more than a million of them), B's cells
    # left to its yellow.
    ("plain_rows_over_blue_columns", row([TEXT, BLANK, cells_repeated(PLAIN, 16382)]) +
     row([BLANK, BLANK, cells_repeated(PLAIN, 16382)], 98) + row([BLANK, BLANK, cells_repeated(BLANK, 16382)], 1048477),
     "C"),
    # Rows writing "Default" cells from B to the last column above rows blue
    # to the foot: B plain there, its yellow given by no cell.
    ("plain_cells_above_blue_rows", row([TEXT, cells_repeated(PLAIN, 16383)], 3) +
     row([cells_repeated(BLUE, 16384)], 1048573)),
    # 400,000 rows blue as Calc writes a formatted row (their cells blue to
    # the last column, the row of a height of its own) over four columns of
    # yellow styles, B to E (see COLUMNS_OF), below a row writing them and
    # above places no row writes: E's written cell keeps its yellow.
    ("blue_rows_over_four_columns", row([TEXT] + [BLANK] * 4) +
     row([cells_repeated(BLUE, 16384)], 400000, 'ro1'), "E"),
]

COLUMNS = ('<table:table-column table:default-cell-style-name="Default"/>'
           '<table:table-column table:default-cell-style-name="ce1"/>'
           '<table:table-column table:default-cell-style-name="Default"/>')
# The cases whose columns differ from COLUMNS.
COLUMNS_OF = {
    "plain_rows_over_blue_columns":
        '<table:table-column table:default-cell-style-name="Default"/>'
        '<table:table-column table:default-cell-style-name="ce1"/>'
        '<table:table-column table:number-columns-repeated="16382" table:default-cell-style-name="ce2"/>',
    # Four column styles one after another, "ce3" yellow like "ce1".
    "blue_rows_over_four_columns":
        '<table:table-column table:default-cell-style-name="Default"/>'
        '<table:table-column table:default-cell-style-name="ce1"/>'
        '<table:table-column table:default-cell-style-name="ce3"/>'
        '<table:table-column table:default-cell-style-name="ce1"/>'
        '<table:table-column table:default-cell-style-name="ce3"/>',
}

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
<style:table-cell-properties fo:background-color="#0000ff"/></style:style>\
<style:style style:name="ce3" style:family="table-cell" style:parent-style-name="Default">\
<style:table-cell-properties fo:background-color="#ffff00" fo:border="0.06pt solid #000000"/></style:style>\
<style:style style:name="ro1" style:family="table-row"><style:table-row-properties style:row-height="0.6cm" \
style:use-optimal-row-height="false"/></style:style></office:automatic-styles>
<office:body><office:spreadsheet>
%s
</office:spreadsheet></office:body></office:document>
'''


def make(path):
    tables = '\n'.join('<table:table table:name="%s">%s%s</table:table>' % (case[0], COLUMNS_OF.get(case[0], COLUMNS), case[1])
                       for case in CASES)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(DOCUMENT % tables)


# Background colours by their letter in the report.
LOOKS = {0xFFFF00: 'Y', 0x0000FF: 'B'}


def report(doc):
    out = {}
    for name, _, *marks in CASES:
        sheet = doc.Sheets.getByName(name)
        for column in ['B'] + marks:
            key = name if column == 'B' else name + '.' + column
            out[key] = ''.join(LOOKS.get(sheet.getCellRangeByName('%s%d' % (column, r)).CellBackColor, '.')
                               for r in PROBES)
    return out


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == 'make':
        make(sys.argv[2])
    else:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import calc_bridge as bridge
        bridge.dump_document_json(report)
