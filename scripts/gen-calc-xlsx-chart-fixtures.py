#!/usr/bin/python3
"""A spreadsheet package with charts made by LibreOffice Calc (headless,
through its Python bridge), written once to
components/engine/tests/data/xlsx/:

- calc_charts.xlsx: sheet "Data" (Month, Sales, Cost over four months) with
  three charts over it: a column chart of both series with a title, a line
  chart of Sales, and a pie chart of Cost without legend;
- calc_charts.expected.json: what Calc finds of those charts
  (scripts/calc_sheet_charts.py), which the CTest kg-sheet_cli_xlsx_calc_chart
  compares with what Calc finds in the same book written by kg-sheet.

Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-xlsx-chart-fixtures.py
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
charts = load("calc_sheet_charts")
prop = bridge.prop

ROWS = [("Month", "Sales", "Cost"), ("Jan", 10, 4), ("Feb", 14, 6.5), ("Mar", 9, 3), ("Apr", 17, 8)]


def rectangle(x, y, w, h):
    r = uno.createUnoStruct("com.sun.star.awt.Rectangle")
    r.X, r.Y, r.Width, r.Height = x, y, w, h
    return r


def add_chart(sheet, name, ref, at, diagram, title=None, legend=True):
    ranges = (sheet.getCellRangeByName(ref).getRangeAddress(),)
    sheet.getCharts().addNewByName(name, rectangle(at[0], at[1], 10000, 7000), ranges, True, True)
    chart = sheet.getCharts().getByName(name).getEmbeddedObject()
    if diagram:
        chart.setDiagram(chart.createInstance(diagram))
    chart.HasMainTitle = title is not None
    if title is not None:
        chart.getTitle().String = title
    chart.HasLegend = legend


def main():
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        sheet.Name = "Data"
        for r, row in enumerate(ROWS):
            for c, v in enumerate(row):
                cell = sheet.getCellByPosition(c, r)
                if isinstance(v, str):
                    cell.String = v
                else:
                    cell.Value = v
        add_chart(sheet, "Columns", "A1:C5", (0, 3000), None, title="Sales and cost")
        add_chart(sheet, "Line", "A1:B5", (11000, 3000), "com.sun.star.chart.LineDiagram")
        pie_ranges = sheet.getCellRangeByName("A1:A5").getRangeAddress(), sheet.getCellRangeByName("C1:C5").getRangeAddress()
        sheet.getCharts().addNewByName("Pie", rectangle(0, 11000, 10000, 7000), pie_ranges, True, True)
        pie = sheet.getCharts().getByName("Pie").getEmbeddedObject()
        pie.setDiagram(pie.createInstance("com.sun.star.chart.PieDiagram"))
        pie.HasLegend = False
        os.makedirs(OUT, exist_ok=True)
        book = os.path.abspath(os.path.join(OUT, "calc_charts.xlsx"))
        bridge.store_document(doc, book, "Calc MS Excel 2007 XML")
        doc.close(True)
        bridge.report_book(desktop, book, charts.features, os.path.join(OUT, "calc_charts.expected.json"))
    finally:
        bridge.end_office(office)


import uno  # noqa: E402  (python3-uno)

if __name__ == "__main__":
    main()
