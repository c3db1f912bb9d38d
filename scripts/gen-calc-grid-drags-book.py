#!/usr/bin/python3
"""A small workbook made by LibreOffice Calc (headless, through its Python
bridge) for the data-sheet program's session of the grid's drags, bars and
outline, written once to components/ui-desktop/tests/data/grid_drags_book.xlsx:

- sheet "Sales": a header row, four regions with amounts (B2:B5) and a long
  note in C2 (for the column autofit), the start of a series in D2:D3 (for
  the fill handle) and rows 8 to 10 grouped under the total in row 11 (the
  outline gutter); a table "Regions" in H22:I28 (Region, Amount) with its
  filter buttons, a column chart of it in J2:M12 (moved and resized by
  drags) and a PNG picture in H14:I18;
- sheet "Notes": one text.

Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-grid-drags-book.py
"""
import os
import shutil
import tempfile

import uno

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "ui-desktop", "tests", "data")

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop
sheet_fixtures = bridge.load_script("gen-calc-xlsx-sheet-fixtures")


fill = bridge.fill_cells

REGIONS = [("Region", "Amount"), ("East", 120), ("West", 80), ("North", 150), ("South", 60), ("East", 90), ("West", 110)]


def add_objects(doc, ctx, sales):
    """The table of regions (a named database range, which Calc writes as a
    table), its chart and a picture, placed off the cells the drags use."""
    for r, (region, amount) in enumerate(REGIONS):
        sales.getCellByPosition(7, 21 + r).String = region
        cell = sales.getCellByPosition(8, 21 + r)
        if isinstance(amount, str):
            cell.String = amount
        else:
            cell.Value = amount
    address = sales.getCellRangeByName("H22:I28").getRangeAddress()
    doc.DatabaseRanges.addNewByName("Regions", address)
    doc.DatabaseRanges.getByName("Regions").AutoFilter = True
    rect = uno.createUnoStruct("com.sun.star.awt.Rectangle")
    rect.X, rect.Y, rect.Width, rect.Height = 20800, 600, 8000, 5000
    sales.getCharts().addNewByName("Amounts", rect, (address,), True, True)
    folder = tempfile.mkdtemp(prefix="kg_calc_picture_")
    try:
        path = os.path.join(folder, "square.png")
        with open(path, "wb") as f:
            f.write(sheet_fixtures.png_bytes(48, 32))
        sheet_fixtures.add_picture(doc, ctx, sales, path, (15900, 6100), (3000, 1800), "a square")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        sheets = doc.Sheets
        sheets.getByIndex(0).Name = "Sales"
        sheets.insertNewByName("Notes", 1)
        sales = sheets.getByName("Sales")
        fill(sales, {"A1": "Region", "B1": "Amount", "C1": "Note", "D1": "Step",
                     "A2": "North", "B2": 10, "C2": "a much longer note than the column holds", "D2": 1,
                     "A3": "South", "B3": 7, "D3": 2,
                     "A4": "West", "B4": 4,
                     "A5": "East", "B5": 9,
                     "A8": "detail 1", "B8": 1, "A9": "detail 2", "B9": 2, "A10": "detail 3", "B10": 3,
                     "A11": "Total", "B11": "=SUM(B8:B10)"})
        sales.group(sales.getCellRangeByName("A8:A10").getRangeAddress(), uno.Enum("com.sun.star.table.TableOrientation", "ROWS"))
        add_objects(doc, ctx, sales)
        fill(sheets.getByName("Notes"), {"A1": "kept"})
        os.makedirs(OUT, exist_ok=True)
        book = os.path.abspath(os.path.join(OUT, "grid_drags_book.xlsx"))
        bridge.store_document(doc, book, "Calc MS Excel 2007 XML")
        doc.close(True)
    finally:
        bridge.end_office(office)


if __name__ == "__main__":
    main()
