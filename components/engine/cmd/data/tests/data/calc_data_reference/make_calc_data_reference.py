#!/usr/bin/python3
"""Asks LibreOffice Calc (headless, through its Python bridge) how it sorts,
filters, removes duplicate rows, splits text into columns and inserts
subtotals for small lists, and writes its answers as
calc_data_reference.tsv beside this script.

Each row: the engine command the case stands for, the list (a JSON array
of rows from A1), the command's arguments (JSON), and Calc's answer (JSON):
  data.sort            the cells of the list after the sort (texts; numbers
                       with 15 significant digits; "" for empty)
  data.filterBy        the 0-based rows Calc hid
  data.removeDuplicates  the rows left, from the list's first data row
  data.textToColumns   the pieces of each row
  data.subtotal        the last column of the list after the subtotals

Run once by hand (needs `scripts/install-deps.sh reference`); the table is
committed and the data tests compare the engine's answers with it. Usage:
    /usr/bin/python3 make_calc_data_reference.py
"""
import json
import os
import subprocess
import sys
import tempfile
import time

import pathlib

import uno

sys.path.insert(0, next(str(d / "scripts") for d in pathlib.Path(__file__).resolve().parents
                        if (d / "scripts" / "calc_bridge.py").exists()))
from calc_bridge import connect, prop  # noqa: E402
from com.sun.star.table import TableSortField, CellRangeAddress, CellAddress
from com.sun.star.sheet import TableFilterField2, SubTotalColumn
from com.sun.star.sheet.FilterOperator2 import (EQUAL, NOT_EQUAL, GREATER, GREATER_EQUAL, LESS, LESS_EQUAL,
                                                 TOP_VALUES, BOTTOM_VALUES, TOP_PERCENT, BEGINS_WITH,
                                                 CONTAINS, DOES_NOT_CONTAIN, ENDS_WITH, EMPTY)
from com.sun.star.sheet.FilterConnection import AND, OR
from com.sun.star.sheet.GeneralFunction import SUM, COUNT, AVERAGE, MAX

HERE = os.path.dirname(os.path.abspath(__file__))
PORT = 2099

SALES = [["Region", "Item", "Amount"], ["East", "pear", 30], ["west", "Apple", 10], ["East", "apple", 20],
         ["North", "fig", 10], ["West", "kiwi", 5], ["east", "Fig", 25], ["North", "plum", None]]

# (list, engine arguments, Calc sort: [(column, ascending, case sensitive)], header, by columns, user list)
SORTS = [
    (SALES, {"range": "A1:C8", "keys": [{"column": "A"}, {"column": "C", "order": "desc"}]},
     [(0, True, False), (2, False, False)], True, False, None),
    (SALES, {"range": "A1:C8", "keys": [{"column": "B"}]}, [(1, True, False)], True, False, None),
    (SALES, {"range": "A1:C8", "keys": [{"column": "B"}], "matchCase": True}, [(1, True, True)], True, False, None),
    (SALES, {"range": "A1:C8", "keys": [{"column": "C"}, {"column": "B", "order": "desc"}]},
     [(2, True, False), (1, False, False)], True, False, None),
    ([["Day", "N"], ["Wed", 1], ["mon", 2], ["Sun", 3], ["Fri", 4], ["Tue", 5]],
     {"range": "A1:B6", "keys": [{"column": "A", "customList": ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]}]},
     [(0, True, False)], True, False, 0),
    ([["K", 3, 1, 2], ["V", "c", "a", "b"]],
     {"range": "B1:D2", "header": False, "orientation": "columns", "keys": [{"row": 1}]},
     [(0, True, False)], False, True, None),
    ([["N"], [2], ["b"], [None], ["A"], [1], [-3.5], ["a10"], ["a9"]],
     {"range": "A1:A9", "keys": [{"column": "A", "order": "desc"}]}, [(0, False, False)], True, False, None),
]

NUMBERS = [["Name", "Score"], ["ann", 10], ["Bob", 9], ["cy", 9], ["Dee", 8], ["eve", 7], ["Flo", None],
           ["gus", "n/a"], ["Hal", 12]]

# (list, engine arguments, Calc fields: [(column, operator, number or text, connection)])
FILTERS = [
    (NUMBERS, {"column": "B", "top": {"count": 2}}, [(1, TOP_VALUES, 2, AND)]),
    (NUMBERS, {"column": "B", "top": {"count": 2, "bottom": True}}, [(1, BOTTOM_VALUES, 2, AND)]),
    (NUMBERS, {"column": "B", "top": {"count": 30, "percent": True}}, [(1, TOP_PERCENT, 30, AND)]),
    (NUMBERS, {"column": "B", "custom": {"op": ">", "value": "8"}}, [(1, GREATER, 8, AND)]),
    (NUMBERS, {"column": "B", "custom": {"op": ">=", "value": "9", "op2": "<", "value2": "12", "and": True}},
     [(1, GREATER_EQUAL, 9, AND), (1, LESS, 12, AND)]),
    (NUMBERS, {"column": "B", "custom": {"op": "<", "value": "8", "op2": ">", "value2": "10", "and": False}},
     [(1, LESS, 8, AND), (1, GREATER, 10, OR)]),
    (NUMBERS, {"column": "A", "custom": {"op": "beginsWith", "value": "b"}}, [(0, BEGINS_WITH, "b", AND)]),
    (NUMBERS, {"column": "A", "custom": {"op": "contains", "value": "E"}}, [(0, CONTAINS, "E", AND)]),
    (NUMBERS, {"column": "A", "custom": {"op": "notContains", "value": "e"}}, [(0, DOES_NOT_CONTAIN, "e", AND)]),
    (NUMBERS, {"column": "A", "custom": {"op": "endsWith", "value": "L"}}, [(0, ENDS_WITH, "L", AND)]),
    (NUMBERS, {"column": "A", "values": ["BOB", "eve"]}, [(0, EQUAL, "bob", AND), (0, EQUAL, "eve", OR)]),
    (NUMBERS, {"column": "A", "custom": {"op": "<>", "value": "cy"}}, [(0, NOT_EQUAL, "cy", AND)]),
]

DUPLICATES = [
    ([["Fruit", "N"], ["apple", 1], ["Apple", 1], ["pear", 2], ["apple", 2], ["PEAR", 2], ["fig", 3]],
     {"range": "A1:B7", "header": True}),
    ([["Fruit", "N"], ["apple", 1], ["Apple", 1], ["pear", 2], ["apple", 2], ["PEAR", 2], ["fig", 3]],
     {"range": "A1:B7", "header": True, "columns": ["A"]}),
    ([["K"], [5], [5], ["x"], [None], [None], [7]], {"range": "A1:A7", "header": True}),
]

# (texts, engine arguments, Calc CSV filter options)
SPLITS = [
    (["a,b,,c", "one", ",lead", "trail,", "x, y"], {"delimiters": [","]}, "44,34,76,1"),
    (["a  b", " c", "d   e f"], {"delimiters": [" "], "treatConsecutive": True}, "32/MRG,34,76,1"),
    (['"q,1",2', 'x,"say ""hi""",z', '"a"b,c'], {"delimiters": [","]}, "44,34,76,1"),
    (["a;b\tc", "1;2;3"], {"delimiters": [";", "\t"]}, "9/59,34,76,1"),
    (["abcdefghijkl", "abc", "12345 67890x"], {"fixedWidths": [5, 10]}, "FIX,34,76,1,0/1/5/1/10/1"),
]

SUBTOTAL_LIST = [["Region", "Item", "Sales"], ["East", "a", 1], ["East", "b", 2], ["West", "c", 3], ["West", "d", 4],
                 ["West", "e", 5], ["North", "f", 6], ["north", "g", 7]]
# (list, engine arguments, Calc function)
SUBTOTALS = [
    (SUBTOTAL_LIST, {"range": "A1:C8", "groupBy": "A"}, SUM),
    (SUBTOTAL_LIST, {"range": "A1:C8", "groupBy": "A", "function": "count", "columns": ["C"]}, COUNT),
    (SUBTOTAL_LIST, {"range": "A1:C8", "groupBy": "A", "function": "average", "columns": ["C"]}, AVERAGE),
    (SUBTOTAL_LIST, {"range": "A1:C8", "groupBy": "A", "function": "max", "columns": ["C"]}, MAX),
]


def new_doc(desktop):
    return desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))


def fill(sheet, rows):
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            cell = sheet.getCellByPosition(c, r)
            if v is None:
                continue
            if isinstance(v, str):
                cell.setString(v)
            else:
                cell.setValue(float(v))


def text(cell):
    t = cell.getType().value
    if t == "EMPTY":
        return ""
    if t == "TEXT":
        return cell.getString()
    if t == "FORMULA" and cell.FormulaResultType2 == 2:
        return cell.getString()
    return "%.15g" % cell.getValue()


def grid(sheet, rows, cols, top=0, left=0):
    return [[text(sheet.getCellByPosition(left + c, top + r)) for c in range(cols)] for r in range(rows)]


def do_sort(desktop, rows, levels, header, by_columns, user_list):
    doc = new_doc(desktop)
    sheet = doc.Sheets.getByIndex(0)
    fill(sheet, rows)
    width = max(len(r) for r in rows)
    left = 1 if by_columns else 0
    rng = sheet.getCellRangeByPosition(left, 0, width - 1, len(rows) - 1)
    fields = []
    for col, asc, case in levels:
        f = TableSortField()
        f.Field = col
        f.IsAscending = asc
        f.IsCaseSensitive = case
        fields.append(f)
    desc = [prop("SortFields", uno.Any("[]com.sun.star.table.TableSortField", tuple(fields))),
            prop("ContainsHeader", header), prop("IsSortColumns", by_columns)]
    if user_list is not None:
        desc += [prop("IsUserListEnabled", True), prop("UserListIndex", user_list)]
    uno.invoke(rng, "sort", (tuple(desc),))
    out = grid(sheet, len(rows), width)
    doc.close(True)
    return out


def do_filter(desktop, rows, fields):
    doc = new_doc(desktop)
    sheet = doc.Sheets.getByIndex(0)
    fill(sheet, rows)
    rng = sheet.getCellRangeByPosition(0, 0, len(rows[0]) - 1, len(rows) - 1)
    desc = rng.createFilterDescriptor(True)
    desc.ContainsHeader = True
    made = []
    for col, op, value, conn in fields:
        f = TableFilterField2()
        f.Connection = conn
        f.Field = col
        f.Operator = op
        if isinstance(value, str):
            f.IsNumeric = False
            f.StringValue = value
        else:
            f.IsNumeric = True
            f.NumericValue = float(value)
        made.append(f)
    desc.setFilterFields2(tuple(made))
    rng.filter(desc)
    hidden = [r for r in range(1, len(rows)) if not sheet.getRows().getByIndex(r).IsVisible]
    doc.close(True)
    return hidden


def do_duplicates(desktop, rows, args):
    doc = new_doc(desktop)
    sheet = doc.Sheets.getByIndex(0)
    fill(sheet, rows)
    width = len(rows[0])
    keys = [ord(c) - 65 for c in args.get("columns", [])] or list(range(width))
    rng = sheet.getCellRangeByPosition(0, 0, width - 1, len(rows) - 1)
    desc = rng.createFilterDescriptor(True)
    desc.ContainsHeader = True
    desc.SkipDuplicates = True
    desc.IsCaseSensitive = False
    desc.CopyOutputData = True
    out_at = CellAddress()
    out_at.Sheet = 0
    out_at.Column = 10
    out_at.Row = 0
    desc.OutputPosition = out_at
    if len(keys) < width:
        # Calc compares whole rows: filter the key columns alone.
        rng = sheet.getCellRangeByPosition(keys[0], 0, keys[-1], len(rows) - 1)
        desc = rng.createFilterDescriptor(True)
        desc.ContainsHeader = True
        desc.SkipDuplicates = True
        desc.IsCaseSensitive = False
        desc.CopyOutputData = True
        desc.OutputPosition = out_at
    f = TableFilterField2()
    f.Field = 0
    f.Operator = EMPTY
    f.Connection = AND
    # An always-true condition: empty OR not empty.
    g = TableFilterField2()
    g.Field = 0
    g.Operator = 9  # NOT_EMPTY
    g.Connection = OR
    desc.setFilterFields2((f, g))
    rng.filter(desc)
    kept = []
    r = 1
    while r < len(rows) and any(text(sheet.getCellByPosition(10 + c, r)) for c in range(len(keys) if len(keys) < width else width)):
        kept.append([text(sheet.getCellByPosition(10 + c, r)) for c in range(len(keys) if len(keys) < width else width)])
        r += 1
    doc.close(True)
    return kept


def do_split(desktop, texts, options):
    folder = tempfile.mkdtemp(prefix="kg_calc_split_")
    path = os.path.join(folder, "in.csv")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(texts) + "\n")
    doc = desktop.loadComponentFromURL("file://" + path, "_blank", 0,
                                       (prop("Hidden", True), prop("FilterName", "Text - txt - csv (StarCalc)"),
                                        prop("FilterOptions", options)))
    sheet = doc.Sheets.getByIndex(0)
    out = []
    for r in range(len(texts)):
        row = [sheet.getCellByPosition(c, r).getString() for c in range(8)]
        while row and row[-1] == "":
            row.pop()
        out.append(row)
    doc.close(True)
    return out


def do_subtotal(desktop, rows, function):
    doc = new_doc(desktop)
    sheet = doc.Sheets.getByIndex(0)
    fill(sheet, rows)
    width = len(rows[0])
    rng = sheet.getCellRangeByPosition(0, 0, width - 1, len(rows) - 1)
    desc = rng.createSubTotalDescriptor(True)
    desc.EnableSort = False
    desc.IsCaseSensitive = True
    col = SubTotalColumn()
    col.Column = width - 1
    col.Function = function
    desc.addNew((col,), 0)
    rng.applySubTotals(desc, True)
    used = sheet.createCursor()
    used.gotoEndOfUsedArea(False)
    last = used.getRangeAddress().EndRow
    out = [text(sheet.getCellByPosition(width - 1, r)) for r in range(last + 1)]
    doc.close(True)
    return out


def main():
    office, ctx = connect(PORT)
    out_rows = []
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        for rows, args, levels, header, by_columns, user_list in SORTS:
            out_rows.append(["data.sort", rows, args, do_sort(desktop, rows, levels, header, by_columns, user_list)])
        for rows, args, fields in FILTERS:
            full = dict(args)
            out_rows.append(["data.filterBy", rows, full, do_filter(desktop, rows, fields)])
        for rows, args in DUPLICATES:
            out_rows.append(["data.removeDuplicates", rows, args, do_duplicates(desktop, rows, args)])
        for texts, args, options in SPLITS:
            full = dict(args)
            full["range"] = "A1:A%d" % len(texts)
            out_rows.append(["data.textToColumns", [[t] for t in texts], full, do_split(desktop, texts, options)])
        for rows, args, function in SUBTOTALS:
            out_rows.append(["data.subtotal", rows, args, do_subtotal(desktop, rows, function)])
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass
        office.wait(timeout=30)

    with open(os.path.join(HERE, "calc_data_reference.tsv"), "w", encoding="utf-8") as out:
        out.write("# Answers of LibreOffice Calc, written by make_calc_data_reference.py; do not edit.\n")
        out.write("# command, list (rows from A1), arguments, Calc's answer\n")
        for command, rows, args, answer in out_rows:
            out.write("\t".join([command, json.dumps(rows, ensure_ascii=False), json.dumps(args, ensure_ascii=False),
                                 json.dumps(answer, ensure_ascii=False)]) + "\n")


if __name__ == "__main__":
    main()
