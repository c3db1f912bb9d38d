#!/usr/bin/python3
"""Frozen panes of an OpenDocument spreadsheet's view, as LibreOffice Calc
shows them: where the frozen strips start, where they split and where the
scrolling pane starts.

    /usr/bin/python3 scripts/calc_ods_frozen_strips.py make OUT_DIR
    /usr/bin/python3 scripts/calc_ods_frozen_strips.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...]

"make" writes OUT_DIR/frozen_strips.ods, one sheet a case of CASES, each
sheet's view written as a window saves one (a window without a screen
saves no view): its split modes and positions and the first column and
row of each pane (PositionLeft, PositionRight, PositionTop,
PositionBottom), some of them values no window writes (negative, past the
sheet, not numbers). The other form reports, per sheet, what
scripts/calc_frozen_panes.py reports: whether it is frozen, the split row
and column and the first row and column of each pane.

Calc's report on the book, taken once, is the table of the test
OdsImport.FrozenStripsStartWhereCalcShowsThem (io_ods_import_test.cpp);
the CTest kg-sheet_cli_calc_ods_frozen_strips checks that Calc shows the
same panes in kg-sheet's conversion of the book to a spreadsheet package."""
import os

import calc_bridge as bridge  # beside this script, on its path
frozen_panes = bridge.load_script("calc_frozen_panes").frozen_panes
item = bridge.config_item

# name: (HorizontalSplitMode, VerticalSplitMode, HorizontalSplitPosition,
# VerticalSplitPosition, PositionLeft, PositionRight, PositionTop,
# PositionBottom), each written as it stands.
CASES = [
    ("rows", (0, 2, 0, 3, 0, 0, 0, 3)),
    ("columns", (2, 0, 2, 0, 0, 2, 0, 0)),
    ("both", (2, 2, 1, 3, 0, 1, 0, 3)),
    ("scrolled", (2, 2, 4, 49, 2, 5, 39, 54)),
    ("scrolled_rows", (0, 2, 0, 49, 3, 0, 39, 60)),
    ("scrolled_columns", (2, 0, 6, 0, 4, 9, 7, 20)),
    ("negative", (2, 2, 3, 5, -2, 4, -7, 9)),
    ("huge", (2, 2, 3, 5, 99999999, 4, 99999999, 9)),
    ("last_row", (2, 2, 3, 5, 0, 4, 1048575, 9)),
    ("past_last_row", (2, 2, 3, 5, 16384, 4, 1048576, 9)),
    ("words", (2, 2, 3, 5, "left", "x", "1e3", "")),
    ("strips_past_split", (2, 2, 3, 5, 6, 7, 8, 12)),
    ("scroll_before_split", (2, 2, 3, 5, 1, 0, 2, 1)),
]


def table(name, case):
    hmode, vmode, hpos, vpos, left, right, top, bottom = case
    return ('<config:config-item-map-entry config:name="%s">' % name + item("CursorPositionX", "int", 0) +
            item("CursorPositionY", "int", 0) + item("HorizontalSplitMode", "short", hmode) +
            item("VerticalSplitMode", "short", vmode) + item("HorizontalSplitPosition", "int", hpos) +
            item("VerticalSplitPosition", "int", vpos) + item("ActiveSplitRange", "short", 2) +
            item("PositionLeft", "int", left) + item("PositionRight", "int", right) +
            item("PositionTop", "int", top) + item("PositionBottom", "int", bottom) + item("ZoomType", "short", 0) +
            item("ZoomValue", "int", 100) + item("PageViewZoomValue", "int", 60) +
            item("ShowGrid", "boolean", "true") + '</config:config-item-map-entry>')


VIEW = ('<config:config-item-set config:name="ooo:view-settings"><config:config-item-map-indexed config:name="Views">'
        '<config:config-item-map-entry>' + item("ViewId", "string", "view1") +
        '<config:config-item-map-named config:name="Tables">' + ''.join(table(n, c) for n, c in CASES) +
        '</config:config-item-map-named>' + item("ActiveTable", "string", CASES[0][0]) +
        item("ZoomType", "short", 0) + item("ZoomValue", "int", 100) + item("PageViewZoomValue", "int", 60) +
        item("ShowPageBreakPreview", "boolean", "false") + item("ShowGrid", "boolean", "true") +
        '</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set>')


def build(doc):
    doc.Sheets.getByIndex(0).Name = CASES[0][0]
    for i, (name, _) in enumerate(CASES[1:], start=1):
        doc.Sheets.insertNewByName(name, i)
    for i in range(len(CASES)):
        bridge.fill_cells(doc.Sheets.getByIndex(i), {"A1": "sheet %d" % (i + 1)})


def make(out_dir):
    path = os.path.join(out_dir, "frozen_strips.ods")
    bridge.make_new_book(path, build)
    bridge.put_view_settings(path, VIEW)


if __name__ == "__main__":
    bridge.make_or_report(make, frozen_panes)
