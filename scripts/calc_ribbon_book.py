#!/usr/bin/python3
"""What LibreOffice Calc finds of a book's cells, charts, pivot tables,
sheet filters and comments in one office run, as JSON: {"cells",
"conditionalFormats" (calc_cell_formats.py's answer for the first sheet),
"charts": (calc_sheet_charts.py's answer), "pivots": (calc_pivot_tables.py's
answer), "filters": {sheet name: {"range", "autofilter"}}, "objects":
(calc_sheet_objects.py's answer for the first sheet: its charts' titles and
series colours, its comments)}.

    /usr/bin/python3 scripts/calc_ribbon_book.py BOOK.xlsx OUT.json [PORT]

The full ribbon's program session checks the formats its Home controls
applied, the charts, the PivotTable and the filter its Insert and Data tabs
made, the chart's format pane and the comment."""

import calc_bridge as bridge  # beside this script, on its path
charts = bridge.load_script("calc_sheet_charts")
pivots = bridge.load_script("calc_pivot_tables")
cell_formats = bridge.load_script("calc_cell_formats")
sheet_objects = bridge.load_script("calc_sheet_objects")


def filters(doc):
    out = {}
    unnamed = doc.getPropertyValue("UnnamedDatabaseRanges")
    for i in range(doc.Sheets.Count):
        if unnamed.hasByTable(i):
            db = unnamed.getByTable(i)
            a = db.DataArea
            out[doc.Sheets.getByIndex(i).Name] = {
                "range": [a.StartColumn, a.StartRow, a.EndColumn, a.EndRow], "autofilter": db.AutoFilter}
    return out


def features(doc):
    return dict(cell_formats.features(doc), charts=charts.features(doc), pivots=pivots.features(doc),
                filters=filters(doc), objects=sheet_objects.objects(doc))


if __name__ == "__main__":
    bridge.dump_document_json(features)
