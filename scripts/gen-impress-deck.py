#!/usr/bin/python3
"""Writes sim/ppt/tests/data/impress_deck.pptx: a small deck made by
LibreOffice Impress (headless, through python3-uno), for the test that a
deck from another program loads, saves and reloads with nothing lost. Run by
hand, never by the build.

Slide 1: a filled rectangle with two paragraphs, an ellipse with a name and
alternative text, a line, a closed polygon, a group of two shapes and a text
box. Slide 2: one rotated rectangle.
"""
import os
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

from calc_bridge import store_document  # beside this script, on its path

SOFFICE = "/usr/lib/libreoffice/program/soffice"
OUT = os.path.join(os.path.dirname(__file__), "..", "sim", "ppt", "tests", "data", "impress_deck.pptx")


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def point(x, y):
    p = uno.createUnoStruct("com.sun.star.awt.Point")
    p.X, p.Y = x, y
    return p


def size(w, h):
    s = uno.createUnoStruct("com.sun.star.awt.Size")
    s.Width, s.Height = w, h
    return s


def connect(pipe, profile):
    proc = subprocess.Popen([SOFFICE, "--headless", "--invisible", "--norestore", "--nologo",
                             "-env:UserInstallation=file://" + profile, "--accept=pipe,name=%s;urp;" % pipe],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(240):
        try:
            return proc, resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:
            time.sleep(0.5)
    proc.kill()
    sys.exit("gen-impress-deck: LibreOffice did not answer")


def shape(doc, page, kind, x, y, w, h, name):
    s = doc.createInstance("com.sun.star.drawing." + kind)
    page.add(s)
    s.Position = point(x, y)  # 1/100 mm
    s.Size = size(w, h)
    s.Name = name
    return s


def main():
    profile = tempfile.mkdtemp(prefix="kg-impress-profile-")
    proc, ctx = connect("kgimpressdeck%d" % os.getpid(), profile)
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    doc = desktop.loadComponentFromURL("private:factory/simpress", "_blank", 0, (prop("Hidden", True),))
    pages = doc.DrawPages
    one = pages.getByIndex(0)
    one.Layout = 20  # no placeholders
    while one.Count:
        one.remove(one.getByIndex(0))

    box = shape(doc, one, "RectangleShape", 1000, 1000, 8000, 4000, "Impress box")
    box.FillColor = 0x4472C4
    box.LineColor = 0x203864
    box.LineWidth = 50
    box.String = "Made by Impress\nSecond paragraph"
    box.CharHeight = 20
    oval = shape(doc, one, "EllipseShape", 10000, 1000, 5000, 3000, "Impress oval")
    oval.FillColor = 0x70AD47
    oval.Description = "An oval with <alt> text & more"
    line = shape(doc, one, "LineShape", 1000, 6000, 8000, 2000, "Impress line")
    line.LineColor = 0xC00000
    line.LineWidth = 70
    poly = shape(doc, one, "PolyPolygonShape", 16000, 1000, 6000, 5000, "Impress polygon")
    poly.PolyPolygon = ((point(16000, 6000), point(19000, 1000), point(22000, 6000), point(16000, 6000)),)
    poly.FillColor = 0xFFC000
    a = shape(doc, one, "RectangleShape", 1000, 9000, 3000, 2000, "Group part A")
    a.FillColor = 0xED7D31
    b = shape(doc, one, "EllipseShape", 5000, 10000, 3000, 2000, "Group part B")
    b.FillColor = 0x5B9BD5
    members = ctx.ServiceManager.createInstanceWithContext("com.sun.star.drawing.ShapeCollection", ctx)
    members.add(a)
    members.add(b)
    group = one.group(members)
    group.Name = "Impress group"
    text = shape(doc, one, "TextShape", 10000, 9000, 10000, 2000, "Impress text")
    text.String = "Plain text box"

    two = pages.insertNewByIndex(0)
    two.Layout = 20
    while two.Count:
        two.remove(two.getByIndex(0))
    turned = shape(doc, two, "RectangleShape", 5000, 5000, 6000, 3000, "Turned")
    turned.RotateAngle = 3000  # 30 degrees, in 1/100 degree
    turned.FillColor = 0xA5A5A5

    store_document(doc, OUT, "Impress MS PowerPoint 2007 XML")
    doc.close(True)
    try:
        desktop.terminate()
    except Exception:
        pass
    proc.wait(timeout=60)
    print("wrote", os.path.normpath(OUT), os.path.getsize(OUT), "bytes")


if __name__ == "__main__":
    main()
