#!/usr/bin/python3
"""What LibreOffice Calc finds of a book's sheets: one line per sheet in
tab order, "NAME<TAB>shown|hidden<TAB>CHARTS" (the number of charts on it;
Calc opens a chart sheet as a sheet holding its chart).

    /usr/bin/python3 scripts/calc_sheet_list.py BOOK OUT [PORT]
"""
import sys

import calc_bridge as bridge  # beside this script, on its path


def sheet_lines(desktop, book):
    doc = bridge.open_document(desktop, book)
    try:
        lines = []
        for i in range(doc.Sheets.Count):
            sheet = doc.Sheets.getByIndex(i)
            lines.append("%s\t%s\t%d" % (sheet.Name, "shown" if sheet.IsVisible else "hidden",
                                         len(sheet.getCharts().getElementNames())))
        return "\n".join(lines) + "\n"
    finally:
        doc.close(True)


def main():
    book, out_path = sys.argv[1], sys.argv[2]
    office, ctx = bridge.connect(int(sys.argv[3]) if len(sys.argv) > 3 else None)
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        text = sheet_lines(desktop, book)
        with open(out_path, "w", encoding="utf-8") as f:
            f.write(text)
    finally:
        bridge.end_office(office)


if __name__ == "__main__":
    main()
