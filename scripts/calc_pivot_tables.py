#!/usr/bin/python3
"""What LibreOffice Calc finds of the pivot tables (DataPilot tables) in a
spreadsheet package, as JSON: per sheet, each pivot table by name with its
source range, its row, column, page and data fields (data fields with their
function), and the texts of the cells of its output range.

    /usr/bin/python3 scripts/calc_pivot_tables.py BOOK.xlsx OUT.json [PORT]

The CTest kg-sheet_cli_xlsx_calc_pivot compares this for a Calc-made book
and for the same book written by kg-sheet (scripts/gen-calc-xlsx-pivot-fixtures.py
writes the book and Calc's answer for it)."""

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop


def col_row(c, r):
    s = ""
    c += 1
    while c:
        c, k = divmod(c - 1, 26)
        s = chr(65 + k) + s
    return "%s%d" % (s, r + 1)


def range_text(doc, a):
    sheet = doc.Sheets.getByIndex(a.Sheet).Name
    return "%s!%s:%s" % (sheet, col_row(a.StartColumn, a.StartRow), col_row(a.EndColumn, a.EndRow))


def names(fields):
    return [fields.getByIndex(i).Name for i in range(fields.Count)]


def pivot_of(doc, sheet, table):
    data = []
    fields = table.getDataFields()
    for i in range(fields.Count):
        f = fields.getByIndex(i)
        data.append([f.Name, f.Function.value])
    out = table.getOutputRange()
    cells = {}
    for r in range(out.StartRow, out.EndRow + 1):
        for c in range(out.StartColumn, out.EndColumn + 1):
            text = sheet.getCellByPosition(c, r).String
            if text:
                cells[col_row(c, r)] = text
    return {
        "source": range_text(doc, table.getSourceRange()),
        "rows": names(table.getRowFields()),
        "columns": names(table.getColumnFields()),
        "pages": names(table.getPageFields()),
        "data": data,
        "cells": cells,
    }


def features(doc):
    out = {}
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        tables = sheet.getDataPilotTables()
        found = {}
        for name in tables.getElementNames():
            found[name] = pivot_of(doc, sheet, tables.getByName(name))
        if found:
            out[sheet.Name] = found
    return out


def main():
    bridge.dump_document_json(features)


if __name__ == "__main__":
    main()
