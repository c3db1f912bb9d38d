#!/usr/bin/python3
"""A small spreadsheet package written by hand, its chart laid out as Excel
saves one, into components/engine/tests/data/xlsx/chart_fonts.xlsx: a sheet
"Sales" of four quarters and a column chart whose texts each have a font of
their own (face, size, bold, italic, colour): the title (a rich text run),
both axis titles, both axes' labels, the legend and the data labels, over
the chart-wide text properties (a face every text without its own takes).

kg-sheet must keep each text's font (the CTest
kg-sheet_cli_xlsx_calc_chart_fonts has Calc report its copy against
chart_fonts.expected.json, Calc's answer for this fixture itself, written
by scripts/calc_chart_fonts.py once and reviewed with its picture).

    python3 scripts/gen-xlsx-chart-fonts-fixture.py
"""
import os

from xlsx_fixture import A, C, CT, DECL, MAIN, REL, XDR, rels, write_package

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx", "chart_fonts.xlsx")


def font(element, size, bold, italic, color, face=None):
    """A run property element with Excel's usual attributes and defaults."""
    latin = '<a:latin typeface="%s"/>' % face if face else ""  # else the chart-wide face
    return ('<a:%s sz="%d" b="%d" i="%d" u="none" strike="noStrike" kern="1200" baseline="0">'
            '<a:solidFill><a:srgbClr val="%s"/></a:solidFill>%s<a:ea typeface="+mn-ea"/><a:cs typeface="+mn-cs"/>'
            '</a:%s>' % (element, size, bold, italic, color, latin, element))


def tx_pr(props, rot="-60000000"):
    return ('<c:txPr><a:bodyPr rot="%s" vert="horz"/><a:lstStyle/><a:p><a:pPr>%s</a:pPr>'
            '<a:endParaRPr lang="en-US"/></a:p></c:txPr>' % (rot, props))


def title(text, props):
    return ('<c:title><c:tx><c:rich><a:bodyPr rot="0" vert="horz"/><a:lstStyle/><a:p><a:pPr>%s</a:pPr>'
            '<a:r><a:rPr lang="en-US"/><a:t>%s</a:t></a:r></a:p></c:rich></c:tx><c:overlay val="0"/></c:title>'
            % (props, text))


CHART = (DECL + '<c:chartSpace xmlns:c="%s" xmlns:a="%s" xmlns:r="%s"><c:roundedCorners val="0"/><c:chart>'
         % (C, A, REL) +
         title("Quarterly sales", font("defRPr", 1800, 1, 0, "C00000", "Liberation Serif")) +
         '<c:autoTitleDeleted val="0"/><c:plotArea><c:layout/>'
         '<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/><c:varyColors val="0"/>'
         '<c:ser><c:idx val="0"/><c:order val="0"/><c:tx><c:strRef><c:f>Sales!$B$1</c:f></c:strRef></c:tx>'
         '<c:invertIfNegative val="0"/><c:cat><c:strRef><c:f>Sales!$A$2:$A$5</c:f></c:strRef></c:cat>'
         '<c:val><c:numRef><c:f>Sales!$B$2:$B$5</c:f></c:numRef></c:val></c:ser>'
         '<c:dLbls>' + tx_pr(font("defRPr", 800, 1, 0, "7030A0")) +
         '<c:showLegendKey val="0"/><c:showVal val="1"/><c:showCatName val="0"/><c:showSerName val="0"/>'
         '<c:showPercent val="0"/><c:showBubbleSize val="0"/></c:dLbls>'
         '<c:gapWidth val="150"/><c:axId val="10"/><c:axId val="20"/></c:barChart>'
         '<c:catAx><c:axId val="10"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>'
         '<c:axPos val="b"/>' + title("Quarter", font("defRPr", 1100, 0, 1, "00B050")) +
         '<c:numFmt formatCode="General" sourceLinked="1"/><c:majorTickMark val="out"/><c:minorTickMark val="none"/>'
         '<c:tickLblPos val="nextTo"/>' + tx_pr(font("defRPr", 900, 0, 0, "0070C0")) +
         '<c:crossAx val="20"/><c:crosses val="autoZero"/><c:auto val="1"/><c:lblAlgn val="ctr"/>'
         '<c:lblOffset val="100"/></c:catAx>'
         '<c:valAx><c:axId val="20"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>'
         '<c:axPos val="l"/><c:majorGridlines/>' + title("Units", font("defRPr", 1000, 1, 1, "000000")) +
         '<c:numFmt formatCode="General" sourceLinked="1"/><c:majorTickMark val="out"/><c:minorTickMark val="none"/>'
         '<c:tickLblPos val="nextTo"/>' + tx_pr(font("defRPr", 1000, 0, 0, "595959", "Liberation Mono")) +
         '<c:crossAx val="10"/><c:crosses val="autoZero"/><c:crossBetween val="between"/></c:valAx>'
         '</c:plotArea><c:legend><c:legendPos val="r"/><c:overlay val="0"/>' +
         tx_pr(font("defRPr", 1200, 0, 1, "ED7D31"), rot="0") + '</c:legend><c:plotVisOnly val="1"/></c:chart>' +
         tx_pr('<a:defRPr><a:latin typeface="DejaVu Sans"/></a:defRPr>', rot="0") + '</c:chartSpace>')


def main():
    data = [("Q1", 120), ("Q2", 150), ("Q3", 90), ("Q4", 180)]
    rows = ['<row r="1"><c r="A1" t="inlineStr"><is><t>Quarter</t></is></c>'
            '<c r="B1" t="inlineStr"><is><t>Units</t></is></c></row>']
    for i, (q, v) in enumerate(data):
        r = i + 2
        rows.append('<row r="%d"><c r="A%d" t="inlineStr"><is><t>%s</t></is></c><c r="B%d"><v>%d</v></c></row>'
                    % (r, r, q, r, v))
    sheet = (DECL + '<worksheet xmlns="%s" xmlns:r="%s"><sheetData>%s</sheetData><drawing r:id="rId1"/></worksheet>'
             % (MAIN, REL, "".join(rows)))
    drawing = (DECL + '<xdr:wsDr xmlns:xdr="%s" xmlns:a="%s" xmlns:r="%s"><xdr:twoCellAnchor><xdr:from>'
               '<xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff>'
               '</xdr:from><xdr:to><xdr:col>11</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>20</xdr:row>'
               '<xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:graphicFrame macro=""><xdr:nvGraphicFramePr>'
               '<xdr:cNvPr id="2" name="Chart 1"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm>'
               '<a:off x="0" y="0"/><a:ext cx="0" cy="0"/></xdr:xfrm><a:graphic><a:graphicData uri="%s">'
               '<c:chart xmlns:c="%s" r:id="rId1"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/>'
               '</xdr:twoCellAnchor></xdr:wsDr>' % (XDR, A, REL, C, C))
    types = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="%sspreadsheetml.sheet.main+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sspreadsheetml.worksheet+xml"/>'
             '<Override PartName="/xl/drawings/drawing1.xml" ContentType="%sdrawing+xml"/>'
             '<Override PartName="/xl/charts/chart1.xml" ContentType="%sdrawingml.chart+xml"/></Types>'
             % (CT, CT, CT, CT))
    workbook = (DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sales" sheetId="1" r:id="rId1"/>'
                '</sheets></workbook>' % (MAIN, REL))
    parts = [
        ("[Content_Types].xml", types),
        ("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml")])),
        ("xl/worksheets/sheet1.xml", sheet),
        ("xl/worksheets/_rels/sheet1.xml.rels", rels([("rId1", "drawing", "../drawings/drawing1.xml")])),
        ("xl/drawings/drawing1.xml", drawing),
        ("xl/drawings/_rels/drawing1.xml.rels", rels([("rId1", "chart", "../charts/chart1.xml")])),
        ("xl/charts/chart1.xml", CHART),
    ]
    write_package(OUT, parts)


if __name__ == "__main__":
    main()
