#!/usr/bin/python3
"""What LibreOffice Calc finds in the texts of a workbook's first sheet, as
JSON: for each text cell of its used area, by A1 name, the cell's own weight,
posture and colour, and the runs of its text as Calc splits them, each
[text, bold, italic, underlined, struck, colour] (a run's look is the cell's where
the run sets nothing of its own).

    /usr/bin/python3 scripts/calc_text_runs.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...]

The CTest kg-sheet_cli_xlsx_calc_text_runs compares this for a book of
formatted texts and for the same book after kg-sheet read and wrote it."""
import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "calc_bridge", os.path.join(os.path.dirname(os.path.abspath(__file__)), "calc_bridge.py"))
bridge = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bridge)
sheet_features = bridge.load_script("calc_sheet_features")
variant_features = bridge.load_script("calc_variant_features")


def look(p):
    return [p.CharWeight > 100, p.CharPosture.value != "NONE", p.CharUnderline != 0, p.CharStrikeout != 0, p.CharColor]


def features(doc):
    sheet = doc.Sheets.getByIndex(0)
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    used = cursor.getRangeAddress()
    used.StartRow = 0
    used.StartColumn = 0
    return {sheet_features.col_row(c, r): {"cell": look(cell), "text": cell.getString(),
                                           "runs": variant_features.runs_of(cell, look)}
            for c, r, cell in variant_features.used_cells(sheet, used, "TEXT")}


def main():
    bridge.dump_document_json(features)


if __name__ == "__main__":
    main()
