#!/usr/bin/python3
"""A sheet of overlapping drawing objects of every kind, made by LibreOffice
Calc and saved as a spreadsheet package, and what Calc finds of their
stacking order in a package.

    /usr/bin/python3 scripts/calc_stacked_objects.py make OUT.xlsx
    /usr/bin/python3 scripts/calc_stacked_objects.py BOOK.xlsx OUT.json [PORT [BOOK2 OUT2.json]...]

The made sheet holds, back to front: a rectangle ("back"), a column chart,
a text box ("middle"), a picture and an ellipse ("front"), all over one
another, so a program that writes them kind by kind changes which lies on
top. The report lists the first sheet's objects by their ZOrder, back to
front: "chart" for a chart, "picture" for a picture, a shape's text for a
shape."""
import os
import shutil
import sys
import tempfile

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop

import uno  # noqa: E402  (python3-uno)


def add_shape(doc, sheet, service, text, at, extent):
    shape = doc.createInstance(service)
    sheet.DrawPage.add(shape)
    shape.Position = uno.createUnoStruct("com.sun.star.awt.Point", *at)
    shape.Size = uno.createUnoStruct("com.sun.star.awt.Size", *extent)
    if service.endswith("CustomShape"):
        shape.CustomShapeGeometry = (prop("Type", "ellipse" if text == "front" else "rectangle"),)
    shape.String = text
    return shape


def make(out_path):
    office, ctx = bridge.connect()
    folder = tempfile.mkdtemp(prefix="kg_calc_stacked_")
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        bridge.fill_cells(sheet, {"A1": "Month", "B1": "Sales", "A2": "Jan", "B2": 10, "A3": "Feb", "B3": 14})
        add_shape(doc, sheet, "com.sun.star.drawing.CustomShape", "back", (1000, 1000), (8000, 5000))
        rect = uno.createUnoStruct("com.sun.star.awt.Rectangle")
        rect.X, rect.Y, rect.Width, rect.Height = 2000, 1500, 8000, 5000
        source = sheet.getCellRangeByName("A1:B3").RangeAddress
        sheet.getCharts().addNewByName("Sales", rect, (source,), True, True)
        add_shape(doc, sheet, "com.sun.star.drawing.TextShape", "middle", (3000, 2000), (6000, 3000))
        path = os.path.join(folder, "dot.png")
        with open(path, "wb") as f:
            f.write(bridge.load_script("gen-calc-xlsx-kept-fixtures").png_bytes(24, 16))
        add_picture = bridge.load_script("gen-calc-xlsx-sheet-fixtures").add_picture
        add_picture(doc, ctx, sheet, path, (4000, 2500), (5000, 3000), "")
        add_shape(doc, sheet, "com.sun.star.drawing.CustomShape", "front", (5000, 3000), (4000, 2500))
        bridge.store_and_close(doc, out_path, "Calc Office Open XML")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        bridge.end_office(office)


def stacking(doc):
    """The first sheet's objects by ZOrder, back to front."""
    page = doc.Sheets.getByIndex(0).DrawPage
    found = []
    for i in range(page.Count):
        shape = page.getByIndex(i)
        kind = shape.ShapeType.split(".")[-1]
        if kind == "OLE2Shape":
            name = "chart"
        elif kind == "GraphicObjectShape":
            name = "picture"
        else:
            name = shape.String
        found.append((shape.ZOrder, name))
    return {"stacking": [name for _, name in sorted(found)]}


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        bridge.dump_document_json(stacking)
