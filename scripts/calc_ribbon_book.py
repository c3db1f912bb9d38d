#!/usr/bin/python3
"""What LibreOffice Calc finds of a book's charts, pivot tables and sheet
filters in one office run, as JSON: {"charts": (calc_sheet_charts.py's
answer), "pivots": (calc_pivot_tables.py's answer), "filters": {sheet name:
{"range", "autofilter"}}}.

    /usr/bin/python3 scripts/calc_ribbon_book.py BOOK.xlsx OUT.json [PORT]

The full ribbon's program session checks the charts, the PivotTable and the
filter its Insert and Data tabs made."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
bridge_module = importlib.util.spec_from_file_location("calc_bridge", os.path.join(HERE, "calc_bridge.py"))
bridge = importlib.util.module_from_spec(bridge_module)
bridge_module.loader.exec_module(bridge)
charts = bridge.load_script("calc_sheet_charts")
pivots = bridge.load_script("calc_pivot_tables")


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
    return {"charts": charts.features(doc), "pivots": pivots.features(doc), "filters": filters(doc)}


if __name__ == "__main__":
    bridge.dump_document_json(features)
