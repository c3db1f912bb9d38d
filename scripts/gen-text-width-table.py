#!/usr/bin/python3
"""Writes the reference widths of label texts in Liberation Sans (the face that
stands for Arial), computed independently of the measurer from the font files
with Debian's python3-fonttools. Run by hand, never by the build; the output
is committed as src-pptx-com-addin/text/tests/data/liberation-sans-widths.json.

The width of a text at size S points (regular or bold) is, per line (lines end
at line feeds): the sum over its characters of round(advance * S / unitsPerEm
as a 32-bit float, to 1/8), plus from 12 points up the sum over neighbouring
glyph pairs of round(kern * S / unitsPerEm, to 1/8) from the font's kern
table; halves round away from zero. The text's width is the widest line times
517/512.
"""
import json
import math
import os
import struct

from fontTools.ttLib import TTFont

FONTS = {
    False: "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    True: "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
}
TEXTS = ["0", "10", "1,234.5", "-12.5%", "Revenue", "AVATAR", "Q1 2024", "Total: 42%", "WAVE To",
         "Hello, world", "Yield (€m)", "Ťest ünïcode", "Sales\nEurope", "  padded  ", "LT AV Wa yo"]
SIZES = [7.5, 9, 10.5, 11.5, 12, 13.5, 18]
OUT = os.path.join(os.path.dirname(__file__), "..", "src-pptx-com-addin", "text", "tests", "data",
                   "liberation-sans-widths.json")


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def eighths(x):
    y = x * 8.0
    r = math.floor(abs(y) + 0.5)
    return math.copysign(r, y) / 8.0


def widths_for(font_path):
    font = TTFont(font_path)
    cmap = font["cmap"].getBestCmap()
    hmtx = font["hmtx"]
    upem = font["head"].unitsPerEm
    pairs = {}
    for sub in font["kern"].kernTables:
        if sub.format == 0 and sub.coverage & 1:
            for k, v in sub.kernTable.items():
                pairs[k] = pairs.get(k, 0) + v

    def width(text, size):
        widest = 0.0
        for line in text.split("\n"):
            names = [cmap.get(ord(c), ".notdef") for c in line]
            w = 0.0
            for n in names:
                w += eighths(float(f32(hmtx[n][0] * size / upem)))
            if size >= 12:
                for a, b in zip(names, names[1:]):
                    adj = pairs.get((a, b), 0)
                    if adj:
                        w += eighths(adj * (size / upem))
            widest = max(widest, w)
        return widest * 1.009765625

    return width


def main():
    rows = []
    for bold, path in FONTS.items():
        width = widths_for(path)
        for text in TEXTS:
            for size in SIZES:
                rows.append({"text": text, "size": size, "bold": bold, "width": width(text, size)})
    doc = {"family": "Arial", "measured_as": "Liberation Sans", "files": list(FONTS.values()), "rows": rows}
    with open(OUT, "w", encoding="utf-8") as f:
        head = {k: v for k, v in doc.items() if k != "rows"}
        f.write(json.dumps(head, ensure_ascii=False)[:-1] + ', "rows": [\n')
        f.write(",\n".join(json.dumps(r, ensure_ascii=False) for r in rows))
        f.write("\n]}\n")


if __name__ == "__main__":
    main()
