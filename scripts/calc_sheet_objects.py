#!/usr/bin/python3
"""What LibreOffice Calc finds of the drawing objects and the filter of a
spreadsheet package's first sheet, as JSON: each shape of the draw page
(its kind, the cell its top-left corner lies on, position and size in
1/100 mm, its text when it has one), the hidden rows (1-based) and the filter fields of the sheet's
AutoFilter (column offset and the values it keeps).

    /usr/bin/python3 scripts/calc_sheet_objects.py BOOK.xlsx OUT.json [PORT]
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
bridge_module = importlib.util.spec_from_file_location("calc_bridge", os.path.join(HERE, "calc_bridge.py"))
bridge = importlib.util.module_from_spec(bridge_module)
bridge_module.loader.exec_module(bridge)


def width(line, name):
    return getattr(line, name) if line.IsVisible else 0


def cell_at(sheet, x, y):
    """The cell whose area holds the point (1/100 mm from the sheet's corner;
    hidden rows and columns take no room)."""
    col = 0
    left = 0
    columns = sheet.getColumns()
    while col < 200 and left + width(columns.getByIndex(col), "Width") <= x:
        left += width(columns.getByIndex(col), "Width")
        col += 1
    row = 0
    top = 0
    rows = sheet.getRows()
    while row < 2000 and top + width(rows.getByIndex(row), "Height") <= y:
        top += width(rows.getByIndex(row), "Height")
        row += 1
    return sheet.getCellByPosition(col, row).AbsoluteName.split(".")[-1].replace("$", "")


def objects(doc):
    sheet = doc.Sheets.getByIndex(0)
    shapes = []
    page = sheet.DrawPage
    for i in range(page.Count):
        shape = page.getByIndex(i)
        kind = shape.ShapeType.split(".")[-1]
        p, s = shape.Position, shape.Size
        entry = {"kind": kind, "cell": cell_at(sheet, p.X, p.Y), "x": p.X, "y": p.Y, "width": s.Width, "height": s.Height}
        if hasattr(shape, "String") and shape.String:
            entry["text"] = shape.String
        shapes.append(entry)
    hidden = [r + 1 for r in range(0, 60) if not sheet.getRows().getByIndex(r).IsVisible]
    fields = []
    # The sheet's AutoFilter is its unnamed database range.
    ranges = doc.getPropertyValue("UnnamedDatabaseRanges")
    if ranges.hasByTable(0):
        for f in ranges.getByTable(0).getFilterDescriptor().getFilterFields3():
            fields.append({"field": f.Field, "values": sorted(v.StringValue for v in f.Values)})
    return {"filter": fields, "hidden_rows": hidden, "shapes": shapes}


if __name__ == "__main__":
    bridge.dump_document_json(objects)
