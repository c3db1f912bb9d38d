#!/usr/bin/env python3
"""Writes image_files fuzz seeds of the PNG kinds the gradient seeds lack:
fuzz/tests/data/image_files/
  seed-palette-transparent.png  8-bit palette with a tRNS chunk;
  seed-grey-16-bit.png          16-bit grey;
  seed-grey-alpha.png           8-bit grey with alpha, a gAMA chunk;
  seed-rgb-16-bit-interlaced.png 16-bit RGB, Adam7 interlaced;
  seed-grey-2-bit.png           2-bit grey, rows that end inside a byte.
Each is small (a few hundred pixels). Run by hand; the files are committed."""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "tests", "data", "image_files")
SAMPLES = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(values, depth):
    """Samples of one row as bytes at the bit depth."""
    if depth == 16:
        return b"".join(struct.pack(">H", v) for v in values)
    if depth == 8:
        return bytes(values)
    out, acc, bits = bytearray(), 0, 0
    for v in values:
        acc = (acc << depth) | v
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def png(width, height, depth, colour, pixel, extra=b"", interlaced=False):
    """pixel(x, y) gives the samples of one pixel; every row unfiltered."""
    n = SAMPLES[colour]

    def rows(xs, ys):
        raw = bytearray()
        for y in ys:
            values = [s for x in xs for s in pixel(x, y)]
            line = pack_row(values, depth)
            raw.append(0)
            raw += line
        return bytes(raw)

    if not interlaced:
        raw = rows(range(width), range(height))
    else:
        raw = b""
        for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
                               (0, 1, 1, 2)):
            xs, ys = range(x0, width, dx), range(y0, height, dy)
            if len(xs) and len(ys):
                raw += rows(xs, ys)
    assert n
    head = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlaced else 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + extra + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    palette = b"".join(bytes((i * 16, 255 - i * 16, (i * 40) % 256)) for i in range(16))
    alpha = bytes(255 - i * 17 for i in range(16))
    seeds = {
        "seed-palette-transparent.png":
        png(24, 16, 8, 3, lambda x, y: ((x + y) % 16,), chunk(b"PLTE", palette) + chunk(b"tRNS", alpha)),
        "seed-grey-16-bit.png": png(20, 12, 16, 0, lambda x, y: ((x * 3000 + y * 700) % 65536,)),
        "seed-grey-alpha.png":
        png(17, 9, 8, 4, lambda x, y: (x * 15 % 256, (y * 28) % 256), chunk(b"gAMA", struct.pack(">I", 45455))),
        "seed-rgb-16-bit-interlaced.png":
        png(13, 11, 16, 2, lambda x, y: (x * 5000 % 65536, y * 6000 % 65536, (x * y * 300) % 65536), interlaced=True),
        "seed-grey-2-bit.png": png(11, 7, 2, 0, lambda x, y: ((x + 2 * y) % 4,)),
    }
    for name, data in seeds.items():
        with open(os.path.join(ROOT, name), "wb") as f:
            f.write(data)
        print(name, len(data))


if __name__ == "__main__":
    main()
