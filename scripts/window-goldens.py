#!/usr/bin/env python3
"""The window sessions' reviewed pictures in the bytes the program writes.

The sessions' compare (png_compare) takes a fast path when a screenshot is
byte for byte its reviewed picture and decodes both otherwise; a change of
the PNG writer's bytes (its filters, its compression) leaves the pixels as
they were but makes every compare decode. Two commands:

  window-goldens.py refresh KEPT [--png-compare PATH] [--write]
      KEPT is the folder a run of the sessions with KG_KEEP_COMPARED=KEPT
      filled (compared.tsv: a kept screenshot and the reviewed picture it
      was compared with, a line each). A picture every screenshot of which
      shows exactly its pixels (every channel of every pixel, the same size,
      by the decoder below and, given --png-compare, by `png_compare
      --exact` too) is written over with the program's bytes (--write; else
      only listed). A picture any screenshot differs from at all stays as it
      is (it was reviewed; a tolerated difference stays one) and is listed
      with how many pixels differ and by how much.

  window-goldens.py check [--base REV] [PATH...]
      Every PNG file changed between REV (HEAD unless given) and the working
      tree (or the PATHs given) decoded at REV and as it is now: exit 1
      unless each shows the same pixels. Run after a refresh, before the
      commit (or with --base the commit before it).

The decoder is a few lines over zlib, independent of the toolkit's reader
and writer: every chunk's CRC checked, the five row filters undone, colour
types 0, 2, 3, 4 and 6 at bit depths 1 to 16 expanded to straight RGBA
(alpha full where the file has none; tRNS applied); interlaced files are
refused.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ProcessPoolExecutor

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class NotPng(Exception):
    pass


def _swar_add(x, y, low, high):
    # Bytewise addition modulo 256 of two big-endian byte strings held as
    # integers: the low seven bits add without crossing into the next byte,
    # the top bit is their sum's exclusive or.
    return ((x & low) + (y & low)) ^ ((x ^ y) & high)


def _unfilter(raw, height, stride, bpp):
    rows = []
    prev = bytes(stride)
    low = int.from_bytes(b"\x7f" * stride, "big")
    high = int.from_bytes(b"\x80" * stride, "big")
    pos = 0
    for _ in range(height):
        if pos + 1 + stride > len(raw):
            raise NotPng("the image data ends early")
        kind = raw[pos]
        f = raw[pos + 1 : pos + 1 + stride]
        pos += 1 + stride
        if kind == 0:
            cur = bytes(f)
        elif kind == 2:
            cur = _swar_add(int.from_bytes(f, "big"), int.from_bytes(prev, "big"), low, high).to_bytes(stride, "big")
        elif kind == 1:
            # A prefix sum over each byte's lane, bpp apart, in doubling steps.
            s = int.from_bytes(f, "big")
            k = bpp
            while k < stride:
                s = _swar_add(s, s >> (8 * k), low, high)
                k *= 2
            cur = s.to_bytes(stride, "big")
        elif kind == 3:
            c = bytearray(f)
            for i in range(stride):
                left = c[i - bpp] if i >= bpp else 0
                c[i] = (c[i] + ((left + prev[i]) >> 1)) & 0xFF
            cur = bytes(c)
        elif kind == 4:
            c = bytearray(f)
            for i in range(bpp):
                c[i] = (c[i] + prev[i]) & 0xFF
            for i in range(bpp, stride):
                a = c[i - bpp]
                b = prev[i]
                d = prev[i - bpp]
                pa = abs(b - d)
                pb = abs(a - d)
                pc = abs(a + b - 2 * d)
                if pa <= pb and pa <= pc:
                    c[i] = (c[i] + a) & 0xFF
                elif pb <= pc:
                    c[i] = (c[i] + b) & 0xFF
                else:
                    c[i] = (c[i] + d) & 0xFF
            cur = bytes(c)
        else:
            raise NotPng(f"row filter {kind}")
        rows.append(cur)
        prev = cur
    if pos != len(raw):
        raise NotPng("image data beyond the last row")
    return rows


def decode(data):
    """(width, height, bits, pixels): straight RGBA samples, a bytes object of
    4 samples a pixel, 1 byte a sample for bit depths up to 8, 2 for 16."""
    if not data.startswith(SIGNATURE):
        raise NotPng("no PNG signature")
    pos = len(SIGNATURE)
    header = None
    palette = b""
    trns = None
    idat = []
    while True:
        if pos + 8 > len(data):
            raise NotPng("no IEND chunk")
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        if len(body) != length or pos + 12 + length > len(data):
            raise NotPng(f"chunk {kind!r} cut short")
        (crc,) = struct.unpack(">I", data[pos + 8 + length : pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise NotPng(f"chunk {kind!r}: wrong CRC")
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise NotPng("no IHDR chunk")
    width, height, depth, colour, compression, filtering, interlace = header
    if colour not in CHANNELS or compression or filtering:
        raise NotPng(f"colour type {colour}, compression {compression}, filter method {filtering}")
    if interlace:
        raise NotPng("interlaced")
    channels = CHANNELS[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    bpp = max(1, bits // 8)
    rows = _unfilter(zlib.decompress(b"".join(idat)), height, stride, bpp)
    raw = b"".join(rows)
    n = width * height
    size = 2 if depth == 16 else 1
    full = (1 << depth) - 1 if depth == 16 else 255

    if depth < 8:
        # One sample a pixel (grey or palette index), unpacked row by row.
        samples = bytearray()
        per = 8 // depth
        mask = (1 << depth) - 1
        for row in rows:
            vals = [(byte >> (8 - depth * (j + 1))) & mask for byte in row for j in range(per)]
            samples += bytes(vals[:width])
        if colour == 0:
            scale = 255 // mask
            grey = bytes(v * scale for v in samples)
            key = struct.unpack(">H", trns)[0] if trns else None
            alpha = bytes(0 if key is not None and v == key else 255 for v in samples)
            return width, height, 8, _interleave(grey, grey, grey, alpha)
        raw = bytes(samples)
    if colour == 3:
        entries = len(palette) // 3
        if any(v >= entries for v in set(raw)):
            raise NotPng("a palette index past the palette")
        tables = [bytes(palette[3 * v + c] if v < entries else 0 for v in range(256)) for c in range(3)]
        alphas = bytes((trns[v] if trns and v < len(trns) else 255) for v in range(256))
        return width, height, 8, _interleave(*(raw.translate(t) for t in tables), raw.translate(alphas))
    # Samples as units of `size` bytes.
    def channel(c):
        if size == 1:
            return raw[c::channels]
        return b"".join(raw[i : i + 2] for i in range(2 * c, len(raw), 2 * channels))

    opaque = (b"\xff" if size == 1 else full.to_bytes(2, "big")) * n
    if colour == 6:
        return width, height, 8 * size, raw
    if colour == 4:
        g, a = channel(0), channel(1)
        return width, height, 8 * size, _interleave(g, g, g, a, size)
    if colour == 2:
        r, g, b = channel(0), channel(1), channel(2)
        alpha = opaque
        if trns:
            key = b"".join(v.to_bytes(size, "big") for v in struct.unpack(">HHH", trns)) if size == 2 else bytes(
                v & 0xFF for v in struct.unpack(">HHH", trns))
            step = 3 * size
            alpha = b"".join(
                (b"\x00" * size if raw[i : i + step] == key else opaque[:size]) for i in range(0, len(raw), step))
        return width, height, 8 * size, _interleave(r, g, b, alpha, size)
    g = channel(0)
    alpha = opaque
    if trns:
        key = trns[:2] if size == 2 else bytes([struct.unpack(">H", trns)[0] & 0xFF])
        alpha = b"".join((b"\x00" * size if g[i : i + size] == key else opaque[:size]) for i in range(0, len(g), size))
    return width, height, 8 * size, _interleave(g, g, g, alpha, size)


def _interleave(r, g, b, a, size=1):
    if size == 1:
        out = bytearray(4 * len(r))
        out[0::4], out[1::4], out[2::4], out[3::4] = r, g, b, a
        return bytes(out)
    parts = [r, g, b, a]
    return b"".join(p[i : i + 2] for i in range(0, len(r), 2) for p in parts)


def to_rgba8(picture):
    """The picture at 8 bits a sample (a 16-bit file's high bytes), for a
    count of differing pixels between files of different depths."""
    width, height, bits, pixels = picture
    return pixels if bits == 8 else pixels[0::2]


def difference(old, new):
    """None when the two decoded pictures are the same (size, depth as
    expanded, every sample); else a few words on how they differ."""
    if old[:2] != new[:2]:
        return f"size {new[0]}x{new[1]}, was {old[0]}x{old[1]}"
    if old[2] == new[2] and old[3] == new[3]:
        return None
    a, b = to_rgba8(old), to_rgba8(new)
    if old[2] != new[2] and a == b:
        return f"{new[2]} bits a sample, was {old[2]}"
    differing = 0
    gap = 0
    for i in range(0, len(a), 4):
        if a[i : i + 4] != b[i : i + 4]:
            differing += 1
            gap = max(gap, max(abs(a[i + c] - b[i + c]) for c in range(4)))
    return f"{differing} of {len(a) // 4} pixels differ (channels by up to {gap})"


def _decode_file(path):
    with open(path, "rb") as f:
        return decode(f.read())


def _compare_pair(pair):
    old_path, new_path = pair
    try:
        return difference(_decode_file(old_path), _decode_file(new_path))
    except (NotPng, zlib.error, OSError) as e:
        return f"not read: {e}"


def refresh(args):
    listing = os.path.join(args.kept, "compared.tsv")
    # A session also compares two screenshots of its own (a picture before
    # and after): only files the repository tracks are reviewed pictures.
    top = _top()
    tracked = set(subprocess.run(["git", "-C", top, "ls-files", "-z", "--", "*.png"], capture_output=True, text=True,
                                 check=True).stdout.split("\0"))
    shots = {}
    own = 0
    with open(listing, encoding="utf-8") as f:
        for line in f:
            copy, golden = line.rstrip("\n").split("\t")
            if os.path.relpath(golden, top) in tracked:
                shots.setdefault(golden, []).append(copy)
            else:
                own += 1
    same_bytes, replaced, differ = [], [], []
    pending = []
    for golden, copies in sorted(shots.items()):
        with open(golden, "rb") as f:
            want = f.read()
        contents = {}
        for copy in copies:
            with open(copy, "rb") as f:
                contents[copy] = f.read()
        others = [copy for copy in copies if contents[copy] != want]
        if not others:
            same_bytes.append(golden)
        else:
            pending.append((golden, want, others, len({contents[c] for c in others}) + (len(others) < len(copies))))
    pairs = [(golden, copy) for golden, _, others, _ in pending for copy in others]
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        verdicts = dict(zip(pairs, pool.map(_compare_pair, pairs)))
    for golden, want, others, writings in pending:
        why = [verdicts[(golden, copy)] for copy in others]
        if args.png_compare and not any(why):
            for copy in others:
                r = subprocess.run([args.png_compare, "--exact", copy, golden], capture_output=True, text=True)
                if r.returncode != 0:
                    why.append(f"png_compare --exact: {r.stdout.strip() or r.stderr.strip()}")
        problems = [w for w in why if w]
        if problems:
            differ.append((golden, problems[0]))
            continue
        if writings > 1:
            # The same pixels written in more than one way in one run: the
            # writer is not a function of the pixels, and no bytes are "the
            # program's" to take.
            differ.append((golden, f"the same pixels written {writings} ways in one run"))
            continue
        with open(others[0], "rb") as f:
            data = f.read()
        if args.write:
            with open(golden, "wb") as f:
                f.write(data)
        replaced.append((golden, len(want), len(data)))

    def rel(p):
        return os.path.relpath(p, top)

    print(f"{sum(map(len, shots.values()))} screenshots compared with {len(shots)} reviewed pictures "
          f"({own} more with a session's own): {len(same_bytes)} pictures already the program's bytes, "
          f"{len(replaced)} {'rewritten' if args.write else 'to rewrite'} (the same pixels), "
          f"{len(differ)} left as they are")
    for golden, before, after in replaced:
        print(f"  same pixels: {rel(golden)} {before} -> {after} bytes")
    for golden, why in differ:
        print(f"  differs:     {rel(golden)}: {why}")
    if replaced:
        print(f"bytes of the rewritten pictures: {sum(b for _, b, _ in replaced)} -> {sum(a for _, _, a in replaced)}")
    return 0


def _top():
    return subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True, check=True).stdout.strip()


def check(args):
    top = _top()
    paths = args.paths or [
        p for p in subprocess.run(["git", "-C", top, "diff", "--name-only", "--diff-filter=M", args.base, "--", "*.png"],
                                  capture_output=True, text=True, check=True).stdout.split() if p
    ]
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        pairs = []
        for i, path in enumerate(paths):
            rel = os.path.relpath(os.path.abspath(path), top) if args.paths else path
            old = subprocess.run(["git", "-C", top, "show", f"{args.base}:{rel}"], capture_output=True, check=True).stdout
            old_path = os.path.join(tmp, f"{i}.png")
            with open(old_path, "wb") as f:
                f.write(old)
            pairs.append((rel, old_path, os.path.join(top, rel)))
        with ProcessPoolExecutor(max_workers=args.jobs) as pool:
            verdicts = list(pool.map(_compare_pair, [(o, n) for _, o, n in pairs]))
    for (rel, _, _), why in zip(pairs, verdicts):
        if why:
            failed += 1
            print(f"DIFFERS {rel}: {why}")
        else:
            print(f"same pixels {rel}")
    print(f"{len(pairs)} changed pictures against {args.base}: {len(pairs) - failed} the same pixels, {failed} not")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--jobs", type=int, default=2, help="decoding processes (2)")
    sub = parser.add_subparsers(dest="command", required=True)
    r = sub.add_parser("refresh", help="rewrite the reviewed pictures a run showed exactly")
    r.add_argument("kept", help="the folder KG_KEEP_COMPARED named")
    r.add_argument("--png-compare", help="png_compare, for a second exact compare")
    r.add_argument("--write", action="store_true", help="write the pictures (else only list them)")
    c = sub.add_parser("check", help="changed PNG files show the pixels they showed")
    c.add_argument("--base", default="HEAD")
    c.add_argument("paths", nargs="*")
    args = parser.parse_args()
    return refresh(args) if args.command == "refresh" else check(args)


if __name__ == "__main__":
    sys.exit(main())
