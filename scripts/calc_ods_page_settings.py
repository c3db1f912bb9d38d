#!/usr/bin/python3
"""Page settings of an OpenDocument spreadsheet made by LibreOffice Calc that
a sheet's print settings have no place for, and what Calc finds of its print
ranges and of the showing of zero values in a book.

    /usr/bin/python3 scripts/calc_ods_page_settings.py make OUT_DIR
    /usr/bin/python3 scripts/calc_ods_page_settings.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...]

"make" writes OUT_DIR/page_settings.ods: sheet "Ranges" printing two
ranges (A1:B3 and D1:E5) with the Default page style, which prints
gridlines (so Calc writes its list of what prints); sheet "Odd" printing
with the page style "Odd": cell notes and formulas printed, zero values
not, the header set in 5 mm from the left and the footer 3 mm from the
right, a bold header text; sheet "Plain" printing one range (A1:B3) with
the Default page style. The book's view shows zero values blank. The
other form reports, as JSON, each sheet's name and its print ranges in A1
form, and whether the book's view shows zero values.

The CTest kg-sheet_cli_calc_ods_page_settings checks the warnings kg-sheet
gives for page_settings.ods and the print areas Calc finds in its
conversion, and that zeros show blank there as in the book."""
import os

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop
sheet_features = bridge.load_script("calc_sheet_features")

from com.sun.star.table import CellRangeAddress  # noqa: E402  (python3-uno)


def area(sheet, ref):
    """The address of range `ref` ("A1:B3") of sheet index `sheet`."""
    first, last = ref.split(":")
    out = CellRangeAddress()
    out.Sheet = sheet
    out.StartColumn, out.StartRow = ord(first[0]) - ord("A"), int(first[1:]) - 1
    out.EndColumn, out.EndRow = ord(last[0]) - ord("A"), int(last[1:]) - 1
    return out


def build(doc):
    doc.Sheets.getByIndex(0).Name = "Ranges"
    doc.Sheets.insertNewByName("Odd", 1)
    doc.Sheets.insertNewByName("Plain", 2)
    for i in range(3):
        bridge.fill_cells(doc.Sheets.getByIndex(i), {"A1": 1, "B2": 0, "E5": "=A1*2"})
    doc.Sheets.getByIndex(0).setPrintAreas((area(0, "A1:B3"), area(0, "D1:E5")))
    doc.Sheets.getByIndex(2).setPrintAreas((area(2, "A1:B3"),))
    styles = doc.StyleFamilies.getByName("PageStyles")
    styles.getByName("Default").PrintGrid = True
    odd = doc.createInstance("com.sun.star.style.PageStyle")
    styles.insertByName("Odd", odd)
    odd.PrintAnnotations = True
    odd.PrintFormulas = True
    odd.PrintZeroValues = False
    odd.HeaderLeftMargin = 500  # 1/100 mm
    odd.FooterRightMargin = 300
    content = odd.RightPageHeaderContent
    text = content.CenterText
    cursor = text.createTextCursor()
    text.insertString(cursor, "Bold", False)
    cursor.gotoStart(False)
    cursor.gotoEnd(True)
    cursor.CharWeight = 150.0
    odd.RightPageHeaderContent = content
    doc.Sheets.getByIndex(1).PageStyle = "Odd"
    doc.CurrentController.ShowZeroValues = False


def features(doc):
    sheets = []
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        ranges = [sheet_features.col_row(a.StartColumn, a.StartRow) + ":" + sheet_features.col_row(a.EndColumn, a.EndRow)
                  for a in sheet.getPrintAreas()]
        sheets.append({"name": sheet.Name, "print_ranges": ranges})
    return {"sheets": sheets, "show_zeros": doc.CurrentController.ShowZeroValues}


if __name__ == "__main__":
    bridge.make_or_report(lambda out_dir: bridge.make_new_book(os.path.join(out_dir, "page_settings.ods"), build),
                          features)
