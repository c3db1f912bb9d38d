#!/usr/bin/python3
"""The view of an OpenDocument spreadsheet made by LibreOffice Calc, and
what Calc finds of it in a book.

    /usr/bin/python3 scripts/calc_ods_view_settings.py make OUT_DIR
    /usr/bin/python3 scripts/calc_ods_view_settings.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...]

"make" writes OUT_DIR/view_settings.ods: sheets "Plain", "Frozen" and
"Bare". Calc is told to hide the column and row headings, which it keeps
in the book's configuration, to colour the tabs of "Frozen" (C00000) and
"Bare" (0070C0), which it keeps in their table styles, and to run the
columns of "Bare" right to left. A window without a screen saves no view,
so the view is written as a window saves one: "Frozen" active, its panes
frozen right of column A and below row 2, its cursor on C5 and a zoom of
150 %; "Bare" without gridlines; "Plain" as a new sheet shows; the tab
colours repeated. The other form reports, as JSON, the active sheet,
whether the headings show, and per sheet its zoom, frozen panes, cursor,
tab colour (-1 for none) and whether its columns run right to left.

The CTest kg-sheet_cli_calc_ods_view_settings checks what kg-sheet reads of
view_settings.ods, and that Calc finds the same view in its conversion."""
import os

import calc_bridge as bridge  # beside this script, on its path
sheet_features = bridge.load_script("calc_sheet_features")
item = bridge.config_item
RIGHT_TO_LEFT = 1  # com.sun.star.text.WritingMode2.RL_TB, a sheet's TableLayout


def table(name, cursor, zoom, grid, frozen=None, tab=None):
    """A sheet's entry of the view's "Tables", in the order Calc writes its
    items: the cursor (column, row), the panes frozen right of `frozen`
    columns and below as many rows, or none, the zoom, the gridlines and
    the tab colour, if any."""
    out = ('<config:config-item-map-entry config:name="%s">' % name + item("CursorPositionX", "int", cursor[0]) +
           item("CursorPositionY", "int", cursor[1]))
    columns, rows = frozen or (0, 0)
    mode = 2 if frozen else 0
    out += (item("HorizontalSplitMode", "short", mode) + item("VerticalSplitMode", "short", mode) +
            item("HorizontalSplitPosition", "int", columns) + item("VerticalSplitPosition", "int", rows) +
            item("ActiveSplitRange", "short", 2) + item("PositionLeft", "int", 0) +
            item("PositionRight", "int", columns) + item("PositionTop", "int", 0) +
            item("PositionBottom", "int", rows) + item("ZoomType", "short", 0) + item("ZoomValue", "int", zoom) +
            item("PageViewZoomValue", "int", 60) + item("ShowGrid", "boolean", "true" if grid else "false"))
    if tab is not None:
        out += item("TabColor", "int", tab)
    return out + '</config:config-item-map-entry>'


VIEW = ('<config:config-item-set config:name="ooo:view-settings"><config:config-item-map-indexed config:name="Views">'
        '<config:config-item-map-entry>' + item("ViewId", "string", "view1") +
        '<config:config-item-map-named config:name="Tables">' + table("Plain", (0, 0), 100, True) +
        table("Frozen", (2, 4), 150, True, frozen=(1, 2), tab=0xC00000) +
        table("Bare", (1, 1), 100, False, tab=0x0070C0) +
        '</config:config-item-map-named>' + item("ActiveTable", "string", "Frozen") +
        item("ZoomType", "short", 0) + item("ZoomValue", "int", 150) + item("PageViewZoomValue", "int", 60) +
        item("ShowPageBreakPreview", "boolean", "false") + item("ShowGrid", "boolean", "true") +
        '</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set>')


def build(doc):
    doc.Sheets.getByIndex(0).Name = "Plain"
    doc.Sheets.insertNewByName("Frozen", 1)
    doc.Sheets.insertNewByName("Bare", 2)
    for i in range(3):
        bridge.fill_cells(doc.Sheets.getByIndex(i), {"A1": "sheet %d" % (i + 1), "B2": 2})
    doc.CurrentController.HasColumnRowHeaders = False
    doc.Sheets.getByIndex(1).TabColor = 0xC00000
    doc.Sheets.getByIndex(2).TabColor = 0x0070C0
    doc.Sheets.getByIndex(2).TableLayout = RIGHT_TO_LEFT


def make(out_dir):
    path = os.path.join(out_dir, "view_settings.ods")
    bridge.make_new_book(path, build)
    bridge.put_view_settings(path, VIEW)


def features(doc):
    controller = doc.CurrentController
    out = {"active": controller.ActiveSheet.Name, "headings": controller.HasColumnRowHeaders, "sheets": []}
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        controller.setActiveSheet(sheet)
        cursor = controller.getSelection().getRangeAddress()
        out["sheets"].append({
            "name": sheet.Name,
            "zoom": controller.ZoomValue,
            "frozen": [controller.getSplitColumn(), controller.getSplitRow()] if controller.hasFrozenPanes() else None,
            "cursor": sheet_features.col_row(cursor.StartColumn, cursor.StartRow),
            "tab_color": sheet.TabColor,
            "right_to_left": sheet.TableLayout == RIGHT_TO_LEFT,
        })
    return out


if __name__ == "__main__":
    bridge.make_or_report(make, features)
