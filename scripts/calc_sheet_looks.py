#!/usr/bin/python3
"""What LibreOffice Calc finds, as JSON, of the parts of a book that lie
outside its cells' values: per sheet (by name, in order) the pictures of
its draw page (description and size in 1/100 mm), the number format of a
few probe cells (a whole column's far end, rows 5 to 7 past the used
columns), the notes (cell and text, replies included) and the pivot
tables' names; and for the book its named ranges and database ranges
(tables). With a third path, the book is also stored there as an
OpenDocument spreadsheet, in the same office.

    /usr/bin/python3 scripts/calc_sheet_looks.py BOOK OUT.json [OUT.ods]
"""
import sys

import calc_bridge as bridge  # beside this script, on its path

# Cells whose number format tells a line's format past the used range.
PROBES = ["C1000000", "Z5", "Z6", "Z7"]


# Cells named as the other Calc scripts name them.
col_row = bridge.load_script("calc_sheet_features").col_row


def format_code(doc, cell):
    key = cell.NumberFormat
    return doc.getNumberFormats().getByKey(key).FormatString


def looks(doc):
    sheets = []
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        page = sheet.DrawPage
        pictures = []
        for k in range(page.Count):
            shape = page.getByIndex(k)
            if not shape.ShapeType.endswith("GraphicObjectShape"):
                continue
            pictures.append({"description": shape.Description or shape.Title or shape.Name,
                             "width": shape.Size.Width, "height": shape.Size.Height})
        notes = sheet.getAnnotations()
        comments = [{"cell": col_row(a.Position.Column, a.Position.Row), "text": a.String}
                    for a in (notes.getByIndex(n) for n in range(notes.Count))]
        sheets.append({"name": sheet.Name, "pictures": pictures, "comments": comments,
                       "formats": {p: format_code(doc, sheet.getCellRangeByName(p)) for p in PROBES},
                       "pivots": sorted(sheet.getDataPilotTables().getElementNames())})
    return {"sheets": sheets,
            "names": sorted(doc.NamedRanges.getElementNames()),
            "tables": sorted(doc.DatabaseRanges.getElementNames())}


def main(book, out, ods=None):
    import json
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = bridge.open_document(desktop, book)
        try:
            found = looks(doc)
        except BaseException:
            doc.close(True)
            raise
        with open(out, "w", encoding="utf-8") as f:
            json.dump(found, f, indent=1, sort_keys=True, ensure_ascii=False)
            f.write("\n")
        if ods:
            bridge.store_and_close(doc, ods, "calc8")
        else:
            doc.close(True)
    finally:
        bridge.end_office(office)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(*sys.argv[1:])
