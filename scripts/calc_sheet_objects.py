#!/usr/bin/python3
"""What LibreOffice Calc finds of the drawing objects and the filter of a
spreadsheet package's first sheet, as JSON: each shape of the draw page
(its kind, the cell its top-left corner lies on, position and size in
1/100 mm, its text when it has one, a form control's linked cell and listed
range when it has them), the hidden rows (1-based), the filter fields of the sheet's
AutoFilter and of its tables (column offset and the values it keeps), each
table's filter by name (with the operator), each chart's title and
the colour of each of its series (#RRGGBB), the sheet's pivot tables (as
scripts/calc_pivot_tables.py reports them) and its comments (cell and text).

    /usr/bin/python3 scripts/calc_sheet_objects.py BOOK.xlsx OUT.json [PORT]
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
import calc_bridge as bridge  # beside this script, on its path
pivots_module = importlib.util.spec_from_file_location("calc_pivot_tables", os.path.join(HERE, "calc_pivot_tables.py"))
pivots = importlib.util.module_from_spec(pivots_module)
pivots_module.loader.exec_module(pivots)


def line_at(lines, offset, size, limit):
    """The index of the line (row or column) whose extent holds the offset;
    hidden lines take no room."""
    index = start = 0
    while index < limit:
        line = lines.getByIndex(index)
        extent = getattr(line, size) if line.IsVisible else 0
        if start + extent > offset:
            break
        start += extent
        index += 1
    return index


def cell_at(sheet, x, y):
    """The cell whose area holds the point (1/100 mm from the sheet's corner)."""
    col = line_at(sheet.getColumns(), x, "Width", 200)
    row = line_at(sheet.getRows(), y, "Height", 2000)
    return sheet.getCellByPosition(col, row).AbsoluteName.split(".")[-1].replace("$", "")


def control_links(shape):
    """A form control's linked cell ("link") and the range it lists
    ("range"), in A1 form, where it has them."""
    out = {}
    if not shape.ShapeType.endswith("ControlShape"):
        return out
    model = shape.Control
    if hasattr(model, "getValueBinding") and model.getValueBinding() is not None:
        cell = model.getValueBinding().BoundCell
        out["link"] = pivots.col_row(cell.Column, cell.Row)
    if hasattr(model, "getListEntrySource") and model.getListEntrySource() is not None:
        r = model.getListEntrySource().CellRange
        out["range"] = pivots.col_row(r.StartColumn, r.StartRow) + ":" + pivots.col_row(r.EndColumn, r.EndRow)
    return out


# com.sun.star.sheet.FilterOperator2 by name (FilterField3 gives a number).
FILTER_OPERATORS = {0: "EMPTY", 1: "NOT_EMPTY", 2: "EQUAL", 3: "NOT_EQUAL", 4: "GREATER", 5: "GREATER_EQUAL",
                    6: "LESS", 7: "LESS_EQUAL", 8: "TOP_VALUES", 9: "TOP_PERCENT", 10: "BOTTOM_VALUES",
                    11: "BOTTOM_PERCENT", 12: "CONTAINS", 13: "DOES_NOT_CONTAIN", 14: "BEGINS_WITH",
                    15: "DOES_NOT_BEGIN_WITH", 16: "ENDS_WITH", 17: "DOES_NOT_END_WITH"}


def objects(doc, index=0):
    """The objects, filter, charts, pivot tables and comments of the sheet at `index`."""
    sheet = doc.Sheets.getByIndex(index)
    shapes = []
    page = sheet.DrawPage
    for i in range(page.Count):
        shape = page.getByIndex(i)
        kind = shape.ShapeType.split(".")[-1]
        p, s = shape.Position, shape.Size
        entry = {"kind": kind, "cell": cell_at(sheet, p.X, p.Y), "x": p.X, "y": p.Y, "width": s.Width, "height": s.Height}
        if hasattr(shape, "String") and shape.String:
            entry["text"] = shape.String
        entry.update(control_links(shape))
        shapes.append(entry)
    hidden = [r + 1 for r in range(0, 60) if not sheet.getRows().getByIndex(r).IsVisible]
    fields = []
    table_filters = {}
    # The sheet's AutoFilter is its unnamed database range; a table's filter
    # is that of its named one (also listed by name, with the operators).
    ranges = doc.getPropertyValue("UnnamedDatabaseRanges")
    filtered = [(None, ranges.getByTable(index))] if ranges.hasByTable(index) else []
    for name in doc.DatabaseRanges.getElementNames():
        named = doc.DatabaseRanges.getByName(name)
        if named.DataArea.Sheet == index:
            filtered.append((name, named))
    for name, database_range in filtered:
        found = database_range.getFilterDescriptor().getFilterFields3()
        for f in found:
            fields.append({"field": f.Field, "values": sorted(v.StringValue for v in f.Values)})
        if name is not None:
            table_filters[name] = [{"field": f.Field, "operator": FILTER_OPERATORS.get(f.Operator, f.Operator),
                                    "values": sorted(v.StringValue for v in f.Values)} for f in found]
    charts = []
    for k in range(sheet.getCharts().Count):
        embedded = sheet.getCharts().getByIndex(k).getEmbeddedObject()
        title = embedded.getTitleObject()
        colors = []
        for cs in embedded.getFirstDiagram().getCoordinateSystems():
            for ct in cs.getChartTypes():
                colors += ["#%06X" % (ds.getPropertyValue("Color") & 0xFFFFFF) for ds in ct.getDataSeries()]
        charts.append({"title": "".join(t.String for t in title.getText()) if title is not None else None, "colors": colors})
    tables = sheet.getDataPilotTables()
    pivot_tables = {name: pivots.pivot_of(doc, sheet, tables.getByName(name)) for name in tables.getElementNames()}
    notes = sheet.getAnnotations()
    comments = [{"cell": pivots.col_row(a.Position.Column, a.Position.Row), "text": a.String}
                for a in (notes.getByIndex(i) for i in range(notes.Count))]
    return {"charts": charts, "comments": comments, "filter": fields, "hidden_rows": hidden, "pivots": pivot_tables,
            "shapes": shapes, "table_filters": table_filters}


if __name__ == "__main__":
    bridge.dump_document_json(objects)
