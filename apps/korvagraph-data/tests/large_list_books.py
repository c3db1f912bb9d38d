# Writes FOLDER/large.xlsx, a list of 30,000 rows (its sheet part about
# 4.5 MB inflated, so the window shows its first screen while it reads the
# rest) with a merged range after its rows, and FOLDER/damaged.xlsx, the
# same with its sheet part's CRC made wrong, which the whole read refuses.
#   python3 large_list_books.py FOLDER
import struct
import sys
import zipfile


out = sys.argv[1]
rows = 30000
parts = {
 "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>',
 "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
 "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="List" sheetId="1" r:id="rId1"/></sheets></workbook>',
 "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
}
body = ['<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetData>']
for r in range(1, rows + 1):
    body.append('<row r="%d"><c r="A%d"><v>%d</v></c><c r="B%d" t="inlineStr"><is><t>item %d</t></is></c><c r="C%d"><f>A%d*2</f><v>%d</v></c></row>' % (r, r, r, r, r, r, r, 2 * r))
body.append('</sheetData><mergeCells count="1"><mergeCell ref="E29000:F29001"/></mergeCells></worksheet>')
parts["xl/worksheets/sheet1.xml"] = "".join(body)


def write(path, damage):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)
    if damage:
        # The sheet part's CRC, in its local header and the central directory, made wrong.
        data = bytearray(open(path, "rb").read())
        name = b"xl/worksheets/sheet1.xml"
        for sig, at in ((b"PK\x03\x04", 14), (b"PK\x01\x02", 16)):
            i = data.find(sig)
            while i >= 0:
                off = 30 if sig == b"PK\x03\x04" else 46
                n = struct.unpack_from("<H", data, i + (26 if off == 30 else 28))[0]
                if data[i + off:i + off + n] == name:
                    data[i + at] ^= 0xFF
                i = data.find(sig, i + 4)
        open(path, "wb").write(bytes(data))


write(out + "/large.xlsx", False)
write(out + "/damaged.xlsx", True)
