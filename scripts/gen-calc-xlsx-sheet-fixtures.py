#!/usr/bin/python3
"""A spreadsheet package made by LibreOffice Calc (headless, through its
Python bridge) with the sheet features the worksheet reader and writer
carry, written once to components/engine/tests/data/xlsx/:

- calc_sheet_features.xlsx: sheet "Cells" (row heights, a hidden row and
  column, column widths, merges, a tab colour, a note, a page
  break, a landscape A4 page with margins, header and footer, a print area
  and title rows), sheet "Rules" (conditional formats with styles, list and
  whole-number validations, the sheet's auto-filter), sheet "Links"
  (hyperlinks to a web address, a mail address and a cell), sheet "Table"
  (a named range with a filter, which Calc writes as a table) and sheet
  "Locked" (protected with a password) and sheet "Picture" (a PNG placed
  over the cells);
- calc_sheet_features.expected.json: what Calc finds in that package
  (scripts/calc_sheet_features.py), which the CTest
  kg-sheet_cli_xlsx_calc_sheet compares with what Calc finds in the same
  book written by kg-sheet.

Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-xlsx-sheet-fixtures.py
"""
import importlib.util
import os
import shutil
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx")


def load(name):
    spec = importlib.util.spec_from_file_location(name, os.path.join(HERE, name + ".py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


bridge = load("calc_bridge")
features = load("calc_sheet_features")
prop = bridge.prop


def enum(type_name, value):
    return uno.Enum(type_name, value)


def range_address(sheet, ref):
    return sheet.getCellRangeByName(ref).getRangeAddress()


fill = bridge.fill_cells


def make_cells(doc, sheet):
    fill(sheet, {"A1": "Region", "B1": "Q1", "C1": "Q2", "D1": "Total",
                 "A2": "North", "B2": 10, "C2": 12, "D2": "=B2+C2",
                 "A3": "South", "B3": 7, "C3": 9, "D3": "=B3+C3",
                 "A4": "West", "B4": 4, "C4": 5, "D4": "=B4+C4",
                 "A6": "merged title", "A8": "after the break"})
    sheet.Rows.getByIndex(0).Height = 800
    sheet.Rows.getByIndex(4).IsVisible = False
    sheet.Columns.getByIndex(0).Width = 4000
    sheet.Columns.getByIndex(2).IsVisible = False
    sheet.Columns.getByIndex(3).Width = 3000
    sheet.getCellRangeByName("A6:D6").merge(True)
    sheet.TabColor = 0x3366CC
    sheet.Annotations.insertNew(sheet.getCellRangeByName("B2").CellAddress, "checked & <ok>")
    sheet.Rows.getByIndex(7).IsStartOfNewPage = True
    sheet.setPrintAreas((range_address(sheet, "A1:D8"),))
    sheet.PrintTitleRows = True
    sheet.TitleRows = range_address(sheet, "A1:D1")
    page = doc.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
    page.IsLandscape = True
    page.Width, page.Height = 29700, 21000
    page.LeftMargin, page.RightMargin, page.TopMargin, page.BottomMargin = 1500, 1500, 2000, 2000
    page.PrintGrid = True
    page.CenterHorizontally = True
    header = page.RightPageHeaderContent
    header.CenterText.String = "Quarterly figures"
    page.RightPageHeaderContent = header


def make_rules(doc, sheet):
    fill(sheet, {"A1": "Item", "B1": "Amount", "C1": "Kind",
                 "A2": "pen", "B2": 3, "C2": "a", "A3": "ink", "B3": 14, "C3": "b",
                 "A4": "pad", "B4": 25, "C4": "a", "A5": "cap", "B5": 8, "C5": "c"})
    styles = doc.StyleFamilies.getByName("CellStyles")
    for name, back in (("KgHigh", 0xFFC7CE), ("KgLow", 0xC6EFCE)):
        style = doc.createInstance("com.sun.star.style.CellStyle")
        styles.insertByName(name, style)
        style.CellBackColor = back
    rng = sheet.getCellRangeByName("B2:B5")
    cf = rng.ConditionalFormat
    cf.addNew((prop("Operator", enum("com.sun.star.sheet.ConditionOperator", "GREATER")),
               prop("Formula1", "10"), prop("StyleName", "KgHigh")))
    cf.addNew((prop("Operator", enum("com.sun.star.sheet.ConditionOperator", "BETWEEN")),
               prop("Formula1", "1"), prop("Formula2", "5"), prop("StyleName", "KgLow")))
    rng.ConditionalFormat = cf
    rng = sheet.getCellRangeByName("A2:A5")
    cf = rng.ConditionalFormat
    cf.addNew((prop("Operator", enum("com.sun.star.sheet.ConditionOperator", "FORMULA")),
               prop("Formula1", 'LEFT(A2;1)="p"'), prop("StyleName", "KgLow")))
    rng.ConditionalFormat = cf
    rng = sheet.getCellRangeByName("C2:C5")
    v = rng.Validation
    v.Type = enum("com.sun.star.sheet.ValidationType", "LIST")
    v.Formula1 = '"a";"b";"c"'
    v.ShowErrorMessage = True
    v.ErrorMessage = "pick a, b or c"
    rng.Validation = v
    rng = sheet.getCellRangeByName("B2:B5")
    v = rng.Validation
    v.Type = enum("com.sun.star.sheet.ValidationType", "WHOLE")
    v.Operator = enum("com.sun.star.sheet.ConditionOperator", "BETWEEN")
    v.Formula1 = "0"
    v.Formula2 = "100"
    v.ShowInputMessage = True
    v.InputTitle = "Amount"
    v.InputMessage = "0 to 100"
    v.ShowErrorMessage = True
    v.ErrorTitle = "Out of range"
    v.ErrorMessage = "a whole number from 0 to 100"
    v.ErrorAlertStyle = enum("com.sun.star.sheet.ValidationAlertStyle", "WARNING")
    rng.Validation = v
    index = 1
    doc.getPropertyValue("UnnamedDatabaseRanges").setByTable(range_address(sheet, "A1:C5"))
    db = doc.getPropertyValue("UnnamedDatabaseRanges").getByTable(index)
    db.AutoFilter = True
    descriptor = db.getFilterDescriptor()
    field = uno.createUnoStruct("com.sun.star.sheet.TableFilterField")
    field.Field = 1
    field.Operator = enum("com.sun.star.sheet.FilterOperator", "GREATER_EQUAL")
    field.IsNumeric = True
    field.NumericValue = 5
    descriptor.FilterFields = (field,)
    db.refresh()


def make_links(doc, sheet):
    fill(sheet, {"A1": "Links"})
    for ref, url, text in (("A2", "https://example.com/page?q=1", "web page"),
                           ("A3", "mailto:someone@example.com", "mail"),
                           ("A4", "#Cells.A1", "first sheet")):
        cell = sheet.getCellRangeByName(ref)
        field = doc.createInstance("com.sun.star.text.TextField.URL")
        field.URL = url
        field.Representation = text
        cell.insertTextContent(cell.createTextCursor(), field, False)


def make_table(doc, sheet):
    fill(sheet, {"A1": "Name", "B1": "Score", "A2": "Ann", "B2": 81, "A3": "Bo", "B3": 67, "A4": "Cy", "B4": 92})
    doc.DatabaseRanges.addNewByName("Scores", range_address(sheet, "A1:B4"))
    doc.DatabaseRanges.getByName("Scores").AutoFilter = True


def png_bytes(width, height):
    """A small opaque PNG: a red square with a blue stripe."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + b"".join(b"\x20\x40\xc0" if x < width // 4 else b"\xd0\x30\x30" for x in range(width))
                    for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def add_picture(doc, ctx, sheet, path, at, size, description):
    """A picture file placed on the sheet's draw page at `at` with `size`
    (1/100 mm)."""
    picture = doc.createInstance("com.sun.star.drawing.GraphicObjectShape")
    graphic_provider = ctx.ServiceManager.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
    picture.Graphic = graphic_provider.queryGraphic((prop("URL", uno.systemPathToFileUrl(path)),))
    sheet.DrawPage.add(picture)
    point = uno.createUnoStruct("com.sun.star.awt.Point")
    point.X, point.Y = at
    extent = uno.createUnoStruct("com.sun.star.awt.Size")
    extent.Width, extent.Height = size
    picture.Position = point
    picture.Size = extent
    picture.Description = description
    return picture


def make_picture(doc, ctx, sheet, folder):
    fill(sheet, {"A1": "picture below"})
    path = os.path.join(folder, "square.png")
    with open(path, "wb") as f:
        f.write(png_bytes(40, 40))
    picture = add_picture(doc, ctx, sheet, path, (2500, 1000), (3000, 2000), "a square")
    picture.Anchor = sheet.getCellRangeByName("B3")


def make_locked(sheet):
    fill(sheet, {"A1": "locked", "B1": 1})
    sheet.protect("secret")


def main():
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        sheets = doc.Sheets
        sheets.getByIndex(0).Name = "Cells"
        for i, name in enumerate(["Rules", "Links", "Table", "Locked", "Picture"], 1):
            sheets.insertNewByName(name, i)
        make_cells(doc, sheets.getByName("Cells"))
        make_rules(doc, sheets.getByName("Rules"))
        make_links(doc, sheets.getByName("Links"))
        make_table(doc, sheets.getByName("Table"))
        make_locked(sheets.getByName("Locked"))
        folder = tempfile.mkdtemp(prefix="kg_calc_picture_")
        make_picture(doc, ctx, sheets.getByName("Picture"), folder)
        os.makedirs(OUT, exist_ok=True)
        book = os.path.abspath(os.path.join(OUT, "calc_sheet_features.xlsx"))
        bridge.store_document(doc, book, "Calc MS Excel 2007 XML")
        doc.close(True)
        bridge.report_book(desktop, book, features.features, os.path.join(OUT, "calc_sheet_features.expected.json"))
        shutil.rmtree(folder, ignore_errors=True)
    finally:
        bridge.end_office(office)


import uno  # noqa: E402  (python3-uno)

if __name__ == "__main__":
    main()
