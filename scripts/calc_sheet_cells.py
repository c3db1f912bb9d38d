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


def used_cells(sheet):
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    end = cursor.getRangeAddress()
    for row in range(end.EndRow + 1):
        for col in range(end.EndColumn + 1):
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
