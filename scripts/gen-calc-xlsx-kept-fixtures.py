#!/usr/bin/python3
"""Spreadsheet packages made once by LibreOffice Calc (headless, through its
Python bridge), written to components/engine/tests/data/xlsx/:

- calc_locked.xlsx: a small book Calc saved with the password "Kg-open 1"
  (Calc 7.4 encrypts it with the Standard scheme, AES-128); calc_locked.expected.tsv holds
  the cells Calc reads back from it with that password (sheet, cell, text
  shown, formula);
- calc_kept.xlsx: a book Calc saved (sheets "Data" and "More"), to which
  this script adds what Calc does not write itself: a chart sheet "Plot"
  (hidden, between the two worksheets) with its drawing and chart naming
  Data!A1:A3, a printer settings part behind the first sheet's page setup
  and a background picture of that sheet. calc_kept.expected.tsv is what
  scripts/calc_sheet_list.py reports of the finished book (Calc opens the
  chart sheet as a hidden sheet holding the chart), which the CTest
  kg-sheet_cli_xlsx_calc_kept compares with its report of the same book
  after kg-sheet read and wrote it.

Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-xlsx-kept-fixtures.py
"""
import importlib.util
import os
import re
import shutil
import struct
import tempfile
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx")
PASSWORD = "Kg-open 1"


def load(name):
    loader_info = importlib.util.spec_from_file_location(name, os.path.join(HERE, name + ".py"))
    module = importlib.util.module_from_spec(loader_info)
    loader_info.loader.exec_module(module)
    return module


bridge = load("calc_bridge")
sheet_list = load("calc_sheet_list")
prop = bridge.prop
import uno  # noqa: E402  (the bridge module has set up the path)


fill = bridge.fill_cells


def png_bytes(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + b"\x30\x90\xd0" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def report_cells(doc, out):
    """sheet, cell, shown text and formula of every used cell."""
    lines = []
    for s in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(s)
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.getRangeAddress()
        for row in range(end.EndRow + 1):
            for col in range(end.EndColumn + 1):
                cell = sheet.getCellByPosition(col, row)
                if cell.Type.value == "EMPTY":
                    continue
                ref = chr(ord("A") + col) + str(row + 1)
                formula = cell.Formula if cell.Type.value == "FORMULA" else ""
                lines.append("\t".join([sheet.Name, ref, cell.String, formula]))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


CHARTSHEET_CT = "application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml"
DRAWING_CT = "application/vnd.openxmlformats-officedocument.drawing+xml"
CHART_CT = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml"
PRINTER_CT = "application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"

CHARTSHEET = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              '<chartsheet xmlns="%s" xmlns:r="%s"><sheetPr/><sheetViews><sheetView workbookViewId="0"/>'
              '</sheetViews><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>'
              '<drawing r:id="rId1"/></chartsheet>' % (MAIN, REL))
DRAWING = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
           '<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" '
           'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><xdr:absoluteAnchor>'
           '<xdr:pos x="0" y="0"/><xdr:ext cx="8670000" cy="6300000"/><xdr:graphicFrame macro="">'
           '<xdr:nvGraphicFramePr><xdr:cNvPr id="2" name="Chart 1"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>'
           '<xdr:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></xdr:xfrm><a:graphic>'
           '<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart">'
           '<c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" xmlns:r="%s" r:id="rId1"/>'
           '</a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:absoluteAnchor></xdr:wsDr>' % REL)
CHART = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
         'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><c:chart><c:plotArea><c:layout/>'
         '<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/><c:ser><c:idx val="0"/><c:order val="0"/>'
         '<c:val><c:numRef><c:f>Data!$A$1:$A$3</c:f></c:numRef></c:val></c:ser>'
         '<c:axId val="1"/><c:axId val="2"/></c:barChart>'
         '<c:catAx><c:axId val="1"/><c:scaling/><c:axPos val="b"/><c:crossAx val="2"/></c:catAx>'
         '<c:valAx><c:axId val="2"/><c:scaling/><c:axPos val="l"/><c:crossAx val="1"/></c:valAx>'
         '</c:plotArea></c:chart></c:chartSpace>')


def rels(items):
    body = "".join('<Relationship Id="%s" Type="%s/%s" Target="%s"/>' % (i, REL, t, target) for i, t, target in items)
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>'
            % body)


def add_kept_parts(path):
    """Adds the chart sheet, printer settings and background picture."""
    with zipfile.ZipFile(path) as z:
        entries = {n: z.read(n) for n in z.namelist()}
    text = {n: entries[n].decode("utf-8") for n in ("[Content_Types].xml", "xl/workbook.xml",
                                                      "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml")}
    types = text["[Content_Types].xml"]
    added = "" if 'Extension="png"' in types else '<Default Extension="png" ContentType="image/png"/>'
    added += ('<Default Extension="bin" ContentType="%s"/>'
              '<Override PartName="/xl/chartsheets/sheet1.xml" ContentType="%s"/>'
              '<Override PartName="/xl/drawings/drawing9.xml" ContentType="%s"/>'
              '<Override PartName="/xl/charts/chart9.xml" ContentType="%s"/>'
              % (PRINTER_CT, CHARTSHEET_CT, DRAWING_CT, CHART_CT))
    text["[Content_Types].xml"] = types.replace("</Types>", added + "</Types>")
    text["xl/_rels/workbook.xml.rels"] = text["xl/_rels/workbook.xml.rels"].replace(
        "</Relationships>",
        '<Relationship Id="rIdPlot" Type="%s/chartsheet" Target="chartsheets/sheet1.xml"/></Relationships>' % REL)
    # The chart sheet between the two worksheets, hidden.
    book = text["xl/workbook.xml"]
    more = re.search(r'<sheet [^>]*name="More"[^>]*/>', book).group(0)
    ids = [int(v) for v in re.findall(r'sheetId="(\d+)"', book)]
    prefix = "r:" if "xmlns:r=" in book else ""
    book = book.replace(more, '<sheet name="Plot" sheetId="%d" state="hidden" %sid="rIdPlot"/>' %
                        (max(ids) + 1, prefix) + more)
    text["xl/workbook.xml"] = book
    sheet = text["xl/worksheets/sheet1.xml"]
    if 'xmlns:r="' + REL + '"' not in sheet:
        sheet = sheet.replace("<worksheet ", '<worksheet xmlns:r="%s" ' % REL, 1)
    sheet = re.sub(r"<pageSetup([^>]*?)/>", r'<pageSetup\1 r:id="rIdPrinter"/>', sheet, count=1)
    picture = '<picture r:id="rIdBack"/>'
    # `picture` goes after the page setup, header and footer and breaks, and
    # before table parts and extensions.
    cut = min([i for i in (sheet.find("<tableParts"), sheet.find("<extLst"), sheet.find("</worksheet>")) if i >= 0])
    sheet = sheet[:cut] + picture + sheet[cut:]
    text["xl/worksheets/sheet1.xml"] = sheet
    sheet_rels_name = "xl/worksheets/_rels/sheet1.xml.rels"
    sheet_rels = entries.get(sheet_rels_name, rels([]).encode()).decode("utf-8")
    sheet_rels = sheet_rels.replace(
        "</Relationships>",
        '<Relationship Id="rIdPrinter" Type="%s/printerSettings" Target="../printerSettings/printerSettings1.bin"/>'
        '<Relationship Id="rIdBack" Type="%s/image" Target="../media/background1.png"/></Relationships>' % (REL, REL))
    for name, value in text.items():
        entries[name] = value.encode("utf-8")
    entries[sheet_rels_name] = sheet_rels.encode("utf-8")
    # A printer's private settings: opaque bytes a spreadsheet keeps as they are.
    entries["xl/printerSettings/printerSettings1.bin"] = bytes(range(256)) * 4
    entries["xl/media/background1.png"] = png_bytes(24, 16)
    entries["xl/chartsheets/sheet1.xml"] = CHARTSHEET.encode()
    entries["xl/chartsheets/_rels/sheet1.xml.rels"] = rels([("rId1", "drawing", "../drawings/drawing9.xml")]).encode()
    entries["xl/drawings/drawing9.xml"] = DRAWING.encode()
    entries["xl/drawings/_rels/drawing9.xml.rels"] = rels([("rId1", "chart", "../charts/chart9.xml")]).encode()
    entries["xl/charts/chart9.xml"] = CHART.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        order = ["[Content_Types].xml"] + sorted(n for n in entries if n != "[Content_Types].xml")
        for name in order:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, entries[name])


def main():
    office, ctx = bridge.connect()
    tmp = tempfile.mkdtemp(prefix="kg_calc_kept_")
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        # The password-protected book.
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        sheet.Name = "Secret"
        fill(sheet, {"A1": "Quarter", "B1": "Amount", "A2": "Q1", "B2": 1250.5, "A3": "Q2", "B3": -75,
                     "A4": "Total", "B4": "=SUM(B2:B3)", "C4": "=B4*2"})
        locked = os.path.join(tmp, "calc_locked.xlsx")
        # The package filter encrypts when the media descriptor carries the
        # password as encryption data; Calc 7.4 writes only the Standard kind.
        def named(name, value):
            v = uno.createUnoStruct("com.sun.star.beans.NamedValue")
            v.Name = name
            v.Value = value
            return v
        encryption = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
        encryption.Name = "EncryptionData"
        encryption.Value = uno.Any("[]com.sun.star.beans.NamedValue",
                                   (named("OOXPassword", PASSWORD), named("CryptoType", "Standard")))
        uno.invoke(doc, "storeToURL", (uno.systemPathToFileUrl(locked),
                                       uno.Any("[]com.sun.star.beans.PropertyValue",
                                               (prop("FilterName", "Calc MS Excel 2007 XML"), encryption))))
        doc.close(True)
        with open(locked, "rb") as f:
            if f.read(8) != b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1":
                raise SystemExit("Calc did not encrypt the book")
        doc = bridge.open_document(desktop, locked, (prop("Password", PASSWORD),))
        report_cells(doc, os.path.join(tmp, "calc_locked.expected.tsv"))
        doc.close(True)

        # The book the kept parts are added to.
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        data = doc.Sheets.getByIndex(0)
        data.Name = "Data"
        fill(data, {"A1": 3, "A2": 5, "A3": 8})
        doc.Sheets.insertNewByName("More", 1)
        fill(doc.Sheets.getByName("More"), {"A1": "=SUM(Data.A1:A3)"})
        kept = os.path.join(tmp, "calc_kept.xlsx")
        bridge.store_document(doc, kept, "Calc MS Excel 2007 XML")
        doc.close(True)
        add_kept_parts(kept)
        with open(os.path.join(tmp, "calc_kept.expected.tsv"), "w") as f:
            f.write(sheet_list.sheet_lines(desktop, kept))

        for name in ("calc_locked.xlsx", "calc_locked.expected.tsv", "calc_kept.xlsx", "calc_kept.expected.tsv"):
            shutil.copy(os.path.join(tmp, name), os.path.join(OUT, name))
    finally:
        bridge.end_office(office)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
