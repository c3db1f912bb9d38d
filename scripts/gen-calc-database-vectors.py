#!/usr/bin/python3
"""Reference values of the database functions, computed once by LibreOffice
Calc (headless, through its Python bridge) and written to
components/functions/tests/data/calc_database.tsv, which the tests read.

Run by hand with the Debian python (it needs python3-uno and libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-database-vectors.py

The database (A1:C6) and the criteria ranges below are rebuilt by the test
from the same description. Each line: function, field (s:<name>, n:<number>
or o: for an empty argument), criteria name, expected (n:<number> or
e:<error literal>) and a note: rows noted "differs" hold this system's
deliberate result (OVERRIDES) and say why.
"""
import importlib.util
import os

import uno  # noqa: F401  (python3-uno)
from com.sun.star.beans import PropertyValue

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "functions", "tests", "data", "calc_database.tsv")
spec = importlib.util.spec_from_file_location("vectors", os.path.join(HERE, "gen-calc-function-vectors.py"))
vectors = importlib.util.module_from_spec(spec)
spec.loader.exec_module(vectors)

DATABASE = [["Fruit", "Qty", "Price"], ["Apple", 10, 1.5], ["Pear", "n/a", 2], ["Apple", 30, None],
            ["Plum", 5, 3.25], ["Pear", 7, 4]]
# name -> rows of the criteria range (header first)
CRITERIA = {
    "apple": [["Fruit"], ["=Apple"]],
    "pear_prefix": [["Fruit"], ["Pe"]],
    "qty_above_6": [["Qty"], [">6"]],
    "apple_and_qty_above_20": [["Fruit", "Qty"], ["Apple", ">20"]],
    "header_only": [["Fruit"]],
    "apple_or_plum": [["Fruit"], ["=Apple"], ["=Plum"]],
}
FUNCTIONS = ["DSUM", "DAVERAGE", "DCOUNT", "DCOUNTA", "DGET", "DMAX", "DMIN", "DPRODUCT", "DSTDEV", "DSTDEVP",
             "DVAR", "DVARP"]
FIELDS = [("s:Qty", '"Qty"'), ("n:3", "3"), ("o:", "")]

# Where this system deliberately differs from Calc: (function, field, criteria)
# -> this system's result. A plain text criterion selects texts that begin
# with it (Calc matches whole cells by default), and the variances of too few
# numbers are #DIV/0! (Calc gives #NUM! or 0).
BEGINS_WITH = "a plain text criterion means begins-with"
TOO_FEW = "too few numbers for a variance give #DIV/0!"
PEAR_PREFIX = {
    "s:Qty": {"DSUM": "n:7", "DAVERAGE": "n:7", "DCOUNT": "n:1", "DCOUNTA": "n:2", "DGET": "e:#NUM!", "DMAX": "n:7",
              "DMIN": "n:7", "DPRODUCT": "n:7", "DSTDEV": "e:#DIV/0!", "DSTDEVP": "n:0", "DVAR": "e:#DIV/0!",
              "DVARP": "n:0"},
    "n:3": {"DSUM": "n:6", "DAVERAGE": "n:3", "DCOUNT": "n:2", "DCOUNTA": "n:2", "DGET": "e:#NUM!", "DMAX": "n:4",
            "DMIN": "n:2", "DPRODUCT": "n:8", "DSTDEV": "n:1.4142135623730951", "DSTDEVP": "n:1", "DVAR": "n:2",
            "DVARP": "n:1"},
    "o:": {"DCOUNT": "n:2", "DCOUNTA": "n:2"},
}
OVERRIDES = {(f, field, "pear_prefix"): (v, BEGINS_WITH) for field, row in PEAR_PREFIX.items() for f, v in row.items()}
for key in [("DSTDEV", "n:3", "apple"), ("DVAR", "n:3", "apple"), ("DSTDEV", "n:3", "apple_and_qty_above_20"),
            ("DVAR", "n:3", "apple_and_qty_above_20"), ("DSTDEVP", "n:3", "apple_and_qty_above_20"),
            ("DVARP", "n:3", "apple_and_qty_above_20"), ("DSTDEV", "s:Qty", "apple_and_qty_above_20"),
            ("DVAR", "s:Qty", "apple_and_qty_above_20")]:
    OVERRIDES[key] = ("e:#DIV/0!", TOO_FEW)


def line_for(function, token, name, calc):
    """One table line: Calc's result, or this system's with a note saying why."""
    note = ""
    if (function, token, name) in OVERRIDES:
        ours, reason = OVERRIDES[(function, token, name)]
        note = "differs (Calc: %s): %s" % (calc, reason)
        calc = ours
    return "\t".join([function, token, name, calc, note])


def put(cell, v):
    if v is None:
        return
    if isinstance(v, str):
        cell.setString(v)
    else:
        cell.setValue(v)


def main():
    proc, ctx = vectors.calc_bridge.connect()
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    hidden = PropertyValue()
    hidden.Name = "Hidden"
    hidden.Value = True
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (hidden,))
    sheet = doc.Sheets.getByIndex(0)
    for r, row in enumerate(DATABASE):
        for c, v in enumerate(row):
            put(sheet.getCellByPosition(c, r), v)
    ranges = {}
    col = 5
    for name, rows in CRITERIA.items():
        width = len(rows[0])
        for r, row in enumerate(rows):
            for c, v in enumerate(row):
                put(sheet.getCellByPosition(col + c, r), v)
        first = sheet.getCellByPosition(col, 0).AbsoluteName.split(".")[-1]
        last = sheet.getCellByPosition(col + width - 1, len(rows) - 1).AbsoluteName.split(".")[-1]
        ranges[name] = first + ":" + last
        col += width + 1
    cases = []
    row = 20
    for name in CRITERIA:
        for function in FUNCTIONS:
            for token, text in FIELDS:
                if token == "o:" and function not in ("DCOUNT", "DCOUNTA"):
                    continue
                cell = sheet.getCellByPosition(0, row)
                cell.setFormula("=%s($A$1:$C$6;%s;%s)" % (function, text, ranges[name]))
                cases.append((function, token, name, cell))
                row += 1
    doc.calculateAll()
    lines = ["# function\tfield\tcriteria\texpected\tnote (written by scripts/gen-calc-database-vectors.py)"]
    for function, token, name, cell in cases:
        lines.append(line_for(function, token, name, vectors.result_token(function, cell)))
    vectors.finish(doc, proc, lines, OUT, len(cases))


if __name__ == "__main__":
    main()
