#!/usr/bin/python3
"""What LibreOffice Calc finds of the cell styles of a book's first sheet:
for each cell of column A from A1 down to the first empty one, its text and
the name of the cell style Calc gives it ("Excel Built-in Good" for a style
the file names as Excel's built-in style 26, whatever name it spells).

    /usr/bin/python3 scripts/calc_cell_styles.py BOOK.xlsx OUT.json [PORT]

The CTest kg-sheet_cli_xlsx_calc_cell_styles checks this for the book
kg-sheet writes."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
bridge_module = importlib.util.spec_from_file_location("calc_bridge", os.path.join(HERE, "calc_bridge.py"))
bridge = importlib.util.module_from_spec(bridge_module)
bridge_module.loader.exec_module(bridge)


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
