#!/usr/bin/python3
"""Writes sim/ppt/tests/data/user_deck.pptx: a deck as users have them, made
by LibreOffice Impress (headless, through python3-uno), for the tests that
the add-in's roads (open, insert, redraw, regroup, save) leave everything
else on it as it was. Run by hand, never by the build.

Slide 1 (Title Slide): title and subtitle placeholders with text, notes.
Slide 2 (Title, Content): a title placeholder, a wide box behind the place
  where a chart goes (the middle of the slide) and a note box in front of it,
  a text with a hyperlink, a shape whose click goes to the next slide, notes and a
  fade transition.
Slide 3 (Title Only): a table, a group of two shapes, a picture.
Slide 4 (Blank, hidden): a chart made by Impress itself.
A custom show of slides 1 and 3.
"""
import os
import struct
import sys
import tempfile
import zlib

import uno

from calc_bridge import connect, end_office, load_script, prop, store_document

_impress = load_script("gen-impress-deck")
point, size, shape = _impress.point, _impress.size, _impress.shape

OUT = os.path.join(os.path.dirname(__file__), "..", "sim", "ppt", "tests", "data", "user_deck.pptx")


def png(width, height):
    """A small RGB picture: four coloured quarters."""
    rows = b""
    for y in range(height):
        rows += b"\0"
        for x in range(width):
            quarter = (x * 2 // width) + 2 * (y * 2 // height)
            rows += bytes(((220, 40, 40), (40, 160, 40), (40, 40, 220), (230, 200, 30))[quarter])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def placeholders(page):
    """The page's presentation placeholders by kind (title, subtitle, outline)."""
    found = {}
    for i in range(page.Count):
        s = page.getByIndex(i)
        kind = s.ShapeType.rsplit(".", 1)[-1]
        found[kind] = s
    return found


def set_notes(page, text):
    notes = page.NotesPage
    for i in range(notes.Count):
        s = notes.getByIndex(i)
        if s.ShapeType == "com.sun.star.presentation.NotesShape":
            s.String = text
            return
    sys.exit("gen-user-deck: a notes page without its text placeholder")


def add_source_link(doc, page, x, y):
    """A text box "Source: the annual report", its last words a link to a
    web address."""
    link = shape(doc, page, "TextShape", x, y, 14000, 1500, "Source")
    link.String = "Source: "
    cursor = link.Text.createTextCursor()
    cursor.gotoEnd(False)
    field = doc.createInstance("com.sun.star.text.TextField.URL")
    field.URL = "https://example.com/report"
    field.Representation = "the annual report"
    link.Text.insertTextContent(cursor, field, False)


def add_details(ctx, doc, page, picture, picture_width):
    """A table of sales by region, a group of two shapes and the picture
    (`picture_width` wide, 4800 high) on the page."""
    table = shape(doc, page, "TableShape", 1000, 4000, 12000, 4000, "Figures")
    model = table.Model
    while model.Rows.Count < 3:
        model.Rows.insertByIndex(model.Rows.Count, 1)
    while model.Columns.Count < 2:
        model.Columns.insertByIndex(model.Columns.Count, 1)
    for r, row in enumerate((("Region", "Sales"), ("North", "120"), ("South", "95"))):
        for c, text in enumerate(row):
            model.getCellByPosition(c, r).String = text
    a = shape(doc, page, "RectangleShape", 15000, 4000, 4000, 2000, "Group box")
    a.FillColor = 0xED7D31
    b = shape(doc, page, "EllipseShape", 17000, 6000, 4000, 2000, "Group dot")
    b.FillColor = 0x5B9BD5
    smgr = ctx.ServiceManager
    members = smgr.createInstanceWithContext("com.sun.star.drawing.ShapeCollection", ctx)
    members.add(a)
    members.add(b)
    group = page.group(members)
    group.Name = "Pair"
    provider = smgr.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
    graphic = provider.queryGraphic((prop("URL", uno.systemPathToFileUrl(picture)),))
    pic = shape(doc, page, "GraphicObjectShape", 15000, 10000, picture_width, 4800, "Quarters")
    pic.Graphic = graphic
    pic.Description = "Four coloured quarters"


def add_impress_chart(doc, page):
    """A bar chart of Impress's own on the page."""
    chart = shape(doc, page, "OLE2Shape", 2000, 2000, 16000, 10000, "Impress chart")
    chart.CLSID = "12dcae26-281f-416f-a234-c3086127382e"
    chart_doc = chart.Model
    chart_doc.setDiagram(chart_doc.createInstance("com.sun.star.chart.BarDiagram"))
    data = chart_doc.Data
    data.setData(((10.0, 20.0), (30.0, 15.0), (25.0, 35.0)))
    data.setRowDescriptions(("North", "South", "East"))
    data.setColumnDescriptions(("2025", "2026"))


def main():
    work = tempfile.mkdtemp(prefix="kg-user-deck-")
    picture = os.path.join(work, "quarters.png")
    with open(picture, "wb") as f:
        f.write(png(32, 24))
    office, ctx = connect()
    try:
        build(ctx, picture)
    finally:
        end_office(office)
    print("wrote", os.path.normpath(OUT), os.path.getsize(OUT), "bytes")


def build(ctx, picture):
    smgr = ctx.ServiceManager
    desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    doc = desktop.loadComponentFromURL("private:factory/simpress", "_blank", 0, (prop("Hidden", True),))
    pages = doc.DrawPages

    # Slide 1: title slide.
    one = pages.getByIndex(0)
    one.Layout = 0
    found = placeholders(one)
    found["TitleTextShape"].String = "Quarterly review"
    found["SubtitleShape"].String = "Sales and outlook"
    set_notes(one, "Welcome everyone.")

    # Slide 2: title and content; the content placeholder is taken out, the
    # chart goes in the middle between a box behind and a note in front.
    two = pages.insertNewByIndex(0)
    two.Layout = 1
    found = placeholders(two)
    found["TitleTextShape"].String = "Revenue by region"
    two.remove(found["OutlinerShape"])
    back = shape(doc, two, "RectangleShape", 2000, 5000, 24000, 11000, "Backdrop")
    back.FillColor = 0xDEEBF7
    add_source_link(doc, two, 1000, 17000)
    button = shape(doc, two, "RectangleShape", 20000, 16500, 5000, 2000, "More button")
    button.String = "More"
    button.FillColor = 0xFFC000
    button.OnClick = uno.Enum("com.sun.star.presentation.ClickAction", "NEXTPAGE")
    note = shape(doc, two, "EllipseShape", 19000, 6000, 5000, 2500, "Callout")
    note.FillColor = 0xC00000
    note.String = "Record!"
    set_notes(two, "Mention the north.\nThen the south.")
    two.TransitionType = uno.getConstantByName("com.sun.star.animations.TransitionType.FADE")
    two.TransitionSubtype = uno.getConstantByName("com.sun.star.animations.TransitionSubType.CROSSFADE")
    two.TransitionDuration = 1.5

    # Slide 3: title only; a table, a group and a picture.
    three = pages.insertNewByIndex(1)
    three.Layout = 19
    placeholders(three)["TitleTextShape"].String = "Details"
    add_details(ctx, doc, three, picture, 6400)

    # Slide 4: blank and hidden, a chart of Impress's own.
    four = pages.insertNewByIndex(2)
    four.Layout = 20
    while four.Count:
        four.remove(four.getByIndex(0))
    four.Visible = False
    add_impress_chart(doc, four)

    shows = doc.CustomPresentations
    show = shows.createInstance()
    show.insertByIndex(0, pages.getByIndex(0))
    show.insertByIndex(1, pages.getByIndex(2))
    shows.insertByName("Short version", show)

    store_document(doc, OUT, "Impress MS PowerPoint 2007 XML")
    doc.close(True)


if __name__ == "__main__":
    main()
