#!/usr/bin/python3
"""Reference answers of goal seek and data tables, computed once by
LibreOffice Calc (headless, through its Python bridge: Calc's own goal seek
and its multiple operations, TABLE in the formula language of its programming interface) and written to
components/engine/cmd/whatif/tests/data/calc_whatif.tsv, which the tests read.

Run by hand with the Debian python (it needs python3-uno and libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-whatif-vectors.py

The table holds each case whole, so the test rebuilds it from the file:
    case   <name>  <command>  <JSON arguments>
    cell   <A1>    <text typed into the cell>
    expect <A1 of a body cell, or "value" for goal seek>  <n:number | e:#ERROR! | s:text>
"""
import json
import os
import sys

import uno  # noqa: F401  (python3-uno)

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import calc_bridge  # noqa: E402
from xlsx_fixture import col_name  # noqa: E402

OUT = os.path.join(HERE, "..", "components", "engine", "cmd", "whatif", "tests", "data", "calc_whatif.tsv")

# (name, cells, set, changing, target)
GOAL_SEEK = [
    ("square", {"B1": "2", "B2": "=B1*B1"}, "B2", "B1", 9),
    ("cubic", {"B1": "1", "B2": "=B1^3-2*B1-5"}, "B2", "B1", 0),
    ("exponential", {"B1": "0", "B2": "=EXP(B1)-10"}, "B2", "B1", 0),
    ("compound_rate", {"B1": "0.05", "B2": "=1000*(1+B1)^5"}, "B2", "B1", 1500),
    ("ratio", {"B1": "1", "B2": "=B1/(1+B1)"}, "B2", "B1", 0.75),
    ("sine", {"B1": "1", "B2": "=SIN(B1)"}, "B2", "B1", 0.5),
    ("loan_rate", {"B1": "0.05", "B3": "200000", "B2": "=PMT(B1/12,360,B3)"}, "B2", "B1", -1200),
    ("root_plus_x", {"B1": "4", "B2": "=SQRT(B1)+B1"}, "B2", "B1", 20),
    ("linear_from_zero", {"B1": "0", "B2": "=3*B1+7"}, "B2", "B1", 22),
    ("other_sheet_chain", {"B1": "10", "C1": "=B1*2", "C2": "=C1+B1/4", "B2": "=C2*C2"}, "B2", "B1", 100),
]

# (name, cells, range, rowInput, columnInput)
DATA_TABLES = [
    ("column", {"B1": "1", "D1": "=B1^2+1", "E1": "=B1*3-2", "F1": '=IF(B1>2,"big","small")',
                "C2": "1", "C3": "2", "C4": "3", "C5": "4", "C6": "5"}, "C1:F6", None, "B1"),
    ("row", {"A1": "2", "C3": "=A1*A1-A1", "C4": "=1/A1", "C5": "=SQRT(A1)",
             "D2": "0", "E2": "1", "F2": "2", "G2": "-4"}, "C2:G5", "A1", None),
    ("loan", {"B1": "0.05", "B2": "360", "B3": "200000", "D1": "=PMT(B1/12,B2,B3)",
              "E1": "120", "F1": "240", "G1": "360", "D2": "0.03", "D3": "0.045", "D4": "0.06"}, "D1:G4", "B2", "B1"),
    ("chain", {"A1": "1", "A2": "2", "A3": "=A1*10+A2", "A4": "=A3^2", "C1": "=A4-A1",
               "D1": "1", "E1": "2", "C2": "5", "C3": "6"}, "C1:E3", "A1", "A2"),
]


def col_index(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1


def split(a1):
    letters = "".join(ch for ch in a1 if ch.isalpha())
    return col_index(letters), int(a1[len(letters):]) - 1


def a1(col, row, abs_col=False, abs_row=False):
    return ("$" if abs_col else "") + col_name(col) + ("$" if abs_row else "") + str(row + 1)


def put(sheet, ref, text):
    col, row = split(ref)
    cell = sheet.getCellByPosition(col, row)
    if text.startswith("="):
        cell.setFormula(text.replace(",", ";"))
    else:
        cell.setValue(float(text))


# Calc shows "invalid argument" as Err:502; it saves it in spreadsheet files as #NUM!.
CALC_ERRORS = {"Err:502": "#NUM!"}


def answer(cell):
    kind = cell.getType().value
    if kind == "FORMULA":
        err = cell.getError()
        if err:
            return "e:" + CALC_ERRORS.get(cell.getString(), cell.getString())
        if cell.FormulaResultType2 == 2:  # com.sun.star.sheet.FormulaResult.STRING
            return "s:" + cell.getString()
    elif kind == "TEXT":
        return "s:" + cell.getString()
    return "n:" + repr(cell.getValue())


def address(sheet_index, ref):
    col, row = split(ref)
    addr = uno.createUnoStruct("com.sun.star.table.CellAddress")
    addr.Sheet, addr.Column, addr.Row = sheet_index, col, row
    return addr


def new_doc(desktop):
    return desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (calc_bridge.prop("Hidden", True),))


def main():
    proc, ctx = calc_bridge.connect()
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    lines = ["# written by scripts/gen-calc-whatif-vectors.py: case, cells, Calc's answers"]
    try:
        for name, cells, set_ref, changing, target in GOAL_SEEK:
            doc = new_doc(desktop)
            sheet = doc.Sheets.getByIndex(0)
            for ref, text in cells.items():
                put(sheet, ref, text)
            doc.calculateAll()
            result = doc.seekGoal(address(0, set_ref), address(0, changing), repr(float(target)))
            args = {"set": set_ref, "to": target, "changing": changing}
            lines.append("\t".join(["case", name, "data.goalSeek", json.dumps(args)]))
            lines += ["\t".join(["cell", ref, text]) for ref, text in cells.items()]
            lines.append("\t".join(["expect", "value", "n:" + repr(result.Result)]))
            doc.close(True)
        for name, cells, rng, row_input, col_input in DATA_TABLES:
            doc = new_doc(desktop)
            sheet = doc.Sheets.getByIndex(0)
            for ref, text in cells.items():
                put(sheet, ref, text)
            first, last = rng.split(":")
            c0, r0 = split(first)
            c1, r1 = split(last)
            body = []
            for r in range(r0 + 1, r1 + 1):
                for c in range(c0 + 1, c1 + 1):
                    if row_input and col_input:
                        f = "=TABLE(%s;%s;%s;%s;%s)" % (
                            a1(c0, r0, True, True), a1(*split(row_input), True, True), a1(c, r0, False, True),
                            a1(*split(col_input), True, True), a1(c0, r, True, False))
                    elif row_input:
                        f = "=TABLE(%s;%s;%s)" % (
                            a1(c0, r, True, False), a1(*split(row_input), True, True), a1(c, r0, False, True))
                    else:
                        f = "=TABLE(%s;%s;%s)" % (
                            a1(c, r0, False, True), a1(*split(col_input), True, True), a1(c0, r, True, False))
                    sheet.getCellByPosition(c, r).setFormula(f)
                    body.append((a1(c, r), sheet.getCellByPosition(c, r)))
            doc.calculateAll()
            args = {"range": rng}
            if row_input:
                args["rowInput"] = row_input
            if col_input:
                args["columnInput"] = col_input
            lines.append("\t".join(["case", name, "data.dataTable", json.dumps(args)]))
            lines += ["\t".join(["cell", ref, text]) for ref, text in cells.items()]
            lines += ["\t".join(["expect", ref, answer(cell)]) for ref, cell in body]
            doc.close(True)
    finally:
        calc_bridge.end_office(proc)
    with open(OUT, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
