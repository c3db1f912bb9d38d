#!/usr/bin/python3
"""Packages shaped the way other programs write them, kept as fuzz inputs:

- fuzz/tests/data/xlsx_package/seed-doctype-shared-strings.xlsx: shared
  strings behind a document type declaration that defines an entity (and
  uses an undefined one), a rich-value cell with its cached error, a text
  with a carriage return and edge spaces;
- fuzz/tests/data/read_pptx/seed-fragment-link-trailing-newline.pptx: the
  OPC fixture good.pptx with a slide hyperlink to "#_ftn1" and a newline
  after the zip's end record.

    /usr/bin/python3 scripts/gen-foreign-file-seeds.py
"""
import io
import os
import zipfile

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


def book():
    types = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
             '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
             '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
             '</Types>')
    rels = (f'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{R}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    workbook = (f'<workbook {W} xmlns:r="{R}"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
    workbook_rels = (f'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                     f'<Relationship Id="rId1" Type="{R}/worksheet" Target="worksheets/sheet1.xml"/>'
                     f'<Relationship Id="rId2" Type="{R}/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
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


def deck():
    with zipfile.ZipFile(os.path.join(ROOT, 'formats', 'opc', 'tests', 'data', 'good.pptx')) as z:
        parts = [(n, z.read(n)) for n in z.namelist()]
    parts.append(('ppt/slides/_rels/slide1.xml.rels',
                  f'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                  f'<Relationship Id="rId9" Type="{R}/hyperlink" Target="#_ftn1"/></Relationships>'))
    return zipped(parts) + b'\n'


def main():
    with open(os.path.join(DATA, 'xlsx_package', 'seed-doctype-shared-strings.xlsx'), 'wb') as f:
        f.write(book())
    with open(os.path.join(DATA, 'read_pptx', 'seed-fragment-link-trailing-newline.pptx'), 'wb') as f:
        f.write(deck())


if __name__ == '__main__':
    main()
