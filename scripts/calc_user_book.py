#!/usr/bin/python3
"""A workbook of the features users put in their books, made by
LibreOffice Calc (headless, through its Python bridge) and saved by Calc
as a spreadsheet package and as an OpenDocument spreadsheet:

    /usr/bin/python3 scripts/calc_user_book.py OUT_DIR

writes OUT_DIR/user_book.xlsx and OUT_DIR/user_book.ods. The book: sheet
"Looks" (rotated and indented texts, borders of many line styles, number
formats with colours and conditions, cells in named styles of Calc's and
of the book's own, some with looks of their own, error values, a long
text, a text of formatted runs, an array formula, references to other
sheets), sheet "Rules" (colour scales, a data bar, icon sets (stars,
triangles and boxes among them), formula and comparison rules), sheet "View" (frozen panes, hidden rows and columns, a
tab colour), sheet "Split" (a split window), sheet "Print" (print range,
title rows and columns, a landscape page at 80 %, margins, header and
footer, a name of its own), sheet "Table" (a named database range with a
filter, a page fitted to one by two pages), sheet
"Charts" (column, line, pie, scatter and area charts and a picture), a
hidden sheet and many small sheets. The rules of kinds Calc's API cannot
make are written into a flat OpenDocument copy of the book, which Calc
then reads and saves."""
import os
import re
import sys
import tempfile
import zipfile

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop
fill = bridge.fill_cells

import uno  # noqa: E402  (python3-uno)

LONG_TEXT = "".join("line %04d of a long note; " % i for i in range(1200))
# Longer than a cell of a spreadsheet package holds (32767 characters).
OVERLONG_TEXT = "".join("part %05d of an overlong text; " % i for i in range(1400))


def enum(type_name, value):
    return uno.Enum(type_name, value)


def address(sheet, ref):
    return sheet.getCellRangeByName(ref).getRangeAddress()


def format_key(doc, text):
    formats = doc.NumberFormats
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")
    key = formats.queryKey(text, locale, False)
    return key if key != -1 else formats.addNew(text, locale)


def border(style, width, colour):
    line = uno.createUnoStruct("com.sun.star.table.BorderLine2")
    line.LineStyle = style
    line.LineWidth = width
    line.Color = colour
    return line


def make_linked_book(desktop, folder):
    """A small book the sheet "Looks" refers to from outside."""
    path = os.path.join(folder, "prices.ods")
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    doc.Sheets.getByIndex(0).Name = "Prices"
    fill(doc.Sheets.getByIndex(0), {"A1": 19.5, "A2": "tea"})
    bridge.store_and_close(doc, path, "calc8")
    return uno.systemPathToFileUrl(path)


def make_looks(doc, sheet):
    fill(sheet, {"A1": "turned", "A2": "indented", "A3": "vertical",
                 "B1": 1234.5, "B2": -1234.5, "B3": 0, "B4": 1500000, "B5": 0.25, "B6": 44927.75,
                 "C1": "=1/0", "C2": "=NA()", "C3": '=VALUE("x")', "C4": "=SQRT(-1)", "C5": "=Data99",
                 "C6": "=B1+View.B2", "C7": "=SUM(View.B2:B4)", "C8": "=Rules.A3*2",
                 "A10": LONG_TEXT, "A11": OVERLONG_TEXT})
    sheet.getCellRangeByName("A1").RotateAngle = 4500
    sheet.getCellRangeByName("A2").ParaIndent = 600
    sheet.getCellRangeByName("A3").RotateAngle = 9000
    codes = ["[RED]-#,##0.00;[BLUE]#,##0.00", '[<0]"minus "0.0;[>=1000000]0.0,,"M";0.0',
             '0.00;-0.00;"zero"', '#,##0 [$€-407]', "0.0%", "YYYY-MM-DD HH:MM"]
    for row, text in enumerate(codes, 1):
        sheet.getCellRangeByName("B%d" % row).NumberFormat = format_key(doc, text)
    # One line style a cell, in the rows under the figures: solid, dotted,
    # dashed, double, fine dashed, dash-dot, dash-dot-dot, and a thick line.
    for row, (style, width) in enumerate([(0, 26), (1, 26), (2, 26), (3, 53), (14, 9), (16, 26), (17, 26),
                                          (0, 88)], 12):
        cell = sheet.getCellRangeByName("B%d" % row)
        cell.Value = row
        line = border(style, width, 0x2E75B6)
        cell.TopBorder = line
        cell.BottomBorder = line
        cell.LeftBorder = border(0, 26, 0xC00000)
        cell.RightBorder = line
    styles = doc.StyleFamilies.getByName("CellStyles")
    style = doc.createInstance("com.sun.star.style.CellStyle")
    styles.insertByName("Highlight", style)
    style.CellBackColor = 0xFFF2CC
    style.CharWeight = 150.0
    style.CharColor = 0x7F6000
    fill(sheet, {"D1": "styled", "D3": "good", "D4": "heading", "D5": "not bold", "D6": "good italic"})
    sheet.getCellRangeByName("D1").CellStyle = "Highlight"
    # Calc's own named styles, and cells whose looks differ from their style's.
    sheet.getCellRangeByName("D3").CellStyle = "Good"
    sheet.getCellRangeByName("D4").CellStyle = "Heading 1"
    sheet.getCellRangeByName("D5").CellStyle = "Highlight"
    sheet.getCellRangeByName("D5").CharWeight = 100.0
    sheet.getCellRangeByName("D6").CellStyle = "Good"
    sheet.getCellRangeByName("D6").CharPosture = enum("com.sun.star.awt.FontSlant", "ITALIC")
    bridge.put_bold_and_red(sheet.getCellRangeByName("D2"))
    # Alignments, font decorations and diagonal lines, one a cell of column G.
    fill(sheet, {"G1": "centred", "G2": "right top", "G3": "justified text that wraps", "G4": "shrunk to fit",
                 "G5": "double underline", "G6": "struck", "G7": "serif 14 italic", "G8": "crossed"})
    enums = "com.sun.star.table.CellHoriJustify", "com.sun.star.table.CellVertJustify2"
    sheet.getCellRangeByName("G1").HoriJustify = enum(enums[0], "CENTER")
    sheet.getCellRangeByName("G2").HoriJustify = enum(enums[0], "RIGHT")
    sheet.getCellRangeByName("G2").VertJustify = 1  # top
    sheet.getCellRangeByName("G3").HoriJustify = enum(enums[0], "BLOCK")
    sheet.getCellRangeByName("G3").IsTextWrapped = True
    sheet.getCellRangeByName("G4").ShrinkToFit = True
    sheet.getCellRangeByName("G5").CharUnderline = 2  # double
    sheet.getCellRangeByName("G6").CharStrikeout = 1  # single
    sheet.getCellRangeByName("G7").CharFontName = "DejaVu Serif"
    sheet.getCellRangeByName("G7").CharHeight = 14.0
    sheet.getCellRangeByName("G7").CharPosture = enum("com.sun.star.awt.FontSlant", "ITALIC")
    sheet.getCellRangeByName("G8").DiagonalTLBR = border(0, 26, 0x000000)
    sheet.getCellRangeByName("G8").DiagonalBLTR = border(2, 26, 0xC00000)
    for row, text in enumerate(["# ?/?", "0.00E+00", "@", "[HH]:MM:SS", '#,##0.00 "kg";[RED]-#,##0.00 "kg"'], 1):
        cell = sheet.getCellRangeByName("H%d" % row)
        cell.Value = [1.25, 123456.789, 42, 1.5, -3.5][row - 1]
        cell.NumberFormat = format_key(doc, text)
    sheet.getCellRangeByName("E1:E3").setArrayFormula("B1:B3*2")
    sheet.getCellRangeByName("F1").setArrayFormula("SUM(B1:B3*B4:B6)")


def make_rules(doc, sheet):
    for r in range(1, 11):
        fill(sheet, {"A%d" % r: r, "B%d" % r: r * r, "C%d" % r: 11 - r, "D%d" % r: r * 3, "E%d" % r: r - 5,
                     "F%d" % r: r % 4, "G%d" % r: r % 6, "H%d" % r: ["banana", "kiwi", "mango"][r % 3],
                     "I%d" % r: 46380 + r, "J%d" % r: r * 2, "K%d" % r: 10 - r, "L%d" % r: r * 7})
    styles = doc.StyleFamilies.getByName("CellStyles")
    for name, back in (("RuleHigh", 0xFFC7CE), ("RuleLow", 0xC6EFCE)):
        style = doc.createInstance("com.sun.star.style.CellStyle")
        styles.insertByName(name, style)
        style.CellBackColor = back
    rng = sheet.getCellRangeByName("E1:E10")
    cf = rng.ConditionalFormat
    cf.addNew((prop("Operator", enum("com.sun.star.sheet.ConditionOperator", "BETWEEN")),
               prop("Formula1", "-2"), prop("Formula2", "2"), prop("StyleName", "RuleLow")))
    rng.ConditionalFormat = cf
    rng = sheet.getCellRangeByName("F1:F10")
    cf = rng.ConditionalFormat
    cf.addNew((prop("Operator", enum("com.sun.star.sheet.ConditionOperator", "FORMULA")),
               prop("Formula1", "AND($F1>0;MOD($A1;2)=0)"), prop("StyleName", "RuleHigh")))
    rng.ConditionalFormat = cf


# The rules Calc's API cannot make, in the flat document's own form.
RULES_XML = """<calcext:conditional-format calcext:target-range-address="Rules.A1:Rules.A10">
<calcext:color-scale>
<calcext:color-scale-entry calcext:value="0" calcext:type="minimum" calcext:color="#f8696b"/>
<calcext:color-scale-entry calcext:value="50" calcext:type="percentile" calcext:color="#ffeb84"/>
<calcext:color-scale-entry calcext:value="0" calcext:type="maximum" calcext:color="#63be7b"/>
</calcext:color-scale>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Rules.B1:Rules.B10">
<calcext:color-scale>
<calcext:color-scale-entry calcext:value="10" calcext:type="number" calcext:color="#ffffff"/>
<calcext:color-scale-entry calcext:value="90" calcext:type="percent" calcext:color="#5a8ac6"/>
</calcext:color-scale>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Rules.C1:Rules.C10">
<calcext:data-bar calcext:max-length="100" calcext:negative-color="#ff0000" calcext:axis-position="automatic" calcext:positive-color="#638ec6" calcext:axis-color="#000000">
<calcext:formatting-entry calcext:value="0" calcext:type="auto-minimum"/>
<calcext:formatting-entry calcext:value="0" calcext:type="auto-maximum"/>
</calcext:data-bar>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Rules.D1:Rules.D10">
<calcext:icon-set calcext:icon-set-type="3Arrows">
<calcext:formatting-entry calcext:value="0" calcext:type="percent"/>
<calcext:formatting-entry calcext:value="33" calcext:type="percent"/>
<calcext:formatting-entry calcext:value="67" calcext:type="percent"/>
</calcext:icon-set>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Rules.J1:Rules.J10">
<calcext:icon-set calcext:icon-set-type="3Stars">
<calcext:formatting-entry calcext:value="0" calcext:type="percent"/>
<calcext:formatting-entry calcext:value="5" calcext:type="number"/>
<calcext:formatting-entry calcext:value="15" calcext:type="number"/>
</calcext:icon-set>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Rules.K1:Rules.K10">
<calcext:icon-set calcext:icon-set-type="3Triangles">
<calcext:formatting-entry calcext:value="0" calcext:type="percent"/>
<calcext:formatting-entry calcext:value="33" calcext:type="percent"/>
<calcext:formatting-entry calcext:value="67" calcext:type="percent"/>
</calcext:icon-set>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Rules.L1:Rules.L10">
<calcext:icon-set calcext:icon-set-type="5Boxes">
<calcext:formatting-entry calcext:value="0" calcext:type="percent"/>
<calcext:formatting-entry calcext:value="20" calcext:type="percent"/>
<calcext:formatting-entry calcext:value="40" calcext:type="percentile"/>
<calcext:formatting-entry calcext:value="60" calcext:type="percent"/>
<calcext:formatting-entry calcext:value="80" calcext:type="percent"/>
</calcext:icon-set>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Rules.G1:Rules.G10">
<calcext:condition calcext:apply-style-name="RuleHigh" calcext:value="top-elements(3)" calcext:base-cell-address="Rules.G1"/>
<calcext:condition calcext:apply-style-name="RuleLow" calcext:value="duplicate" calcext:base-cell-address="Rules.G1"/>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Rules.H1:Rules.H10">
<calcext:condition calcext:apply-style-name="RuleHigh" calcext:value="contains-text(&quot;an&quot;)" calcext:base-cell-address="Rules.H1"/>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Rules.I1:Rules.I10">
<calcext:date-is calcext:date="last-7-days" calcext:style="RuleLow"/>
</calcext:conditional-format>
"""


def make_view(doc, sheet, controller):
    for r in range(1, 21):
        fill(sheet, {"A%d" % r: "row %d" % r, "B%d" % r: r, "C%d" % r: r * 2, "D%d" % r: r * 3})
    sheet.Rows.getByIndex(4).IsVisible = False
    sheet.Rows.getByIndex(5).IsVisible = False
    sheet.Columns.getByIndex(2).IsVisible = False
    sheet.TabColor = 0x70AD47
    controller.setActiveSheet(sheet)
    controller.freezeAtPosition(1, 2)


def make_split(doc, sheet, controller):
    for r in range(1, 31):
        fill(sheet, {"A%d" % r: r, "F%d" % r: r})
    sheet.TabColor = 0xC00000
    controller.setActiveSheet(sheet)
    controller.splitAtPosition(300, 200)


def make_print(doc, sheet):
    for r in range(1, 41):
        fill(sheet, {"A%d" % r: "item %d" % r, "B%d" % r: r, "C%d" % r: r * 1.5})
    fill(sheet, {"A1": "Item", "B1": "Count", "C1": "Weight"})
    sheet.setPrintAreas((address(sheet, "A1:C40"),))
    sheet.PrintTitleRows = True
    sheet.TitleRows = address(sheet, "A1:C1")
    sheet.PrintTitleColumns = True
    sheet.TitleColumns = address(sheet, "A1:A40")
    styles = doc.StyleFamilies.getByName("PageStyles")
    page = doc.createInstance("com.sun.star.style.PageStyle")
    styles.insertByName("Stocklist", page)
    page.IsLandscape = True
    page.Width, page.Height = 29700, 21000
    page.PageScale = 80
    page.LeftMargin, page.RightMargin, page.TopMargin, page.BottomMargin = 1500, 1500, 2500, 2000
    page.CenterHorizontally = True
    page.PrintGrid = True
    page.HeaderIsOn = True
    header = page.RightPageHeaderContent
    header.LeftText.String = "Stock list"
    header.RightText.String = "confidential"
    page.RightPageHeaderContent = header
    page.FooterIsOn = True
    footer = page.RightPageFooterContent
    footer.CenterText.String = "last page"
    page.RightPageFooterContent = footer
    sheet.PageStyle = "Stocklist"
    # A second page style: fitted to one page wide and two tall, on Letter
    # paper, pages numbered from 3, across then down.
    fitted = doc.createInstance("com.sun.star.style.PageStyle")
    styles.insertByName("Fitted", fitted)
    fitted.Width, fitted.Height = 21590, 27940
    fitted.ScaleToPagesX, fitted.ScaleToPagesY = 1, 2
    fitted.FirstPageNumber = 3
    fitted.PrintDownFirst = False
    doc.Sheets.getByName("Table").PageStyle = "Fitted"


def make_table(doc, sheet):
    fill(sheet, {"A1": "Name", "B1": "Team", "C1": "Score"})
    for r, (name, team, score) in enumerate([("Ann", "red", 12), ("Bob", "blue", 7), ("Cy", "red", 9),
                                             ("Di", "green", 15)], 2):
        fill(sheet, {"A%d" % r: name, "B%d" % r: team, "C%d" % r: score})
    doc.DatabaseRanges.addNewByName("Scores", address(sheet, "A1:C5"))
    db = doc.DatabaseRanges.getByName("Scores")
    db.AutoFilter = True


def make_charts(doc, ctx, sheet, folder):
    fill(sheet, {"A1": "Month", "B1": "Sales", "C1": "Costs"})
    for r, (month, sales, costs) in enumerate([("Jan", 10, 7), ("Feb", 14, 8), ("Mar", 9, 6), ("Apr", 16, 10)], 2):
        fill(sheet, {"A%d" % r: month, "B%d" % r: sales, "C%d" % r: costs})
    charts = sheet.getCharts()
    kinds = [("Columns", "com.sun.star.chart.BarDiagram"), ("Lines", "com.sun.star.chart.LineDiagram"),
             ("Round", "com.sun.star.chart.PieDiagram"), ("Points", "com.sun.star.chart.XYDiagram"),
             ("Areas", "com.sun.star.chart.AreaDiagram")]
    for k, (name, kind) in enumerate(kinds):
        rect = uno.createUnoStruct("com.sun.star.awt.Rectangle")
        rect.X, rect.Y, rect.Width, rect.Height = 6000 + (k % 2) * 9000, 500 + (k // 2) * 6500, 8500, 6000
        source = "A1:B5" if kind.endswith("PieDiagram") else "A1:C5"
        charts.addNewByName(name, rect, (address(sheet, source),), True, True)
        chart = charts.getByName(name).getEmbeddedObject()
        chart.setDiagram(chart.createInstance(kind))
        chart.HasMainTitle = True
        chart.Title.String = name
    path = os.path.join(folder, "dot.png")
    with open(path, "wb") as f:
        f.write(bridge.load_script("gen-calc-xlsx-kept-fixtures").png_bytes(24, 16))
    add_picture = bridge.load_script("gen-calc-xlsx-sheet-fixtures").add_picture
    add_picture(doc, ctx, sheet, path, (500, 4000), (3000, 2000), "").Anchor = sheet.getCellRangeByName("A8")


def set_panes(path):
    """Frozen panes on the sheet "View" and a split window on "Split": Calc
    writes no view settings for a hidden document, so they are put into its
    package as Excel writes them."""
    with zipfile.ZipFile(path) as z:
        entries = {i.filename: z.read(i.filename) for i in z.infolist()}
    panes = {"xl/worksheets/sheet3.xml": '<pane xSplit="2" ySplit="1" topLeftCell="C2" activePane="bottomRight" '
                                         'state="frozen"/><selection pane="bottomRight" activeCell="C2" sqref="C2"/>',
             "xl/worksheets/sheet4.xml": '<pane xSplit="3000" ySplit="2400" topLeftCell="A1" activePane="bottomRight" '
                                         'state="split"/><selection pane="bottomRight" activeCell="F10" sqref="F10"/>'}
    for name, pane in panes.items():
        text = entries[name].decode("utf-8")
        text, count = re.subn(r'(<sheetView [^>]*>)<selection pane="topLeft"[^>]*/>', lambda m: m.group(1) + pane,
                              text, count=1)
        if count != 1:
            raise SystemExit("no sheet view for a pane in " + name)
        entries[name] = text.encode("utf-8")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        for name in ["[Content_Types].xml"] + sorted(n for n in entries if n != "[Content_Types].xml"):
            fresh = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            fresh.compress_type = zipfile.ZIP_DEFLATED
            out.writestr(fresh, entries[name])


def build(desktop, ctx, out_dir, folder):
    """The books into `out_dir`; `folder` holds the files made on the way
    (the linked book, the picture, the flat file)."""
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    controller = doc.CurrentController
    sheets = doc.Sheets
    sheets.getByIndex(0).Name = "Looks"
    names = ["Rules", "View", "Split", "Print", "Table", "Charts", "Secret"] + ["S%02d" % i for i in range(1, 13)]
    for i, name in enumerate(names, 1):
        sheets.insertNewByName(name, i)
    linked = make_linked_book(desktop, folder)
    make_looks(doc, sheets.getByName("Looks"))
    fill(sheets.getByName("Looks"), {"C9": "='%s'#$Prices.A1*2" % linked, "C10": "='%s'#$Prices.A2" % linked})
    make_rules(doc, sheets.getByName("Rules"))
    make_view(doc, sheets.getByName("View"), controller)
    make_split(doc, sheets.getByName("Split"), controller)
    make_print(doc, sheets.getByName("Print"))
    make_table(doc, sheets.getByName("Table"))
    make_charts(doc, ctx, sheets.getByName("Charts"), folder)
    fill(sheets.getByName("Secret"), {"A1": "kept out of sight", "B1": 42})
    sheets.getByName("Secret").IsVisible = False
    for i in range(1, 13):
        fill(sheets.getByName("S%02d" % i), {"A1": i, "B1": "=A1*2+Looks.B1"})
    doc.NamedRanges.addNewByName("Scores_total", "SUM($Table.$C$2:$C$5)", sheets.getByName("Table").getCellRangeByName("A1").CellAddress, 0)
    fill(sheets.getByName("Table"), {"E1": "=Scores_total"})
    # A name only the sheet "Print" knows.
    sheets.getByName("Print").NamedRanges.addNewByName(
        "Weights", "$Print.$C$2:$C$40", sheets.getByName("Print").getCellRangeByName("A1").CellAddress, 0)
    fill(sheets.getByName("Print"), {"E1": "=SUM(Weights)"})
    controller.setActiveSheet(sheets.getByName("Looks"))
    # The new rules join those Calc wrote for the sheet "Rules".
    doc = bridge.with_flat_rules(desktop, doc, folder, "Rules", RULES_XML)
    for name, filter_name in (("user_book.xlsx", "Calc Office Open XML"), ("user_book.ods", "calc8")):
        bridge.store_document(doc, os.path.join(out_dir, name), filter_name)
    doc.close(True)
    set_panes(os.path.join(out_dir, "user_book.xlsx"))


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        with tempfile.TemporaryDirectory(prefix="kg_calc_user_book_") as folder:
            bridge.in_office(ctx, build)(desktop, ctx, out_dir, folder)
    finally:
        bridge.end_office(office)


if __name__ == "__main__":
    main()
