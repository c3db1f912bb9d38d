#!/usr/bin/python3
"""Binary workbooks (.xlsb) written from the format's published description
by our own code (there is no other source of such files here), as seeds of
the fuzz target xlsb_package in fuzz/tests/data/xlsb_package/:

- seed-small-book.xlsb: two sheets (the first hidden), shared strings,
  numbers in RK and float form, texts, booleans, errors, formula results, a
  merged range, an alternate-content block;
- unclosed-extension-block.xlsb: a worksheet whose block never ends;
- rows-out-of-order.xlsb: a worksheet with a row header repeated.

Run by hand: python3 scripts/gen-xlsb-fuzz-seeds.py
"""
import os
import struct
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "fuzz", "tests", "data", "xlsb_package")


def u8(v): return struct.pack("<B", v)
def u16(v): return struct.pack("<H", v)
def u32(v): return struct.pack("<I", v & 0xFFFFFFFF)
def f64(v): return struct.pack("<d", v)


def wide(text):
    data = text.encode("utf-16-le")
    return u32(len(data) // 2) + data


def record(rtype, payload=b""):
    out = bytes([rtype]) if rtype < 128 else bytes([(rtype & 0x7F) | 0x80, rtype >> 7])
    size = len(payload)
    while True:
        b = size & 0x7F
        size >>= 7
        out += bytes([b | (0x80 if size else 0)])
        if not size:
            return out + payload


def row(r): return record(0, u32(r) + bytes(9) + u32(0))
def cell(rtype, col, value=b""): return record(rtype, u32(col) + u32(0) + value)
FORMULA_TAIL = u16(0) + u32(3) + b"\x1e\x01\x00" + u32(0)


def sheet_part(data, after=b""):
    return record(129) + record(145) + data + record(146) + after + record(130)


def package(name, sheets, strings=None):
    types = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
             'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
             'relationships+xml"/><Override PartName="/xl/workbook.bin" ContentType="application/vnd.ms-excel.main"/>')
    rel = '<Relationship Id="%s" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/%s" Target="%s"/>'
    rels_head = '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    book = record(131) + record(153, u32(0) + u32(0) + wide("")) + record(143)
    book_rels = ""
    parts = []
    for i, (sheet_name, visibility, part) in enumerate(sheets, 1):
        book += record(156, u32(visibility) + u32(i) + wide("rId%d" % i) + wide(sheet_name))
        book_rels += rel % ("rId%d" % i, "worksheet", "worksheets/sheet%d.bin" % i)
        types += '<Override PartName="/xl/worksheets/sheet%d.bin" ContentType="application/vnd.ms-excel.worksheet"/>' % i
        parts.append(("xl/worksheets/sheet%d.bin" % i, part))
    book += record(144) + record(132)
    if strings is not None:
        book_rels += rel % ("rIdS", "sharedStrings", "sharedStrings.bin")
        types += '<Override PartName="/xl/sharedStrings.bin" ContentType="application/vnd.ms-excel.sharedStrings"/>'
        sst = record(159, u32(len(strings)) + u32(len(strings)))
        for s in strings:
            sst += record(19, u8(0) + wide(s))
        parts.append(("xl/sharedStrings.bin", sst + record(160)))
    os.makedirs(OUT, exist_ok=True)
    with zipfile.ZipFile(os.path.join(OUT, name), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", types + "</Types>")
        z.writestr("_rels/.rels", rels_head + rel % ("rId1", "officeDocument", "xl/workbook.bin") + "</Relationships>")
        z.writestr("xl/workbook.bin", book)
        z.writestr("xl/_rels/workbook.bin.rels", rels_head + book_rels + "</Relationships>")
        for part_name, data in parts:
            z.writestr(part_name, data)


def main():
    values = (row(0) + cell(2, 0, u32(42 << 2 | 2)) + cell(5, 1, f64(-0.1)) + cell(6, 2, wide("inline")) +
              cell(7, 3, u32(1)) + cell(4, 4, u8(1)) + cell(3, 5, u8(7)) +
              row(3) + cell(9, 0, f64(60) + FORMULA_TAIL) + cell(8, 1, wide("big") + FORMULA_TAIL) +
              record(37, u16(1) + u32(0)) + row(9) + record(38))
    merge = record(176, u32(5) + u32(6) + u32(0) + u32(2))
    package("seed-small-book.xlsb",
            [("Hidden", 1, sheet_part(row(0) + cell(2, 0, u32(2)))), ("Values", 0, sheet_part(values, merge))],
            ["first", "second"])
    package("unclosed-extension-block.xlsb", [("S", 0, sheet_part(row(0) + record(37, u16(1) + u32(0))))])
    package("rows-out-of-order.xlsb", [("S", 0, sheet_part(row(5) + row(5)))])


if __name__ == "__main__":
    main()
