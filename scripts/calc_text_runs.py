#!/usr/bin/python3
"""What LibreOffice Calc finds in the texts and notes of a workbook's first
sheet, as JSON. "cells": for each text cell of its used area, by A1 name,
the cell's own weight, posture and colour, and the runs of its text as Calc
splits them, each [text, bold, italic, underlined, struck, colour] (a run's
look is the cell's where the run sets nothing of its own). "notes": for each
note, by its cell's A1 name, its text and runs, each [text, bold, italic,
colour, height, font name], null where the run sets nothing of its own.

    /usr/bin/python3 scripts/calc_text_runs.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...]

The CTests kg-sheet_cli_xlsx_calc_text_runs and kg-sheet_cli_xlsx_calc_note_runs
compare this for a book of formatted texts or notes and for the same book
after kg-sheet read and wrote it."""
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


def note_look(p):
    """A note run's own weight, posture, colour, height and font name (None
    where it takes the note's default, the workbook's default font)."""
    def own(name, value):
        return value(getattr(p, name)) if p.getPropertyState(name).value == "DIRECT_VALUE" else None
    return [own("CharWeight", lambda v: v > 100), own("CharPosture", lambda v: v.value != "NONE"),
            own("CharColor", int), own("CharHeight", lambda v: round(v, 1)), own("CharFontName", str)]


def features(doc):
    sheet = doc.Sheets.getByIndex(0)
    used = sheet_features.used_area(sheet)
    cells = {sheet_features.col_row(c, r): {"cell": look(cell), "text": cell.getString(),
                                            "runs": variant_features.runs_of(cell, look)}
             for c, r, cell in variant_features.used_cells(sheet, used, "TEXT")}
    notes = {}
    for i in range(sheet.Annotations.Count):
        at = sheet.Annotations.getByIndex(i).Position
        note = sheet.getCellByPosition(at.Column, at.Row).Annotation
        notes[sheet_features.col_row(at.Column, at.Row)] = {
            "text": note.String, "runs": variant_features.runs_of(note.AnnotationShape, note_look)}
    return {"cells": cells, "notes": notes}


def main():
    bridge.dump_document_json(features)


if __name__ == "__main__":
    main()
