#!/usr/bin/python3
"""The frozen panes LibreOffice Calc finds in a book, sheet by sheet, as
JSON: whether the sheet is frozen, the row and column of the split (the
first row below it and column right of it, from 0) and the first row and
column each of the window's panes shows, in Calc's order of panes.

    /usr/bin/python3 scripts/calc_frozen_panes.py BOOK OUT.json [PORT]

The CTest kg-sheet_cli_xlsx_calc_frozen_strips compares this for a book
kg-sheet wrote whose frozen strips start below row 1 and right of
column A, as a freeze made while scrolled leaves them."""
import calc_bridge as bridge  # beside this script, on its path


def frozen_panes(doc):
    controller = doc.CurrentController
    sheets = []
    for i in range(doc.Sheets.Count):
        controller.setActiveSheet(doc.Sheets.getByIndex(i))
        panes = []
        for k in range(controller.getCount()):
            pane = controller.getByIndex(k)
            panes.append([pane.getFirstVisibleRow(), pane.getFirstVisibleColumn()])
        sheets.append({"frozen": controller.hasFrozenPanes(), "split": [controller.SplitRow, controller.SplitColumn],
                       "panes": panes})
    return sheets


def main():
    bridge.dump_document_json(frozen_panes)


if __name__ == "__main__":
    main()
