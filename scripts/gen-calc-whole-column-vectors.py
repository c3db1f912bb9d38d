#!/usr/bin/python3
"""Reference values of formulas over whole columns and rows, computed once by
LibreOffice Calc (headless, through its Python bridge) on the book the
kg-sheet test cli_calc_whole_columns builds (Sheet1 A1:A5 = 1..5, Data
Z1:Z2 = 1, 2), and written to tools/kg-sheet/tests/data/calc_whole_columns.tsv.
The test's expected displays are these values.

Run by hand with the Debian python (it needs python3-uno and libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-whole-column-vectors.py

Each line: the formula as this system writes it, then Calc's result (a
number as repr, a text, or the error literal).
"""
import os
import subprocess
import sys
import tempfile
import time

import uno  # noqa: F401  (python3-uno)
from com.sun.star.beans import PropertyValue

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "kg-sheet", "tests", "data",
                   "calc_whole_columns.tsv")
SOFFICE = "/usr/lib/libreoffice/program/soffice"

FORMULAS = [
    "=CHISQ.TEST(Z:Z+1,Z:Z*1)",
    "=CHISQ.TEST(Z:Z*1,Z:Z*0+1)",
    "=CHISQ.TEST(Z:Z*1,Sheet1!A:A*0+2)",
    "=SUMXMY2(Z:Z*1,{1;2;3})",
    "=COUNT(Z:Z+{1;2;3})",
    "=SUM(IFERROR(Z:Z+{1;2;3},1))",
    "=COUNTIF(Z:Z*1,0)",
    "=COUNTIFS(Z:Z*1,0,Sheet1!A:A*1,0)",
    "=XMATCH(0,Z:Z*1)",
    "=VLOOKUP(0,Z:Z*1,1,FALSE)",
    "=MATCH(5,Sheet1!A:A)",
    "=INDEX(Z:Z*1,1000)",
]


def connect(pipe, profile):
    proc = subprocess.Popen([SOFFICE, "--headless", "--invisible", "--norestore", "--nologo",
                             "-env:UserInstallation=file://" + profile, "--accept=pipe,name=%s;urp;" % pipe],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(120):
        try:
            return proc, resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:
            time.sleep(0.5)
    proc.kill()
    sys.exit("gen-calc-whole-column-vectors: LibreOffice did not answer")


def calc_formula(formula):
    """The formula in the grammar of Calc's API: ";" between arguments, "|"
    between the rows of an inline array and "$Sheet." before a reference."""
    out, in_array = [], False
    for ch in formula:
        if ch == "{":
            in_array = True
        elif ch == "}":
            in_array = False
        elif ch == ";" and in_array:
            ch = "|"
        elif ch == ",":
            ch = ";"
        out.append(ch)
    return "".join(out).replace("Sheet1!", "$Sheet1.")


def result(cell):
    if cell.FormulaResultType2 == 4 or cell.getError() != 0:
        return cell.getString()
    if cell.FormulaResultType2 == 2:
        return cell.getString()
    return repr(cell.getValue())


def main():
    profile = tempfile.mkdtemp(prefix="kg-calc-profile-")
    proc, ctx = connect("kgcalcwhole%d" % os.getpid(), profile)
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    hidden = PropertyValue()
    hidden.Name = "Hidden"
    hidden.Value = True
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (hidden,))
    sheets = doc.Sheets
    sheets.getByIndex(0).Name = "Sheet1"
    sheets.insertNewByName("Data", 1)
    first, data = sheets.getByName("Sheet1"), sheets.getByName("Data")
    for r in range(5):
        first.getCellByPosition(0, r).setValue(r + 1)
    data.getCellByPosition(25, 0).setValue(1)
    data.getCellByPosition(25, 1).setValue(2)
    cells = []
    for i, formula in enumerate(FORMULAS):
        # Entered as an array formula: each argument is evaluated as an array.
        data.getCellRangeByPosition(2, i, 2, i).setArrayFormula(calc_formula(formula))
        cells.append(data.getCellByPosition(2, i))
    doc.calculateAll()
    print("Calc's sheet: %d rows, %d columns" % (data.Rows.Count, data.Columns.Count))
    lines = ["# formula\tCalc's result (written by scripts/gen-calc-whole-column-vectors.py)"]
    lines += ["%s\t%s" % (f, result(c)) for f, c in zip(FORMULAS, cells)]
    doc.close(True)
    try:
        desktop.terminate()
    except Exception:
        pass
    proc.wait(timeout=60)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
