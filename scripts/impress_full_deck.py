#!/usr/bin/python3
"""A deck LibreOffice Impress makes with as much as it writes to .pptx, and
what Impress finds in decks, for the check that a deck from another program
comes back from the add-in's tool whole.

usage: impress_full_deck.py make OUT.pptx
       impress_full_deck.py report DECK.pptx OUT.json OUT.pdf [DECK OUT.json OUT.pdf]...

`make`: slides on several layouts and two masters, notes, a table, a
picture, hyperlinks (to a web address, to a named slide, to the first
slide), a chart of Impress's own and a Calc object, a group, custom shapes
with text, a glued connector, transitions, animations, footers, a slide
background, a hidden slide, a custom show, show settings, comments and the
document's title, author, keywords and custom properties. Slide 3 is the
one the check edits most: it has notes, a comment, a transition, an
animated shape with a link, a sound, a hidden text box, gradient, hatch
and picture fills, a shadow, a dashed arrow, a turned text and a slide
number besides.

`report`: opens each deck hidden in one office, writes what Impress finds
(slides with their names, hidden flags, layouts, masters, notes,
transitions, animations, shapes, hyperlinks and comments; the masters; the
custom shows; the properties) as JSON and the deck as PDF."""
import json
import os
import shutil
import struct
import sys
import tempfile

import uno

from calc_bridge import connect, end_office, kill_office, load_script, open_document, prop, store_document

_user = load_script("gen-user-deck")
point, size, shape, png, placeholders = _user.point, _user.size, _user.shape, _user.png, _user.placeholders


def wav(rate, frames):
    """A short mono 8-bit sound: a square wave."""
    data = bytes(200 if (i // 10) % 2 else 56 for i in range(frames))
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate, 1, 8) + b"data" + struct.pack("<I", len(data)) + data)


def notes_shape(page):
    notes = page.NotesPage
    for i in range(notes.Count):
        s = notes.getByIndex(i)
        if s.ShapeType == "com.sun.star.presentation.NotesShape":
            return s
    return None


def transition(page, kind, subtype, seconds):
    page.TransitionType = uno.getConstantByName("com.sun.star.animations.TransitionType." + kind)
    page.TransitionSubtype = uno.getConstantByName("com.sun.star.animations.TransitionSubType." + subtype)
    page.TransitionDuration = seconds


def comment(page, author, text, x, y):
    note = page.createAndInsertAnnotation()
    note.Author = author
    note.Initials = "".join(w[0] for w in author.split())
    body = note.TextRange
    body.insertString(body.getStart(), text, False)
    where = uno.createUnoStruct("com.sun.star.geometry.RealPoint2D")
    where.X, where.Y = x, y
    note.Position = where
    when = uno.createUnoStruct("com.sun.star.util.DateTime")
    when.Year, when.Month, when.Day, when.Hours = 2026, 3, 14, 9
    note.DateTime = when


def custom_shape(doc, page, kind, x, y, w, h, name, text, colour):
    s = shape(doc, page, "CustomShape", x, y, w, h, name)
    s.CustomShapeGeometry = uno.Any("[]com.sun.star.beans.PropertyValue", (prop("Type", kind),))
    s.FillColor = colour
    s.String = text
    return s


def animate(shape_, effect):
    shape_.Effect = uno.Enum("com.sun.star.presentation.AnimationEffect", effect)


def cpu_ticks(path):
    """The CPU time (user and system clock ticks) of the process or thread
    whose /proc stat file is `path`; 0 once it is gone."""
    try:
        with open(path) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError, ValueError):
        return 0


# A call that leaves both the script's main thread and the office without
# a tick of CPU for this long is a deadlock (the office waits on itself,
# the script on its answer): a working office is busy between the calls'
# answers, a working script between the calls.
STALLED_SECONDS = 10


def watched(office, seconds, work, leftovers=()):
    """Runs `work()` against the office. An office that stops answering (now
    and then one deadlocks as a comment's text is set) is killed with its
    children, where the script stood is printed, what the office leaves (its
    profile, temporary files and pipes) and the `leftovers` folders are
    taken away, and the script exits 3, so the caller may run it again.
    Stopped answering means: neither the office nor the script's main
    thread used the CPU for STALLED_SECONDS, or `work()` has run for
    `seconds`."""
    import faulthandler
    import threading
    import time
    from calc_bridge import _group_processes

    done = threading.Event()
    main_thread = "/proc/self/task/%d/stat" % threading.get_native_id()

    def ticks():
        return cpu_ticks(main_thread) + sum(cpu_ticks("/proc/%d/stat" % pid) for pid in _group_processes(office))

    def give_up(why):
        print("impress_full_deck: %s" % why, file=sys.stderr)
        faulthandler.dump_traceback(file=sys.stderr, all_threads=True)
        kill_office(office)
        for folder in leftovers:
            shutil.rmtree(folder, ignore_errors=True)
        sys.stderr.flush()
        os._exit(3)

    def watch():
        began = moved = time.monotonic()
        last = ticks()
        while not done.wait(0.5):
            now, used = time.monotonic(), ticks()
            if used != last:
                last, moved = used, now
            if now - moved > STALLED_SECONDS:
                give_up("neither the office nor the script used the CPU for %d s: the office deadlocked"
                        % STALLED_SECONDS)
            if now - began > seconds:
                give_up("the office did not answer within %d s" % seconds)

    watcher = threading.Thread(target=watch, daemon=True)
    watcher.start()
    try:
        work()
    finally:
        done.set()
        watcher.join()


def make(out):
    # The folder goes on every way out: an office that never answers
    # (connect exits), one that stops answering (watched exits at once) and
    # a failure while the deck is built.
    work = tempfile.mkdtemp(prefix="kg-full-deck-")
    try:
        picture = os.path.join(work, "quarters.png")
        with open(picture, "wb") as f:
            f.write(png(48, 32))
        wave = os.path.join(work, "chime.wav")
        with open(wave, "wb") as f:
            f.write(wav(8000, 800))
        # An office of its own: the deck stays open in it (see build).
        office, ctx = connect(shared=False)
        try:
            watched(office, 60, lambda: build(ctx, picture, wave, out), leftovers=(work,))
        finally:
            end_office(office)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def graphic_of(ctx, path):
    provider = ctx.ServiceManager.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
    return provider.queryGraphic((prop("URL", uno.systemPathToFileUrl(path)),))


def build(ctx, picture, wave, out):
    smgr = ctx.ServiceManager
    desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    doc = desktop.loadComponentFromURL("private:factory/simpress", "_blank", 0, (prop("Hidden", True),))
    pages = doc.DrawPages

    # A second master with a band across its top, for the closing slides.
    masters = doc.MasterPages
    first_master = masters.getByIndex(0)
    first_master.Name = "Corporate"
    second = masters.insertNewByIndex(1)
    second.Name = "Closing"
    band = shape(doc, second, "RectangleShape", 0, 0, 28000, 1500, "Closing band")
    band.FillColor = 0x203864

    # Slide 1: the title slide, with notes and a comment.
    one = pages.getByIndex(0)
    one.Name = "Welcome"
    one.Layout = 0
    found = placeholders(one)
    found["TitleTextShape"].String = "Quarterly review"
    found["SubtitleShape"].String = "Sales and outlook"
    notes_shape(one).String = "Welcome everyone.\nIntroduce the team."
    transition(one, "FADE", "CROSSFADE", 1.0)

    # Slide 2: title and content; the outline with two levels, a URL in a
    # text box, a shape that goes to a named slide, custom shapes joined by
    # a connector, animations.
    two = pages.insertNewByIndex(0)
    two.Name = "Agenda"
    two.Layout = 1
    found = placeholders(two)
    found["TitleTextShape"].String = "Agenda"
    found["OutlinerShape"].String = "Revenue\nCosts\nOutlook"
    found["OutlinerShape"].Size = size(12000, 8000)
    _user.add_source_link(doc, two, 1500, 16000)
    star = custom_shape(doc, two, "star5", 15000, 4500, 4500, 4500, "Star", "New", 0xFFC000)
    arrow = custom_shape(doc, two, "right-arrow", 20500, 10500, 5000, 2500, "Next arrow", "Details", 0x70AD47)
    arrow.OnClick = uno.Enum("com.sun.star.presentation.ClickAction", "BOOKMARK")
    arrow.Bookmark = "Details"
    box = custom_shape(doc, two, "round-rectangle", 15000, 11000, 4000, 2000, "Rounded", "Plan", 0x5B9BD5)
    joint = shape(doc, two, "ConnectorShape", 0, 0, 1000, 1000, "Joint")
    joint.StartShape = star
    joint.StartGluePointIndex = 2
    joint.EndShape = box
    joint.EndGluePointIndex = 0
    joint.LineColor = 0x404040
    animate(star, "FADE_FROM_LEFT")
    animate(box, "APPEAR")
    transition(two, "PUSHWIPE", "FROMRIGHT", 0.75)

    # Slide 3: title only, the slide the check puts a chart on; a note box
    # and notes.
    three = pages.insertNewByIndex(1)
    three.Name = "Chart slide"
    three.Layout = 19
    placeholders(three)["TitleTextShape"].String = "Revenue by region"
    aside = shape(doc, three, "RectangleShape", 20000, 15000, 6000, 2500, "Aside")
    aside.FillColor = 0xDEEBF7
    aside.String = "Draft figures"
    aside.OnClick = uno.Enum("com.sun.star.presentation.ClickAction", "BOOKMARK")
    aside.Bookmark = "Details"
    animate(aside, "FADE_FROM_BOTTOM")
    notes_shape(three).String = "The chart goes here."
    transition(three, "IRISWIPE", "DIAMOND", 1.25)
    sound = shape(doc, three, "MediaShape", 1000, 15000, 1500, 1500, "Chime")
    sound.MediaURL = uno.systemPathToFileUrl(wave)
    hint = shape(doc, three, "TextShape", 3000, 15500, 8000, 1200, "Hidden hint")
    hint.String = "Speaker only"
    hint.Visible = False
    # Fills and lines of each kind Impress writes, a shadow, a turned text.
    fill = uno.Enum("com.sun.star.drawing.FillStyle", "GRADIENT")
    ramp = custom_shape(doc, three, "ellipse", 1000, 4000, 3000, 2000, "Ramp", "Up", 0)
    ramp.FillStyle = fill
    gradient = uno.createUnoStruct("com.sun.star.awt.Gradient")
    gradient.Style = uno.Enum("com.sun.star.awt.GradientStyle", "LINEAR")
    gradient.StartColor, gradient.EndColor, gradient.Angle = 0x4472C4, 0xFFFFFF, 450
    gradient.StartIntensity = gradient.EndIntensity = 100
    ramp.FillGradient = gradient
    ramp.Shadow = True
    ramp.ShadowColor = 0x808080
    hatched = custom_shape(doc, three, "diamond", 1000, 7000, 3000, 2500, "Hatched", "", 0)
    hatched.FillStyle = uno.Enum("com.sun.star.drawing.FillStyle", "HATCH")
    hatch = uno.createUnoStruct("com.sun.star.drawing.Hatch")
    hatch.Style = uno.Enum("com.sun.star.drawing.HatchStyle", "SINGLE")
    hatch.Color, hatch.Distance, hatch.Angle = 0xC00000, 200, 450
    hatched.FillHatch = hatch
    tiles = custom_shape(doc, three, "rectangle", 1000, 10500, 3000, 2500, "Tiles", "", 0)
    tiles.FillStyle = uno.Enum("com.sun.star.drawing.FillStyle", "BITMAP")
    tiles.FillBitmap = graphic_of(ctx, picture)
    arrow_line = shape(doc, three, "LineShape", 5000, 14000, 6000, 0, "Pointer")
    arrow_line.LineWidth = 60
    arrow_line.LineEndName = "Arrow"
    arrow_line.LineStyle = uno.Enum("com.sun.star.drawing.LineStyle", "DASH")
    turned = custom_shape(doc, three, "rectangle", 22000, 5000, 4000, 1500, "Turned", "Turned text", 0xE2F0D9)
    turned.RotateAngle = 1500
    turned.CharWeight = 150.0
    three.IsPageNumberVisible = True

    # Slide 4: title only; a table, a group, a picture, a comment.
    four = pages.insertNewByIndex(2)
    four.Name = "Details"
    four.Layout = 19
    placeholders(four)["TitleTextShape"].String = "Details"
    _user.add_details(ctx, doc, four, picture, 7200)
    notes_shape(four).String = "North leads."

    # Slide 5: blank and hidden, a chart of Impress's own.
    five = pages.insertNewByIndex(3)
    five.Name = "Backup"
    five.Layout = 20
    while five.Count:
        five.remove(five.getByIndex(0))
    five.Visible = False
    _user.add_impress_chart(doc, five)

    # Slide 6: on the second master, two columns of text and a shape that
    # goes back to the first slide.
    six = pages.insertNewByIndex(4)
    six.Name = "Thanks"
    six.MasterPage = second
    six.Layout = 3
    found = placeholders(six)
    found["TitleTextShape"].String = "Thank you"
    back = custom_shape(doc, six, "octagon", 22000, 15000, 4000, 3000, "Back", "Start", 0xC00000)
    back.OnClick = uno.Enum("com.sun.star.presentation.ClickAction", "FIRSTPAGE")
    transition(six, "BARWIPE", "TOPTOBOTTOM", 2.0)

    shows = doc.CustomPresentations
    show = shows.createInstance()
    for index in (0, 3, 5):
        show.insertByIndex(show.Count, pages.getByIndex(index))
    shows.insertByName("Short version", show)

    # Footers with slide numbers and a date on the agenda and details
    # slides, a background of its own on the closing slide.
    for page in (two, four):
        page.IsFooterVisible = True
        page.FooterText = "Company confidential"
        page.IsPageNumberVisible = True
        page.IsDateTimeVisible = True
        page.IsDateTimeFixed = True
        page.DateTimeText = "14 March 2026"
    background = doc.createInstance("com.sun.star.drawing.Background")
    background.FillStyle = uno.Enum("com.sun.star.drawing.FillStyle", "SOLID")
    background.FillColor = 0xFFF2CC
    six.Background = background

    # A spreadsheet of Calc's own on the details slide.
    sheet = shape(doc, four, "OLE2Shape", 1000, 9500, 9000, 4000, "Impress sheet")
    sheet.CLSID = "47bbb4cb-ce4c-4e80-a591-42d9ae74950f"
    cells = sheet.Model.Sheets.getByIndex(0)
    cells.getCellRangeByName("A1").String = "Quarter"
    cells.getCellRangeByName("B1").String = "Units"
    cells.getCellRangeByName("A2").String = "Q1"
    cells.getCellRangeByName("B2").Value = 42

    # The show loops and starts at the agenda.
    show_settings = doc.Presentation
    show_settings.IsEndless = True
    show_settings.FirstPage = "Agenda"

    # Setting a comment's properties now and then deadlocks the office (one
    # run in ten or so, wherever in the building it comes; twice in 48 runs
    # four at a time, both as the date was set): `watched` ends such a run,
    # and the caller runs it again.
    comment(one, "Dana Reviewer", "Check the subtitle", 20.0, 30.0)
    comment(three, "Sam Editor", "Which year?", 60.0, 20.0)
    comment(four, "Sam Editor", "Are these final?", 100.0, 50.0)

    props = doc.DocumentProperties
    props.getUserDefinedProperties().addProperty("Department", 0, "Sales")
    props.getUserDefinedProperties().addProperty("Reviewed", 0, True)
    props.Title = "Quarterly review"
    props.Author = "Dana Reviewer"
    props.Keywords = ("sales", "quarterly", "regions")
    props.Subject = "The quarter's sales"
    props.Description = "Made by Impress for the round trip check"

    store_document(doc, out, "Impress MS PowerPoint 2007 XML")
    # Not closed: closing a deck with animations now and then aborts the
    # office while it takes down the slides' pending events (five closes of
    # twelve; still one of forty-five after the office had run its pending
    # events, so the deck is not made in an office the test run shares);
    # the file is written, and the office is ended with its profile.


def text_links(text):
    """The URL fields of a shape's text, as "representation -> URL"."""
    links = []
    try:
        paragraphs = text.getText().createEnumeration()
    except Exception:
        return links
    while paragraphs.hasMoreElements():
        portions = paragraphs.nextElement().createEnumeration()
        while portions.hasMoreElements():
            portion = portions.nextElement()
            if portion.TextPortionType == "TextField" and portion.TextField.supportsService(
                    "com.sun.star.text.TextField.URL"):
                links.append("%s -> %s" % (portion.TextField.Representation, portion.TextField.URL))
    return links


def shape_record(s):
    record = {"type": s.ShapeType.rsplit(".", 1)[-1], "name": s.Name}
    if s.supportsService("com.sun.star.drawing.Text") and hasattr(s, "String"):
        record["text"] = s.String
        links = text_links(s)
        if links:
            record["links"] = links
    info = s.PropertySetInfo
    if info.hasPropertyByName("OnClick"):
        click = s.OnClick.value
        if click != "NONE":
            record["click"] = click + (" " + s.Bookmark if click == "BOOKMARK" else "")
    if s.ShapeType == "com.sun.star.drawing.TableShape":
        cells = s.Model
        record["cells"] = [[cells.getCellByPosition(c, r).String for c in range(cells.Columns.Count)]
                           for r in range(cells.Rows.Count)]
    if s.ShapeType == "com.sun.star.drawing.GroupShape":
        record["members"] = [shape_record(s.getByIndex(i)) for i in range(s.Count)]
    return record


def animation_count(page):
    """The effects of the slide's main sequence (timing root, then the
    sequences, then the effects' groups)."""
    def count(node, depth):
        if depth == 0 or not hasattr(node, "createEnumeration"):
            return 1
        total = 0
        children = node.createEnumeration()
        while children.hasMoreElements():
            total += count(children.nextElement(), depth - 1)
        return total
    root = page.AnimationNode
    return 0 if root is None else count(root, 3)


def comments(page):
    found = []
    notes = page.createAnnotationEnumeration()
    while notes.hasMoreElements():
        note = notes.nextElement()
        found.append({"author": note.Author, "text": note.TextRange.String})
    return found


def read(doc):
    slides = []
    for i in range(doc.DrawPages.Count):
        page = doc.DrawPages.getByIndex(i)
        notes = notes_shape(page)
        slides.append({
            "name": page.Name,
            "hidden": not page.Visible,
            "layout": page.Layout,
            "master": page.MasterPage.Name,
            "notes": notes.String if notes is not None else None,
            "transition": [page.TransitionType, page.TransitionSubtype, round(page.TransitionDuration, 3)],
            "animations": animation_count(page),
            "shapes": [shape_record(page.getByIndex(k)) for k in range(page.Count)],
            "comments": comments(page),
            "footer": [page.IsFooterVisible, page.FooterText, page.IsPageNumberVisible, page.IsDateTimeVisible],
            "background": page.Background.FillColor if page.Background is not None else None,
        })
    shows = {}
    for name in doc.CustomPresentations.ElementNames:
        show = doc.CustomPresentations.getByName(name)
        shows[name] = [show.getByIndex(k).Name for k in range(show.Count)]
    props = doc.DocumentProperties
    user = props.getUserDefinedProperties()
    custom = {p.Name: user.getPropertyValue(p.Name) for p in user.PropertySetInfo.Properties}
    return {
        "slides": slides,
        "masters": [doc.MasterPages.getByIndex(i).Name for i in range(doc.MasterPages.Count)],
        "custom_shows": shows,
        "properties": {"title": props.Title, "author": props.Author, "keywords": list(props.Keywords),
                       "subject": props.Subject, "description": props.Description, "custom": custom},
        "show": {"endless": doc.Presentation.IsEndless, "first": doc.Presentation.FirstPage},
    }


def report(triples):
    office, ctx = connect()
    try:
        watched(office, 240, lambda: report_in(ctx, triples))
    finally:
        end_office(office)


def report_in(ctx, triples):
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    for deck, out_json, out_pdf in triples:
        doc = open_document(desktop, deck)
        try:
            found = read(doc)
            store_document(doc, out_pdf, "impress_pdf_Export")
        finally:
            doc.close(True)
        with open(out_json, "w", encoding="utf-8") as f:
            json.dump(found, f, indent=1, sort_keys=True, ensure_ascii=False)
            f.write("\n")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) >= 5 and sys.argv[1] == "report" and (len(sys.argv) - 2) % 3 == 0:
        rest = sys.argv[2:]
        report(list(zip(rest[::3], rest[1::3], rest[2::3])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
