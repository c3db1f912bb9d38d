# Writes FOLDER/large.ods and FOLDER/large.xlsb, a list of 30,000 rows (a
# number and its double) as an OpenDocument spreadsheet and as a binary
# workbook, each package as small as its reader takes: the mimetype and
# content part; the content types, relationships, workbook and sheet parts.
# The binary records are a type (one byte, two from 128 on), a size in 7-bit
# groups and little-endian fields.
#   python3 other_list_books.py FOLDER
import struct
import sys
import zipfile

out = sys.argv[1]
rows = 30000


def write_ods(path):
    cells = "".join(
        '<table:table-row><table:table-cell office:value-type="float" office:value="%d"/>'
        '<table:table-cell office:value-type="float" office:value="%d"/></table:table-row>' % (r, 2 * r)
        for r in range(1, rows + 1))
    content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content '
               'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:automatic-styles/>'
               '<office:body><office:spreadsheet><table:table table:name="List">' + cells +
               '</table:table></office:spreadsheet></office:body></office:document-content>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", content)


def record(kind, payload=b""):
    head = bytes([kind]) if kind < 128 else bytes([(kind & 0x7F) | 0x80, kind >> 7])
    size, sizes = len(payload), b""
    while True:
        b = size & 0x7F
        size >>= 7
        sizes += bytes([b | (0x80 if size else 0)])
        if not size:
            return head + sizes + payload


def wide(text):
    units = text.encode("utf-16-le")
    return struct.pack("<I", len(units) // 2) + units


def write_xlsb(path):
    rk = lambda v: struct.pack("<I", v << 2 | 2)  # an integer
    data = []
    for r in range(rows):
        data.append(record(0, struct.pack("<IIHBBBI", r, 0, 300, 0, 0, 0, 0)))  # the row's header
        data.append(record(2, struct.pack("<II", 0, 0) + rk(r + 1)))
        data.append(record(2, struct.pack("<II", 1, 0) + rk(2 * (r + 1))))
    sheet = record(129) + record(145) + b"".join(data) + record(146) + record(130)
    book = (record(131) + record(153, struct.pack("<II", 0, 0) + wide("")) + record(143) +
            record(156, struct.pack("<II", 0, 1) + wide("rId1") + wide("List")) + record(144) + record(132))
    rels = '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>'
    rel = '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/%s" Target="%s"/>'
    types = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Override PartName="/xl/workbook.bin" ContentType="application/vnd.ms-excel.sheet.binary.macroEnabled.main"/>'
             '<Override PartName="/xl/worksheets/sheet1.bin" ContentType="application/vnd.ms-excel.worksheet"/></Types>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", types)
        z.writestr("_rels/.rels", rels % (rel % ("officeDocument", "xl/workbook.bin")))
        z.writestr("xl/workbook.bin", book)
        z.writestr("xl/_rels/workbook.bin.rels", rels % (rel % ("worksheet", "worksheets/sheet1.bin")))
        z.writestr("xl/worksheets/sheet1.bin", sheet)


write_ods(out + "/large.ods")
write_xlsb(out + "/large.xlsb")
