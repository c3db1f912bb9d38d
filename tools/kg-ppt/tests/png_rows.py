"""The pixel rows of a PNG picture (8-bit RGB or RGBA, unfiltered or
filtered by rows), alpha included, for the cases that look at an exported
chart picture's pixels: `rows(path, last)` gives the rows 0..last (all of
them unless given) as byte arrays and the bytes a pixel takes."""
import struct
import zlib


def rows(path, last=None):
    data = open(path, "rb").read()
    at, idat = 8, b""
    while at < len(data):
        n, = struct.unpack(">I", data[at:at + 4]); kind = data[at + 4:at + 8]; body = data[at + 8:at + 8 + n]; at += 12 + n
        if kind == b"IHDR": width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT": idat += body
    bpp = {2: 3, 6: 4}[colour]; raw = zlib.decompress(idat); stride = width * bpp
    prev, out, p = bytearray(stride), [], 0
    for _ in range(height if last is None else min(last + 1, height)):
        f = raw[p]; line = bytearray(raw[p + 1:p + 1 + stride]); p += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0; b = prev[x]; c = prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out.append(line); prev = line
    return out, bpp
