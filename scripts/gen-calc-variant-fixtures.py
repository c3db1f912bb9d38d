#!/usr/bin/python3
"""One small book made by LibreOffice Calc (headless, through its Python
bridge) and saved in the formats and filter variants other programs write,
into components/engine/tests/data/variants/:

- variant.ooxml.xlsx ("Calc Office Open XML"), variant.xlsx ("Calc MS Excel
  2007 XML", given frozen panes by this script), variant.strict.xlsx (the same made Strict by this script: the
  transitional namespaces and relationship types swapped for the Strict
  ones, as Excel's "Strict Open XML Spreadsheet" writes them),
  variant.xlsm (the same given a VBA project part by this script), variant.xls
  ("MS Excel 97"), variant.ods ("calc8"), variant.fods ("OpenDocument
  Spreadsheet Flat XML");
- text exports of the sheet "Data" (Calc's "Text - txt - csv (StarCalc)"
  filter): variant.utf8.csv, variant.bom.csv (the same with a UTF-8 byte
  order mark), variant.utf16.csv (UTF-16LE with its mark), variant.1252.csv
  (Windows-1252), variant.semicolon.csv, variant.tsv;
- variant.<name>.expected.json: what scripts/calc_variant_features.py
  reports of each book as Calc reads it, and variant.<name>.expected.tsv
  the cells Calc reads from each text file.

The book: sheet "Data" (numbers, a date, a time, a text with a line
break, a text of two formatted runs, plain, shared and array formulas, a
merge, number formats, a font, fill and border, a conditional format, a
list validation, a note, a hyperlink, a hidden row and column, a grouped
row range, an auto-filter, a tab colour, a print range and
title rows, a defined name), sheet "Chart" (a column chart of Data's
figures and a picture) and sheet "Locked" (protected).

Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-variant-fixtures.py
"""
import json
import os
import re
import shutil
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "variants")
import calc_bridge as bridge  # beside this script, on its path
variant_features = bridge.load_script("calc_variant_features")
prop = bridge.prop
import uno  # noqa: E402  (the bridge module has set up the path)

fill = bridge.fill_cells

# Books: file name and Calc's export filter.
BOOKS = [
    ("variant.ooxml.xlsx", "Calc Office Open XML"),
    ("variant.xlsx", "Calc MS Excel 2007 XML"),
    ("variant.xls", "MS Excel 97"),
    ("variant.ods", "calc8"),
    ("variant.fods", "OpenDocument Spreadsheet Flat XML"),
]
# Text exports: file name, field separator, character set (Calc's numbers:
# 76 UTF-8, 65535 UTF-16, 1 Windows-1252), and a byte order mark to put first.
TEXTS = [
    ("variant.utf8.csv", 44, 76, b""),
    ("variant.bom.csv", 44, 76, b"\xef\xbb\xbf"),
    ("variant.utf16.csv", 44, 65535, b""),
    ("variant.1252.csv", 44, 1, b""),
    ("variant.semicolon.csv", 59, 76, b""),
    ("variant.tab.tsv", 9, 76, b""),
]


def enum(type_name, value):
    return uno.Enum(type_name, value)


def range_address(sheet, ref):
    return sheet.getCellRangeByName(ref).getRangeAddress()


def make_data(doc, sheet):
    fill(sheet, {"A1": "Item", "B1": "Amount", "C1": "Price", "D1": "Total", "E1": "Kind",
                 "A2": "pen", "B2": 3, "C2": 1.25, "D2": "=B2*C2", "E2": "a",
                 "A3": "ink", "B3": 14, "C3": 2.5, "D3": "=B3*C3", "E3": "b",
                 "A4": "pad", "B4": 25, "C4": 0.75, "D4": "=B4*C4", "E4": "a",
                 "A5": "cap", "B5": 8, "C5": 4, "D5": "=B5*C5", "E5": "c",
                 "A7": "Sum", "B7": "=SUM(B2:B5)", "D7": "=SUM(D2:D5)",
                 "G1": "Date", "G2": 45292, "G3": 0.5625, "G5": "merged title",
                 "A9": "café Ünïcode €"})
    sheet.getCellRangeByName("A8").String = "two\nlines"
    sheet.getCellRangeByName("A8").IsTextWrapped = True
    bridge.put_bold_and_red(sheet.getCellRangeByName("A10"))
    # An array formula over two cells.
    sheet.getCellRangeByName("F2:F3").setArrayFormula("B2:B3*2")
    formats = doc.NumberFormats
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")

    def code(text):
        key = formats.queryKey(text, locale, False)
        return key if key != -1 else formats.addNew(text, locale)
    sheet.getCellRangeByName("G2").NumberFormat = code("YYYY-MM-DD")
    sheet.getCellRangeByName("G3").NumberFormat = code("HH:MM")
    sheet.getCellRangeByName("C2:C5").NumberFormat = code("#,##0.00")
    sheet.getCellRangeByName("D2:D7").NumberFormat = code("0.0%")
    head = sheet.getCellRangeByName("A1:E1")
    head.CharWeight = 150.0
    head.CharFontName = "Liberation Serif"
    head.CharHeight = 12.0
    head.CellBackColor = 0xDDEBF7
    line = uno.createUnoStruct("com.sun.star.table.BorderLine2")
    line.OuterLineWidth = 35
    line.LineWidth = 35
    line.Color = 0x1F4E79
    head.BottomBorder = line
    sheet.getCellRangeByName("G5:H6").merge(True)
    styles = doc.StyleFamilies.getByName("CellStyles")
    style = doc.createInstance("com.sun.star.style.CellStyle")
    styles.insertByName("KgHigh", style)
    style.CellBackColor = 0xFFC7CE
    rng = sheet.getCellRangeByName("B2:B5")
    cf = rng.ConditionalFormat
    cf.addNew((prop("Operator", enum("com.sun.star.sheet.ConditionOperator", "GREATER")),
               prop("Formula1", "10"), prop("StyleName", "KgHigh")))
    rng.ConditionalFormat = cf
    rng = sheet.getCellRangeByName("E2:E5")
    v = rng.Validation
    v.Type = enum("com.sun.star.sheet.ValidationType", "LIST")
    v.Formula1 = '"a";"b";"c"'
    v.ShowErrorMessage = True
    v.ErrorMessage = "pick a, b or c"
    rng.Validation = v
    sheet.Annotations.insertNew(sheet.getCellRangeByName("B2").CellAddress, "checked")
    link = sheet.getCellRangeByName("A11")
    field = doc.createInstance("com.sun.star.text.TextField.URL")
    field.URL = "https://example.com/page?q=1"
    field.Representation = "web page"
    link.insertTextContent(link.createTextCursor(), field, False)
    sheet.Rows.getByIndex(5).IsVisible = False
    sheet.Columns.getByIndex(8).IsVisible = False
    sheet.group(range_address(sheet, "A12:A14"), enum("com.sun.star.table.TableOrientation", "ROWS"))
    fill(sheet, {"A12": "g1", "A13": "g2", "A14": "g3"})
    sheet.TabColor = 0x3366CC
    sheet.setPrintAreas((range_address(sheet, "A1:G14"),))
    sheet.PrintTitleRows = True
    sheet.TitleRows = range_address(sheet, "A1:G1")
    doc.NamedRanges.addNewByName("Amounts", "$Data.$B$2:$B$5", sheet.getCellRangeByName("A1").CellAddress, 0)
    fill(sheet, {"B8": "=SUM(Amounts)"})
    doc.getPropertyValue("UnnamedDatabaseRanges").setByTable(range_address(sheet, "A1:E5"))
    db = doc.getPropertyValue("UnnamedDatabaseRanges").getByTable(0)
    db.AutoFilter = True


def make_chart(doc, ctx, sheet, data, folder):
    fill(sheet, {"A1": "chart and picture"})
    rect = uno.createUnoStruct("com.sun.star.awt.Rectangle")
    rect.X, rect.Y, rect.Width, rect.Height = 1000, 1000, 10000, 6000
    sheet.getCharts().addNewByName("Figures", rect, (range_address(data, "B1:B5"),), True, False)
    path = os.path.join(folder, "square.png")
    with open(path, "wb") as f:
        f.write(bridge.load_script("gen-calc-xlsx-kept-fixtures").png_bytes(20, 20))
    picture = doc.createInstance("com.sun.star.drawing.GraphicObjectShape")
    provider = ctx.ServiceManager.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
    picture.Graphic = provider.queryGraphic((prop("URL", uno.systemPathToFileUrl(path)),))
    sheet.DrawPage.add(picture)
    point = uno.createUnoStruct("com.sun.star.awt.Point")
    point.X, point.Y = 12000, 1000
    size = uno.createUnoStruct("com.sun.star.awt.Size")
    size.Width, size.Height = 2000, 2000
    picture.Position = point
    picture.Size = size
    picture.Anchor = sheet.getCellRangeByName("H2")


STRICT = [
    ("http://schemas.openxmlformats.org/spreadsheetml/2006/main", "http://purl.oclc.org/ooxml/spreadsheetml/main"),
    ("http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
     "http://purl.oclc.org/ooxml/officeDocument/relationships/"),
    ("http://schemas.openxmlformats.org/officeDocument/2006/relationships",
     "http://purl.oclc.org/ooxml/officeDocument/relationships"),
    ("http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"),
    ("http://schemas.openxmlformats.org/drawingml/2006/chart", "http://purl.oclc.org/ooxml/drawingml/chart"),
    ("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
     "http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing"),
    ("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties",
     "http://purl.oclc.org/ooxml/officeDocument/extendedProperties"),
    ("http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes",
     "http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes"),
]


def package_entries(path):
    with zipfile.ZipFile(path) as z:
        return {i.filename: z.read(i.filename) for i in z.infolist()}


def write_package(path, entries):
    """The entries as a package, content types first, with fixed dates."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        for name in ["[Content_Types].xml"] + sorted(n for n in entries if n != "[Content_Types].xml"):
            fresh = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            fresh.compress_type = zipfile.ZIP_DEFLATED
            out.writestr(fresh, entries[name])


def freeze_first_row_and_column(path):
    """Frozen panes below the first row and right of the first column on the
    first sheet: Calc writes no view settings for a hidden document, so this
    script puts in the pane as Excel writes it."""
    entries = package_entries(path)
    text = entries["xl/worksheets/sheet1.xml"].decode("utf-8")
    text = re.sub(r'(<sheetView [^>]*>)<selection pane="topLeft"[^>]*/>',
                  r'\1<pane xSplit="1" ySplit="1" topLeftCell="B2" activePane="bottomRight" '
                  r'state="frozen"/><selection pane="bottomRight" activeCell="B2" sqref="B2"/>', text, count=1)
    if 'state="frozen"' not in text:
        raise SystemExit("no sheet view to freeze in " + path)
    entries["xl/worksheets/sheet1.xml"] = text.encode("utf-8")
    write_package(path, entries)


def make_strict(source, target):
    """A Strict package from a transitional one: namespaces and
    relationship types swapped in every XML part, the workbook marked
    conformance="strict"."""
    entries = package_entries(source)
    for name, data in entries.items():
        if not (name.endswith(".xml") or name.endswith(".rels")) or name == "[Content_Types].xml":
            continue
        text = data.decode("utf-8")
        for old, new in STRICT:
            text = text.replace(old, new)
        if name == "xl/workbook.xml":
            text = re.sub(r"<workbook ", '<workbook conformance="strict" ', text, count=1)
        entries[name] = text.encode("utf-8")
    write_package(target, entries)


VBA_CT = "application/vnd.ms-office.vbaProject"
MACRO_BOOK_CT = "application/vnd.ms-excel.sheet.macroEnabled.main+xml"
PLAIN_BOOK_CT = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"


def make_macro_book(source, target):
    """A macro-enabled package from a plain one: a VBA project part (opaque
    bytes of ours: what matters is what a save does with them) behind the
    workbook part, whose content type becomes the macro-enabled one."""
    entries = package_entries(source)
    types = entries["[Content_Types].xml"].decode("utf-8").replace(PLAIN_BOOK_CT, MACRO_BOOK_CT)
    types = types.replace("</Types>", '<Override PartName="/xl/vbaProject.bin" ContentType="%s"/></Types>' % VBA_CT)
    entries["[Content_Types].xml"] = types.encode("utf-8")
    book_rels = entries["xl/_rels/workbook.xml.rels"].decode("utf-8").replace(
        "</Relationships>", '<Relationship Id="rIdVba" Type="http://schemas.microsoft.com/office/2006/relationships/'
        'vbaProject" Target="vbaProject.bin"/></Relationships>')
    entries["xl/_rels/workbook.xml.rels"] = book_rels.encode("utf-8")
    entries["xl/vbaProject.bin"] = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + bytes(range(256)) * 8
    write_package(target, entries)


def text_cells(desktop, path, separator, charset):
    """sheet cells Calc reads from a text file: row, column, text (tab
    separated, line breaks as \\n)."""
    options = "%d,34,%d,1,,0,false,true,false,false" % (separator, charset)
    doc = bridge.open_document(desktop, path, (prop("FilterName", "Text - txt - csv (StarCalc)"),
                                                    prop("FilterOptions", options)))
    try:
        sheet = doc.Sheets.getByIndex(0)
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.getRangeAddress()
        lines = []
        for r in range(end.EndRow + 1):
            for c in range(end.EndColumn + 1):
                cell = sheet.getCellByPosition(c, r)
                if cell.Type.value == "EMPTY":
                    continue
                lines.append("%s\t%s" % (variant_features.col_row(c, r), cell.String.replace("\n", "\\n")))
        return "\n".join(lines) + "\n"
    finally:
        doc.close(True)


def main():
    office, ctx = bridge.connect()
    tmp = tempfile.mkdtemp(prefix="kg_calc_variants_")
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        sheets = doc.Sheets
        sheets.getByIndex(0).Name = "Data"
        sheets.insertNewByName("Chart", 1)
        sheets.insertNewByName("Locked", 2)
        make_data(doc, sheets.getByName("Data"))
        make_chart(doc, ctx, sheets.getByName("Chart"), sheets.getByName("Data"), tmp)
        fill(sheets.getByName("Locked"), {"A1": "locked", "B1": 1})
        sheets.getByName("Locked").protect("secret")
        controller = doc.CurrentController
        os.makedirs(OUT, exist_ok=True)
        made = []
        for name, filter_name in BOOKS:
            path = os.path.join(tmp, name)
            bridge.store_document(doc, path, filter_name)
            made.append(name)
        freeze_first_row_and_column(os.path.join(tmp, "variant.xlsx"))
        make_strict(os.path.join(tmp, "variant.xlsx"), os.path.join(tmp, "variant.strict.xlsx"))
        made.append("variant.strict.xlsx")
        make_macro_book(os.path.join(tmp, "variant.xlsx"), os.path.join(tmp, "variant.xlsm"))
        made.append("variant.xlsm")
        controller.setActiveSheet(sheets.getByName("Data"))
        for name, separator, charset, mark in TEXTS:
            path = os.path.join(tmp, name)
            options = "%d,34,%d,1,,0,false,true,false,false,false,0" % (separator, charset)
            bridge.store_document(doc, path, "Text - txt - csv (StarCalc)", (prop("FilterOptions", options),))
            if mark:
                with open(path, "rb") as f:
                    body = f.read()
                with open(path, "wb") as f:
                    f.write(mark + body)
            with open(os.path.join(tmp, name[:-4] + ".expected.tsv"), "w", encoding="utf-8") as f:
                f.write(text_cells(desktop, path, separator, charset))
            made += [name, name[:-4] + ".expected.tsv"]
        doc.close(True)
        for name in [n for n in made if not n.endswith(".tsv") and not n.endswith(".csv")]:
            doc = bridge.open_document(desktop, os.path.join(tmp, name))
            try:
                found = variant_features.features(doc)
            finally:
                doc.close(True)
            stem = name.rsplit(".", 1)[0]
            with open(os.path.join(tmp, stem + "." + name.rsplit(".", 1)[1] + ".expected.json"), "w",
                      encoding="utf-8") as f:
                json.dump(found, f, indent=1, sort_keys=True, ensure_ascii=False)
                f.write("\n")
            made.append(stem + "." + name.rsplit(".", 1)[1] + ".expected.json")
        for name in made:
            shutil.copy(os.path.join(tmp, name), os.path.join(OUT, name))
    finally:
        bridge.end_office(office)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
