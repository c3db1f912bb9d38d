#!/usr/bin/python3
"""A small spreadsheet package written by hand, with its charts laid out as
Excel saves them, into components/engine/tests/data/xlsx/chart_kinds.xlsx:
a sheet "Prices" of five trading days (dates in column A, volume, high,
low, close) and three charts on it:

1. a line chart with a second line on a secondary axis (two lineChart
   groups, the second on its own axis pair);
2. columns with a scatter series on the same axes (barChart + scatterChart);
3. a volume-high-low-close stock chart (barChart for the volume, stockChart
   on a secondary axis pair with high-low lines) over a date axis, its
   categories the dates with their number format.

kg-sheet must keep each series' kind, the date categories and write the
colours its window paints (the CTest kg-sheet_cli_xlsx_calc_chart_kinds has
Calc report its copy).

    python3 scripts/gen-xlsx-chart-kinds-fixture.py
"""
import os

from xlsx_fixture import A, C, CT, DECL, MAIN, REL, XDR, rels, write_package

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx", "chart_kinds.xlsx")

DAYS = [45293, 45294, 45295, 45296, 45299]  # 2 Jan 2024 .. 8 Jan 2024, trading days
VOLUME = [1200, 1500, 900, 1800, 1300]
HIGH = [31.5, 32.25, 31.75, 33.5, 34.0]
LOW = [30.0, 30.75, 30.5, 31.25, 32.5]
CLOSE = [31.0, 31.5, 31.25, 33.0, 33.75]


def ref(col, name=None):
    return "Prices!$%s$2:$%s$6" % (col, col)


def ser(idx, name_cell, col, cat="cat", val="val", extra=""):
    return ('<c:ser><c:idx val="%d"/><c:order val="%d"/><c:tx><c:strRef><c:f>Prices!$%s$1</c:f></c:strRef></c:tx>%s'
            '<c:%s><c:numRef><c:f>Prices!$A$2:$A$6</c:f></c:numRef></c:%s>'
            '<c:%s><c:numRef><c:f>%s</c:f></c:numRef></c:%s></c:ser>'
            % (idx, idx, name_cell, extra, cat, cat, val, ref(col), val))


def axes(cat_id, val_id, pos_cat="b", pos_val="l", deleted=False, crosses="autoZero", date=False):
    kind = "dateAx" if date else "catAx"
    tail = ('<c:auto val="1"/><c:lblOffset val="100"/><c:baseTimeUnit val="days"/>' if date
            else '<c:auto val="1"/><c:lblAlgn val="ctr"/><c:lblOffset val="100"/>')
    fmt = '<c:numFmt formatCode="d\\-mmm" sourceLinked="1"/>' if date else ""
    return ('<c:%s><c:axId val="%d"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="%d"/>'
            '<c:axPos val="%s"/>%s<c:crossAx val="%d"/><c:crosses val="autoZero"/>%s</c:%s>'
            '<c:valAx><c:axId val="%d"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>'
            '<c:axPos val="%s"/><c:majorGridlines/><c:crossAx val="%d"/><c:crosses val="%s"/>'
            '<c:crossBetween val="between"/></c:valAx>'
            % (kind, cat_id, 1 if deleted else 0, pos_cat, fmt, val_id, tail, kind, val_id, pos_val, cat_id, crosses))


def chart(plot):
    return (DECL + '<c:chartSpace xmlns:c="%s" xmlns:a="%s" xmlns:r="%s"><c:chart><c:autoTitleDeleted val="1"/>'
            '<c:plotArea><c:layout/>%s</c:plotArea><c:legend><c:legendPos val="b"/><c:overlay val="0"/></c:legend>'
            '<c:plotVisOnly val="1"/></c:chart></c:chartSpace>' % (C, A, REL, plot))


LINE_SECONDARY = chart(
    '<c:lineChart><c:grouping val="standard"/><c:varyColors val="0"/>%s<c:marker val="1"/>'
    '<c:axId val="10"/><c:axId val="20"/></c:lineChart>'
    '<c:lineChart><c:grouping val="standard"/><c:varyColors val="0"/>%s<c:marker val="1"/>'
    '<c:axId val="30"/><c:axId val="40"/></c:lineChart>%s%s'
    % (ser(0, "C", "C"), ser(1, "B", "B"), axes(10, 20), axes(30, 40, deleted=True, pos_val="r", crosses="max")))

COLUMN_SCATTER = chart(
    '<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/><c:varyColors val="0"/>%s'
    '<c:gapWidth val="150"/><c:axId val="10"/><c:axId val="20"/></c:barChart>'
    '<c:scatterChart><c:scatterStyle val="lineMarker"/><c:varyColors val="0"/>%s'
    '<c:axId val="10"/><c:axId val="20"/></c:scatterChart>%s'
    % (ser(0, "C", "C"), ser(1, "D", "D", "xVal", "yVal", '<c:spPr><a:ln w="19050"><a:noFill/></a:ln></c:spPr>'),
       axes(10, 20)))

STOCK = chart(
    '<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/><c:varyColors val="0"/>%s'
    '<c:gapWidth val="150"/><c:axId val="10"/><c:axId val="20"/></c:barChart>'
    '<c:stockChart>%s%s%s<c:hiLowLines/><c:axId val="30"/><c:axId val="40"/></c:stockChart>%s%s'
    % (ser(0, "B", "B"), ser(1, "C", "C"), ser(2, "D", "D"), ser(3, "E", "E"),
       axes(10, 20, date=True), axes(30, 40, deleted=True, pos_val="r", crosses="max", date=True)))


def anchor(i, row):
    return ('<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>%d</xdr:row>'
            '<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>7</xdr:col><xdr:colOff>0</xdr:colOff>'
            '<xdr:row>%d</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:graphicFrame macro="">'
            '<xdr:nvGraphicFramePr><xdr:cNvPr id="%d" name="Chart %d"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>'
            '<xdr:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></xdr:xfrm><a:graphic>'
            '<a:graphicData uri="%s"><c:chart xmlns:c="%s" r:id="rId%d"/></a:graphicData></a:graphic>'
            '</xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor>' % (row, row + 12, i + 2, i + 1, C, C, i + 1))


def main():
    rows = ['<row r="1"><c r="A1" t="inlineStr"><is><t>Day</t></is></c><c r="B1" t="inlineStr"><is><t>Volume</t></is>'
            '</c><c r="C1" t="inlineStr"><is><t>High</t></is></c><c r="D1" t="inlineStr"><is><t>Low</t></is></c>'
            '<c r="E1" t="inlineStr"><is><t>Close</t></is></c></row>']
    for i in range(5):
        r = i + 2
        rows.append('<row r="%d"><c r="A%d" s="1"><v>%d</v></c><c r="B%d"><v>%s</v></c><c r="C%d"><v>%s</v></c>'
                    '<c r="D%d"><v>%s</v></c><c r="E%d"><v>%s</v></c></row>'
                    % (r, r, DAYS[i], r, VOLUME[i], r, HIGH[i], r, LOW[i], r, CLOSE[i]))
    sheet = (DECL + '<worksheet xmlns="%s" xmlns:r="%s"><sheetData>%s</sheetData><drawing r:id="rId1"/></worksheet>'
             % (MAIN, REL, "".join(rows)))
    styles = (DECL + '<styleSheet xmlns="%s"><numFmts count="1"><numFmt numFmtId="164" formatCode="d\\-mmm"/>'
              '</numFmts><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
              '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/>'
              '</fill></fills><borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs>'
              '<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="164" applyNumberFormat="1"/></cellXfs></styleSheet>'
              % MAIN)
    drawing = (DECL + '<xdr:wsDr xmlns:xdr="%s" xmlns:a="%s" xmlns:r="%s">%s</xdr:wsDr>'
               % (XDR, A, REL, anchor(0, 7) + anchor(1, 20) + anchor(2, 33)))
    types = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="%sspreadsheetml.sheet.main+xml"/>'
             '<Override PartName="/xl/styles.xml" ContentType="%sspreadsheetml.styles+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sspreadsheetml.worksheet+xml"/>'
             '<Override PartName="/xl/drawings/drawing1.xml" ContentType="%sdrawing+xml"/>'
             % (CT, CT, CT, CT) +
             "".join('<Override PartName="/xl/charts/chart%d.xml" ContentType="%sdrawingml.chart+xml"/>' % (i, CT)
                     for i in (1, 2, 3)) + '</Types>')
    workbook = (DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Prices" sheetId="1" r:id="rId1"/>'
                '</sheets></workbook>' % (MAIN, REL))
    parts = [
        ("[Content_Types].xml", types),
        ("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml"),
                                            ("rId2", "styles", "styles.xml")])),
        ("xl/styles.xml", styles),
        ("xl/worksheets/sheet1.xml", sheet),
        ("xl/worksheets/_rels/sheet1.xml.rels", rels([("rId1", "drawing", "../drawings/drawing1.xml")])),
        ("xl/drawings/drawing1.xml", drawing),
        ("xl/drawings/_rels/drawing1.xml.rels",
         rels([("rId%d" % i, "chart", "../charts/chart%d.xml" % i) for i in (1, 2, 3)])),
        ("xl/charts/chart1.xml", LINE_SECONDARY),
        ("xl/charts/chart2.xml", COLUMN_SCATTER),
        ("xl/charts/chart3.xml", STOCK),
    ]
    write_package(OUT, parts)


if __name__ == "__main__":
    main()
