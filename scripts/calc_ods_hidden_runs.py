#!/usr/bin/python3
"""Hidden sheets, rows and columns, and cell texts formatted in parts, in an
OpenDocument spreadsheet made by LibreOffice Calc, and what Calc finds of
them in a book.

    /usr/bin/python3 scripts/calc_ods_hidden_runs.py make OUT_DIR
    /usr/bin/python3 scripts/calc_ods_hidden_runs.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...]

"make" writes OUT_DIR/hidden_runs.ods: sheets "Data", "Secret" (hidden)
and "Last"; on "Data" rows 3 and 4 and column C hidden by hand, the rows
of "drop" filtered out of A6:A10, and texts of several runs (bold and red,
italic in another font and size, underlined, struck, over two
paragraphs). The other form reports, as JSON, each sheet's name and
whether it is shown, the hidden rows and columns of the first 20 rows and
10 columns, and for each text cell of "Data" its runs, each [text, bold,
italic, underlined, struck, colour, height, font name], the height and
font name null where they are the cell's.

The CTest kg-sheet_cli_calc_ods_hidden_runs compares this for
hidden_runs.ods and for kg-sheet's conversion of it."""
import os

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop
sheet_features = bridge.load_script("calc_sheet_features")
variant_features = bridge.load_script("calc_variant_features")

import uno  # noqa: E402  (python3-uno)
from com.sun.star.sheet.FilterOperator import NOT_EQUAL  # noqa: E402
from com.sun.star.sheet import TableFilterField  # noqa: E402

# cell, text, and the looks put over parts of it: (start, length, {property: value})
TEXTS = [
    ("A1", "Total due now", [(6, 3, {"CharWeight": 150.0, "CharColor": 0xC00000}),
                             (10, 3, {"CharPosture": uno.Enum("com.sun.star.awt.FontSlant", "ITALIC"),
                                      "CharFontName": "DejaVu Serif", "CharHeight": 14.0})]),
    ("B2", "under and struck", [(0, 5, {"CharUnderline": 1}), (10, 6, {"CharStrikeout": 1})]),
    ("D1", "first line\nsecond line", [(11, 6, {"CharWeight": 150.0})]),
    ("A12", "plain text", []),
]
FILTERED = {"A6": "keep", "A7": "drop", "A8": "keep", "A9": "drop", "A10": "keep"}


def make(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        doc.Sheets.getByIndex(0).Name = "Data"
        doc.Sheets.insertNewByName("Secret", 1)
        doc.Sheets.insertNewByName("Last", 2)
        data = doc.Sheets.getByIndex(0)
        for ref, text, looks in TEXTS:
            cell = data.getCellRangeByName(ref)
            cell.String = text
            for start, length, props in looks:
                cursor = cell.getText().createTextCursor()
                cursor.gotoStart(False)
                cursor.goRight(start, False)
                cursor.goRight(length, True)
                for name, value in props.items():
                    cursor.setPropertyValue(name, value)
        bridge.fill_cells(data, dict(FILTERED, A5="under a hidden row"))
        bridge.fill_cells(doc.Sheets.getByIndex(1), {"A1": "hidden sheet"})
        bridge.fill_cells(doc.Sheets.getByIndex(2), {"A1": "last sheet"})
        data.Rows.getByIndex(2).IsVisible = False
        data.Rows.getByIndex(3).IsVisible = False
        data.Columns.getByIndex(2).IsVisible = False
        area = data.getCellRangeByName("A5:A10")
        descriptor = area.createFilterDescriptor(True)
        descriptor.ContainsHeader = True
        field = TableFilterField()
        field.Field = 0
        field.Operator = NOT_EQUAL
        field.IsNumeric = False
        field.StringValue = "drop"
        descriptor.FilterFields = (field,)
        area.filter(descriptor)
        doc.Sheets.getByName("Secret").IsVisible = False
        bridge.store_and_close(doc, os.path.join(out_dir, "hidden_runs.ods"), "calc8")
    finally:
        bridge.end_office(office)


def look_in(cell):
    """A run's look; its height and font name None where they are the
    cell's own."""
    def look(p):
        height, font = round(p.CharHeight, 1), p.CharFontName
        return [p.CharWeight > 100, p.CharPosture.value != "NONE", p.CharUnderline != 0, p.CharStrikeout != 0,
                p.CharColor, None if height == round(cell.CharHeight, 1) else height,
                None if font == cell.CharFontName else font]
    return look


def features(doc):
    sheets = []
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        sheets.append({"name": sheet.Name, "shown": bool(sheet.IsVisible),
                       "hidden_rows": [r + 1 for r in range(20) if not sheet.Rows.getByIndex(r).IsVisible],
                       "hidden_columns": [sheet_features.col_row(c, 0)[:-1] for c in range(10)
                                          if not sheet.Columns.getByIndex(c).IsVisible]})
    data = doc.Sheets.getByIndex(0)
    used = sheet_features.used_area(data)
    runs = {sheet_features.col_row(c, r): variant_features.runs_of(cell, look_in(cell))
            for c, r, cell in variant_features.used_cells(data, used, "TEXT")}
    return {"sheets": sheets, "runs": runs}


if __name__ == "__main__":
    bridge.make_or_report(make, features)
