#!/usr/bin/python3
"""What LibreOffice Calc finds in a workbook of any format it opens, as
JSON: every sheet feature scripts/calc_sheet_features.py reports, and per
sheet the cells' looks (number format code, font, weight, posture,
colour, fill, bottom border), the formatted runs of texts, array formula
ranges, grouped rows, charts (by type), and the book's defined names.

    /usr/bin/python3 scripts/calc_variant_features.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...]

scripts/gen-calc-variant-fixtures.py writes it for each variant of its
book; the CTest kg-sheet_cli_calc_variants compares it for each variant
and for the same book after kg-sheet read and wrote it."""
import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "calc_bridge", os.path.join(os.path.dirname(os.path.abspath(__file__)), "calc_bridge.py"))
bridge = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bridge)
sheet_features = bridge.load_script("calc_sheet_features")
col_row = sheet_features.col_row


def used_cells(sheet, used, kind=None):
    """(column, row, cell) of every cell of the used area that is not
    empty, or only those of `kind` ("TEXT", "FORMULA")."""
    for r in range(used.StartRow, used.EndRow + 1):
        for c in range(used.StartColumn, used.EndColumn + 1):
            cell = sheet.getCellByPosition(c, r)
            found = cell.Type.value
            if found != "EMPTY" and kind in (None, found):
                yield c, r, cell


def look_of(formats, cell):
    border = cell.BottomBorder
    return {"format": formats.getByKey(cell.NumberFormat).FormatString, "font": cell.CharFontName,
            "size": round(cell.CharHeight, 1), "bold": cell.CharWeight > 100,
            "italic": cell.CharPosture.value != "NONE", "colour": cell.CharColor,
            "back": cell.CellBackColor, "bottom": [border.LineWidth > 0, border.Color if border.LineWidth else 0],
            "wrap": cell.IsTextWrapped}


def runs_of(cell, look=lambda p: [p.CharWeight > 100, p.CharColor]):
    """[text] and the `look` (by default bold, colour) of each run of a
    text's paragraphs."""
    runs = []
    paragraphs = cell.getText().createEnumeration()
    while paragraphs.hasMoreElements():
        portions = paragraphs.nextElement().createEnumeration()
        while portions.hasMoreElements():
            p = portions.nextElement()
            if p.TextPortionType == "Text" and p.getString():
                runs.append([p.getString()] + look(p))
    return runs


def array_of(sheet, c, r):
    """[range, formula] of the array formula a cell starts, or None."""
    cursor = sheet.createCursorByRange(sheet.getCellRangeByPosition(c, r, c, r))
    try:
        cursor.collapseToCurrentArray()
    except Exception:
        return None
    a = cursor.getRangeAddress()
    if (a.StartColumn, a.StartRow) != (c, r) or not cursor.getArrayFormula():
        return None
    return [sheet_features.address_text(a), cursor.getArrayFormula()]


def features(doc):
    controller = doc.CurrentController
    out = []
    for i in range(doc.Sheets.Count):
        found = sheet_features.sheet_features(doc, i, controller)
        sheet = doc.Sheets.getByIndex(i)
        used = sheet_features.used_area(sheet)
        found["looks"] = {col_row(c, r): look_of(doc.NumberFormats, cell) for c, r, cell in used_cells(sheet, used)}
        runs = {col_row(c, r): runs_of(cell) for c, r, cell in used_cells(sheet, used, "TEXT")}
        found["runs"] = {ref: found_runs for ref, found_runs in runs.items() if len(found_runs) > 1}
        arrays = {col_row(c, r): array_of(sheet, c, r) for c, r, _ in used_cells(sheet, used, "FORMULA")}
        found["arrays"] = {ref: array for ref, array in arrays.items() if array}
        charts = sheet.getCharts()
        found["charts"] = [charts.getByIndex(k).getEmbeddedObject().getDiagram().getDiagramType()
                           for k in range(charts.Count)]
        out.append(found)
    names = {}
    for name in doc.NamedRanges.ElementNames:
        names[name] = doc.NamedRanges.getByName(name).Content
    return {"sheets": out, "names": names}


def main():
    bridge.dump_document_json(features)


if __name__ == "__main__":
    main()
