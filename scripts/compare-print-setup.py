#!/usr/bin/python3
"""Small books, one page setting each, printed by `kg-sheet pdf` and by
LibreOffice's headless conversion (one office start for all), compared page
by page: page count, page size, which cells fall on which page, header and
footer texts, and the height of a cell's text (which the page's scale
sets). Each cell holds its own address in lower case ("b7"), so a
page's text names the cells it shows.

    /usr/bin/python3 scripts/compare-print-setup.py KG_SHEET OUT_DIR

Writes OUT_DIR/NAME.xlsx, NAME.kg.pdf, NAME.calc.pdf and a PNG of each
PDF's first pages (pdftoppm) to look at; prints a table of what differs.
Calc's answers are a second reading, not the reference: a difference is a
fault only where ours departs from what the setting means."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xlsx_fixture import CT, DECL, MAIN, REL, col_name, rels, write_package  # noqa: E402


PS = '<pageSetup paperSize="%s" orientation="%s"%s/>'


def sheet_xml(rows, cols, setup):
    data = []
    for r in range(1, rows + 1):
        cells = "".join('<c r="%s%d" t="inlineStr"><is><t>%s%d</t></is></c>' % (col_name(c), r, col_name(c).lower(), r)
                        for c in range(cols))
        data.append('<row r="%d" ht="15" customHeight="1">%s</row>' % (r, cells))
    margins = setup.get("pageMargins", '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>')
    # Rows of a stated height and a paper named: Calc's own defaults for
    # both differ from the file's, which would hide what the setting does.
    page = setup.get("pageSetup", PS % (9, "portrait", "") if setup.get("paper", True) else "")
    return (DECL + '<worksheet xmlns="%s" xmlns:r="%s">' % (MAIN, REL) + setup.get("sheetPr", "")
            + '<sheetFormatPr defaultRowHeight="15" customHeight="1"/><cols><col min="1" max="64" width="9.140625" customWidth="1"/></cols>'
            + "<sheetData>%s</sheetData>" % "".join(data) + setup.get("printOptions", "") + margins
            + page + setup.get("headerFooter", "") + setup.get("breaks", "") + "</worksheet>")


def book(path, rows, cols, setup, names=""):
    workbook = (DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="%s" sheetId="1" r:id="rId1"/></sheets>'
                % (MAIN, REL, setup.get("sheetName", "Data")) + (("<definedNames>%s</definedNames>" % names) if names else "") + "</workbook>")
    styles = (DECL + '<styleSheet xmlns="%s"><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
              '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
              '<borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs>'
              '<cellXfs count="1"><xf xfId="0"/></cellXfs></styleSheet>' % MAIN)
    types = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="%sspreadsheetml.sheet.main+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sspreadsheetml.worksheet+xml"/>'
             '<Override PartName="/xl/styles.xml" ContentType="%sspreadsheetml.styles+xml"/></Types>' % (CT, CT, CT))
    write_package(path, [
        ("[Content_Types].xml", types),
        ("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml"),
                                             ("rId2", "styles", "styles.xml")])),
        ("xl/styles.xml", styles),
        ("xl/worksheets/sheet1.xml", sheet_xml(rows, cols, setup)),
    ])


# name: (rows, columns, worksheet parts, defined names)
BOOKS = {
    "plain": (80, 14, {"paper": False}, ""),
    "a4-landscape": (80, 14, {"pageSetup": PS % (9, "landscape", "")}, ""),
    "letter-portrait": (80, 14, {"pageSetup": PS % (1, "portrait", "")}, ""),
    "wide-margins": (80, 14, {"pageMargins": '<pageMargins left="2" right="2" top="2" bottom="2" header="0.5" footer="0.5"/>'}, ""),
    "scale-50": (120, 20, {"pageSetup": PS % (9, "portrait", ' scale="50"')}, ""),
    "fit-1-wide": (120, 20, {"sheetPr": '<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>',
                             "pageSetup": PS % (9, "portrait", ' fitToWidth="1" fitToHeight="0"')}, ""),
    "fit-1-by-1": (120, 20, {"sheetPr": '<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>',
                             "pageSetup": PS % (9, "portrait", ' fitToWidth="1" fitToHeight="1"')}, ""),
    "fit-2-by-3": (200, 30, {"sheetPr": '<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>',
                             "pageSetup": PS % (9, "portrait", ' fitToWidth="2" fitToHeight="3"')}, ""),
    "print-area": (80, 14, {}, '<definedName name="_xlnm.Print_Area" localSheetId="0">Data!$C$5:$F$20</definedName>'),
    "print-titles": (120, 20, {}, '<definedName name="_xlnm.Print_Titles" localSheetId="0">Data!$A:$A,Data!$1:$2</definedName>'),
    "row-col-breaks": (80, 14, {"breaks": '<rowBreaks count="1" manualBreakCount="1"><brk id="10" max="16383" man="1"/></rowBreaks>'
                                          '<colBreaks count="1" manualBreakCount="1"><brk id="3" max="1048575" man="1"/></colBreaks>'}, ""),
    "header-footer": (120, 14, {"headerFooter": '<headerFooter><oddHeader>&amp;Lleft &amp;A&amp;Cpage &amp;P of &amp;N&amp;Rfile &amp;F</oddHeader>'
                                                '<oddFooter>&amp;C&amp;"Arial,Bold"&amp;12foot &amp;P</oddFooter></headerFooter>'}, ""),
    "first-page-7": (120, 14, {"pageSetup": PS % (9, "portrait", ' firstPageNumber="7" useFirstPageNumber="1"'),
                               "headerFooter": '<headerFooter><oddFooter>&amp;Cpage &amp;P of &amp;N</oddFooter></headerFooter>'}, ""),
    "centred": (10, 3, {"printOptions": '<printOptions horizontalCentered="1" verticalCentered="1"/>'}, ""),
    "grid-headings": (30, 5, {"printOptions": '<printOptions headings="1" gridLines="1"/>'}, ""),
    "fit-without-flag": (120, 20, {"pageSetup": PS % (9, "portrait", ' scale="50" fitToWidth="1" fitToHeight="1"')}, ""),
    "fit-flag-defaults": (120, 20, {"sheetPr": '<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>'}, ""),
    "fit-and-breaks": (120, 20, {"sheetPr": '<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>',
                                 "pageSetup": PS % (9, "portrait", ' fitToWidth="1" fitToHeight="0"'),
                                 "breaks": '<rowBreaks count="1" manualBreakCount="1"><brk id="30" max="16383" man="1"/></rowBreaks>'}, ""),
    "first-even-pages": (120, 14, {"headerFooter": '<headerFooter differentOddEven="1" differentFirst="1"><oddHeader>&amp;Codd &amp;P</oddHeader>'
                                                   '<evenHeader>&amp;Ceven &amp;P</evenHeader><firstHeader>&amp;Cfirst &amp;P</firstHeader></headerFooter>'}, ""),
    "page-arithmetic": (120, 14, {"headerFooter": '<headerFooter><oddHeader>&amp;Cnext &amp;P+1 before &amp;P-1 amp &amp;&amp; sheet &amp;A</oddHeader></headerFooter>'}, ""),
    "titles-in-area": (120, 20, {}, '<definedName name="_xlnm.Print_Area" localSheetId="0">Data!$C$10:$F$110</definedName>'
                                    '<definedName name="_xlnm.Print_Titles" localSheetId="0">Data!$1:$1</definedName>'),
    "titles-headings": (120, 20, {"printOptions": '<printOptions headings="1"/>'},
                        '<definedName name="_xlnm.Print_Titles" localSheetId="0">Data!$1:$2</definedName>'),
    "two-areas": (80, 14, {}, '<definedName name="_xlnm.Print_Area" localSheetId="0">Data!$A$1:$B$5,Data!$D$10:$E$12</definedName>'),
    "quoted-sheet-titles": (120, 14, {"sheetName": "My Data"},
                            '<definedName name="_xlnm.Print_Titles" localSheetId="0">\'My Data\'!$1:$1</definedName>'),
    "landscape-fit": (120, 30, {"sheetPr": '<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>',
                                "pageSetup": PS % (9, "landscape", ' fitToWidth="1" fitToHeight="0"')}, ""),
    "scale-200": (20, 6, {"pageSetup": PS % (9, "portrait", ' scale="200"')}, ""),
    "break-past-area": (80, 14, {"breaks": '<rowBreaks count="2" manualBreakCount="2"><brk id="5" max="16383" man="1"/><brk id="500" max="16383" man="1"/></rowBreaks>'},
                        '<definedName name="_xlnm.Print_Area" localSheetId="0">Data!$A$1:$C$20</definedName>'),
    "fields-more": (20, 4, {"headerFooter": '<headerFooter><oddHeader>&amp;L&amp;"-,Italic"it &amp;"Arial,Regular"&amp;8small&amp;Rpath &amp;Z&amp;F</oddHeader>'
                                            '<oddFooter>&amp;Lpages &amp;N&amp;Rsheet &amp;A</oddFooter></headerFooter>'}, ""),
    "over-then-down": (120, 20, {"pageSetup": PS % (9, "portrait", ' pageOrder="overThenDown"')}, ""),
    "down-then-over": (120, 20, {"pageSetup": PS % (9, "portrait", ' pageOrder="downThenOver"')}, ""),
}

CELL = re.compile(r"\b([a-z]{1,2})([0-9]{1,4})\b")


def pages_of(pdf):
    """Each page's size (points) and the cells, other words it shows."""
    info = subprocess.run(["pdfinfo", "-l", "999", pdf], capture_output=True, text=True).stdout
    sizes = re.findall(r"Page +\d+ size: +([0-9.]+) x ([0-9.]+)", info)
    out = []
    for i in range(len(sizes)):
        text = subprocess.run(["pdftotext", "-layout", "-f", str(i + 1), "-l", str(i + 1), pdf, "-"],
                              capture_output=True, text=True).stdout
        cells = set("%s%s" % m for m in CELL.findall(text))
        words = [w for w in text.split() if not CELL.fullmatch(w)]
        boxes = subprocess.run(["pdftotext", "-bbox", "-f", str(i + 1), "-l", str(i + 1), pdf, "-"],
                               capture_output=True, text=True).stdout
        heights = sorted(float(m.group(2)) - float(m.group(1)) for m in
                         re.finditer(r'yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">[a-z]{1,2}[0-9]{1,4}</word>', boxes))
        letter = heights[len(heights) // 2] if heights else 0
        out.append({"size": "%.0fx%.0f" % tuple(map(float, sizes[i])), "cells": cells, "words": " ".join(words),
                    "letter": letter})
    return out


def span(cells):
    """The block a page's cells cover, as FIRST:LAST, with how many."""
    if not cells:
        return "-"
    def key(a):
        m = CELL.fullmatch(a)
        c = 0
        for ch in m.group(1):
            c = c * 26 + ord(ch) - 96
        return int(m.group(2)), c
    keys = [key(a) for a in cells]
    r0, r1 = min(k[0] for k in keys), max(k[0] for k in keys)
    c0, c1 = min(k[1] for k in keys), max(k[1] for k in keys)
    return "%s%d:%s%d(%d)" % (col_name(c0 - 1), r0, col_name(c1 - 1), r1, len(cells))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: compare-print-setup.py KG_SHEET OUT_DIR")
    kg, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for name, (rows, cols, setup, names) in BOOKS.items():
        book(os.path.join(out, name + ".xlsx"), rows, cols, setup, names)
        r = subprocess.run([kg, "pdf", os.path.join(out, name + ".xlsx"), os.path.join(out, name + ".kg.pdf")],
                           capture_output=True, text=True)
        if r.returncode:
            print("%s: kg-sheet failed: %s" % (name, r.stderr.strip()))
    calc = os.path.join(out, "calc")
    os.makedirs(calc, exist_ok=True)
    subprocess.run(["soffice", "-env:UserInstallation=file://%s/profile" % os.path.abspath(out), "--headless",
                    "--convert-to", "pdf", "--outdir", calc] + [os.path.join(out, n + ".xlsx") for n in BOOKS],
                   capture_output=True, text=True, timeout=600)
    for name in BOOKS:
        ours, theirs = os.path.join(out, name + ".kg.pdf"), os.path.join(calc, name + ".pdf")
        a = pages_of(ours) if os.path.exists(ours) else []
        b = pages_of(theirs) if os.path.exists(theirs) else []
        print("== %s: %d pages ours, %d Calc's" % (name, len(a), len(b)))
        for i in range(max(len(a), len(b))):
            empty = {"size": "-", "cells": set(), "words": "", "letter": 0}
            pa = a[i] if i < len(a) else empty
            pb = b[i] if i < len(b) else empty
            same = "same" if pa["cells"] == pb["cells"] else "DIFF"
            print("  p%-2d %s ours %s %-22s %4.1fpt | calc %s %-22s %4.1fpt" % (
                i + 1, same, pa["size"], span(pa["cells"]), pa["letter"], pb["size"], span(pb["cells"]), pb["letter"]))
            if pa["words"] or pb["words"]:
                print("       words ours: %s\n             calc: %s" % (pa["words"][:110], pb["words"][:110]))
        for pdf, tag in ((ours, "kg"), (theirs, "calc")):
            if os.path.exists(pdf):
                subprocess.run(["pdftoppm", "-r", "40", "-png", "-l", "3", pdf, os.path.join(out, "%s.%s" % (name, tag))])


if __name__ == "__main__":
    main()
