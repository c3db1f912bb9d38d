#!/usr/bin/python3
"""What LibreOffice Calc shows of each used cell of the first sheet of a
spreadsheet package, as JSON: its text, its formula, and its look (bold,
italic, underline, strikethrough, font name and size, font and fill colour
as #RRGGBB, wrap, horizontal and vertical alignment, the text's rotation
in 1/100 degree, the bottom border's width in 1/100 mm), plus the sheet's conditional-format count.

    /usr/bin/python3 scripts/calc_cell_formats.py BOOK.xlsx OUT.json [PORT]

The ribbon sessions (apps/korvagraph-data/tests/program_ribbon.sh and
program_full_ribbon.sh) check with it that the formats its buttons applied survive the save."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
# The bridge and the A1 names are calc_sheet_cells.py's.
cells_module = importlib.util.spec_from_file_location("calc_sheet_cells", os.path.join(HERE, "calc_sheet_cells.py"))
sheet_cells = importlib.util.module_from_spec(cells_module)
cells_module.loader.exec_module(sheet_cells)
a1 = sheet_cells.a1


def hex_colour(v):
    return None if v < 0 else "#%06X" % (v & 0xFFFFFF)


def look(cell):
    return {
        "text": cell.getString(),
        "formula": cell.getFormula(),
        "bold": cell.CharWeight > 100,
        "italic": cell.CharPosture.value != "NONE",
        "underline": cell.CharUnderline,
        "strike": cell.CharStrikeout != 0,
        "font": cell.CharFontName,
        "size": cell.CharHeight,
        "color": hex_colour(cell.CharColor),
        "fill": hex_colour(cell.CellBackColor),
        "wrap": cell.IsTextWrapped,
        "hori": cell.HoriJustify.value,
        "vert": cell.VertJustify,
        "rotation": cell.RotateAngle,
        "bottom": cell.BottomBorder.OuterLineWidth + cell.BottomBorder.InnerLineWidth,
    }


def features(doc):
    sheet = doc.Sheets.getByIndex(0)
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    end = cursor.getRangeAddress()
    cells = {}
    for row in range(end.EndRow + 1):
        for col in range(end.EndColumn + 1):
            cell = sheet.getCellByPosition(col, row)
            if cell.getFormula() != "":
                cells[a1(col, row)] = look(cell)
    return {"cells": cells, "conditionalFormats": sheet.ConditionalFormats.getLength()}


def main():
    sheet_cells.bridge.dump_document_json(features)


if __name__ == "__main__":
    main()
