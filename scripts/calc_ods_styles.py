#!/usr/bin/python3
"""Cell formats, column widths, row heights and the view of an OpenDocument
spreadsheet made by LibreOffice Calc, and what Calc finds of them in a book.

    /usr/bin/python3 scripts/calc_ods_styles.py make OUT_DIR
    /usr/bin/python3 scripts/calc_ods_styles.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...]
    /usr/bin/python3 scripts/calc_ods_styles.py compare EXPECTED.json FOUND.json

"make" writes OUT_DIR/styles.ods: sheets "First" and "Formats", the
second active with its cursor on C4 and the panes frozen below row 2 and
right of column A; on "Formats" number formats (grouped, negative in red,
percent, dates, a duration, currency, scientific, a fraction, text, a
unit), fonts, a fill, borders, alignments, a rotation, an indent, two named
styles, a text with a lowered and a raised part (B8), column D formatted
whole (bold on yellow), column C 5 cm wide and row 3 1 cm high. The other
form reports, as JSON, the active sheet, its frozen panes and cursor, the
widths of the first six columns and heights of the first twelve rows of
"Formats" (1/100 mm rounded to 0.5 mm), per cell of A1:D12 and of the
empty D20 its shown text (which its number format makes), its look and
its cell style, and B8's runs; "compare" says where two reports differ.

The CTest kg-sheet_cli_calc_ods_styles compares this for styles.ods and for
kg-sheet's conversion of it."""
import os

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop
sheet_features = bridge.load_script("calc_sheet_features")
variant_features = bridge.load_script("calc_variant_features")

import uno  # noqa: E402  (python3-uno)
from com.sun.star.table import BorderLine2  # noqa: E402
from com.sun.star.lang import Locale  # noqa: E402

# cell, content, number-format code in Calc's en-US form
NUMBERS = [
    ("A1", 1234.5, "#,##0.00"),
    ("A2", -3.25, "#,##0.00;[RED]-#,##0.00"),
    ("A3", 0.125, "0.0%"),
    ("A4", 45352, "DD.MM.YYYY"),
    ("A5", 45352.5, "YYYY-MM-DD HH:MM"),
    ("A6", 1.5, "[HH]:MM:SS"),
    ("A7", 19.99, "[$€-407] #,##0.00"),
    ("A8", 12345.678, "0.00E+00"),
    ("A9", 0.75, "# ?/?"),
    ("A10", "kept as text", "@"),
    ("A11", 5, '0 "kg"'),
    ("A12", 45352, "NNN, MMMM D, YYYY"),
]


def line(width, colour, inner=0, distance=0):
    b = BorderLine2()
    b.LineStyle = 3 if inner else 0  # double, solid
    b.OuterLineWidth = width
    b.InnerLineWidth = inner
    b.LineDistance = distance
    b.Color = colour
    b.LineWidth = width + inner + distance
    return b


def make(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        doc.Sheets.getByIndex(0).Name = "First"
        doc.Sheets.insertNewByName("Formats", 1)
        bridge.fill_cells(doc.Sheets.getByIndex(0), {"A1": "first sheet"})
        sheet = doc.Sheets.getByName("Formats")
        formats = doc.NumberFormats
        locale = Locale("en", "US", "")
        for ref, content, code in NUMBERS:
            cell = sheet.getCellRangeByName(ref)
            key = formats.queryKey(code, locale, False)
            if key < 0:
                key = formats.addNew(code, locale)
            cell.NumberFormat = key
            if isinstance(content, str):
                cell.String = content
            else:
                cell.Value = content
        looks = sheet.getCellRangeByName("B1")
        looks.String = "Styled"
        looks.CharWeight = 150.0
        looks.CharPosture = uno.Enum("com.sun.star.awt.FontSlant", "ITALIC")
        looks.CharUnderline = 1
        looks.CharColor = 0xC00000
        looks.CharFontName = "DejaVu Serif"
        looks.CharHeight = 14.0
        boxed = sheet.getCellRangeByName("B2")
        boxed.String = "boxed"
        boxed.CellBackColor = 0xFFFF00
        thin = line(26, 0x000000)
        boxed.LeftBorder = thin
        boxed.TopBorder = thin
        boxed.RightBorder = line(53, 0x0000FF)
        boxed.BottomBorder = line(26, 0x000000, 26, 26)
        struck = sheet.getCellRangeByName("B3")
        struck.String = "centred and wrapped text"
        struck.CharStrikeout = 1
        struck.HoriJustify = uno.Enum("com.sun.star.table.CellHoriJustify", "CENTER")
        struck.VertJustify = 1  # top
        struck.IsTextWrapped = True
        turned = sheet.getCellRangeByName("B4")
        turned.String = "up"
        turned.RotateAngle = 9000
        indented = sheet.getCellRangeByName("B5")
        indented.String = "indented"
        indented.HoriJustify = uno.Enum("com.sun.star.table.CellHoriJustify", "LEFT")
        indented.ParaIndent = 706  # two steps of Calc's indent button
        raised = sheet.getCellRangeByName("B8")
        raised.String = "H2O x2"
        for start, escapement in ((1, -33), (5, 33)):
            cursor = raised.getText().createTextCursor()
            cursor.gotoStart(False)
            cursor.goRight(start, False)
            cursor.goRight(1, True)
            cursor.CharEscapement = escapement
            cursor.CharEscapementHeight = 58
        for ref, style in (("B6", "Good"), ("B7", "Heading 1")):
            cell = sheet.getCellRangeByName(ref)
            cell.String = style
            cell.CellStyle = style
        column = sheet.Columns.getByIndex(3)
        column.CharWeight = 150.0
        column.CellBackColor = 0xFFFF00
        bridge.fill_cells(sheet, {"D2": "in a bold column", "D3": 7})
        sheet.Columns.getByIndex(2).Width = 5000
        sheet.Rows.getByIndex(2).Height = 1000
        path = os.path.abspath(os.path.join(out_dir, "styles.ods"))
        bridge.store_and_close(doc, path, "calc8")
    finally:
        bridge.end_office(office)
    bridge.put_view_settings(path, VIEW)


config_item = bridge.config_item


# A window without a screen saves no view, so the view is written as Calc
# writes one: "Formats" active, its cursor on C4, its panes frozen right of
# column A and below row 2; "First" with its cursor on A1.
VIEW = ('<config:config-item-set config:name="ooo:view-settings"><config:config-item-map-indexed config:name="Views">'
        '<config:config-item-map-entry>' + config_item("ViewId", "string", "view1") +
        '<config:config-item-map-named config:name="Tables">'
        '<config:config-item-map-entry config:name="First">' + config_item("CursorPositionX", "int", 0) +
        config_item("CursorPositionY", "int", 0) + config_item("HorizontalSplitMode", "short", 0) +
        config_item("VerticalSplitMode", "short", 0) + '</config:config-item-map-entry>'
        '<config:config-item-map-entry config:name="Formats">' + config_item("CursorPositionX", "int", 2) +
        config_item("CursorPositionY", "int", 3) + config_item("HorizontalSplitMode", "short", 2) +
        config_item("VerticalSplitMode", "short", 2) + config_item("HorizontalSplitPosition", "int", 1) +
        config_item("VerticalSplitPosition", "int", 2) + config_item("ActiveSplitRange", "short", 2) +
        config_item("PositionLeft", "int", 0) + config_item("PositionRight", "int", 1) +
        config_item("PositionTop", "int", 0) + config_item("PositionBottom", "int", 2) +
        '</config:config-item-map-entry></config:config-item-map-named>' +
        config_item("ActiveTable", "string", "Formats") +
        '</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set>')


def colour(v):
    return None if v < 0 else "#%06X" % (v & 0xFFFFFF)


# Calc's line styles of two strokes (double, and its thin-thick kinds).
DOUBLE_LINES = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}


def border(b):
    """A cell edge: double or single, heavy (from 0.4 mm) or not, and its
    colour; None for no line. A package's line styles are thin, medium and
    thick, so the exact width is not kept."""
    if not b.LineWidth:
        return None
    return ["double" if b.LineStyle in DOUBLE_LINES else "heavy" if b.LineWidth >= 40 else "thin", colour(b.Color)]


def look(doc, cell):
    return {
        "text": cell.getString(),
        "style": cell.CellStyle,
        "bold": cell.CharWeight > 100,
        "italic": cell.CharPosture.value != "NONE",
        "underline": cell.CharUnderline,
        "strike": cell.CharStrikeout != 0,
        "font": cell.CharFontName,
        "size": round(cell.CharHeight, 1),
        "color": colour(cell.CharColor),
        "fill": colour(cell.CellBackColor),
        "wrap": cell.IsTextWrapped,
        "hori": cell.HoriJustify.value,
        # Calc's standard place is the bottom, which a package names.
        "vert": cell.VertJustify or 3,
        "rotation": cell.RotateAngle,
        # In steps of Calc's indent button (3.53 mm); a package counts steps.
        "indent": round(cell.ParaIndent / 353),
        "borders": [border(cell.LeftBorder), border(cell.TopBorder), border(cell.RightBorder),
                    border(cell.BottomBorder)],
    }


def features(doc):
    controller = doc.CurrentController
    sheet = doc.Sheets.getByName("Formats")
    controller.setActiveSheet(sheet)
    cells = {}
    for row in list(range(12)) + [19]:
        for col in range(4):
            cell = sheet.getCellByPosition(col, row)
            if cell.getString() != "" or (col, row) == (3, 19):
                cells[sheet_features.col_row(col, row)] = look(doc, cell)
    return {
        # B8's runs: text, and whether raised (1), lowered (-1) or on the line.
        "raised": variant_features.runs_of(sheet.getCellRangeByName("B8"),
                                           lambda p: [(p.CharEscapement > 0) - (p.CharEscapement < 0)]),
        "widths": [sheet_features.mm(sheet.Columns.getByIndex(c).Width) for c in range(6)],
        "heights": [sheet_features.mm(sheet.Rows.getByIndex(r).Height) for r in range(12)],
        "cells": cells,
    }


def view(doc):
    """The sheet shown on opening, its frozen panes and cursor."""
    controller = doc.CurrentController
    active = controller.ActiveSheet
    cursor = controller.getSelection().getRangeAddress()
    return {"active": active.Name, "frozen": [controller.getSplitColumn(), controller.getSplitRow()]
            if controller.hasFrozenPanes() else None, "cursor": sheet_features.col_row(cursor.StartColumn, cursor.StartRow)}


def compare(expected_path, found_path):
    """Exit 1, naming the differences, unless the two reports agree: widths
    and heights within 10 % (a package gives widths in characters of the
    default font's digits, and Calc fits a row's height to its contents
    again), the rest exactly."""
    import json
    expected, found = (json.load(open(p, encoding="utf-8")) for p in (expected_path, found_path))
    differences = []
    for key in ("widths", "heights"):
        for i, (a, b) in enumerate(zip(expected[key], found[key])):
            if abs(a - b) > 0.1 * a:
                differences.append("%s[%d]: %s, expected %s" % (key, i, b, a))
    # Calc's own "Good" and "Heading 1" go into the package as Excel's
    # built-in styles of those names, which Calc reads back as "Excel
    # Built-in Good".
    for ref, cell in found["cells"].items():
        want = expected["cells"].get(ref, {}).get("style")
        if want and cell["style"] == "Excel Built-in " + want:
            cell["style"] = want
    for key in ("cells", "view", "raised"):
        if expected[key] != found[key]:
            if key == "cells":
                for ref in sorted(set(expected[key]) | set(found[key])):
                    if expected[key].get(ref) != found[key].get(ref):
                        differences.append("%s: %s, expected %s" % (ref, found[key].get(ref), expected[key].get(ref)))
            else:
                differences.append("%s: %s, expected %s" % (key, found[key], expected[key]))
    if differences:
        sys.exit("\n".join(differences))


if __name__ == "__main__":
    import sys
    if len(sys.argv) == 4 and sys.argv[1] == "compare":
        compare(sys.argv[2], sys.argv[3])
    else:
        bridge.make_or_report(make, lambda doc: {"view": view(doc), **features(doc)})
