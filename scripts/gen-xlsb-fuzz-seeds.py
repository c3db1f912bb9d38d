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
- rows-out-of-order.xlsb: a worksheet with a row header repeated;
- seed-notes.xlsb: a sheet's comments part (two authors, a note with
  formatting runs, one of a range, one past the sheet's last row), a
  threaded comment with a reply beside it and the book's people, and a
  legacy drawing that shows a note and places its box.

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


THREADS = "http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments"
THREAD_RELS = "http://schemas.microsoft.com/office/2017/10/relationships/"


def comments_part(authors, notes):
    """notes: [(author, (first row, last row, first column, last column),
    text, runs)]; runs: [(first character, font)]."""
    out = record(628) + record(630) + b"".join(record(632, wide(a)) for a in authors) + record(631) + record(633)
    for author, (r1, r2, c1, c2), text, runs in notes:
        body = (u8(0) + wide(text) if not runs else
                u8(1) + wide(text) + u32(len(runs)) + b"".join(u16(f) + u16(font_id) for f, font_id in runs))
        out += record(635, u32(author) + u32(r1) + u32(r2) + u32(c1) + u32(c2) + bytes(16)) + record(637, body) + record(636)
    return out + record(634) + record(629)


def package(name, sheets, strings=None, styles=None, names=b"", notes=None, persons=None):
    """notes: {sheet index from 1: {"comments": bytes, "threaded": XML,
    "vml": XML}}; persons: the people of threaded comments, XML."""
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
        sheet_rels = ""
        extra = (notes or {}).get(i, {})
        if "comments" in extra:
            sheet_rels += rel % ("rIdC", "comments", "../comments%d.bin" % i)
            types += '<Override PartName="/xl/comments%d.bin" ContentType="application/vnd.ms-excel.comments"/>' % i
            parts.append(("xl/comments%d.bin" % i, extra["comments"]))
        if "threaded" in extra:
            sheet_rels += rel.replace("http://schemas.openxmlformats.org/officeDocument/2006/relationships/", THREAD_RELS) % (
                "rIdT", "threadedComment", "../threadedComments/threadedComment%d.xml" % i)
            types += ('<Override PartName="/xl/threadedComments/threadedComment%d.xml" '
                      'ContentType="application/vnd.ms-excel.threadedcomments+xml"/>' % i)
            parts.append(("xl/threadedComments/threadedComment%d.xml" % i, extra["threaded"].encode()))
        if "vml" in extra:
            sheet_rels += rel % ("rIdV", "vmlDrawing", "../drawings/vmlDrawing%d.vml" % i)
            parts.append(("xl/drawings/vmlDrawing%d.vml" % i, extra["vml"].encode()))
        if sheet_rels:
            parts.append(("xl/worksheets/_rels/sheet%d.bin.rels" % i, (rels_head + sheet_rels + "</Relationships>").encode()))
    if persons is not None:
        book_rels += rel.replace("http://schemas.openxmlformats.org/officeDocument/2006/relationships/", THREAD_RELS) % (
            "rIdP", "person", "persons/person.xml")
        types += '<Override PartName="/xl/persons/person.xml" ContentType="application/vnd.ms-excel.person+xml"/>'
        parts.append(("xl/persons/person.xml", persons.encode()))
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
    thread = ('<ThreadedComments xmlns="%s"><threadedComment ref="A1" dT="2024-05-01T10:20:30.00" personId="{P1}" '
              'id="{C1}"><text>First</text></threadedComment><threadedComment ref="A1" dT="2024-05-02T08:00:00.00" '
              'personId="{P2}" id="{C2}" parentId="{C1}"><text>A reply</text></threadedComment></ThreadedComments>'
              % THREADS)
    people = ('<personList xmlns="%s"><person displayName="Ann Lee" id="{P1}" userId="ann" providerId="None"/>'
              '<person displayName="Bo" id="{P2}" userId="bo" providerId="None"/></personList>' % THREADS)
    vml = ('<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:x="urn:schemas-microsoft-com:office:excel">'
           '<v:shape type="#_x0000_t202"><x:ClientData ObjectType="Note"><x:Visible/>'
           '<x:Anchor>2, 15, 1, 10, 4, 31, 5, 4</x:Anchor><x:Row>3</x:Row><x:Column>1</x:Column></x:ClientData>'
           '</v:shape></xml>')
    comments = comments_part(["tc={C1}", "Cy Author"], [
        (0, (0, 0, 0, 0), "[Threaded comment] First", []),
        (1, (3, 3, 1, 1), "Cy Author:\nbold and plain", [(0, 1), (10, 0)]),
        (1, (5, 6, 2, 2), "a range's note", []),
        (7, (1048576, 1048576, 0, 0), "past the last row", [])])
    package("seed-notes.xlsb",
            [("Noted", 0, sheet_part(row(0) + cell(2, 0, u32(1 << 2 | 2)) + row(3) + cell(6, 1, wide("here"))))],
            styles=styles_part(), notes={1: {"comments": comments, "threaded": thread, "vml": vml}}, persons=people)


if __name__ == "__main__":
    main()
