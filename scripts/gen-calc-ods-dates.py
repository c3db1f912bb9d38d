#!/usr/bin/python3
"""Dates about the start of the 1900 system as LibreOffice Calc saves them
in an OpenDocument spreadsheet, made once (headless, through its Python
bridge) into components/engine/tests/data/ods/:

- calc_dates.ods: column A numbers from before Calc's null date
  (1899-12-30) to past 1900-03-01, days and times of day, each in four
  formats (B a date, C a date and time, D a day name and month, E a time
  of day alone);
- calc_dates.shown.tsv: per cell: the cell, the number Calc holds, the
  format code and the text Calc shows.

A book Calc wrote must read back showing the dates Calc shows: before
1900-01-01 (no day of the 1900 system) as the text, from it on as the
calendar date (so Calc's serials 1 to 60 read a day less: the 1900 system
counts a 29 February 1900).

Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-ods-dates.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "ods")
import calc_bridge as bridge  # beside this script, on its path

NUMBERS = [-700000, -1.5, -1, -0.25, 0, 0.09, 0.75, 1, 1.75, 2, 31, 59, 60, 60.5, 61, 62, 45352.25]
FORMATS = ["YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", "DDDD D MMMM", "HH:MM:SS"]


def main():
    from com.sun.star.lang import Locale
    os.makedirs(OUT, exist_ok=True)
    office, ctx = bridge.connect()
    rows = []
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (bridge.prop("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        formats = doc.NumberFormats
        locale = Locale("en", "US", "")
        keys = []
        for code in FORMATS:
            key = formats.queryKey(code, locale, False)
            keys.append(key if key != -1 else formats.addNew(code, locale))
        for r, number in enumerate(NUMBERS):
            sheet.getCellByPosition(0, r).Value = number
            for c, key in enumerate(keys):
                cell = sheet.getCellByPosition(c + 1, r)
                cell.Value = number
                cell.NumberFormat = key
                rows.append((cell.AbsoluteName.split(".")[-1].replace("$", ""), repr(float(number)), FORMATS[c],
                             cell.getString()))
        bridge.store_and_close(doc, os.path.join(OUT, "calc_dates.ods"), "calc8")
    finally:
        bridge.end_office(office)
    with open(os.path.join(OUT, "calc_dates.shown.tsv"), "w", encoding="utf-8") as f:
        f.write("# cell\tnumber\tformat\tshown by Calc (written by scripts/gen-calc-ods-dates.py)\n")
        for row in rows:
            f.write("\t".join(row) + "\n")
    print("wrote %d cells" % len(rows))


if __name__ == "__main__":
    main()
