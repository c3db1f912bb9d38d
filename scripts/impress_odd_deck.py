#!/usr/bin/python3
"""A deck LibreOffice Impress makes as real users' decks come: many slides,
nested groups, a diagram built of a group of boxes and connectors, rich and
non-ASCII text, a table, a picture, notes, a hidden slide and Impress's own
chart; then given what other programs leave in decks and Impress never
writes: shapes of one slide sharing an id, ids at the top of their range,
names with markup characters, a long name, an empty one, two shapes of one
name, a plain group named as our charts are, and slides listed in another
order than their part names.

usage: impress_odd_deck.py make OUT.pptx

Slides in show order (part names in parentheses):
 1 (slide1) title "Überblick — 概要", subtitle, notes "Notizen: Größe, 日本語"
 2 (slide3) "Struktur": the nested group "Äußere Gruppe" (a group of a
   rectangle and an ellipse, and a text box), the diagram "Diagram 1"
   (three boxes "Schritt 1" … "Schritt 3" and two connector lines in a group)
   and the rich text box "Reich" (bold, italic, coloured and larger runs)
 3 (slide2) "Tabelle": a table "Zahlen", a picture "Bild", notes
 4 (slide4) hidden: a text "Verborgen ✓"
 5 (slide5) Impress's own chart "Impress-Diagramm"
 6..24 (slide6..slide24) "Folie N" with one box each
The ids and names of slide 2 (slide3.xml) are then rewritten: the diagram's
first box takes the rich text box's id, the ellipse takes 2147483647 (the
largest id the host's object model holds) and the inner group 2147483646; the table (slide2.xml) is named `A & B <"x">`,
the picture has an empty name, two boxes of slide 6 share the name
"Box", the diagram's second box a name of 300 letters and the outer group of
slide 7 (a rectangle in a group) is named "Korvagraph chart".
"""
import os
import re
import shutil
import sys
import tempfile
import zipfile

import uno

from calc_bridge import connect, end_office, load_script, prop, store_document

_user = load_script("gen-user-deck")
point, size, shape, png, placeholders, set_notes = (_user.point, _user.size, _user.shape, _user.png,
                                                    _user.placeholders, _user.set_notes)

SLIDES = 24
LONG_NAME = "L" * 300


def group_of(ctx, page, members, name):
    collection = ctx.ServiceManager.createInstanceWithContext("com.sun.star.drawing.ShapeCollection", ctx)
    for m in members:
        collection.add(m)
    g = page.group(collection)
    g.Name = name
    return g


def clear(page):
    while page.Count:
        page.remove(page.getByIndex(0))


def title_only(page, title):
    page.Layout = 19
    placeholders(page)["TitleTextShape"].String = title


def rich_text(doc, page):
    box = shape(doc, page, "TextShape", 16000, 13000, 11000, 4000, "Reich")
    text = box.Text
    cursor = text.createTextCursor()
    runs = (("Fett ", {"CharWeight": 150.0}), ("kursiv ", {"CharPosture": uno.Enum("com.sun.star.awt.FontSlant", "ITALIC")}),
            ("rot ", {"CharColor": 0xC00000}), ("groß — Ωμέγα", {"CharHeight": 28.0}))
    for words, looks in runs:
        cursor.gotoEnd(False)
        text.insertString(cursor, words, False)
        cursor.goLeft(len(words), True)
        for key, value in looks.items():
            cursor.setPropertyValue(key, value)
        cursor.gotoEnd(False)
    return box


def connector(doc, page, a, b, name):
    line = doc.createInstance("com.sun.star.drawing.ConnectorShape")
    page.add(line)
    line.StartShape = a
    line.EndShape = b
    line.Name = name
    return line


def build(ctx, doc, picture):
    pages = doc.DrawPages
    one = pages.getByIndex(0)
    one.Layout = 0
    found = placeholders(one)
    found["TitleTextShape"].String = "Überblick — 概要"
    found["SubtitleShape"].String = "Quartalszahlen für Zürich"
    set_notes(one, "Notizen: Größe, 日本語")

    # Part slide2: the table and picture (shown third after the reorder).
    two = pages.insertNewByIndex(0)
    title_only(two, "Tabelle")
    table = shape(doc, two, "TableShape", 1000, 4000, 12000, 4000, "Zahlen")
    model = table.Model
    while model.Rows.Count < 3:
        model.Rows.insertByIndex(model.Rows.Count, 1)
    while model.Columns.Count < 2:
        model.Columns.insertByIndex(model.Columns.Count, 1)
    for r, row in enumerate((("Region", "Umsatz"), ("Nord", "120 €"), ("Süd", "95 €"))):
        for c, words in enumerate(row):
            model.getCellByPosition(c, r).String = words
    provider = ctx.ServiceManager.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
    graphic = provider.queryGraphic((prop("URL", uno.systemPathToFileUrl(picture)),))
    pic = shape(doc, two, "GraphicObjectShape", 15000, 4000, 6400, 4800, "Bild")
    pic.Graphic = graphic
    set_notes(two, "Tabelle erklären")

    # Part slide3: groups and rich text (shown second after the reorder).
    three = pages.insertNewByIndex(1)
    title_only(three, "Struktur")
    rect = shape(doc, three, "RectangleShape", 1000, 4000, 4000, 2000, "Innen Rechteck")
    rect.FillColor = 0xED7D31
    dot = shape(doc, three, "EllipseShape", 3000, 6000, 4000, 2000, "Innen Ellipse")
    dot.FillColor = 0x5B9BD5
    inner = group_of(ctx, three, (rect, dot), "Innere Gruppe")
    label = shape(doc, three, "TextShape", 1000, 9000, 8000, 1500, "Beschriftung")
    label.String = "Gruppe in Gruppe"
    group_of(ctx, three, (inner, label), "Äußere Gruppe")
    boxes = []
    for i in range(3):
        box = shape(doc, three, "RectangleShape", 11000 + i * 5500, 4000, 4500, 2500, "Schritt %d" % (i + 1))
        box.String = "Schritt %d" % (i + 1)
        box.FillColor = 0x70AD47
        boxes.append(box)
    lines = [connector(doc, three, boxes[i], boxes[i + 1], "Pfeil %d" % (i + 1)) for i in range(2)]
    group_of(ctx, three, boxes + lines, "Diagram 1")
    rich_text(doc, three)

    four = pages.insertNewByIndex(2)
    four.Layout = 20
    clear(four)
    shape(doc, four, "TextShape", 2000, 2000, 12000, 2000, "Hinweis").String = "Verborgen ✓"
    four.Visible = False

    five = pages.insertNewByIndex(3)
    five.Layout = 20
    clear(five)
    _user.add_impress_chart(doc, five)
    five.getByIndex(0).Name = "Impress-Diagramm"

    for n in range(6, SLIDES + 1):
        page = pages.insertNewByIndex(n - 2)
        title_only(page, "Folie %d" % n)
        box = shape(doc, page, "RectangleShape", 2000 + n * 300, 5000, 6000, 3000, "Box")
        box.String = "Inhalt %d" % n
        if n == 6:
            shape(doc, page, "EllipseShape", 12000, 5000, 4000, 3000, "Box").FillColor = 0xFFC000
        if n == 7:
            group_of(ctx, page, (box,), "Korvagraph chart")


def replace_attr(xml, name, attr, value):
    """The `attr` of the cNvPr named `name` set to `value` (once, exactly)."""
    pattern = re.compile(r'(<p:cNvPr\b[^>]*?\bname="%s"[^>]*?>)' % re.escape(name))
    found = pattern.findall(xml)
    if len(found) != 1:
        sys.exit("impress_odd_deck: %d shapes named %r" % (len(found), name))
    tag = found[0]
    if attr == "name":
        changed = tag.replace('name="%s"' % name, 'name="%s"' % value, 1)
    else:
        changed = re.sub(r'\b%s="[^"]*"' % attr, '%s="%s"' % (attr, value), tag, count=1)
    return xml.replace(tag, changed, 1)


def attr_of(xml, name, attr):
    m = re.search(r'<p:cNvPr\b[^>]*?\bname="%s"[^>]*?\b%s="([^"]*)"' % (re.escape(name), attr), xml)
    m = m or re.search(r'<p:cNvPr\b[^>]*?\b%s="([^"]*)"[^>]*?\bname="%s"' % (attr, re.escape(name)), xml)
    if not m:
        sys.exit("impress_odd_deck: no %s on %r" % (attr, name))
    return m.group(1)


def oddities(parts):
    s3 = parts["ppt/slides/slide3.xml"].decode("utf-8")
    s3 = replace_attr(s3, "Schritt 1", "id", attr_of(s3, "Reich", "id"))
    s3 = replace_attr(s3, "Innen Ellipse", "id", "2147483647")
    s3 = replace_attr(s3, "Innere Gruppe", "id", "2147483646")
    s3 = replace_attr(s3, "Schritt 2", "name", LONG_NAME)
    parts["ppt/slides/slide3.xml"] = s3.encode("utf-8")
    s2 = parts["ppt/slides/slide2.xml"].decode("utf-8")
    s2 = replace_attr(s2, "Zahlen", "name", "A &amp; B &lt;&quot;x&quot;&gt;")
    s2 = replace_attr(s2, "Bild", "name", "")
    parts["ppt/slides/slide2.xml"] = s2.encode("utf-8")
    # Show order: part slide3 before part slide2.
    pres = parts["ppt/presentation.xml"].decode("utf-8")
    rels = parts["ppt/_rels/presentation.xml.rels"].decode("utf-8")

    def rid(target):
        for m in re.finditer(r"<Relationship\b[^>]*>", rels):
            if 'Target="%s"' % target in m.group(0):
                return re.search(r'Id="([^"]+)"', m.group(0)).group(1)
        sys.exit("impress_odd_deck: no relationship to " + target)

    entries = {t: re.search(r'<p:sldId\b[^>]*r:id="%s"[^>]*/>' % rid(t), pres).group(0)
               for t in ("slides/slide2.xml", "slides/slide3.xml")}
    pres = pres.replace(entries["slides/slide2.xml"], "\0")
    pres = pres.replace(entries["slides/slide3.xml"], entries["slides/slide2.xml"])
    pres = pres.replace("\0", entries["slides/slide3.xml"])
    parts["ppt/presentation.xml"] = pres.encode("utf-8")


def rewrite(path):
    with zipfile.ZipFile(path) as z:
        infos = z.infolist()
        parts = {i.filename: z.read(i.filename) for i in infos}
    oddities(parts)
    temp = path + ".part"
    with zipfile.ZipFile(temp, "w", zipfile.ZIP_DEFLATED) as z:
        for i in infos:
            z.writestr(i.filename, parts[i.filename])
    os.replace(temp, path)


def make(out):
    work = tempfile.mkdtemp(prefix="kg-odd-deck-")
    try:
        picture = os.path.join(work, "quarters.png")
        with open(picture, "wb") as f:
            f.write(png(32, 24))
        office, ctx = connect()
        try:
            desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
            doc = desktop.loadComponentFromURL("private:factory/simpress", "_blank", 0, (prop("Hidden", True),))
            build(ctx, doc, picture)
            store_document(doc, out, "Impress MS PowerPoint 2007 XML")
            try:
                doc.close(True)
            except Exception:
                # The office now and then aborts as it closes a deck it
                # has stored; the deck on disk is whole.
                pass
        finally:
            end_office(office)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    rewrite(out)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "make":
        sys.exit(__doc__)
    make(sys.argv[2])
