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

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name):
    spec = importlib.util.spec_from_file_location(name, os.path.join(HERE, name + ".py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


bridge = load("calc_bridge")
sheet_features = load("calc_sheet_features")
col_row = sheet_features.col_row


def looks_of(doc, sheet, used):
    formats = doc.NumberFormats
    out = {}
    for r in range(used.StartRow, used.EndRow + 1):
        for c in range(used.StartColumn, used.EndColumn + 1):
            cell = sheet.getCellByPosition(c, r)
            if cell.Type.value == "EMPTY":
                continue
            border = cell.BottomBorder
            look = {"format": formats.getByKey(cell.NumberFormat).FormatString, "font": cell.CharFontName,
                    "size": round(cell.CharHeight, 1), "bold": cell.CharWeight > 100,
                    "italic": cell.CharPosture.value != "NONE", "colour": cell.CharColor,
                    "back": cell.CellBackColor, "bottom": [border.LineWidth > 0, border.Color if border.LineWidth else 0],
                    "wrap": cell.IsTextWrapped}
            out[col_row(c, r)] = look
    return out


def runs_of(sheet, used):
    out = {}
    for r in range(used.StartRow, used.EndRow + 1):
        for c in range(used.StartColumn, used.EndColumn + 1):
            cell = sheet.getCellByPosition(c, r)
            if cell.Type.value != "TEXT":
                continue
            runs = []
            paragraphs = cell.getText().createEnumeration()
            while paragraphs.hasMoreElements():
                portions = paragraphs.nextElement().createEnumeration()
                while portions.hasMoreElements():
                    p = portions.nextElement()
                    if p.TextPortionType != "Text" or not p.getString():
                        continue
                    runs.append([p.getString(), p.CharWeight > 100, p.CharColor])
            if len(runs) > 1:
                out[col_row(c, r)] = runs
    return out


def arrays_of(sheet, used):
    out = {}
    for r in range(used.StartRow, used.EndRow + 1):
        for c in range(used.StartColumn, used.EndColumn + 1):
            cell = sheet.getCellRangeByPosition(c, r, c, r)
            if sheet.getCellByPosition(c, r).Type.value != "FORMULA":
                continue
            cursor = sheet.createCursorByRange(cell)
            try:
                cursor.collapseToCurrentArray()
            except Exception:
                continue
            a = cursor.getRangeAddress()
            if (a.StartColumn, a.StartRow) == (c, r) and cursor.getArrayFormula():
                out[col_row(c, r)] = [sheet_features.address_text(a), cursor.getArrayFormula()]
    return out


def features(doc):
    controller = doc.CurrentController
    out = []
    for i in range(doc.Sheets.Count):
        found = sheet_features.sheet_features(doc, i, controller)
        sheet = doc.Sheets.getByIndex(i)
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        used = cursor.getRangeAddress()
        used.StartRow = 0
        used.StartColumn = 0
        found["looks"] = looks_of(doc, sheet, used)
        found["runs"] = runs_of(sheet, used)
        found["arrays"] = arrays_of(sheet, used)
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
