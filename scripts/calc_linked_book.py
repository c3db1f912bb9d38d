#!/usr/bin/python3
"""LibreOffice Calc (headless, through its Python bridge) as the user of a
workbook that feeds a linked chart:

    calc_linked_book.py make BOOK.xlsx
        a sheet "Data" with regions along the top (North filled blue),
        quarters down the side and values in the format #,##0.0;
    calc_linked_book.py set BOOK.xlsx SHEET CELL VALUE
        opens the workbook, types a number into the cell, saves it as xlsx
        (its defined names kept, as Calc keeps them).

Run with the Debian python (python3-uno, libreoffice-calc). The office
listens on a pipe of its own (on the TCP port KG_CALC_PORT names, when set).
"""
import os
import sys

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop

from com.sun.star.lang import Locale  # noqa: E402

XLSX_FILTER = "Calc MS Excel 2007 XML"
ROWS = [
    ["", "North", "South", "East"],
    ["Q1", 1250.5, 980, 410.25],
    ["Q2", 1410, 1022.5, 530],
    ["Q3", 1575.75, 1130, 615.5],
]


def number_format(doc, code):
    locale = Locale("en", "US", "")
    key = doc.NumberFormats.queryKey(code, locale, False)
    return key if key != -1 else doc.NumberFormats.addNew(code, locale)


def make(desktop, path):
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    sheet = doc.Sheets.getByIndex(0)
    sheet.Name = "Data"
    key = number_format(doc, "#,##0.0")
    for r, row in enumerate(ROWS):
        for c, value in enumerate(row):
            cell = sheet.getCellByPosition(c, r)
            if isinstance(value, str):
                if value:
                    cell.String = value
            else:
                cell.Value = value
                cell.NumberFormat = key
    sheet.getCellByPosition(1, 0).CellBackColor = 0x1F4E79
    bridge.store_and_close(doc, path, XLSX_FILTER)


def set_cell(desktop, path, sheet_name, ref, value):
    doc = bridge.open_document(desktop, path)
    doc.Sheets.getByName(sheet_name).getCellRangeByName(ref).Value = float(value)
    doc.calculateAll()
    bridge.store_and_close(doc, path, XLSX_FILTER)


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("make", "set") or (sys.argv[1] == "set" and len(sys.argv) != 6):
        sys.exit(__doc__)
    port = os.environ.get("KG_CALC_PORT")
    office, ctx = bridge.connect(int(port) if port else None)
    desktop = None
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        if sys.argv[1] == "make":
            make(desktop, sys.argv[2])
        else:
            set_cell(desktop, sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    finally:
        if bridge.is_shared(office):
            bridge.end_office(office)
            return
        # The office is asked to quit, then stopped; it never outlives the run.
        try:
            if desktop is not None:
                desktop.terminate()
        except Exception:
            pass
        office.terminate()
        try:
            office.wait(timeout=30)
        except Exception:
            office.kill()


if __name__ == "__main__":
    main()
