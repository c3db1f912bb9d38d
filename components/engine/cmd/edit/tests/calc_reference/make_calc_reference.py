#!/usr/bin/python3
"""Asks LibreOffice Calc (headless, through its Python bridge) how find with
wildcards, case and whole cells, and replace with and without case, answer,
and writes its answers as calc_reference.tsv beside this script.

Paste special is not asked: the headless Calc crashes (signal 6) on every
clipboard paste through the dispatcher (.uno:Paste, .uno:InsertContents), and
its API has no paste special without the clipboard.

Run once by hand (needs `scripts/install-deps.sh reference`); the table is committed and
the edit tests compare the engine's answers with it. Usage:
    /usr/bin/python3 make_calc_reference.py
"""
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

HERE = os.path.dirname(os.path.abspath(__file__))
PORT = 2097


def put(cell, value):
    """A JSON-ish literal: null, a number, or a quoted text (a formula when it starts with =)."""
    if value == "null":
        cell.setString("")
    elif value.startswith('"'):
        text = value[1:-1]
        if text.startswith("="):
            cell.setFormula(text)
        else:
            cell.setString(text)
    else:
        cell.setValue(float(value))


def shown(cell):
    formula = cell.getFormula()
    if formula.startswith("="):
        return formula
    return cell.getString()


# Cell texts searched, then (what, matchCase, wholeCell).
FIND_TEXTS = ["abc", "ABC", "a*c", "ac", "abcd", "Banana", "x~y", "a?c", "Straße", "ΣΑΣ"]
FINDS = [
    ("b", False, False), ("b", False, True), ("abc", False, False), ("abc", True, False),
    ("a*c", False, True), ("a*c", False, False), ("~*", False, False), ("a?c", False, True),
    ("~?", False, False), ("*", False, False), ("A*", True, True), ("x~~y", False, False),
    ("an*a", False, True), ("b?n", False, False), ("straße", False, True), ("σας", False, True),
]
# (text, what, with, matchCase): replace everywhere, not whole cells.
REPLACES = [("Banana", "a", "x", False), ("Banana", "A", "x", True), ("aAaA", "aa", "b", False),
            ("x1y1", "1", "22", True), ("Straße", "SS", "s", False)]


def main():
    office, ctx = connect(PORT)
    try:
        smgr = ctx.ServiceManager
        desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        rows = []
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        for i, text in enumerate(FIND_TEXTS):
            sheet.getCellByPosition(0, i).setString(text)
        for what, case, whole in FINDS:
            d = sheet.createSearchDescriptor()
            d.SearchString = what
            d.SearchWildcard = True
            d.SearchCaseSensitive = case
            d.SearchWords = whole
            found = sheet.findAll(d)
            cells = []
            if found is not None:
                for k in range(found.getCount()):
                    r = found.getByIndex(k).getRangeAddress()
                    for row in range(r.StartRow, r.EndRow + 1):
                        cells.append("A%d" % (row + 1))
            rows.append(["find", what, str(case).lower(), str(whole).lower(), " ".join(sorted(cells, key=lambda a: int(a[1:])))])
        doc.close(True)

        for text, what, with_, case in REPLACES:
            doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
            sheet = doc.Sheets.getByIndex(0)
            sheet.getCellByPosition(0, 0).setString(text)
            d = sheet.createReplaceDescriptor()
            d.SearchString = what
            d.ReplaceString = with_
            d.SearchCaseSensitive = case
            d.SearchWildcard = False
            sheet.replaceAll(d)
            rows.append(["replace", text, what, with_, str(case).lower(), sheet.getCellByPosition(0, 0).getString()])
            doc.close(True)
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass
        office.wait(timeout=30)

    with open(os.path.join(HERE, "calc_reference.tsv"), "w", encoding="utf-8") as out:
        out.write("# Answers of LibreOffice Calc, written by make_calc_reference.py; do not edit.\n")
        out.write("# find: what, matchCase, wholeCell, cells found among A1:A%d\n" % len(FIND_TEXTS))
        out.write("# replace: text, what, with, matchCase, text after replacing everywhere\n")
        out.write("# texts searched: %s\n" % "\t".join(FIND_TEXTS))
        for row in rows:
            out.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main()
