#!/usr/bin/python3
"""Writes the small synthetic fonts the text-measurer tests use (run by hand,
never by the build; needs Debian's python3-fonttools):

  src-pptx-com-addin/text/tests/data/fonts/KgTestSans-Regular.ttf
      family "KgTest Sans", regular face only, a kerning pair table
  src-pptx-com-addin/text/tests/data/fonts/Calibri-Regular.ttf, Calibri-Bold.ttf
      family "Calibri" (our own stand-in for the last-resort family), no kerning

Every glyph is a plain box; only the advances and kerning pairs matter.
Units per em are 1000, so an advance of 600 is 0.6 em.
"""
import os
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0
from fontTools.ttLib import newTable

OUT = os.path.join(os.path.dirname(__file__), "..", "src-pptx-com-addin", "text", "tests", "data", "fonts")

def box(width):
    pen = TTGlyphPen(None)
    if width > 0:
        pen.moveTo((50, 0)); pen.lineTo((50, 700)); pen.lineTo((width - 50, 700)); pen.lineTo((width - 50, 0))
        pen.closePath()
    return pen.glyph()

def build(path, family, style, weight, advances, kerning):
    names = [".notdef"] + [n for n, _, _ in advances]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({cp: n for n, cp, _ in advances})
    glyphs = {".notdef": box(500)}
    metrics = {".notdef": (500, 50)}
    for n, _, adv in advances:
        glyphs[n] = box(adv)
        metrics[n] = (adv, 50)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=900, descent=-300)
    fb.setupNameTable({"familyName": family, "styleName": style})
    fb.setupOS2(sTypoAscender=900, sTypoDescender=-300, usWinAscent=900, usWinDescent=300,
                usWeightClass=weight, fsSelection=0x20 if weight >= 700 else 0x40)
    fb.setupPost()
    if kerning:
        kern = newTable("kern")
        kern.version = 0
        sub = KernTable_format_0()
        sub.version, sub.coverage, sub.format = 0, 1, 0
        sub.kernTable = dict(kerning)
        kern.kernTables = [sub]
        fb.font["kern"] = kern
    if weight >= 700:
        fb.font["head"].macStyle = 1
    fb.save(path)

def main():
    os.makedirs(OUT, exist_ok=True)
    base = [("space", 0x20, 250), ("zero", 0x30, 556), ("A", 0x41, 600), ("V", 0x56, 600),
            ("W", 0x57, 900), ("a", 0x61, 500), ("b", 0x62, 550), ("i", 0x69, 200), ("x", 0x78, 500)]
    build(os.path.join(OUT, "KgTestSans-Regular.ttf"), "KgTest Sans", "Regular", 400, base,
          {("A", "V"): -80, ("V", "A"): -80})
    build(os.path.join(OUT, "Calibri-Regular.ttf"), "Calibri", "Regular", 400,
          [(n, cp, adv // 2 * 2 + 100) for n, cp, adv in base], None)
    build(os.path.join(OUT, "Calibri-Bold.ttf"), "Calibri", "Bold", 700,
          [(n, cp, adv + 200) for n, cp, adv in base], None)

if __name__ == "__main__":
    main()
