#!/usr/bin/env python3
"""Writes the seeds of the workbook_edits fuzz target: our own workbooks
(the engine's JSON fixtures, the package seeds of the xlsx and ods targets,
and a book kg-sheet makes with every kind of formula text an edit rewrites) behind a list of structural edits.

An input is one byte (edit count in bits 0-2, the file's kind in bits 3-4:
0 xlsx, 1 JSON, 2 OpenDocument; bit 5: the rest is a package's parts as
NUL-separated "name\\ncontent" pieces), six bytes per edit (command, sheet,
row, column, extent, a last choice; see fuzz/workbook_edits_fuzz.cpp), then
the file.

    scripts/gen-workbook-edits-seeds.py build/test/tools/kg-sheet/kg-sheet
"""
import io
import pathlib
import subprocess
import sys
import tempfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "fuzz/tests/data/workbook_edits"

# Command numbers, as the target reads them.
INSERT_ROWS, DELETE_ROWS, INSERT_COLS, DELETE_COLS = 0, 1, 2, 3
INSERT_CELLS, DELETE_CELLS, SORT, MOVE = 4, 5, 6, 7
RENAME, DELETE_SHEET, MOVE_COLS, INSERT_SHEET, MOVE_SHEET, UNDO, INSERT_COPIED = range(8, 15)
# Edits and the ones that take them back: lines, cells, a sheet's name, a
# block moved; and a sort run twice.
LINES_BACK, CELLS_BACK, RENAME_BACK, MOVE_BACK, SORT_TWICE = 15, 16, 17, 18, 19
LAST = 255  # a row or column byte: the sheet's last line

XLSX, JSON, ODS = 0, 1, 2
PARTS = 0x20


def edit(op, sheet=0, row=0, col=0, extent=0, last=0):
    return bytes([op, sheet, row, col, extent, last])


def seed(kind, edits, body):
    assert len(edits) <= 7
    return bytes([len(edits) | kind << 3]) + b"".join(edits) + body


# Edit lists that reach each command: lines through formulas, rules and
# tables; cells shifted sideways through a table; a sort; a moved block;
# sheets renamed to names that need quotes and deleted; lines at the end of
# the sheet.
EDIT_LISTS = {
    "lines": [edit(INSERT_ROWS, row=1, extent=1), edit(DELETE_COLS, col=1), edit(INSERT_COLS, col=0, extent=2),
              edit(DELETE_ROWS, row=0, extent=0)],
    "cells": [edit(INSERT_CELLS, row=1, col=0, extent=0o11, last=0), edit(DELETE_CELLS, row=0, col=1, extent=0o02, last=1),
              edit(INSERT_CELLS, row=2, col=2, extent=0, last=1)],
    "sort-move": [edit(SORT, row=0, col=0, extent=0o17, last=0x11), edit(MOVE, row=0, col=0, extent=0o11, last=5),
                  edit(INSERT_COPIED, row=1, col=0, extent=0x41, last=2)],
    "sheets": [edit(RENAME, sheet=0, last=1), edit(INSERT_SHEET, sheet=0), edit(MOVE_SHEET, sheet=0, last=6),
               edit(RENAME, sheet=1, last=3), edit(DELETE_SHEET, sheet=0), edit(UNDO)],
    "edge": [edit(INSERT_ROWS, row=LAST - 2, extent=3), edit(DELETE_ROWS, row=LAST, extent=0),
             edit(INSERT_COLS, col=LAST, extent=0), edit(MOVE_COLS, col=0, extent=1, last=LAST),
             edit(DELETE_CELLS, row=LAST, col=LAST, extent=0o77, last=0)],
    "back": [edit(LINES_BACK, row=1, extent=1, last=0), edit(LINES_BACK, col=1, extent=1, last=1),
             edit(CELLS_BACK, row=1, col=1, extent=0o11, last=0), edit(CELLS_BACK, row=2, col=0, extent=0o21, last=1),
             edit(RENAME_BACK, sheet=0), edit(LINES_BACK, sheet=1, row=0, extent=2, last=0)],
    "move-sort-back": [edit(MOVE_BACK, sheet=1, row=0, col=0, extent=0o11, last=40),
                       edit(SORT_TWICE, row=0, col=0, extent=0o37, last=0x12),
                       edit(SORT_TWICE, sheet=1, row=11, col=0, extent=0o13, last=0x01)],
}


# The edits book: two sheets that refer to each other, a table with a
# calculated column, names, rules, validations, a chart, a sparkline, a
# print area, a merge, a note, a link and a filter: what an edit rewrites.
EDITS_BOOK_SCRIPT = r"""
{"command":"sheet.rename","args":{"sheet":0,"name":"Data"}}
{"command":"range.setValues","args":{"range":"A1","values":[["Region","Qty","Price","Total"],["North",3,2.5,"=B2*C2"],["South",5,1.5,"=B3*C3"],["East",2,4,"=B4*C4"],["West",7,1,"=B5*C5"]]}}
{"command":"insert.table","args":{"range":"A1:D5","name":"Sales"}}
{"command":"range.setValues","args":{"range":"E1","values":[["Tax"],["=[@Total]*0.2"],["=[@Total]*0.2"],["=[@Total]*0.2"],["=[@Total]*0.2"]]}}
{"command":"range.setValues","args":{"range":"G1","values":[["=SUM(B2:B5)","=Other!A1+$B$2","=SUM(Sales[Qty])","=INDEX(B:B,2)","=SUM(2:3)","=Data!B5-B$2"]]}}
{"command":"home.insertSheet","args":{"name":"Other"}}
{"command":"range.setValues","args":{"range":"Other!A1","values":[[10,"=Data!B2*2","=SUM(Data!B2:B5)","=Data!G1"],[20,"=SUM(Data:Other!A1)","=Data!$D$2:$D$5",""]]}}
{"command":"sheet.activate","args":{"sheet":0}}
{"command":"formulas.defineName","args":{"name":"Prices","refersTo":"=Data!$C$2:$C$5"}}
{"command":"formulas.defineName","args":{"name":"Corner","refersTo":"=Other!$A$1","scope":"Data"}}
{"command":"home.conditionalFormat","args":{"range":"B2:B5","rule":{"type":"expression","formula":"=B2>$B$3"}}}
{"command":"home.conditionalFormat","args":{"range":"C2:C5","rule":{"type":"cellIs","operator":"greater","value":"=$C$2"}}}
{"command":"data.validation","args":{"range":"H2:H6","type":"custom","formula1":"=H2<SUM($B$2:$B$5)"}}
{"command":"data.validation","args":{"range":"I2:I6","type":"list","formula1":"=$A$2:$A$5"}}
{"command":"insert.chart","args":{"range":"A1:B5","type":"column","at":"K2"}}
{"command":"insert.sparkline","args":{"range":"B2:C2","location":"J2"}}
{"command":"pageLayout.printArea","args":{"range":"A1:E5"}}
{"command":"home.mergeCells","args":{"range":"A8:B9"}}
{"command":"review.newNote","args":{"cell":"C8","text":"check"}}
{"command":"insert.link","args":{"cell":"D8","target":"#Other!A1"}}
{"command":"range.setValues","args":{"range":"A12","values":[[4,"b"],[1,"d"],[3,"a"],[2,"c"]]}}
{"command":"data.filter","args":{"range":"A12:B15"}}
"""


def edits_books(kg_sheet):
    """The edits book as JSON and as a package, made by kg-sheet."""
    with tempfile.TemporaryDirectory() as tmp:
        book = pathlib.Path(tmp) / "book.json"
        script = pathlib.Path(tmp) / "script.jsonl"
        script.write_text(EDITS_BOOK_SCRIPT.strip() + "\n")
        subprocess.run([kg_sheet, "new", str(book)], check=True, stdout=subprocess.DEVNULL)
        subprocess.run([kg_sheet, "exec", str(book), "--script", str(script)], check=True,
                       stdout=subprocess.DEVNULL)
        package = pathlib.Path(tmp) / "book.xlsx"
        subprocess.run([kg_sheet, "convert", str(book), str(package)], check=True, stdout=subprocess.DEVNULL)
        return book.read_bytes(), package.read_bytes()


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    OUT.mkdir(parents=True, exist_ok=True)
    book_json, book_xlsx = edits_books(sys.argv[1])
    every = list(EDIT_LISTS)
    books = [
        ("objects-book", JSON, ROOT / "components/engine/tests/data/io_objects_book.json", every),
        ("compact-book", JSON, ROOT / "components/engine/tests/data/io_compact_book.json", ["lines", "cells", "back"]),
        ("rich-book", JSON, ROOT / "fuzz/tests/data/workbook_json/seed-rich-book.json", ["sheets", "sort-move"]),
        ("sheet-features", XLSX | PARTS, ROOT / "fuzz/tests/data/xlsx_package/seed-calc-sheet-features.parts",
         ["lines", "cells", "back", "move-sort-back"]),
        ("controls", XLSX, ROOT / "fuzz/tests/data/xlsx_package/seed-objects-controls.xlsx", ["lines", "edge"]),
        ("table-slicers", XLSX, ROOT / "fuzz/tests/data/xlsx_package/seed-table-slicers.xlsx", ["cells", "sheets"]),
        ("shared-formulas", XLSX, ROOT / "fuzz/tests/data/xlsx_package/seed-shared-formulas.xlsx", ["lines", "sort-move"]),
        ("calc-book", ODS, ROOT / "fuzz/tests/data/ods_package/seed-calc-book.ods", ["lines", "sheets", "back", "move-sort-back"]),
        ("edits-book", JSON, book_json, ["sheets"]),
        ("edits-book", XLSX | PARTS, parts_form(book_xlsx), every),
    ]
    for name, kind, path, lists in books:
        body = path if isinstance(path, bytes) else path.read_bytes()
        for edits_name in lists:
            data = seed(kind & 3, EDIT_LISTS[edits_name], body)
            if kind & PARTS:
                data = bytes([data[0] | PARTS]) + data[1:]
                edits_name += ".parts"
            (OUT / f"seed-{name}-{edits_name}").write_bytes(data)


def parts_form(package):
    """A package's parts as NUL-separated "name\\ncontent" pieces."""
    with zipfile.ZipFile(io.BytesIO(package)) as z:
        return b"\0".join(n.encode() + b"\n" + z.read(n) for n in z.namelist())


if __name__ == "__main__":
    main()
