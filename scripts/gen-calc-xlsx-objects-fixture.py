#!/usr/bin/python3
"""A spreadsheet package made by LibreOffice Calc (headless, through its
Python bridge) with drawing objects over a filtered list, written once to
components/ui-desktop/tests/data/calc_objects.xlsx: sheet "Sales" holds a
list A1:B7 (Region, Amount) with an AutoFilter, a column chart of it right
of the list and a PNG picture below the chart. The window's object session
(apps/korvagraph-data/tests/program_objects.sh) draws the objects, shows
the sheet right to left and edits a text box over it.

Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-xlsx-objects-fixture.py
"""
import importlib.util
import os
import shutil
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "ui-desktop", "tests", "data")


def load(name):
    spec = importlib.util.spec_from_file_location(name, os.path.join(HERE, name + ".py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


bridge = load("calc_bridge")
sheet_fixtures = load("gen-calc-xlsx-sheet-fixtures")
prop = bridge.prop

ROWS = [("Region", "Amount"), ("East", 120), ("West", 80), ("North", 150), ("South", 60), ("East", 90), ("West", 110)]


def main():
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        sheet.Name = "Sales"
        for r, (region, amount) in enumerate(ROWS):
            sheet.getCellByPosition(0, r).String = region
            cell = sheet.getCellByPosition(1, r)
            if isinstance(amount, str):
                cell.String = amount
            else:
                cell.Value = amount
        address = sheet.getCellRangeByName("A1:B7").getRangeAddress()
        doc.getPropertyValue("UnnamedDatabaseRanges").setByTable(address)
        doc.getPropertyValue("UnnamedDatabaseRanges").getByTable(0).AutoFilter = True
        rect = uno.createUnoStruct("com.sun.star.awt.Rectangle")
        rect.X, rect.Y, rect.Width, rect.Height = 5500, 500, 9000, 6000
        sheet.getCharts().addNewByName("Amounts", rect, (address,), True, True)
        folder = tempfile.mkdtemp(prefix="kg_calc_picture_")
        path = os.path.join(folder, "square.png")
        with open(path, "wb") as f:
            f.write(sheet_fixtures.png_bytes(48, 32))
        sheet_fixtures.add_picture(doc, ctx, sheet, path, (5500, 7500), (3000, 2000), "a square")
        os.makedirs(OUT, exist_ok=True)
        book = os.path.abspath(os.path.join(OUT, "calc_objects.xlsx"))
        bridge.store_document(doc, book, "Calc MS Excel 2007 XML")
        doc.close(True)
        shutil.rmtree(folder, ignore_errors=True)
    finally:
        bridge.end_office(office)


import uno  # noqa: E402  (python3-uno)

if __name__ == "__main__":
    main()
