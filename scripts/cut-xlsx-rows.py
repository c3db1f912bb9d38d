#!/usr/bin/env python3
"""Writes a copy of a one-sheet package of ours with only its first ROWS
rows (the rows' numbers as written, the dimension mended), for the
comparisons that need a shorter list of the same shape:

  scripts/cut-xlsx-rows.py IN.xlsx OUT.xlsx ROWS
"""
import re
import sys
import zipfile

SHEET = "xl/worksheets/sheet1.xml"


def cut(xml, rows):
    end = xml.find("</sheetData>")
    at = xml.find('<row r="%d"' % (rows + 1))
    if end < 0:
        sys.exit("no sheetData in " + SHEET)
    if 0 <= at < end:
        xml = xml[:at] + xml[end:]
    return re.sub(r'<dimension ref="([A-Z]+\d+):([A-Z]+)\d+"/>', r'<dimension ref="\g<1>:\g<2>%d"/>' % rows, xml, count=1)


def main():
    source, target, rows = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for info in zin.infolist():
            data = zin.read(info.filename)
            if info.filename == SHEET:
                data = cut(data.decode("utf-8"), rows).encode("utf-8")
            zout.writestr(info, data, zipfile.ZIP_DEFLATED)


main()
