#!/usr/bin/python3
"""What LibreOffice Calc finds of the cell styles of a book's first sheet:
for each cell of column A from A1 down to the first empty one, its text and
the name of the cell style Calc gives it ("Excel Built-in Good" for a style
the file names as Excel's built-in style 26, whatever name it spells).

    /usr/bin/python3 scripts/calc_cell_styles.py BOOK.xlsx OUT.json [PORT]

The CTest kg-sheet_cli_xlsx_calc_cell_styles checks this for the book
kg-sheet writes."""

import calc_bridge as bridge  # beside this script, on its path


def styles(doc):
    sheet = doc.Sheets.getByIndex(0)
    out = []
    for row in range(1000):
        cell = sheet.getCellByPosition(0, row)
        if not cell.Formula:
            break
        out.append({"text": cell.Formula, "style": cell.CellStyle})
    return out


if __name__ == "__main__":
    bridge.dump_document_json(styles)
