#!/usr/bin/python3
"""A small spreadsheet package written by hand, its charts laid out as other
programs save them, into components/engine/tests/data/xlsx/chart_looks.xlsx:
a sheet "Data" (months with three regions' numbers) and a sheet "Prices"
(five trading days: open, high, low, close), and on them five charts whose
looks a save must keep:

1. columns with an automatic title (a title element without text), a gap
   width of 40 and an overlap of -25;
2. stacked horizontal bars with a hidden category axis and a logarithmic
   value axis of base 10, gap width 80;
3. a line chart with markers: a diamond of size 7, an explicit "none", and a
   smoothed line with the automatic marker; gridlines on the category axis,
   the value axis hidden;
4. a scatter chart of smoothed lines with triangle markers over a
   logarithmic x axis of base 2;
5. an open-high-low-close stock chart over a date axis, with its boxes
   (up-down bars) and the close marked by a red dot.

The CTest kg-sheet_cli_xlsx_calc_chart_looks has Calc report what it finds in
kg-sheet's copy (scripts/calc_chart_settings.py) and compares it with Calc's
report of this file (chart_looks.expected.json).

    python3 scripts/gen-xlsx-chart-looks-fixture.py
"""
import os

from xlsx_fixture import A, C, CT, DECL, MAIN, REL, XDR, rels, write_package

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx", "chart_looks.xlsx")

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May"]
REGIONS = {"B": [12, 150, 1300, 90, 45], "C": [20, 35, 400, 2200, 60], "D": [8, 16, 32, 64, 128]}
DAYS = [45293, 45294, 45295, 45296, 45299]  # 2 Jan 2024 .. 8 Jan 2024, trading days
OPEN = [30.5, 31.0, 31.5, 31.25, 33.0]
HIGH = [31.5, 32.25, 31.75, 33.5, 34.0]
LOW = [30.0, 30.75, 30.5, 31.25, 32.5]
CLOSE = [31.0, 31.5, 31.25, 33.0, 33.75]


def ser(idx, sheet, name_col, cat_col, val_col, extra="", tail="", cat="cat", val="val"):
    # Month names are texts; x values and days are numbers.
    ref = "num" if cat == "xVal" or sheet == "Prices" else "str"
    return ('<c:ser><c:idx val="%d"/><c:order val="%d"/><c:tx><c:strRef><c:f>%s!$%s$1</c:f></c:strRef></c:tx>%s'
            '<c:%s><c:%sRef><c:f>%s!$%s$2:$%s$6</c:f></c:%sRef></c:%s>'
            '<c:%s><c:numRef><c:f>%s!$%s$2:$%s$6</c:f></c:numRef></c:%s>%s</c:ser>'
            % (idx, idx, sheet, name_col, extra, cat, ref, sheet, cat_col, cat_col, ref, cat, val, sheet, val_col,
               val_col, val, tail))


def scaling(log_base=None):
    log = '<c:logBase val="%s"/>' % log_base if log_base else ""
    return '<c:scaling>%s<c:orientation val="minMax"/></c:scaling>' % log


def cat_axis(ax, cross, pos="b", deleted=False, gridlines=False, date=False):
    kind = "dateAx" if date else "catAx"
    tail = ('<c:auto val="1"/><c:lblOffset val="100"/><c:baseTimeUnit val="days"/>' if date
            else '<c:auto val="1"/><c:lblAlgn val="ctr"/><c:lblOffset val="100"/><c:noMultiLvlLbl val="0"/>')
    fmt = '<c:numFmt formatCode="d\\-mmm" sourceLinked="1"/>' if date else ""
    return ('<c:%s><c:axId val="%d"/>%s<c:delete val="%d"/><c:axPos val="%s"/>%s%s'
            '<c:majorTickMark val="out"/><c:minorTickMark val="none"/><c:tickLblPos val="nextTo"/>'
            '<c:crossAx val="%d"/><c:crosses val="autoZero"/>%s</c:%s>'
            % (kind, ax, scaling(), 1 if deleted else 0, pos, "<c:majorGridlines/>" if gridlines else "", fmt, cross,
               tail, kind))


def val_axis(ax, cross, pos="l", deleted=False, gridlines=True, log_base=None):
    return ('<c:valAx><c:axId val="%d"/>%s<c:delete val="%d"/><c:axPos val="%s"/>%s'
            '<c:numFmt formatCode="General" sourceLinked="1"/><c:majorTickMark val="out"/>'
            '<c:minorTickMark val="none"/><c:tickLblPos val="nextTo"/><c:crossAx val="%d"/>'
            '<c:crosses val="autoZero"/><c:crossBetween val="between"/></c:valAx>'
            % (ax, scaling(log_base), 1 if deleted else 0, pos, "<c:majorGridlines/>" if gridlines else "", cross))


def chart(plot, title='<c:autoTitleDeleted val="1"/>'):
    return (DECL + '<c:chartSpace xmlns:c="%s" xmlns:a="%s" xmlns:r="%s"><c:roundedCorners val="0"/>'
            '<c:chart>%s<c:plotArea><c:layout/>%s</c:plotArea><c:legend><c:legendPos val="r"/>'
            '<c:overlay val="0"/></c:legend><c:plotVisOnly val="1"/><c:dispBlanksAs val="gap"/></c:chart>'
            '</c:chartSpace>' % (C, A, REL, title, plot))


NO_LINE = '<c:spPr><a:ln w="19050"><a:noFill/></a:ln></c:spPr>'

COLUMNS = chart(
    '<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/><c:varyColors val="0"/>%s%s'
    '<c:gapWidth val="40"/><c:overlap val="-25"/><c:axId val="11"/><c:axId val="12"/></c:barChart>%s%s'
    % (ser(0, "Data", "B", "A", "B", extra='<c:invertIfNegative val="0"/>'),
       ser(1, "Data", "C", "A", "C", extra='<c:invertIfNegative val="0"/>'), cat_axis(11, 12), val_axis(12, 11)),
    title='<c:title><c:overlay val="0"/></c:title><c:autoTitleDeleted val="0"/>')

BARS = chart(
    '<c:barChart><c:barDir val="bar"/><c:grouping val="stacked"/><c:varyColors val="0"/>%s%s'
    '<c:gapWidth val="80"/><c:overlap val="100"/><c:axId val="21"/><c:axId val="22"/></c:barChart>%s%s'
    % (ser(0, "Data", "B", "A", "B"), ser(1, "Data", "C", "A", "C"), cat_axis(21, 22, pos="l", deleted=True),
       val_axis(22, 21, pos="b", log_base=10)))

LINES = chart(
    '<c:lineChart><c:grouping val="standard"/><c:varyColors val="0"/>%s%s%s'
    '<c:marker val="1"/><c:axId val="31"/><c:axId val="32"/></c:lineChart>%s%s'
    % (ser(0, "Data", "B", "A", "B", extra='<c:marker><c:symbol val="diamond"/><c:size val="7"/></c:marker>',
           tail='<c:smooth val="0"/>'),
       ser(1, "Data", "C", "A", "C", extra='<c:marker><c:symbol val="none"/></c:marker>', tail='<c:smooth val="0"/>'),
       ser(2, "Data", "D", "A", "D", tail='<c:smooth val="1"/>'),
       cat_axis(31, 32, gridlines=True), val_axis(32, 31, deleted=True)))

SCATTER = chart(
    '<c:scatterChart><c:scatterStyle val="smoothMarker"/><c:varyColors val="0"/>%s'
    '<c:axId val="41"/><c:axId val="42"/></c:scatterChart>%s%s'
    % (ser(0, "Data", "C", "D", "C", extra='<c:marker><c:symbol val="triangle"/><c:size val="9"/></c:marker>',
           tail='<c:smooth val="1"/>', cat="xVal", val="yVal"),
       val_axis(41, 42, pos="b", gridlines=False, log_base=2), val_axis(42, 41)))

CLOSE_DOT = '<c:marker><c:symbol val="dot"/><c:size val="5"/><c:spPr><a:solidFill><a:srgbClr val="C00000"/>' \
    '</a:solidFill></c:spPr></c:marker>'
STOCK = chart(
    '<c:stockChart>%s%s%s%s<c:hiLowLines/><c:upDownBars><c:gapWidth val="150"/><c:upBars/><c:downBars/>'
    '</c:upDownBars><c:axId val="51"/><c:axId val="52"/></c:stockChart>%s%s'
    % tuple([ser(i, "Prices", col, "A", col,
                 extra=NO_LINE + (CLOSE_DOT if col == "E" else '<c:marker><c:symbol val="none"/></c:marker>'))
             for i, col in enumerate("BCDE")] + [cat_axis(51, 52, date=True), val_axis(52, 51)]))


def anchor(i, row, col=6):
    return ('<xdr:twoCellAnchor><xdr:from><xdr:col>%d</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>%d</xdr:row>'
            '<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>%d</xdr:col><xdr:colOff>0</xdr:colOff>'
            '<xdr:row>%d</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:graphicFrame macro="">'
            '<xdr:nvGraphicFramePr><xdr:cNvPr id="%d" name="Chart %d"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>'
            '<xdr:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></xdr:xfrm><a:graphic>'
            '<a:graphicData uri="%s"><c:chart xmlns:c="%s" r:id="rId%d"/></a:graphicData></a:graphic>'
            '</xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor>'
            % (col, row, col + 7, row + 14, i + 2, i + 1, C, C, i + 1))


def text_cell(ref, text):
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text)


def sheet_xml(rows, drawing=True):
    return (DECL + '<worksheet xmlns="%s" xmlns:r="%s"><sheetData>%s</sheetData>%s</worksheet>'
            % (MAIN, REL, "".join(rows), '<drawing r:id="rId1"/>' if drawing else ""))


def main():
    data = ['<row r="1">%s%s%s%s</row>' % (text_cell("A1", "Month"), text_cell("B1", "North"),
                                            text_cell("C1", "South"), text_cell("D1", "West"))]
    for i, month in enumerate(MONTHS):
        r = i + 2
        data.append('<row r="%d">%s%s</row>' % (r, text_cell("A%d" % r, month), "".join(
            '<c r="%s%d"><v>%s</v></c>' % (col, r, REGIONS[col][i]) for col in "BCD")))
    prices = ['<row r="1">%s</row>' % "".join(text_cell("%s1" % col, name) for col, name in
                                               zip("ABCDE", ["Day", "Open", "High", "Low", "Close"]))]
    for i in range(5):
        r = i + 2
        prices.append('<row r="%d"><c r="A%d" s="1"><v>%d</v></c>%s</row>' % (r, r, DAYS[i], "".join(
            '<c r="%s%d"><v>%s</v></c>' % (col, r, values[i])
            for col, values in zip("BCDE", [OPEN, HIGH, LOW, CLOSE]))))
    styles = (DECL + '<styleSheet xmlns="%s"><numFmts count="1"><numFmt numFmtId="164" formatCode="d\\-mmm"/>'
              '</numFmts><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
              '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/>'
              '</fill></fills><borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs>'
              '<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="164" applyNumberFormat="1"/></cellXfs></styleSheet>'
              % MAIN)
    drawing1 = (DECL + '<xdr:wsDr xmlns:xdr="%s" xmlns:a="%s" xmlns:r="%s">%s</xdr:wsDr>'
                % (XDR, A, REL, anchor(0, 0) + anchor(1, 15) + anchor(2, 30) + anchor(3, 45)))
    drawing2 = (DECL + '<xdr:wsDr xmlns:xdr="%s" xmlns:a="%s" xmlns:r="%s">%s</xdr:wsDr>'
                % (XDR, A, REL, anchor(0, 0)))
    types = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="%sspreadsheetml.sheet.main+xml"/>'
             '<Override PartName="/xl/styles.xml" ContentType="%sspreadsheetml.styles+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sspreadsheetml.worksheet+xml"/>'
             '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="%sspreadsheetml.worksheet+xml"/>'
             '<Override PartName="/xl/drawings/drawing1.xml" ContentType="%sdrawing+xml"/>'
             '<Override PartName="/xl/drawings/drawing2.xml" ContentType="%sdrawing+xml"/>'
             % (CT, CT, CT, CT, CT, CT) +
             "".join('<Override PartName="/xl/charts/chart%d.xml" ContentType="%sdrawingml.chart+xml"/>' % (i, CT)
                     for i in (1, 2, 3, 4, 5)) + '</Types>')
    workbook = (DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/>'
                '<sheet name="Prices" sheetId="2" r:id="rId2"/></sheets></workbook>' % (MAIN, REL))
    parts = [
        ("[Content_Types].xml", types),
        ("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml"),
                                            ("rId2", "worksheet", "worksheets/sheet2.xml"),
                                            ("rId3", "styles", "styles.xml")])),
        ("xl/styles.xml", styles),
        ("xl/worksheets/sheet1.xml", sheet_xml(data)),
        ("xl/worksheets/sheet2.xml", sheet_xml(prices)),
        ("xl/worksheets/_rels/sheet1.xml.rels", rels([("rId1", "drawing", "../drawings/drawing1.xml")])),
        ("xl/worksheets/_rels/sheet2.xml.rels", rels([("rId1", "drawing", "../drawings/drawing2.xml")])),
        ("xl/drawings/drawing1.xml", drawing1),
        ("xl/drawings/drawing2.xml", drawing2),
        ("xl/drawings/_rels/drawing1.xml.rels",
         rels([("rId%d" % i, "chart", "../charts/chart%d.xml" % i) for i in (1, 2, 3, 4)])),
        ("xl/drawings/_rels/drawing2.xml.rels", rels([("rId1", "chart", "../charts/chart5.xml")])),
        ("xl/charts/chart1.xml", COLUMNS),
        ("xl/charts/chart2.xml", BARS),
        ("xl/charts/chart3.xml", LINES),
        ("xl/charts/chart4.xml", SCATTER),
        ("xl/charts/chart5.xml", STOCK),
    ]
    write_package(OUT, parts)


if __name__ == "__main__":
    main()
