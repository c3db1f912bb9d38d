#!/usr/bin/python3
"""Packages shaped the way other programs write them, kept as fuzz inputs:

- fuzz/tests/data/xlsx_package/seed-doctype-shared-strings.xlsx: shared
  strings behind a document type declaration that defines an entity (and
  uses an undefined one), a rich-value cell with its cached error, a text
  with a carriage return and edge spaces;
- fuzz/tests/data/xlsx_package/seed-legacy-intersection-this-row.xlsx:
  formulas written before dynamic arrays that intersect a range or an array
  (C7+G7:J7, SUM over a product of ranges with its cached #VALUE!,
  ISERR({1,2,3}), a shared G7:J7*2), a table whose formula names this row
  in the long form ([#This Row]) under a header with a trailing space, a
  text with a carriage return and a trailing space (Calc's check of
  kg-sheet's copy opens it too);
- fuzz/tests/data/read_pptx/seed-fragment-link-trailing-newline.pptx: the
  OPC fixture good.pptx with a slide hyperlink to "#_ftn1" and a newline
  after the zip's end record;
- fuzz/tests/data/read_pptx/seed-scaled-group-diagram-freeform.pptx: good.pptx
  with a group as diagram tools leave it: its child space scaled against
  its frame, holding text boxes, a diagram frame and a freeform with guides,
  connection sites and two contours;
- fuzz/tests/data/read_pptx/seed-picture-image-missing.pptx: good.pptx with
  a picture whose image relationship points to a part the package lacks;
- fuzz/tests/data/read_pptx/seed-relationships-to-missing-parts.pptx:
  good.pptx whose slide names a layout, a notes slide and custom XML the
  package lacks, as other programs leave decks.

    /usr/bin/python3 scripts/gen-foreign-file-seeds.py
    /usr/bin/python3 scripts/gen-foreign-file-seeds.py --scaled-group IN.pptx SLIDE OUT.pptx
    /usr/bin/python3 scripts/gen-foreign-file-seeds.py --lost-image IN.pptx SLIDE OUT.pptx
    /usr/bin/python3 scripts/gen-foreign-file-seeds.py --missing-parts IN.pptx SLIDE OUT.pptx

The second form puts that group on slide SLIDE of any deck (the Impress
check of an untouched slide uses it); the third puts two pictures there, a
red square named "Kept picture" with its image and "Lost picture" whose
image part is gone (the check of a deck with a lost image uses it); the
fourth points slide SLIDE's layout, notes and custom XML relationships at
parts the deck lacks (the check of a user's deck uses it).
"""
import io
import os
import struct
import sys
import zipfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, 'fuzz', 'tests', 'data')
W = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'


def zipped(parts):
    out = io.BytesIO()
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    return out.getvalue()


ML = 'application/vnd.openxmlformats-officedocument.spreadsheetml.'


def content_types(*overrides):
    """[Content_Types].xml with the rels and xml defaults and (part, kind) overrides."""
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            + ''.join(f'<Override PartName="{part}" ContentType="{ML}{kind}+xml"/>' for part, kind in overrides)
            + '</Types>')


def relationships(*rels):
    """A relationships part of (id, type, target) rows."""
    return ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + ''.join(f'<Relationship Id="{i}" Type="{R}/{t}" Target="{target}"/>' for i, t, target in rels)
            + '</Relationships>')


def book():
    types = content_types(('/xl/workbook.xml', 'sheet.main'), ('/xl/worksheets/sheet1.xml', 'worksheet'),
                          ('/xl/sharedStrings.xml', 'sharedStrings'))
    rels = relationships(('rId1', 'officeDocument', 'xl/workbook.xml'))
    workbook = (f'<workbook {W} xmlns:r="{R}"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
    workbook_rels = relationships(('rId1', 'worksheet', 'worksheets/sheet1.xml'),
                                  ('rId2', 'sharedStrings', 'sharedStrings.xml'))
    strings = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
               '<!DOCTYPE sst [<!ENTITY a "aaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>\n'
               f'<sst {W} count="3" uniqueCount="3"><si><t>plain</t></si><si><t>&b; &amp; &undefined;</t></si>'
               '<si><t xml:space="preserve"> a_x000D_\nb </t></si></sst>')
    sheet = (f'<worksheet {W}><sheetData><row r="1">'
             '<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c>'
             '<c r="D1" t="e" vm="1"><v>#VALUE!</v></c>'
             '<c r="E1" t="str"><f>C1&amp;" "</f><v xml:space="preserve">end </v></c>'
             '</row></sheetData></worksheet>')
    return zipped([('[Content_Types].xml', types), ('_rels/.rels', rels), ('xl/workbook.xml', workbook),
                   ('xl/_rels/workbook.xml.rels', workbook_rels), ('xl/sharedStrings.xml', strings),
                   ('xl/worksheets/sheet1.xml', sheet)])


def legacy_book():
    types = content_types(('/xl/workbook.xml', 'sheet.main'), ('/xl/worksheets/sheet1.xml', 'worksheet'),
                          ('/xl/tables/table1.xml', 'table'))
    rels = relationships(('rId1', 'officeDocument', 'xl/workbook.xml'))
    workbook = f'<workbook {W} xmlns:r="{R}"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>'
    workbook_rels = relationships(('rId1', 'worksheet', 'worksheets/sheet1.xml'))
    sheet_rels = relationships(('rId1', 'table', '../tables/table1.xml'))
    table = (f'<table {W} id="1" name="Member_Data" displayName="Member_Data" ref="A1:C3">'
             '<autoFilter ref="A1:C3"/><tableColumns count="3"><tableColumn id="1" name="Name"/>'
             '<tableColumn id="2" name="Gender "/><tableColumn id="3" name="Tag"/></tableColumns>'
             '<tableStyleInfo name="TableStyleMedium2" showRowStripes="1"/></table>')

    def text(ref, value):
        return f'<c r="{ref}" t="inlineStr"><is><t xml:space="preserve">{value}</t></is></c>'

    def num(ref, value):
        return f'<c r="{ref}"><v>{value}</v></c>'

    this_row = 'Member_Data[[#This Row],[Gender ]]&amp;"!"'
    rows = {
        1: text('A1', 'Name') + text('B1', 'Gender ') + text('C1', 'Tag'),
        2: text('A2', 'Ann') + text('B2', 'F') + f'<c r="C2" t="str"><f>{this_row}</f><v>F!</v></c>',
        3: text('A3', 'Bob') + text('B3', 'M') + f'<c r="C3" t="str"><f>{this_row}</f><v>M!</v></c>',
        7: num('C7', 1) + num('G7', 10) + num('H7', 20) + num('I7', 30) + num('J7', 40),
        9: ('<c r="C9" t="e"><f>SUM(E12:E16*F12:F16)</f><v>#VALUE!</v></c>'
            '<c r="D9" t="b"><f>ISERR({1,2,3})</f><v>0</v></c>'),
        10: '<c r="H10"><f>C7+G7:J7</f><v>21</v></c>',
        11: ('<c r="H11"><f t="shared" ref="H11:I11" si="0">G7:J7*2</f><v>40</v></c>'
             '<c r="I11"><f t="shared" si="0"/><v>60</v></c>'),
        20: text('A20', 'line_x000D_\nnext ') + '<c r="E20" t="str"><f>A20&amp;" "</f><v xml:space="preserve">line\r\nnext  </v></c>',
    }
    for r in range(12, 17):
        rows[r] = num(f'E{r}', r) + num(f'F{r}', 2)
    data = ''.join(f'<row r="{r}">{rows[r]}</row>' for r in sorted(rows))
    sheet = (f'<worksheet {W} xmlns:r="{R}"><sheetData>{data}</sheetData>'
             '<tableParts count="1"><tablePart r:id="rId1"/></tableParts></worksheet>')
    return zipped([('[Content_Types].xml', types), ('_rels/.rels', rels), ('xl/workbook.xml', workbook),
                   ('xl/_rels/workbook.xml.rels', workbook_rels), ('xl/worksheets/sheet1.xml', sheet),
                   ('xl/worksheets/_rels/sheet1.xml.rels', sheet_rels), ('xl/tables/table1.xml', table)])


def deck():
    with zipfile.ZipFile(os.path.join(ROOT, 'formats', 'opc', 'tests', 'data', 'good.pptx')) as z:
        parts = [(n, z.read(n)) for n in z.namelist()]
    parts.append(('ppt/slides/_rels/slide1.xml.rels', relationships(('rId9', 'hyperlink', '#_ftn1'))))
    return zipped(parts) + b'\n'


# Child space 3810000 x 1905000 EMU in a frame twice as large.
SCALED_GROUP = (
    '<p:grpSp><p:nvGrpSpPr><p:cNvPr id="901" name="Diagram group"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
    '<p:grpSpPr><a:xfrm><a:off x="1270000" y="1270000"/><a:ext cx="7620000" cy="3810000"/>'
    '<a:chOff x="0" y="0"/><a:chExt cx="3810000" cy="1905000"/></a:xfrm></p:grpSpPr>'
    + ''.join(
        f'<p:sp><p:nvSpPr><p:cNvPr id="{902 + i}" name="Step {i + 1}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
        f'<a:xfrm><a:off x="{x}" y="0"/><a:ext cx="1524000" cy="762000"/></a:xfrm>'
        '<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="4472C4"/></a:solidFill>'
        '</p:spPr><p:txBody><a:bodyPr anchor="ctr"/><a:lstStyle/><a:p><a:pPr algn="ctr"/><a:r>'
        f'<a:rPr lang="en-US" sz="1800"><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill></a:rPr><a:t>{text}</a:t>'
        '</a:r></a:p></p:txBody></p:sp>'
        for i, (x, text) in enumerate([(0, 'Plan'), (2286000, 'Build')]))
    + '<p:sp><p:nvSpPr><p:cNvPr id="904" name="Callout"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>'
    '<a:off x="0" y="1016000"/><a:ext cx="3810000" cy="889000"/></a:xfrm><a:custGeom><a:avLst/>'
    '<a:gdLst><a:gd name="mid" fmla="*/ w 1 2"/></a:gdLst><a:ahLst/>'
    '<a:cxnLst><a:cxn ang="0"><a:pos x="mid" y="0"/></a:cxn></a:cxnLst><a:rect l="0" t="0" r="r" b="b"/>'
    '<a:pathLst><a:path w="100" h="40"><a:moveTo><a:pt x="0" y="0"/></a:moveTo><a:lnTo><a:pt x="100" y="0"/></a:lnTo>'
    '<a:lnTo><a:pt x="50" y="40"/></a:lnTo><a:close/></a:path>'
    '<a:path w="100" h="40" fill="none"><a:moveTo><a:pt x="10" y="5"/></a:moveTo><a:lnTo><a:pt x="90" y="5"/></a:lnTo>'
    '</a:path></a:pathLst></a:custGeom><a:solidFill><a:srgbClr val="ED7D31"/></a:solidFill>'
    '<a:ln w="38100"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln></p:spPr></p:sp>'
    '<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="905" name="Diagram"/><p:cNvGraphicFramePr/><p:nvPr/>'
    '</p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/><a:ext cx="3810000" cy="1905000"/></p:xfrm>'
    '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/diagram"/></a:graphic>'
    '</p:graphicFrame></p:grpSp>')


def with_scaled_group(data, slide):
    """The deck's bytes with the group at the end of slide `slide`'s shape tree."""
    name = f'ppt/slides/slide{slide}.xml'
    with zipfile.ZipFile(io.BytesIO(data)) as z:
        parts = [(n, z.read(n)) for n in z.namelist()]
    out = []
    for n, d in parts:
        if n == name:
            text = d.decode('utf-8')
            at = text.rindex('</p:spTree>')
            d = (text[:at] + SCALED_GROUP + text[at:]).encode('utf-8')
        out.append((n, d))
    return zipped(out)


def red_png():
    """A 4 x 4 red square as a PNG."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    rows = b''.join(b'\0' + b'\xff\0\0' * 4 for _ in range(4))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 4, 4, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def picture(shape_id, name, rid, x):
    return (f'<p:pic><p:nvPicPr><p:cNvPr id="{shape_id}" name="{name}"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>'
            f'<p:blipFill><a:blip r:embed="{rid}"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>'
            f'<p:spPr><a:xfrm><a:off x="{x}" y="1270000"/><a:ext cx="2540000" cy="2540000"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>')


def with_lost_image(data, slide, kept=True):
    """The deck's bytes with a picture on slide `slide` whose image part is
    missing (and, when `kept`, one beside it with its image)."""
    name = f'ppt/slides/slide{slide}.xml'
    rels_name = f'ppt/slides/_rels/slide{slide}.xml.rels'
    image = f'{R}/image'
    with zipfile.ZipFile(io.BytesIO(data)) as z:
        parts = {n: z.read(n) for n in z.namelist()}
    pictures = picture(801, 'Lost picture', 'rId801', 5080000)
    rels = f'<Relationship Id="rId801" Type="{image}" Target="../media/lost.png"/>'
    if kept:
        pictures = picture(800, 'Kept picture', 'rId800', 1270000) + pictures
        rels += f'<Relationship Id="rId800" Type="{image}" Target="../media/kept.png"/>'
        parts['ppt/media/kept.png'] = red_png()
        types = parts['[Content_Types].xml'].decode('utf-8')
        if 'Extension="png"' not in types:
            at = types.index('<Default ')
            types = types[:at] + '<Default Extension="png" ContentType="image/png"/>' + types[at:]
            parts['[Content_Types].xml'] = types.encode('utf-8')
    text = parts[name].decode('utf-8')
    at = text.rindex('</p:spTree>')
    parts[name] = (text[:at] + pictures + text[at:]).encode('utf-8')
    old = parts.get(rels_name, relationships().encode('utf-8')).decode('utf-8')
    at = old.rindex('</Relationships>')
    parts[rels_name] = (old[:at] + rels + old[at:]).encode('utf-8')
    return zipped(list(parts.items()))


def with_missing_parts(data, slide):
    """The deck's bytes with slide `slide`'s layout relationship pointing to
    a layout the deck lacks, and relationships to a notes slide and to custom
    XML that are not there either."""
    rels_name = f'ppt/slides/_rels/slide{slide}.xml.rels'
    with zipfile.ZipFile(io.BytesIO(data)) as z:
        parts = {n: z.read(n) for n in z.namelist()}
    old = parts.get(rels_name, relationships().encode('utf-8')).decode('utf-8')
    rels = ''
    if 'slideLayouts/slideLayout' in old:
        at = old.index('slideLayouts/slideLayout')
        old = old[:at] + 'slideLayouts/slideLayout99.xml' + old[old.index('"', at):]
    else:
        rels = f'<Relationship Id="rId900" Type="{R}/slideLayout" Target="../slideLayouts/slideLayout99.xml"/>'
    at = old.rindex('</Relationships>')
    rels += (f'<Relationship Id="rId901" Type="{R}/notesSlide" Target="../notesSlides/notesSlide99.xml"/>'
            f'<Relationship Id="rId902" Type="{R}/customXml" Target="../../customXml/item99.xml"/>')
    parts[rels_name] = (old[:at] + rels + old[at:]).encode('utf-8')
    return zipped(list(parts.items()))


# The forms that change a deck given on the command line.
DECK_EDITS = {'--scaled-group': with_scaled_group, '--lost-image': with_lost_image,
              '--missing-parts': with_missing_parts}


def main():
    if len(sys.argv) == 5 and sys.argv[1] in DECK_EDITS:
        with open(sys.argv[2], 'rb') as f:
            data = f.read()
        with open(sys.argv[4], 'wb') as f:
            f.write(DECK_EDITS[sys.argv[1]](data, int(sys.argv[3])))
        return
    with open(os.path.join(ROOT, 'formats', 'opc', 'tests', 'data', 'good.pptx'), 'rb') as f:
        good = f.read()
    with open(os.path.join(DATA, 'read_pptx', 'seed-scaled-group-diagram-freeform.pptx'), 'wb') as f:
        f.write(with_scaled_group(good, 1))
    with open(os.path.join(DATA, 'xlsx_package', 'seed-doctype-shared-strings.xlsx'), 'wb') as f:
        f.write(book())
    with open(os.path.join(DATA, 'xlsx_package', 'seed-legacy-intersection-this-row.xlsx'), 'wb') as f:
        f.write(legacy_book())
    with open(os.path.join(DATA, 'read_pptx', 'seed-fragment-link-trailing-newline.pptx'), 'wb') as f:
        f.write(deck())
    with open(os.path.join(DATA, 'read_pptx', 'seed-picture-image-missing.pptx'), 'wb') as f:
        f.write(with_lost_image(good, 1, kept=False))
    with open(os.path.join(DATA, 'read_pptx', 'seed-relationships-to-missing-parts.pptx'), 'wb') as f:
        f.write(with_missing_parts(good, 1))


if __name__ == '__main__':
    main()
