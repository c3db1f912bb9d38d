#!/usr/bin/python3
"""What LibreOffice Calc finds in a web page that holds a table, as JSON:
for each cell of the first sheet's used area, its text, its number (when
Calc took the cell as one), bold and italic, font and background colours
("#RRGGBB", none when automatic), horizontal alignment and, at the first
cell of a merged area, that area's size.

    /usr/bin/python3 scripts/calc_html_page.py PAGE.html OUT.json [PORT]

The CTest kg-sheet_cli_html_calc checks it for a page kg-sheet writes."""

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop

def colour(value):
    return None if value < 0 else "#%06X" % (value & 0xFFFFFF)


def cells_of(sheet):
    from com.sun.star.table.CellContentType import VALUE
    from com.sun.star.awt.FontSlant import NONE
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    last = cursor.getRangeAddress()
    rows = []
    for r in range(last.EndRow + 1):
        row = []
        for c in range(last.EndColumn + 1):
            cell = sheet.getCellByPosition(c, r)
            entry = {
                "text": cell.getString(),
                "bold": cell.CharWeight > 100.0,
                "italic": cell.CharPosture != NONE,
                "color": colour(cell.CharColor),
                "back": colour(cell.CellBackColor),
                "align": cell.HoriJustify.value.lower(),
            }
            if cell.getType() == VALUE:
                entry["number"] = cell.getValue()
            area = sheet.createCursorByRange(cell)
            area.collapseToMergedArea()
            a = area.getRangeAddress()
            if a.EndRow > a.StartRow or a.EndColumn > a.StartColumn:
                entry["merged"] = [a.EndRow - a.StartRow + 1, a.EndColumn - a.StartColumn + 1]
            row.append(entry)
        rows.append(row)
    return rows


def main():
    bridge.dump_document_json(lambda doc: cells_of(doc.Sheets.getByIndex(0)),
                              (prop("FilterName", "HTML (StarCalc)"),))


if __name__ == "__main__":
    main()
