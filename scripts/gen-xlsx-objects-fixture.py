#!/usr/bin/python3
"""A small spreadsheet package with embedded objects and form controls,
written by hand as Excel lays them out, into
components/engine/tests/data/xlsx/sheet_objects.xlsx:

- sheet "Objects" with a note on A1, a linked check box (checked, its cell
  C1) and a button (form controls: `controls` entries with their
  control-property parts), and an embedded worksheet (an `oleObjects` entry
  whose part is a small workbook of its own, shown by a PNG preview);
- one legacy drawing holding the note's box and the shapes of the three
  objects, numbered in the same block of shape ids.

kg-sheet must keep the objects, controls and their parts through a save
(the CTest kg-sheet_cli_xlsx_calc_objects has Calc open its copy).

    python3 scripts/gen-xlsx-objects-fixture.py
"""
import io
import os
import struct
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx")
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
XDR = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"
X14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"
CTRL_PROP = "http://schemas.microsoft.com/office/2006/relationships/ctrlProp"
CT = "application/vnd.openxmlformats-officedocument.spreadsheetml."
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def rels(items):
    body = "".join('<Relationship Id="%s" Type="%s" Target="%s"/>'
                   % (i, t if t.startswith("http") else REL + "/" + t, target) for i, t, target in items)
    return DECL + '<Relationships xmlns="%s">%s</Relationships>' % (PKG, body)


def png(width, height, rgb):
    """A PNG of one colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    row = b"\0" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def zip_bytes(parts):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    return buffer.getvalue()


def embedded_workbook():
    """The embedded object's own workbook: one sheet, A1 = 42."""
    types = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="%ssheet.main+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sworksheet+xml"/></Types>' % (CT, CT))
    return zip_bytes([
        ("[Content_Types].xml", types),
        ("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Inner" sheetId="1" '
                                   'r:id="rId1"/></sheets></workbook>' % (MAIN, REL)),
        ("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml")])),
        ("xl/worksheets/sheet1.xml", DECL + '<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1"><v>42</v></c>'
                                            '</row></sheetData></worksheet>' % MAIN),
    ])


def anchor(c0, r0, c1, r1):
    cell = lambda c, r: ("<xdr:col>%d</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>%d</xdr:row>"
                         "<xdr:rowOff>0</xdr:rowOff>" % (c, r))
    return '<anchor moveWithCells="1"><from>%s</from><to>%s</to></anchor>' % (cell(c0, r0), cell(c1, r1))


def control(shape, rid, name, box):
    return ('<mc:AlternateContent xmlns:mc="%s"><mc:Choice Requires="x14"><control shapeId="%d" r:id="%s" '
            'name="%s"><controlPr defaultSize="0" autoFill="0" autoLine="0" autoPict="0">%s</controlPr></control>'
            '</mc:Choice></mc:AlternateContent>' % (MC, shape, rid, name, anchor(*box)))


def vml_control(shape, z, kind, text, box, extra):
    return ('<v:shape id="_x0000_s%d" type="#_x0000_t201" style="position:absolute;margin-left:0;margin-top:0;'
            'width:96pt;height:18pt;z-index:%d;mso-wrap-style:tight" filled="f" fillcolor="window [65]" stroked="f" '
            'strokecolor="windowText [64]" o:insetmode="auto"><v:path shadowok="t" strokeok="t" fillok="t"/>'
            '<o:lock v:ext="edit" rotation="t"/><v:textbox style="mso-direction-alt:auto" o:singleclick="f">'
            '<div style="text-align:left"><font face="Segoe UI" size="160" color="auto">%s</font></div></v:textbox>'
            '<x:ClientData ObjectType="%s"><x:SizeWithCells/><x:Anchor>%s</x:Anchor><x:AutoFill>False</x:AutoFill>'
            '<x:AutoLine>False</x:AutoLine><x:TextVAlign>Center</x:TextVAlign>%s</x:ClientData></v:shape>'
            % (shape, z, text, kind, "%d, 0, %d, 0, %d, 0, %d, 0" % box, extra))


def sheet_objects(path):
    types = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Default Extension="vml" ContentType="application/vnd.openxmlformats-officedocument.vmlDrawing"/>'
             '<Default Extension="png" ContentType="image/png"/>'
             '<Default Extension="xlsx" ContentType="%ssheet"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="%ssheet.main+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sworksheet+xml"/>'
             '<Override PartName="/xl/comments1.xml" ContentType="%scomments+xml"/>'
             '<Override PartName="/xl/ctrlProps/ctrlProp1.xml" ContentType="application/vnd.ms-excel.controlproperties+xml"/>'
             '<Override PartName="/xl/ctrlProps/ctrlProp2.xml" ContentType="application/vnd.ms-excel.controlproperties+xml"/>'
             '</Types>' % (CT, CT, CT, CT))
    workbook = (DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Objects" sheetId="1" r:id="rId1"/>'
                '</sheets><calcPr calcId="191029"/></workbook>' % (MAIN, REL))
    sheet = (DECL + '<worksheet xmlns="%s" xmlns:r="%s" xmlns:mc="%s" xmlns:xdr="%s" xmlns:x14="%s">'
             '<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>Objects</t></is></c><c r="C1" t="b"><v>1</v></c>'
             '</row></sheetData>'
             '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>'
             '<legacyDrawing r:id="rId2"/>'
             '<oleObjects><mc:AlternateContent><mc:Choice Requires="x14"><oleObject progId="Excel.Sheet.12" '
             'shapeId="1026" r:id="rId3"><objectPr defaultSize="0" autoPict="0" r:id="rId4">%s</objectPr></oleObject>'
             '</mc:Choice><mc:Fallback><oleObject progId="Excel.Sheet.12" shapeId="1026" r:id="rId3"/></mc:Fallback>'
             '</mc:AlternateContent></oleObjects>'
             '<mc:AlternateContent><mc:Choice Requires="x14"><controls>%s%s</controls></mc:Choice>'
             '</mc:AlternateContent></worksheet>'
             % (MAIN, REL, MC, XDR, X14, anchor(3, 2, 7, 9),
                control(1027, "rId5", "Check Box 1", (0, 10, 2, 11)), control(1028, "rId6", "Button 1", (0, 12, 2, 14))))
    comments = (DECL + '<comments xmlns="%s"><authors><author>Ann</author></authors><commentList>'
                '<comment ref="A1" authorId="0"><text><t>A note beside the controls</t></text></comment>'
                '</commentList></comments>' % MAIN)
    vml = ('<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" '
           'xmlns:x="urn:schemas-microsoft-com:office:excel"><o:shapelayout v:ext="edit">'
           '<o:idmap v:ext="edit" data="1"/></o:shapelayout>'
           '<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" path="m,l,21600r21600,l21600,xe">'
           '<v:stroke joinstyle="miter"/><v:path gradientshapeok="t" o:connecttype="rect"/></v:shapetype>'
           '<v:shape id="_x0000_s1025" type="#_x0000_t202" style="position:absolute;margin-left:59.25pt;'
           'margin-top:1.5pt;width:108pt;height:59.25pt;z-index:1;visibility:hidden" fillcolor="#ffffe1" '
           'o:insetmode="auto"><v:fill color2="#ffffe1"/><v:textbox style="mso-direction-alt:auto">'
           '<div style="text-align:left"></div></v:textbox><x:ClientData ObjectType="Note"><x:MoveWithCells/>'
           '<x:SizeWithCells/><x:Anchor>1, 15, 0, 2, 3, 15, 4, 16</x:Anchor><x:AutoFill>False</x:AutoFill>'
           '<x:Row>0</x:Row><x:Column>0</x:Column></x:ClientData></v:shape>'
           '<v:shapetype id="_x0000_t75" coordsize="21600,21600" o:spt="75" o:preferrelative="t" '
           'path="m@4@5l@4@11@9@11@9@5xe" filled="f" stroked="f"><v:stroke joinstyle="miter"/>'
           '<v:path o:extrusionok="f" gradientshapeok="t" o:connecttype="rect"/><o:lock v:ext="edit" aspectratio="t"/>'
           '</v:shapetype>'
           '<v:shape id="_x0000_s1026" type="#_x0000_t75" style="position:absolute;margin-left:0;margin-top:0;'
           'width:240pt;height:105pt;z-index:2" filled="t" fillcolor="window [65]" stroked="t" '
           'strokecolor="windowText [64]" o:insetmode="auto"><v:fill color2="window [65]"/>'
           '<v:imagedata o:relid="rId1" o:title=""/><x:ClientData ObjectType="Pict"><x:SizeWithCells/>'
           '<x:Anchor>3, 0, 2, 0, 7, 0, 9, 0</x:Anchor><x:CF>Pict</x:CF><x:AutoPict/></x:ClientData></v:shape>'
           '<v:shapetype id="_x0000_t201" coordsize="21600,21600" o:spt="201" path="m,l,21600r21600,l21600,xe">'
           '<v:stroke joinstyle="miter"/><v:path shadowok="f" o:extrusionok="f" strokeok="f" fillok="f" '
           'o:connecttype="rect"/><o:lock v:ext="edit" shapetype="t"/></v:shapetype>'
           + vml_control(1027, 3, "Checkbox", "Check Box 1", (0, 10, 2, 11),
                         "<x:Checked>1</x:Checked><x:FmlaLink>$C$1</x:FmlaLink><x:NoThreeD/>")
           + vml_control(1028, 4, "Button", "Button 1", (0, 12, 2, 14),
                         "<x:PrintObject>False</x:PrintObject><x:TextHAlign>Center</x:TextHAlign>")
           + '</xml>')
    parts = [
        ("[Content_Types].xml", types),
        ("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml")])),
        ("xl/worksheets/sheet1.xml", sheet),
        ("xl/worksheets/_rels/sheet1.xml.rels", rels([
            ("rId1", "comments", "../comments1.xml"),
            ("rId2", "vmlDrawing", "../drawings/vmlDrawing1.vml"),
            ("rId3", "package", "../embeddings/Microsoft_Excel_Worksheet.xlsx"),
            ("rId4", "image", "../media/image1.png"),
            ("rId5", CTRL_PROP, "../ctrlProps/ctrlProp1.xml"),
            ("rId6", CTRL_PROP, "../ctrlProps/ctrlProp2.xml")])),
        ("xl/comments1.xml", comments),
        ("xl/drawings/vmlDrawing1.vml", vml),
        ("xl/drawings/_rels/vmlDrawing1.vml.rels", rels([("rId1", "image", "../media/image1.png")])),
        ("xl/embeddings/Microsoft_Excel_Worksheet.xlsx", embedded_workbook()),
        ("xl/media/image1.png", png(64, 28, (68, 114, 196))),
        ("xl/ctrlProps/ctrlProp1.xml", DECL + '<formControlPr xmlns="%s" objectType="CheckBox" checked="Checked" '
                                             'fmlaLink="$C$1" lockText="1" noThreeD="1"/>' % X14),
        ("xl/ctrlProps/ctrlProp2.xml", DECL + '<formControlPr xmlns="%s" objectType="Button" lockText="1"/>' % X14),
    ]
    with open(path, "wb") as f:
        f.write(zip_bytes(parts))


if __name__ == "__main__":
    sheet_objects(os.path.join(OUT, "sheet_objects.xlsx"))
