#!/usr/bin/python3
"""Binary workbooks (.xlsb) written from the format's published description
by our own code (there is no other source of such files here), as seeds of
the fuzz target xlsb_package in fuzz/tests/data/xlsb_package/:

- seed-small-book.xlsb: two sheets (the first hidden), shared strings,
  numbers in RK and float form, texts, booleans, errors, formula results, a
  merged range, an alternate-content block;
- seed-styled-book.xlsb: a styles part (a number format, fonts, fills,
  borders, style and cell formats, named styles, a palette), the sheet's
  default sizes, columns, and rows and cells that name formats;
- seed-page-setup.xlsb: a sheet that fits to pages, with its print
  options, margins, page setup, headers and footers, page breaks, print
  area and print titles;
- seed-localised-styles.xlsb: named styles under a localised book's names
  with their built-in numbers (Normal, an outline level, Comma, Good), and
  one whose number is past the built-in ones;
- unclosed-extension-block.xlsb: a worksheet whose block never ends;
- rows-out-of-order.xlsb: a worksheet with a row header repeated.

Run by hand: python3 scripts/gen-xlsb-fuzz-seeds.py [NAME...] (only the
books named; every book without names)
"""
import os
import struct
import sys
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


def row(r, style=0, twips=300, flags=0):
    return record(0, u32(r) + u32(style) + u16(twips) + u8(0) + u8(flags) + u8(0) + u32(0))


def cell(rtype, col, value=b"", style=0): return record(rtype, u32(col) + u32(style) + value)
FORMULA_TAIL = u16(0) + u32(3) + b"\x1e\x01\x00" + u32(0)


def sheet_part(data, after=b""):
    return record(129) + record(145) + data + record(146) + after + record(130)


def rgb(v): return u8(2 << 1 | 1) + u8(0) + u16(0) + u8(v >> 16) + u8(v >> 8 & 0xFF) + u8(v & 0xFF) + u8(0xFF)
def theme(i, tint=0): return u8(3 << 1) + u8(i) + struct.pack("<h", tint) + u32(0)
AUTO = bytes(8)


def font(twips, flags, weight, underline, color, name):
    return record(43, u16(twips) + u16(flags) + u16(weight) + u16(0) + u8(underline) + u8(2) + u8(0) + u8(0) +
                  color + u8(0) + wide(name))


def fill(pattern, fg=AUTO, bg=AUTO, stops=()):
    out = u32(pattern) + fg + bg + u32(0) + f64(0) * 5 + u32(len(stops))
    for i, stop in enumerate(stops):
        out += stop + f64(i)
    return record(45, out)


def border(diagonals, *sides):
    return record(46, u8(diagonals) + b"".join(u8(style) + u8(0) + color for style, color in sides))


def xf(base, fmt, font_id, fill_id, border_id, rotation=0, indent=0, bits=2 << 3 | 0x1000):
    return record(47, u16(base) + u16(fmt) + u16(font_id) + u16(fill_id) + u16(border_id) + u8(rotation) +
                  u8(indent) + u16(bits) + u16(0))


def listed(begin, body): return record(begin, u32(0)) + body + record(begin + 1)


def named_style(xf_id, name, builtin=None, level=0xFF):
    flags = 0 if builtin is None else 1
    return record(48, u32(xf_id) + u16(flags) + u8(builtin or 0) + u8(level) + wide(name))


def localised_styles_part():
    return (record(278) + listed(611, font(220, 0, 400, 0, AUTO, "Calibri")) + listed(603, fill(0) + fill(17)) +
            listed(613, border(0, *[(0, AUTO)] * 5)) +
            listed(626, xf(0xFFFF, 0, 0, 0, 0) + xf(0xFFFF, 3, 0, 0, 0) + xf(0xFFFF, 0, 0, 1, 0)) +
            listed(617, xf(0, 0, 0, 0, 0) + xf(1, 3, 0, 0, 0) + xf(2, 0, 0, 1, 0)) +
            listed(619, named_style(0, "Standard", 0) + named_style(0, "Zeilenebene_2", 1, 1) +
                   named_style(1, "Komma", 3) + named_style(2, "Gut", 26) + named_style(2, "Neu", 200) +
                   named_style(1, "Eigene")) +
            record(279))


def styles_part():
    line = (1, rgb(0x0000FF))
    return (record(278) + listed(615, record(44, u16(164) + wide("0.0%"))) +
            listed(611, font(220, 0, 400, 0, AUTO, "Calibri") + font(280, 0x0A, 700, 1, rgb(0xFF0000), "Arial")) +
            listed(603, fill(0) + fill(17) + fill(1, theme(4, -8192)) + fill(0x28, stops=(rgb(0x4472C4),))) +
            listed(613, border(0, *[(0, AUTO)] * 5) + border(3, line, line, line, line, (7, AUTO))) +
            listed(626, xf(0xFFFF, 0, 0, 0, 0) + xf(0xFFFF, 0, 1, 2, 0)) +
            listed(617, xf(0, 0, 0, 0, 0) + xf(0, 14, 1, 2, 1, 45, 2, 2 | 0x40) + xf(1, 164, 0, 3, 0, 255) +
                   xf(0, 9, 7, 7, 7)) +
            listed(619, record(48, u32(0) + u16(1) + u8(0) + u8(0xFF) + wide("Normal")) +
                   record(48, u32(1) + u16(0) + u8(0) + u8(0xFF) + wide("Ours"))) +
            record(475, u8(0x12) + u8(0x34) + u8(0x56) + u8(0)) + record(279))


ONLY = set()  # the books to write; empty: every one


def package(name, sheets, strings=None, styles=None, names=b""):
    if ONLY and name not in ONLY:
        return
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
    book += record(144) + names + record(132)
    if strings is not None:
        book_rels += rel % ("rIdS", "sharedStrings", "sharedStrings.bin")
        types += '<Override PartName="/xl/sharedStrings.bin" ContentType="application/vnd.ms-excel.sharedStrings"/>'
        sst = record(159, u32(len(strings)) + u32(len(strings)))
        for s in strings:
            sst += record(19, u8(0) + wide(s))
        parts.append(("xl/sharedStrings.bin", sst + record(160)))
    if styles is not None:
        book_rels += rel % ("rIdY", "styles", "styles.bin")
        types += '<Override PartName="/xl/styles.bin" ContentType="application/vnd.ms-excel.styles"/>'
        parts.append(("xl/styles.bin", styles))
    os.makedirs(OUT, exist_ok=True)
    with zipfile.ZipFile(os.path.join(OUT, name), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", types + "</Types>")
        z.writestr("_rels/.rels", rels_head + rel % ("rId1", "officeDocument", "xl/workbook.bin") + "</Relationships>")
        z.writestr("xl/workbook.bin", book)
        z.writestr("xl/_rels/workbook.bin.rels", rels_head + book_rels + "</Relationships>")
        for part_name, data in parts:
            z.writestr(part_name, data)


def main():
    ONLY.update(sys.argv[1:])
    values = (row(0) + cell(2, 0, u32(42 << 2 | 2)) + cell(5, 1, f64(-0.1)) + cell(6, 2, wide("inline")) +
              cell(7, 3, u32(1)) + cell(4, 4, u8(1)) + cell(3, 5, u8(7)) +
              row(3) + cell(9, 0, f64(60) + FORMULA_TAIL) + cell(8, 1, wide("big") + FORMULA_TAIL) +
              record(37, u16(1) + u32(0)) + row(9) + record(38))
    merge = record(176, u32(5) + u32(6) + u32(0) + u32(2))
    package("seed-small-book.xlsb",
            [("Hidden", 1, sheet_part(row(0) + cell(2, 0, u32(2)))), ("Values", 0, sheet_part(values, merge))],
            ["first", "second"])
    sizes = record(485, u32(0xFFFFFFFF) + u16(10) + u16(360) + u16(0) + u8(0) + u8(0))
    cols = record(60, u32(0) + u32(2) + u32(20 * 256) + u32(2) + u16(0x0101))
    styled = (row(0) + cell(2, 0, u32(45306 << 2 | 2), 1) + cell(1, 1, b"", 2) + cell(6, 2, wide("x"), 9) +
              row(2, 1, 600, 0x20 | 0x40 | 0x10))
    package("seed-styled-book.xlsb",
            [("Styled", 0, record(129) + sizes + cols + sheet_part(styled)[len(record(129)):])],
            styles=styles_part())
    def breaks(begin, ids):
        body = b"".join(record(396, u32(i) + u32(0) + u32(16383) + u32(1) + u32(0)) for i in ids)
        return record(begin, u32(len(ids)) + u32(len(ids))) + body + record(begin + 1)
    texts = [wide("&CPage &P"), wide("&L&D"), wide("even"), u32(0xFFFFFFFF), wide("first"), wide("&G&&")]
    page = (record(478, u16(0x9)) + record(476, b"".join(f64(v) for v in (0.5, 0.6, 1.0, 1.1, 0.2, 0.25))) +
            record(477, u32(9) + u32(80) + u32(600) + u32(600) + u32(1) + u32(3) + u32(2) + u32(0) + u16(0x83) +
                   u32(0xFFFFFFFF)) +
            record(479, u16(0x7) + b"".join(texts)) + record(480) + breaks(392, [10, 20]) + breaks(394, [4]))
    ws_prop = record(147, u16(0x1C0) + u8(0) + AUTO + u32(0) + u32(0) + wide(""))
    def area3d(r1, r2, c1, c2): return u8(0x3B) + u16(0) + u32(r1) + u32(r2) + u16(c1) + u16(c2)
    def name(text, tokens): return record(39, u32(0x20) + u8(0) + u32(0) + wide(text) + u32(len(tokens)) + tokens + u32(0) +
                                          u32(0xFFFFFFFF))
    titles = area3d(0, 1, 0, 16383) + area3d(0, 1048575, 0, 1) + u8(0x10)
    names = (name("_xlnm.Print_Area", area3d(0, 9, 0, 3)) +
             name("_xlnm.Print_Titles", u8(0x29) + u16(len(titles)) + titles))
    package("seed-page-setup.xlsb",
            [("Printed", 0, record(129) + ws_prop + sheet_part(row(0) + cell(2, 0, u32(2)), page)[len(record(129)):])],
            names=names)
    package("seed-localised-styles.xlsb",
            [("Blatt", 0, sheet_part(row(0) + cell(2, 0, u32(7 << 2 | 2), 1) + cell(2, 1, u32(9 << 2 | 2), 2) +
                                     row(1, 1, 300, 0x10)))],
            styles=localised_styles_part())
    package("unclosed-extension-block.xlsb", [("S", 0, sheet_part(row(0) + record(37, u16(1) + u32(0))))])
    package("rows-out-of-order.xlsb", [("S", 0, sheet_part(row(5) + row(5)))])


if __name__ == "__main__":
    main()
