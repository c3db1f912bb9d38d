#!/usr/bin/python3
"""Asks LibreOffice Calc (headless, through its Python bridge) how autofill
and the Series dialog continue a column of source cells, and writes its
answers as calc_fill_reference.tsv beside this script.

Each row: kind (auto or series), the number format of the source cells,
the source cells (| between them; a text in double quotes), the arguments
(auto: the count of cells filled; series: type, date unit, step, stop or
"-"), and what Calc wrote below the source (| between cells; numbers with
15 significant digits).

Run once by hand (needs `scripts/install-deps.sh reference`); the table is
committed and the edit tests compare the engine's answers with it. Usage:
    /usr/bin/python3 make_calc_fill_reference.py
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
from com.sun.star.lang import Locale
from com.sun.star.sheet.FillDirection import TO_BOTTOM
from com.sun.star.sheet.FillMode import DATE, GROWTH, LINEAR
from com.sun.star.sheet.FillDateMode import FILL_DATE_DAY, FILL_DATE_MONTH, FILL_DATE_WEEKDAY, FILL_DATE_YEAR

HERE = os.path.dirname(os.path.abspath(__file__))
PORT = 2098
FILLED = 6

# (number format, source cells)
AUTO = [
    ("General", ["1", "3"]),
    ("General", ["1", "2", "4"]),
    ("General", ["10"]),
    ("General", ["0.1", "0.2"]),
    ("General", ['"Mon"', '"Wed"']),
    ("General", ['"JAN"']),
    ("General", ['"May"']),
    ("General", ['"Monday"']),
    ("General", ['"Item 9"', '"Item 10"']),
    ("General", ['"File 007"']),
    ("General", ['"Item 1"']),
    ("General", ['"1st"']),
    ("General", ['"Qtr 3"']),
    ("General", ['"Q3"']),
    ("YYYY-MM-DD", ["2024-01-15", "2024-03-15"]),
    ("YYYY-MM-DD", ["2023-12-31", "2024-01-31"]),
    ("YYYY-MM-DD", ["2024-01-31", "2024-02-29"]),
    ("YYYY-MM-DD", ["2024-01-01"]),
    ("HH:MM", ["0.25"]),
]
# (start, type, date unit, step, stop)
SERIES = [
    ("1", "linear", "day", 1, None),
    ("3", "growth", "day", 2, None),
    ("3", "growth", "day", 2, 20),
    ("10", "linear", "day", -1, 7),
    ("0.1", "linear", "day", 0.1, None),
    ("2024-05-03", "date", "weekday", 1, None),
    ("2024-05-04", "date", "weekday", 2, None),
    ("2024-01-31", "date", "month", 1, None),
    ("2024-02-29", "date", "year", 1, None),
    ("2024-01-01", "date", "day", 0.5, None),
]


def format_key(doc, code):
    formats = doc.getNumberFormats()
    locale = Locale("en", "US", "")
    key = formats.queryKey(code, locale, False)
    if key == -1:
        key = formats.addNew(code, locale)
    return key


def put(cell, value, key):
    if value.startswith('"'):
        cell.setString(value[1:-1])
    elif "-" in value[1:]:
        cell.setFormula("=DATEVALUE(\"%s\")" % value)
        cell.setValue(cell.getValue())
    else:
        cell.setValue(float(value))
    cell.NumberFormat = key


def shown(cell):
    t = cell.getType().value
    if t == "EMPTY":
        return "(empty)"
    if t == "TEXT":
        return '"%s"' % cell.getString()
    return "%.15g" % cell.getValue()


def main():
    office, ctx = connect(PORT)
    rows = []
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        for code, source in AUTO:
            doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
            sheet = doc.Sheets.getByIndex(0)
            key = format_key(doc, code)
            for i, v in enumerate(source):
                put(sheet.getCellByPosition(0, i), v, key)
            m = len(source)
            sheet.getCellRangeByPosition(0, 0, 0, m + FILLED - 1).fillAuto(TO_BOTTOM, m)
            out = [shown(sheet.getCellByPosition(0, m + k)) for k in range(FILLED)]
            rows.append(["auto", code, "|".join(source), str(FILLED), "|".join(out)])
            doc.close(True)
        for start, kind, unit, step, stop in SERIES:
            doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
            sheet = doc.Sheets.getByIndex(0)
            code = "YYYY-MM-DD" if kind == "date" else "General"
            put(sheet.getCellByPosition(0, 0), start, format_key(doc, code))
            mode = {"linear": LINEAR, "growth": GROWTH, "date": DATE}[kind]
            date_mode = {"day": FILL_DATE_DAY, "weekday": FILL_DATE_WEEKDAY,
                         "month": FILL_DATE_MONTH, "year": FILL_DATE_YEAR}[unit]
            end = stop if stop is not None else (1e300 if step >= 0 else -1e300)
            sheet.getCellRangeByPosition(0, 0, 0, FILLED).fillSeries(TO_BOTTOM, mode, date_mode, step, end)
            out = [shown(sheet.getCellByPosition(0, 1 + k)) for k in range(FILLED)]
            args = "%s %s %s %s" % (kind, unit, "%.15g" % step, "-" if stop is None else "%.15g" % stop)
            rows.append(["series", code, start, args, "|".join(out)])
            doc.close(True)
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass
        office.wait(timeout=30)

    with open(os.path.join(HERE, "calc_fill_reference.tsv"), "w", encoding="utf-8") as out:
        out.write("# Answers of LibreOffice Calc, written by make_calc_fill_reference.py; do not edit.\n")
        out.write("# kind, number format, source cells, arguments, the %d cells below the source\n" % FILLED)
        for row in rows:
            out.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main()
