#!/usr/bin/python3
"""What LibreOffice Calc finds in a workbook, as JSON, for the features
users put in their books: everything scripts/calc_variant_features.py
reports, and per sheet its visibility, the cells' rotation, indent,
four borders and two diagonals (line style, width, colour), alignment,
underline and strike-out, cell style and number format, the
conditional formats of every kind (colour scales, data bars, icon sets,
conditions) by range, a split window, the title columns, the page's
scale, first number and order, the names only the sheet knows, and each
chart's kind, series and title.

    /usr/bin/python3 scripts/calc_user_book_features.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...] [--data BOOK OUT.json...]
    /usr/bin/python3 scripts/calc_user_book_features.py --compare CALC.json OURS.json [SHEET!CELL=TEXT]
    /usr/bin/python3 scripts/calc_user_book_features.py --values CALC.json OURS.json

scripts/calc_user_book.py makes such a book; the CTest
kg-sheet_cli_calc_user_book compares the reports of Calc's package and of
kg-sheet's save of it (--compare: every feature but those the read names as
not kept; with SHEET!CELL=TEXT, of a save after that one edit: the cell
shows the text and all else is as before), and of Calc's OpenDocument book and kg-sheet's data-only import
of it (--values: sheet names and cells, formulas as their results, of
reports of the books listed after --data, which hold only those); each
prints the differences it finds and exits 1 when there is one."""
import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "calc_bridge", os.path.join(os.path.dirname(os.path.abspath(__file__)), "calc_bridge.py"))
bridge = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bridge)
variant = bridge.load_script("calc_variant_features")
sheet_features = variant.sheet_features
col_row = sheet_features.col_row


def line_of(line):
    return [line.LineStyle, line.LineWidth, line.Color] if line.LineWidth else None


# What cell_details reads of a cell, in one call over the bridge.
_DETAILS = ("RotateAngle", "ParaIndent", "CellStyle", "TopBorder", "BottomBorder", "LeftBorder", "RightBorder",
            "DiagonalTLBR2", "DiagonalBLTR2", "HoriJustify", "VertJustify", "IsTextWrapped", "ShrinkToFit",
            "CharUnderline", "CharStrikeout", "NumberFormat")


def cell_details(doc, values, codes=None):
    """The details of a cell from the values of _DETAILS."""
    (rotation, indent, style, top, bottom, left, right, down, up, hori, vert, wrapped, shrink, underline, strikeout,
     key) = values
    out = {"rotation": rotation, "indent": indent, "style": style,
           "borders": [line_of(top), line_of(bottom), line_of(left), line_of(right)],
           "diagonals": [line_of(down), line_of(up)],
           "align": [hori.value, vert, wrapped, shrink],
           "decorations": [underline, strikeout],
           "format": variant.format_code(doc.NumberFormats, key, codes)}
    return out


def entry_of(entry):
    kind = entry.Type
    if kind == 1:
        return {"colour_scale": [[e.Type, e.Formula, e.Color] for e in entry.ColorScaleEntries]}
    if kind == 2:
        return {"data_bar": [entry.Color, entry.AxisColor, [[e.Type, e.Formula] for e in entry.DataBarEntries]]}
    if kind == 3:
        return {"icon_set": [entry.Icons, [[e.Type, e.Formula] for e in entry.IconSetEntries]]}
    if kind == 0:
        return {"condition": [entry.Operator, entry.Formula1, entry.Formula2,
                              sheet_features.style_colours(bridge_doc[0], entry.StyleName)]}
    if kind == 4:
        return {"date": [entry.DateType, sheet_features.style_colours(bridge_doc[0], entry.StyleName)]}
    return {"kind": kind}


bridge_doc = [None]


def rules_of(sheet):
    out = []
    for f in sheet.ConditionalFormats.ConditionalFormats:
        ranges = ",".join(sheet_features.address_text(a) for a in f.Range.RangeAddresses)
        out.append([ranges, [entry_of(f.getByIndex(k)) for k in range(f.getCount())]])
    return sorted(out, key=lambda r: r[0])


def chart_of(chart):
    diagram = chart.getFirstDiagram()
    series = []
    for system in diagram.CoordinateSystems:
        for group in system.ChartTypes:
            for s in group.DataSeries:
                series.append([group.ChartType, [seq.Values.SourceRangeRepresentation for seq in s.DataSequences]])
    return {"title": chart.Title.String if chart.HasMainTitle else None, "series": series}


def features(doc):
    bridge_doc[0] = doc
    found = variant.features(doc, (_DETAILS, cell_details))
    controller = doc.CurrentController
    for i, entry in enumerate(found["sheets"]):
        sheet = doc.Sheets.getByIndex(i)
        entry["visible"] = sheet.IsVisible
        entry["rules"] = rules_of(sheet)
        entry["title_columns"] = sheet_features.address_text(sheet.TitleColumns) if sheet.PrintTitleColumns else ""
        page = doc.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
        entry["page"]["scale_to"] = [page.ScaleToPagesX, page.ScaleToPagesY]
        entry["page"]["first_number"] = page.FirstPageNumber
        entry["page"]["down_first"] = page.PrintDownFirst
        entry["names"] = {name: sheet.NamedRanges.getByName(name).Content for name in sheet.NamedRanges.ElementNames}
        controller.setActiveSheet(sheet)
        entry["split"] = ([controller.SplitRow, controller.SplitColumn]
                          if controller.getIsWindowSplit() and not controller.hasFrozenPanes() else None)
        charts = sheet.getCharts()
        entry["chart_details"] = [chart_of(charts.getByIndex(k).getEmbeddedObject()) for k in range(charts.Count)]
    return found


def data_of(doc):
    """The part of the report --values compares, read alone: each sheet's
    name, whether it is shown, and its cells (a read of a book's data need
    not walk its looks, rules, pages and charts)."""
    sheets = []
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        sheets.append({"name": sheet.Name, "visible": sheet.IsVisible,
                       "cells": sheet_features.cells_of(sheet, sheet_features.used_area(sheet))})
    return {"sheets": sheets}


# What a read of the book does not keep, by the path of the report's entry,
# named by the read: a page style's across-then-down order, and the values
# of a linked workbook, which Calc saves without them.
NAMED_LOSSES = ("/down_first", "/cells/C9/text", "/cells/C10/text")


def same_builtin_styles(expected, ours):
    """Calc saves its own "Good" and "Heading 1" under those names without
    a built-in number and, reading its file back, renames them beside its
    own ("Good 1", "Heading 1 2"); kg-sheet writes them as Excel's built-in
    styles of those names (changed, so with their own look), which Calc
    names "Excel Built-in Good". Where the two name one built-in style, the
    expected name becomes ours."""
    import re
    prefix = "Excel Built-in "
    for a, b in zip(expected["sheets"], ours["sheets"]):
        for ref, cell in a.get("details", {}).items():
            got = b.get("details", {}).get(ref, {}).get("style", "")
            if got.startswith(prefix) and re.fullmatch(re.escape(got[len(prefix):]) + r" \d+", cell.get("style", "")):
                cell["style"] = got


def compare(expected, ours):
    differences = bridge.load_script("calc_variant_compare").differences
    same_builtin_styles(expected, ours)
    return [line for line in differences(expected, ours) if not line.split(":")[0].endswith(NAMED_LOSSES)]


def compare_edited(expected, ours, edit):
    """As compare, for a save of the book after one edit ("SHEET!CELL=TEXT"):
    the edited cell shows the text typed in, and everything else is as
    Calc found it in its own package."""
    where, text = edit.split("=", 1)
    name, ref = where.split("!")
    out = []
    for a, b in zip(expected["sheets"], ours["sheets"]):
        if a["name"] == name == b["name"]:
            got = b["cells"].pop(ref, {})
            a["cells"].pop(ref, None)
            if got.get("text") != text:
                out.append("%s!%s text: typed %r, ours %r" % (name, ref, text, got.get("text")))
    return out + compare(expected, ours)


def compare_values(expected, ours):
    """The data an import keeps: the sheets in order (not Calc's hidden
    copies of linked sheets), whether each is shown, and each cell's value,
    or its text for texts and formulas; a paragraph's last space is not
    kept (white space rule);
    a text longer than a package's cell holds (its save is refused; the
    test clears it) and a text Calc itself cannot show again ("Err:540" for
    a link it does not follow) are left out."""
    out = []
    names = [s["name"] for s in expected["sheets"]], [s["name"] for s in ours["sheets"]]
    if names[0] != names[1]:
        out.append("sheets: Calc's book %s, ours %s" % names)
    for a, b in zip(expected["sheets"], ours["sheets"]):
        if a["visible"] != b["visible"]:
            out.append("%s visible: Calc's book %r, ours %r" % (a["name"], a["visible"], b["visible"]))
        for ref, cell in sorted(a["cells"].items()):
            got = b["cells"].get(ref, {})
            key = "value" if "value" in cell else "text"
            if key == "text" and (cell["text"].startswith("Err:5") or len(cell["text"]) > 32767 or
                                  cell["text"].rstrip(" ") == got.get("text")):
                continue
            if cell.get(key) != got.get(key):
                out.append("%s!%s %s: Calc's book %.200r, ours %.200r" % (a["name"], ref, key, cell.get(key), got.get(key)))
    return out


def main():
    import json
    import sys
    if sys.argv[1] in ("--compare", "--values"):
        books = []
        for path in sys.argv[2:4]:
            with open(path, encoding="utf-8") as f:
                books.append(json.load(f))
        if sys.argv[1] == "--compare" and len(sys.argv) > 4:
            found = compare_edited(*books, sys.argv[4])
        else:
            found = (compare if sys.argv[1] == "--compare" else compare_values)(*books)
        for line in found:
            print(line)
        sys.exit(1 if found else 0)
    # The books after "--data" are read for their data alone (data_of).
    args = sys.argv[1:]
    split = args.index("--data") if "--data" in args else len(args)
    port = int(args[2]) if len(args) > 2 and split > 2 and args[2] != "-" else None
    whole = [args[0:2]] + [args[k:k + 2] for k in range(3, split, 2)] if split >= 2 else []
    data = [args[k:k + 2] for k in range(split + 1, len(args), 2)]
    office, ctx = bridge.connect(port)
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        for read, pairs in ((features, whole), (data_of, data)):
            read = bridge.in_office(ctx, read)
            for path, out_path in pairs:
                bridge.report_book(desktop, path, read, out_path)
    finally:
        bridge.end_office(office)


if __name__ == "__main__":
    main()
