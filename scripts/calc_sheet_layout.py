#!/usr/bin/python3
"""What LibreOffice Calc finds of a spreadsheet package's layout, as JSON:
the sheets in tab order, each with the widths of its first eight columns
(1/100 mm), the heights of its first twelve rows (1/100 mm), the cells of
its used area as Calc shows them, and the frozen panes of the active sheet
(the first unfrozen column and row, 0 when none), and what
scripts/calc_sheet_objects.py finds on the active sheet ("objects").

    /usr/bin/python3 scripts/calc_sheet_layout.py BOOK.xlsx OUT.json [PORT [BOOK2.xlsx OUT2.json]...]

The data-sheet program's session of the grid's drags checks with it what
Calc reads of the book the session saved."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name):
    spec = importlib.util.spec_from_file_location(name, os.path.join(HERE, name + ".py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


bridge = load("calc_bridge")
cells_module = load("calc_sheet_cells")
objects_module = load("calc_sheet_objects")


def layout(doc):
    sheets = []
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        cells = {name: cell.getString() for name, cell in cells_module.used_cells(sheet)}
        sheets.append({"name": sheet.Name,
                       "widths": [sheet.Columns.getByIndex(c).Width for c in range(8)],
                       "heights": [sheet.Rows.getByIndex(r).Height for r in range(12)],
                       "cells": cells})
    view = doc.getCurrentController()
    frozen = {"column": 0, "row": 0, "sheet": view.getActiveSheet().Name}
    if view.hasFrozenPanes():
        frozen["column"] = view.getSplitColumn()
        frozen["row"] = view.getSplitRow()
    active = [doc.Sheets.getByIndex(i).Name for i in range(doc.Sheets.Count)].index(frozen["sheet"])
    return {"frozen": frozen, "objects": objects_module.objects(doc, active), "sheets": sheets}


def main():
    bridge.dump_document_json(layout)


if __name__ == "__main__":
    main()
