#!/usr/bin/python3
"""What LibreOffice Calc finds in the cells and charts of a spreadsheet
package, as JSON: under "cells", per sheet, each cell of its used area that
holds something, with the formula as Calc reads it, the text it shows as
opened, and the text it shows after calculating every formula itself; under
"charts", the charts as scripts/calc_sheet_charts.py reports them.

    /usr/bin/python3 scripts/calc_sheet_cells.py BOOK.xlsx OUT.json [PORT]

The CTest kg-sheet_cli_xlsx_calc_dynamic compares this with what kg-sheet
calculates for the book it wrote."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
import calc_bridge as bridge  # beside this script, on its path
charts_module = importlib.util.spec_from_file_location("calc_sheet_charts", os.path.join(HERE, "calc_sheet_charts.py"))
charts = importlib.util.module_from_spec(charts_module)
charts_module.loader.exec_module(charts)


def a1(col, row):
    name = ""
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        name = chr(65 + rest) + name
    return "%s%d" % (name, row + 1)


# What a cell can hold (com.sun.star.sheet.CellFlags): a value, a date or
# time, a text, a formula.
_CONTENT_FLAGS = 1 | 2 | 4 | 16


def used_cells(sheet):
    """(A1 name, cell) of each cell of the used area that holds something,
    row by row. Calc lists those places in one call: most of a used area is
    empty, and asking after each of its places costs two calls over the
    bridge a place."""
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    end = cursor.getRangeAddress()
    area = sheet.getCellRangeByPosition(0, 0, end.EndColumn, end.EndRow)
    places = set()
    for a in area.queryContentCells(_CONTENT_FLAGS).getRangeAddresses():
        places.update((row, col) for row in range(a.StartRow, a.EndRow + 1) for col in range(a.StartColumn, a.EndColumn + 1))
    for row, col in sorted(places):
        cell = sheet.getCellByPosition(col, row)
        if cell.getFormula() != "":
            yield a1(col, row), cell


def features(doc):
    out = {}
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        out[sheet.Name] = {name: {"formula": cell.getFormula(), "opened": cell.getString()}
                           for name, cell in used_cells(sheet)}
    doc.calculateAll()
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        for name, cell in used_cells(sheet):
            out[sheet.Name].setdefault(name, {})["calculated"] = cell.getString()
    return {"cells": out, "charts": charts.features(doc)}


def main():
    bridge.dump_document_json(features)


if __name__ == "__main__":
    main()
