#!/usr/bin/python3
"""A spreadsheet package with pivot tables made by LibreOffice Calc
(headless, through its Python bridge), written once to
components/engine/tests/data/xlsx/:

- calc_pivots.xlsx: sheet "Data" (Region, Product, Sales, Units over eight
  rows, each region and product first met in alphabetical order, the order
  in which items are saved) and sheet "Report" with two pivot tables:
  "Regions" (Region on rows, Product on columns, Sum of Sales) and "Products" (Product on rows, Region
  as a page field, Sum of Units and Average of Sales side by side);
- calc_pivots.expected.json: what Calc finds of those pivot tables
  (scripts/calc_pivot_tables.py), which the CTest kg-sheet_cli_xlsx_calc_pivot
  compares with what Calc finds in the same book written by kg-sheet.

Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-xlsx-pivot-fixtures.py
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx")


def load(name):
    loader_info = importlib.util.spec_from_file_location(name, os.path.join(HERE, name + ".py"))
    module = importlib.util.module_from_spec(loader_info)
    loader_info.loader.exec_module(module)
    return module


bridge = load("calc_bridge")
pivots = load("calc_pivot_tables")
prop = bridge.prop

ROWS = [
    ("Region", "Product", "Sales", "Units"),
    ("East", "Apples", 120, 3),
    ("North", "Pears", 80.5, 2),
    ("West", "Plums", 45, 1),
    ("North", "Apples", 200, 5),
    ("West", "Apples", 60, 2),
    ("East", "Apples", 30.25, 1),
    ("North", "Plums", 15, 4),
    ("West", "Pears", 99, 3),
]


def orientation(name):
    return uno.Enum("com.sun.star.sheet.DataPilotFieldOrientation", name)


def function(name):
    return uno.Enum("com.sun.star.sheet.GeneralFunction", name)


def add_pivot(report, source, name, at, layout):
    tables = report.getDataPilotTables()
    desc = tables.createDataPilotDescriptor()
    desc.setSourceRange(source)
    fields = desc.getDataPilotFields()
    by_name = {fields.getByIndex(i).Name: fields.getByIndex(i) for i in range(fields.Count)}
    for field, kind, func in layout:
        f = by_name[field]
        f.Orientation = orientation(kind)
        if func:
            f.Function = function(func)
    cell = report.getCellRangeByName(at).getCellAddress()
    tables.insertNewByName(name, cell, desc)


def main():
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        sheets = doc.Sheets
        data = sheets.getByIndex(0)
        data.Name = "Data"
        sheets.insertNewByName("Report", 1)
        for r, row in enumerate(ROWS):
            for c, v in enumerate(row):
                cell = data.getCellByPosition(c, r)
                if isinstance(v, str):
                    cell.String = v
                else:
                    cell.Value = v
        source = data.getCellRangeByName("A1:D9").getRangeAddress()
        report = sheets.getByName("Report")
        add_pivot(report, source, "Regions", "A3",
                  [("Region", "ROW", None), ("Product", "COLUMN", None), ("Sales", "DATA", "SUM")])
        add_pivot(report, source, "Products", "A20",
                  [("Product", "ROW", None), ("Region", "PAGE", None), ("Units", "DATA", "SUM")])
        # A second data field of an already used source column.
        tables = report.getDataPilotTables()
        products = tables.getByName("Products")
        fields = products.getDataPilotFields()
        for i in range(fields.Count):
            f = fields.getByIndex(i)
            if f.Name == "Sales":
                f.Orientation = orientation("DATA")
                f.Function = function("AVERAGE")
        # The values side by side, in columns.
        rows = products.getRowFields()
        for i in range(rows.Count):
            f = rows.getByIndex(i)
            if f.Name == "Data":
                f.Orientation = orientation("COLUMN")
        os.makedirs(OUT, exist_ok=True)
        book = os.path.abspath(os.path.join(OUT, "calc_pivots.xlsx"))
        bridge.store_document(doc, book, "Calc MS Excel 2007 XML")
        doc.close(True)
        bridge.report_book(desktop, book, pivots.features, os.path.join(OUT, "calc_pivots.expected.json"))
    finally:
        bridge.end_office(office)


import uno  # noqa: E402  (python3-uno)

if __name__ == "__main__":
    main()
