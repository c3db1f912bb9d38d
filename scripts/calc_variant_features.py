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
    for c, r, cell, found in sheet_features.content_cells(sheet, used):
        if kind in (None, found):
            yield c, r, cell


# What look_of reads of a cell, in one call over the bridge.
_LOOK = ("NumberFormat", "CharFontName", "CharHeight", "CharWeight", "CharPosture", "CharColor", "CellBackColor",
         "BottomBorder", "IsTextWrapped")


def format_code(formats, key, codes=None):
    """The code of the number format `key`; `codes` (a dict) keeps those
    asked before."""
    if codes is None:
        return formats.getByKey(key).FormatString
    if key not in codes:
        codes[key] = formats.getByKey(key).FormatString
    return codes[key]


def look_of(formats, cell, codes=None):
    return look_from(formats, cell.getPropertyValues(_LOOK), codes)


def look_from(formats, values, codes=None):
    """look_of's answer from the values of _LOOK read already."""
    key, font, size, weight, posture, colour, back, border, wrap = values
    return {"format": format_code(formats, key, codes), "font": font,
            "size": round(size, 1), "bold": weight > 100,
            "italic": posture.value != "NONE", "colour": colour,
            "back": back, "bottom": [border.LineWidth > 0, border.Color if border.LineWidth else 0],
            "wrap": wrap}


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


def features(doc, details=None):
    """The report; with `details`, (property names, make), each listed
    cell's "details" too: make(doc, values of the names, codes), the names
    read in the same call over the bridge as the cell's look."""
    controller = doc.CurrentController
    out = []
    codes = {}
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        cells = sheet_features.content_cells(sheet, sheet_features.used_area(sheet))
        found = sheet_features.sheet_features(doc, i, controller, cells)
        if details is None:
            found["looks"] = {col_row(c, r): look_of(doc.NumberFormats, cell, codes) for c, r, cell, _ in cells}
        else:
            names, make = details
            found["looks"], found["details"] = {}, {}
            for c, r, cell, _ in cells:
                values = cell.getPropertyValues(_LOOK + tuple(names))
                found["looks"][col_row(c, r)] = look_from(doc.NumberFormats, values[:len(_LOOK)], codes)
                found["details"][col_row(c, r)] = make(doc, values[len(_LOOK):], codes)
        runs = {col_row(c, r): runs_of(cell) for c, r, cell, kind in cells if kind == "TEXT"}
        found["runs"] = {ref: found_runs for ref, found_runs in runs.items() if len(found_runs) > 1}
        arrays = {col_row(c, r): array_of(sheet, c, r) for c, r, _, kind in cells if kind == "FORMULA"}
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
