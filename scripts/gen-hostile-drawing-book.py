#!/usr/bin/python3
"""A spreadsheet package whose drawing holds charts and shapes at the edges
of what the readers take, kept as the xlsx_package fuzz input
fuzz/tests/data/xlsx_package/drawing-charts-at-the-limits.xlsx: a chart whose
series reference whole columns and whole rows of a filled sheet and another
workbook, 3,000 plot groups of unknown and known kinds, trendlines of every
type with out-of-range orders, periods and widths, a title of 2,000 lines,
a chart frame whose part is missing, one whose relationship is external, an
extended chart frame, and ink shapes with 20,001 points, a 41-pixel pen and a
transform that does not match its anchor.

    /usr/bin/python3 scripts/gen-hostile-drawing-book.py OUT.xlsx
"""
import sys
import zipfile

W = ('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
NS = ('xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" '
      'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')


def rels(items):
    out = '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    for rid, kind, target, *external in items:
        mode = ' TargetMode="External"' if external else ''
        out += ('<Relationship Id="%s" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/%s" '
                'Target="%s"%s/>' % (rid, kind, target, mode))
    return out + '</Relationships>'


def anchor(body, col=1):
    return ('<xdr:twoCellAnchor><xdr:from><xdr:col>%d</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>'
            '<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>%d</xdr:col><xdr:colOff>0</xdr:colOff>'
            '<xdr:row>10</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>%s<xdr:clientData/></xdr:twoCellAnchor>'
            % (col, col + 4, body))


def frame(rid, uri="http://schemas.openxmlformats.org/drawingml/2006/chart"):
    return ('<xdr:graphicFrame macro=""><xdr:nvGraphicFramePr><xdr:cNvPr id="2" name="c"/><xdr:cNvGraphicFramePr/>'
            '</xdr:nvGraphicFramePr><xdr:xfrm><a:off x="0" y="0"/><a:ext cx="1" cy="1"/></xdr:xfrm><a:graphic>'
            '<a:graphicData uri="%s"><c:chart r:id="%s"/></a:graphicData></a:graphic></xdr:graphicFrame>' % (uri, rid))


def ink(points, width=19050, cx=95250):
    path = '<a:moveTo><a:pt x="0" y="0"/></a:moveTo>' + '<a:lnTo><a:pt x="1" y="1"/></a:lnTo>' * (points - 1)
    return ('<xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id="3" name="Ink"/><xdr:cNvSpPr/></xdr:nvSpPr>'
            '<xdr:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="47625"/></a:xfrm><a:custGeom><a:avLst/>'
            '<a:gdLst/><a:ahLst/><a:cxnLst/><a:pathLst><a:path w="95250" h="47625" fill="none">%s</a:path>'
            '</a:pathLst></a:custGeom><a:noFill/><a:ln w="%d" cap="flat"><a:solidFill><a:srgbClr val="FF0000">'
            '</a:srgbClr></a:solidFill><a:miter/></a:ln></xdr:spPr></xdr:sp>' % (cx, path, width))


TRENDLINES = ''.join(
    '<c:trendline><c:spPr><a:ln w="%s"><a:prstDash val="%s"/></a:ln></c:spPr><c:trendlineType val="%s"/>'
    '<c:order val="%s"/><c:period val="%s"/><c:forward val="-5"/><c:intercept val="nan"/></c:trendline>'
    % (w, d, t, o, p) for w, d, t, o, p in [
        ("-12700", "dot", "poly", "999", "0"), ("1e400", "nope", "movingAvg", "+3", "4294967296"),
        ("12700", "sysDashDotDot", "exp", "", ""), ("0", "solid", "weird", "2", "2")])
SERIES = ('<c:ser><c:tx><c:strRef><c:f>=[1]Other!A1</c:f></c:strRef></c:tx><c:spPr><a:solidFill>'
          '<a:schemeClr val="accent9"/></a:solidFill></c:spPr>%s<c:cat><c:multiLvlStrRef><c:f>S!$1:$1</c:f>'
          '</c:multiLvlStrRef></c:cat><c:val><c:numRef><c:f>S!$A:$XFD</c:f></c:numRef></c:val>'
          '<c:bubbleSize><c:numLit><c:pt idx="9"><c:v>x</c:v></c:pt></c:numLit></c:bubbleSize></c:ser>' % TRENDLINES)
GROUPS = ''.join(('<c:surfaceChart/>' if i % 3 else '<c:lineChart><c:marker val="x"/>%s<c:axId val="%d"/>'
                  '</c:lineChart>' % (SERIES if i < 30 else '', i)) for i in range(3000))
TITLE = '<c:title><c:tx><c:rich>' + '<a:p><a:r><a:t>t</a:t></a:r></a:p>' * 2000 + '</c:rich></c:tx></c:title>'
CHART = ('<c:chartSpace %s><c:style val="4294967296"/><c:chart>%s<c:plotArea>%s<c:valAx><c:axPos val="b"/>'
         '<c:majorGridlines/></c:valAx></c:plotArea><c:legend><c:legendPos val="tr"/></c:legend></c:chart>'
         '</c:chartSpace>' % (NS, TITLE, GROUPS))
ROWS = ''.join('<row r="%d">%s</row>' % (r, ''.join('<c r="%s%d"><v>%d</v></c>' % (c, r, r) for c in "ABC"))
               for r in range(1, 60))


def main():
    z = zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED)
    z.writestr("[Content_Types].xml",
               '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/></Types>')
    z.writestr("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")]))
    z.writestr("xl/workbook.xml", '<workbook %s><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>' % W)
    z.writestr("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml")]))
    z.writestr("xl/worksheets/sheet1.xml",
               '<worksheet %s><sheetData>%s</sheetData><drawing r:id="rId1"/></worksheet>' % (W, ROWS))
    z.writestr("xl/worksheets/_rels/sheet1.xml.rels", rels([("rId1", "drawing", "../drawings/drawing1.xml")]))
    body = (anchor(frame("rId1")) + anchor(frame("rId2")) + anchor(frame("rId3")) +
            anchor(frame("rId1", "http://schemas.microsoft.com/office/drawing/2014/chartex")) +
            anchor(ink(20001)) + anchor(ink(3, width=41 * 9525)) + anchor(ink(3, cx=1)) + anchor(ink(3), 6))
    z.writestr("xl/drawings/drawing1.xml", '<xdr:wsDr %s>%s</xdr:wsDr>' % (NS, body))
    z.writestr("xl/drawings/_rels/drawing1.xml.rels",
               rels([("rId1", "chart", "../charts/chart1.xml"), ("rId2", "chart", "../charts/missing.xml"),
                     ("rId3", "chart", "http://example.com/c.xml", True)]))
    z.writestr("xl/charts/chart1.xml", CHART)
    z.close()


if __name__ == "__main__":
    main()
