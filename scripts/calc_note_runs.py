#!/usr/bin/python3
"""What LibreOffice Calc finds in the notes of a workbook's first sheet, as
JSON: for each note, by the A1 name of its cell, its text and the runs of
its text as Calc splits them, each [text, bold, italic, colour, height,
font name] (null where the run does not set it).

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
    """A run's weight, posture, colour, height and font name, each where the
    run sets it (None where it takes the note's default, which is the
    workbook's default font and so not the note's own)."""
    def own(name, value):
        return value(getattr(p, name)) if p.getPropertyState(name).value == "DIRECT_VALUE" else None
    return [own("CharWeight", lambda v: v > 100), own("CharPosture", lambda v: v.value != "NONE"),
            own("CharColor", int), own("CharHeight", lambda v: round(v, 1)), own("CharFontName", str)]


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
