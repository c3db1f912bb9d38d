#!/usr/bin/python3
"""What LibreOffice Calc finds in the cells and charts of a spreadsheet
package, as JSON: under "cells", per sheet, each cell of its used area that
holds something, with the formula as Calc reads it, the text it shows as
opened, and the text it shows after calculating every formula itself; under
"charts", the charts as scripts/calc_sheet_charts.py reports them; for a
book named in KG_CALC_PACKAGE_RANGES (file names, separated by spaces),
under "package", per sheet, the ranges of its merges, conditional formats,
validations, protected ranges, filter, tables and array formulas as Calc
writes them in a package of its own of the book (what Calc found them to
cover: a range it could not read is left out; storing a book of a million
rows takes seconds, so only the books asked for).

    /usr/bin/python3 scripts/calc_sheet_cells.py BOOK.xlsx OUT.json [PORT]

The CTest kg-sheet_cli_xlsx_calc_dynamic compares this with what kg-sheet
calculates for the book it wrote."""
import importlib.util
import os
import re
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
import calc_bridge as bridge  # beside this script, on its path
import uno  # noqa: E402  (the bridge module has set up the path)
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
    found = {"cells": out, "charts": charts.features(doc)}
    asked = os.environ.get("KG_CALC_PACKAGE_RANGES", "").split()
    if os.path.basename(uno.fileUrlToSystemPath(doc.URL)) in asked:
        found["package"] = package_ranges(doc)
    return found


# Elements of a worksheet of a package and the attribute holding their range.
_RANGE_ELEMENTS = (("mergeCell", "ref"), ("conditionalFormatting", "sqref"), ("dataValidation", "sqref"),
                   ("protectedRange", "sqref"), ("autoFilter", "ref"))


def package_ranges(doc):
    """Per sheet name: {element: [range texts]} as Calc writes them when it
    stores the book as a package ("f" the array formulas' ranges, "table"
    the tables' "name=range")."""
    out = {}
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "calc.xlsx")
        bridge.store_document(doc, path, "Calc Office Open XML")
        with zipfile.ZipFile(path) as package:
            for i in range(doc.Sheets.Count):
                name = "xl/worksheets/sheet%d.xml" % (i + 1)
                if name not in package.namelist():
                    continue
                xml = package.read(name).decode("utf-8")
                found = {}
                for element, attribute in _RANGE_ELEMENTS:
                    refs = re.findall(r'<%s\b[^>]*\b%s="([^"]*)"' % (element, attribute), xml)
                    if refs:
                        found[element] = refs
                arrays = re.findall(r'<f\b[^>]*\bt="array"[^>]*\bref="([^"]*)"', xml)
                if arrays:
                    found["f"] = arrays
                rels = "xl/worksheets/_rels/sheet%d.xml.rels" % (i + 1)
                if rels in package.namelist():
                    for target in re.findall(r'Target="\.\./tables/([^"]*)"', package.read(rels).decode("utf-8")):
                        table = package.read("xl/tables/" + target).decode("utf-8")
                        head = re.search(r'<table\b[^>]*', table).group(0)
                        found.setdefault("table", []).append("%s=%s" % (re.search(r'\bname="([^"]*)"', head).group(1),
                                                                       re.search(r'\bref="([^"]*)"', head).group(1)))
                if found:
                    out[doc.Sheets.getByIndex(i).Name] = found
    return out


def main():
    bridge.dump_document_json(features)


if __name__ == "__main__":
    main()
