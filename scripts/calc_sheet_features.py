#!/usr/bin/python3
"""What LibreOffice Calc finds in a spreadsheet package, sheet by sheet, as
JSON: cells (value or text and formula), row heights and column widths,
pictures,
hidden lines, merges, hyperlinks, notes, conditional formats (with the
colours of their styles), validations, the sheet filter, tables (named
database ranges), protection, print areas and page setup, frozen panes.

    /usr/bin/python3 scripts/calc_sheet_features.py BOOK.xlsx OUT.json [PORT]

The CTest kg-sheet_cli_xlsx_calc_sheet compares this for a Calc-made book
and for the same book written by kg-sheet (scripts/gen-calc-xlsx-sheet-fixtures.py
writes the book and Calc's answer for it). Lengths are in 1/100 mm as Calc
reports them, rounded to 0.5 mm, so that a conversion to characters and
points and back compares equal."""

import calc_bridge as bridge  # beside this script, on its path
from xlsx_fixture import col_name  # noqa: E402
prop = bridge.prop


def mm(v):
    """1/100 mm rounded to 0.5 mm."""
    return int(round(v / 50.0)) * 50


def address_text(a):
    start = "%s%d" % (col_name(a.StartColumn), a.StartRow + 1)
    end = "%s%d" % (col_name(a.EndColumn), a.EndRow + 1)
    return start if start == end else start + ":" + end


# What a cell can hold (com.sun.star.sheet.CellFlags), by the Type Calc
# gives such a cell: a value or a date or time, a text, a formula.
_CONTENT_KINDS = ((1 | 2, "VALUE"), (4, "TEXT"), (16, "FORMULA"))


def content_cells(sheet, used):
    """(column, row, cell, kind) of each cell of the used area that is not
    empty, row by row, `kind` the cell's Type ("VALUE", "TEXT", "FORMULA").
    Calc lists the places that hold each kind in one call: asking after
    every place of the area costs two calls over the bridge a place, and
    most of the area is empty."""
    area = sheet.getCellRangeByPosition(used.StartColumn, used.StartRow, used.EndColumn, used.EndRow)
    places = []
    for flags, kind in _CONTENT_KINDS:
        for a in area.queryContentCells(flags).getRangeAddresses():
            places += [(r, c, kind) for r in range(a.StartRow, a.EndRow + 1)
                       for c in range(a.StartColumn, a.EndColumn + 1)]
    return [(c, r, sheet.getCellByPosition(c, r), kind) for r, c, kind in sorted(places)]


def marked_places(sheet, used, marked):
    """(column, row) of each place of the used area for which
    `marked(cell)` holds, row by row, `marked` a question of what the
    place's formatting carries (a merge, conditional formats, a
    validation). Places formatted alike answer alike: Calc gives the groups
    of places formatted alike, one place of each group is asked, and only
    the places of a group whose place answers yes are asked one by one."""
    area = sheet.getCellRangeByPosition(used.StartColumn, used.StartRow, used.EndColumn, used.EndRow)
    places = []
    groups = area.getUniqueCellFormatRanges()
    for g in range(groups.Count):
        addresses = groups.getByIndex(g).getRangeAddresses()
        if not addresses:
            continue
        first = addresses[0]
        if not marked(sheet.getCellRangeByPosition(first.StartColumn, first.StartRow, first.StartColumn, first.StartRow)):
            continue
        places += [(r, c) for a in addresses for r in range(a.StartRow, a.EndRow + 1)
                   for c in range(a.StartColumn, a.EndColumn + 1)]
    return [(c, r) for r, c in sorted(set(places))]


def cells_of(sheet, used, cells=None):
    """Each cell that is not empty: its text, and its formula or value and
    the addresses of its links. `cells` are the area's content_cells, when
    the caller has them already."""
    out = {}
    for c, r, cell, kind in content_cells(sheet, used) if cells is None else cells:
        entry = {"text": cell.String}
        if kind == "FORMULA":
            entry["formula"] = cell.Formula
        elif kind == "VALUE":
            entry["value"] = cell.Value
        fields = []
        # Only a text has fields (a link is one).
        if kind == "TEXT":
            try:
                enum = cell.getTextFields().createEnumeration()
                while enum.hasMoreElements():
                    f = enum.nextElement()
                    if f.PropertySetInfo.hasPropertyByName("URL"):
                        fields.append(f.URL)
            except Exception:
                pass
        if fields:
            entry["links"] = fields
        out[col_row(c, r)] = entry
    return out


def col_row(c, r):
    s = ""
    c += 1
    while c:
        c, k = divmod(c - 1, 26)
        s = chr(65 + k) + s
    return "%s%d" % (s, r + 1)


def style_colours(doc, name):
    try:
        style = doc.StyleFamilies.getByName("CellStyles").getByName(name)
        return {"back": style.CellBackColor, "font": style.CharColor, "bold": style.CharWeight > 100}
    except Exception:
        return None


def used_area(sheet):
    """The range from A1 to the end of the sheet's used area."""
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    used = cursor.getRangeAddress()
    used.StartRow = 0
    used.StartColumn = 0
    return used


def manual_breaks(sheet):
    """The rows and the columns (0-based) before which the sheet has a page
    break set by hand. Calc lists the automatic breaks with them, and with
    no print area it paginates the whole sheet for that: some 20,000 rows'
    breaks a sheet, a tenth of a second to make and bring over the bridge.
    A one-cell print area, set for the question and then put back as it
    was, leaves it one page to break, while the breaks set by hand stay
    where they are, inside the sheet's used area or past it."""
    areas = sheet.getPrintAreas()
    sheet.setPrintAreas((sheet.getCellRangeByPosition(0, 0, 0, 0).getRangeAddress(),))
    try:
        return ([b.Position for b in sheet.getRowPageBreaks() if b.ManualBreak],
                [b.Position for b in sheet.getColumnPageBreaks() if b.ManualBreak])
    finally:
        sheet.setPrintAreas(areas)


def sheet_features(doc, index, controller, cells=None):
    """The sheet's features; `cells` are its used area's content_cells, when
    the caller has them already."""
    sheet = doc.Sheets.getByIndex(index)
    used = used_area(sheet)
    out = {"name": sheet.Name, "cells": cells_of(sheet, used, cells)}
    rows, cols = {}, {}
    # A row of the height untouched rows have is not listed, set by hand or not.
    standard = mm(sheet.Rows.getByIndex(used.EndRow + 100).Height)
    for r in range(0, used.EndRow + 3):
        visible, optimal, height = sheet.Rows.getByIndex(r).getPropertyValues(("IsVisible", "OptimalHeight", "Height"))
        info = {}
        if not visible:
            info["hidden"] = True
        if not optimal and mm(height) != standard:
            info["height"] = mm(height)
        if info:
            rows[str(r + 1)] = info
    for c in range(0, used.EndColumn + 3):
        visible, width = sheet.Columns.getByIndex(c).getPropertyValues(("IsVisible", "Width"))
        info = {}
        if not visible:
            info["hidden"] = True
        info["width"] = mm(width)
        cols[col_row(c, 0)[:-1]] = info
    out["rows"], out["cols"] = rows, cols
    merges = []
    for c, r in marked_places(sheet, used, lambda cell: cell.getIsMerged()):
        cell = sheet.getCellRangeByPosition(c, r, c, r)
        if cell.getIsMerged():
            cur = sheet.createCursorByRange(cell)
            cur.collapseToMergedArea()
            merges.append(address_text(cur.getRangeAddress()))
    out["merges"] = sorted(set(merges))
    notes = {}
    for i in range(sheet.Annotations.Count):
        a = sheet.Annotations.getByIndex(i)
        notes[col_row(a.Position.Column, a.Position.Row)] = {"text": a.String, "shown": a.IsVisible}
    out["notes"] = notes
    # Conditional formats and validations, by the cell that starts them.
    formats, validations = {}, {}
    for c, r in marked_places(sheet, used, lambda cell: cell.ConditionalFormat.Count or
                              cell.Validation.Type.value != "ANY"):
        cell = sheet.getCellByPosition(c, r)
        cf = cell.ConditionalFormat
        if cf.Count:
            entries = []
            for k in range(cf.Count):
                e = cf.getByIndex(k)
                entries.append({"operator": e.Operator.value, "formula1": e.Formula1, "formula2": e.Formula2,
                                "style": style_colours(doc, e.StyleName)})
            formats[col_row(c, r)] = entries
        v = cell.Validation
        if v.Type.value != "ANY":
            # The operator means nothing to lists and custom formulas.
            compares = v.Type.value not in ("LIST", "CUSTOM")
            validations[col_row(c, r)] = {
                "type": v.Type.value, "operator": v.Operator.value if compares else "", "formula1": v.Formula1,
                "formula2": v.Formula2, "error": v.ErrorMessage, "error_title": v.ErrorTitle,
                "show_error": v.ShowErrorMessage, "input": v.InputMessage, "show_input": v.ShowInputMessage,
                "ignore_blank": v.IgnoreBlankCells}
    out["conditional_formats"] = formats
    out["validations"] = validations
    # The sheet's filter: Calc keeps it as the sheet's unnamed database range.
    unnamed = doc.getPropertyValue("UnnamedDatabaseRanges")
    if unnamed.hasByTable(index):
        db = unnamed.getByTable(index)
        fields = [{"field": f.Field, "operator": f.Operator.value, "value": f.StringValue if f.IsNumeric is False else f.NumericValue}
                  for f in db.getFilterDescriptor().FilterFields]
        out["filter"] = {"range": address_text(db.DataArea), "autofilter": db.AutoFilter, "fields": fields}
    tables = []
    for name in doc.DatabaseRanges.ElementNames:
        db = doc.DatabaseRanges.getByName(name)
        if db.DataArea.Sheet != index:
            continue
        tables.append({"name": name, "range": address_text(db.DataArea), "header": db.ContainsHeader,
                       "totals": db.TotalsRow, "autofilter": db.AutoFilter})
    out["tables"] = tables
    out["protected"] = sheet.isProtected()
    out["print_areas"] = [address_text(a) for a in sheet.getPrintAreas()]
    out["title_rows"] = address_text(sheet.TitleRows) if sheet.PrintTitleRows else ""
    page = doc.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
    header = page.RightPageHeaderContent
    footer = page.RightPageFooterContent
    out["page"] = {
        "landscape": page.IsLandscape, "width": mm(page.Width), "height": mm(page.Height),
        "margins": [mm(page.LeftMargin), mm(page.RightMargin), mm(page.TopMargin), mm(page.BottomMargin)],
        "header": [header.LeftText.String, header.CenterText.String, header.RightText.String] if page.HeaderIsOn else None,
        "footer": [footer.LeftText.String, footer.CenterText.String, footer.RightText.String] if page.FooterIsOn else None,
        "grid": page.PrintGrid, "headers": page.PrintHeaders, "center_h": page.CenterHorizontally,
        "center_v": page.CenterVertically, "scale": page.PageScale,
    }
    out["row_breaks"] = manual_breaks(sheet)[0]
    out["tab_color"] = sheet.TabColor
    pictures = []
    for i in range(sheet.DrawPage.Count):
        shape = sheet.DrawPage.getByIndex(i)
        if shape.ShapeType == "com.sun.star.drawing.CaptionShape":
            continue  # a note's box: the notes are compared by text and visibility
        pictures.append({"kind": shape.ShapeType, "x": mm(shape.Position.X), "y": mm(shape.Position.Y),
                         "width": mm(shape.Size.Width), "height": mm(shape.Size.Height),
                         "description": shape.Description if shape.PropertySetInfo.hasPropertyByName("Description") else ""})
    out["pictures"] = pictures
    if controller is not None:
        controller.setActiveSheet(sheet)
        out["frozen"] = [controller.SplitRow, controller.SplitColumn] if controller.hasFrozenPanes() else None
    return out


def features(doc):
    controller = doc.CurrentController
    return [sheet_features(doc, i, controller) for i in range(doc.Sheets.Count)]


def main():
    bridge.dump_document_json(features)


if __name__ == "__main__":
    main()
