#!/usr/bin/python3
"""Cell notes in an OpenDocument spreadsheet made by LibreOffice Calc, and
what Calc finds of them in a book.

    /usr/bin/python3 scripts/calc_ods_notes.py make OUT_DIR
    /usr/bin/python3 scripts/calc_ods_notes.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...]

"make" writes OUT_DIR/linked.ods (one number) and OUT_DIR/notes.ods: notes
inserted by Calc's own command with an author ("Ann Lee"), one of two
paragraphs, one shown, one on an empty cell, one with markup characters and
accents, one on a second sheet, and a formula reading linked.ods, for which
Calc keeps a hidden cache of the linked sheet in the file. The other form
reports, as JSON, the book's sheet names and, by sheet and cell, each note's
text, author and whether it is shown.

The CTest kg-sheet_cli_calc_ods_notes compares this for notes.ods and for
kg-sheet's conversions of it."""
import os

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop
sheet_features = bridge.load_script("calc_sheet_features")

import uno  # noqa: E402  (python3-uno)

AUTHOR = "Ann Lee"
NOTES = [
    # sheet, cell, text, shown
    (0, "A1", "Check the total", False),
    (0, "B2", "First line\nsecond line", True),
    (0, "D5", "On an empty cell", False),
    (0, "C3", "a < b & \"c\" – ünïcødé", False),
    (1, "B1", "On the second sheet", True),
]


def make(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        hidden = (prop("Hidden", True),)
        linked_path = os.path.abspath(os.path.join(out_dir, "linked.ods"))
        linked = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, hidden)
        linked.Sheets.getByIndex(0).getCellRangeByName("A1").Value = 42
        bridge.store_and_close(linked, linked_path, "calc8")

        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, hidden)
        doc.Sheets.insertNewByName("Second", 1)
        first = doc.Sheets.getByIndex(0)
        bridge.fill_cells(first, {"A1": "total", "B2": 7, "C3": "marks"})
        first.getCellRangeByName("A3").Formula = "='%s'#$Sheet1.A1" % uno.systemPathToFileUrl(linked_path)
        dispatcher = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", ctx)
        controller = doc.getCurrentController()
        for index, ref, text, shown in NOTES:
            sheet = doc.Sheets.getByIndex(index)
            cell = sheet.getCellRangeByName(ref)
            controller.setActiveSheet(sheet)
            controller.select(cell)
            dispatcher.executeDispatch(controller.getFrame(), ".uno:InsertAnnotation", "", 0,
                                       (prop("Text", text), prop("Author", AUTHOR)))
            cell.Annotation.IsVisible = shown
        doc.calculateAll()
        bridge.store_and_close(doc, os.path.join(out_dir, "notes.ods"), "calc8")
    finally:
        bridge.end_office(office)


def features(doc):
    names = [doc.Sheets.getByIndex(i).Name for i in range(doc.Sheets.Count)]
    notes = {}
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        found = {}
        for k in range(sheet.Annotations.Count):
            note = sheet.Annotations.getByIndex(k)
            at = note.Position
            found[sheet_features.col_row(at.Column, at.Row)] = {
                "text": note.String, "author": note.Author, "shown": bool(note.IsVisible)}
        if found:
            notes[names[i]] = found
    return {"sheets": names, "notes": notes}


if __name__ == "__main__":
    bridge.make_or_report(make, features)
