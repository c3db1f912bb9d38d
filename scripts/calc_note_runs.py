#!/usr/bin/python3
"""What LibreOffice Calc finds in the notes of a workbook's first sheet, as
JSON: for each note, by the A1 name of its cell, its text and the runs of
its text as Calc splits them, each [text, bold, italic, colour, height,
font name].

    /usr/bin/python3 scripts/calc_note_runs.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...]

The CTest kg-sheet_cli_xlsx_calc_note_runs compares this for a book of
formatted notes and for the same book after kg-sheet read and wrote it."""
import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "calc_bridge", os.path.join(os.path.dirname(os.path.abspath(__file__)), "calc_bridge.py"))
bridge = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bridge)
sheet_features = bridge.load_script("calc_sheet_features")
variant_features = bridge.load_script("calc_variant_features")


def look(p):
    return [p.CharWeight > 100, p.CharPosture.value != "NONE", p.CharColor, round(p.CharHeight, 1), p.CharFontName]


def features(doc):
    sheet = doc.Sheets.getByIndex(0)
    notes = {}
    for i in range(sheet.Annotations.Count):
        a = sheet.Annotations.getByIndex(i)
        cell = sheet.getCellByPosition(a.Position.Column, a.Position.Row)
        notes[sheet_features.col_row(a.Position.Column, a.Position.Row)] = {
            "text": a.String, "runs": variant_features.runs_of(cell.Annotation.AnnotationShape, look)}
    return notes


def main():
    bridge.dump_document_json(features)


if __name__ == "__main__":
    main()
