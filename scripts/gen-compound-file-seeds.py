#!/usr/bin/env python3
"""Writes compound-file fuzz seeds that reach the reader's mini stream and
its version-4 sectors: fuzz/tests/data/compound_file/
  seed-mini-streams.cfb  version 3, a mini cutoff of 4096: a small
                         think-cellXML and EncryptionInfo in the mini stream,
                         an EncryptedPackage of 5,000 bytes in the FAT's
                         sectors, a storage with a stream of its own, the
                         children as a tree with left and right links;
  seed-version-4.cfb     version 4 (4096-byte sectors), the same streams.
Run by hand; the files are committed."""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "tests", "data", "compound_file")
END, FREE, FATSECT, NONE = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF


def compound(version, streams, storage):
    """streams: [(name, bytes)] children of the root; storage: (name,
    [(name, bytes)]) one storage beside them. Small streams go to the mini
    stream, the rest to runs of sectors."""
    shift = 9 if version == 3 else 12
    size = 1 << shift
    sectors = []  # payload sectors after the FAT (sector 0) and the directory
    fat = {0: FATSECT}
    nxt = [1]

    def place(data):
        if not data:
            return END
        n = (len(data) + size - 1) // size
        start = nxt[0]
        for i in range(n):
            fat[start + i] = start + i + 1 if i + 1 < n else END
        sectors.append(data.ljust(n * size, b"\0"))
        nxt[0] += n
        return start

    mini = bytearray()
    mini_fat = []

    def place_mini(data):
        n = (len(data) + 63) // 64
        start = len(mini) // 64
        for i in range(n):
            mini_fat.append(start + i + 1 if i + 1 < n else END)
        mini.extend(data.ljust(n * 64, b"\0"))
        return start if n else END

    entries = []  # (name, type, left, right, child, start, size)

    def add(name, kind, data=b""):
        entries.append([name, kind, NONE, NONE, NONE, 0, len(data), data])
        return len(entries) - 1

    root = add("Root Entry", 5)
    kids = [add(n, 2, d) for n, d in streams]
    sub = add(storage[0], 1)
    sub_kids = [add(n, 2, d) for n, d in storage[1]]
    # The root's children as a small tree: the middle one, the others left
    # and right of it.
    tree = kids + [sub]
    mid = len(tree) // 2
    entries[root][4] = tree[mid]
    entries[tree[mid]][2] = tree[mid - 1] if mid > 0 else NONE
    entries[tree[mid]][3] = tree[mid + 1] if mid + 1 < len(tree) else NONE
    for i in range(mid - 1, 0, -1):
        entries[tree[i]][2] = tree[i - 1]
    for i in range(mid + 1, len(tree) - 1):
        entries[tree[i]][3] = tree[i + 1]
    entries[sub][4] = sub_kids[0]
    for a, b in zip(sub_kids, sub_kids[1:]):
        entries[a][3] = b

    # The directory takes the sectors after the FAT, as one chain.
    dir_sector = 1
    n_dir = (len(entries) * 128 + size - 1) // size
    for i in range(n_dir):
        fat[dir_sector + i] = dir_sector + i + 1 if i + 1 < n_dir else END
    nxt[0] = dir_sector + n_dir
    for e in entries:
        if e[1] == 2:
            e[5] = place_mini(e[7]) if len(e[7]) < 4096 else place(e[7])
    mini_start = place(bytes(mini))
    entries[root][5] = mini_start
    entries[root][6] = len(mini)
    mini_fat_bytes = b"".join(struct.pack("<I", v) for v in mini_fat)
    mini_fat_start = place(mini_fat_bytes)
    n_mini_fat = (len(mini_fat_bytes) + size - 1) // size

    directory = bytearray()
    for name, kind, left, right, child, start, length, _ in entries:
        raw = name.encode("utf-16le")
        e = raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw) + 2, kind, 1)
        e += struct.pack("<III", left, right, child) + b"\0" * 16 + b"\0" * 4 + b"\0" * 16
        e += struct.pack("<IQ", start, length)
        assert len(e) == 128
        directory += e
    directory = bytes(directory).ljust(n_dir * size, b"\0")

    fat_bytes = bytearray(b"\xff" * size)
    for k, v in fat.items():
        fat_bytes[4 * k:4 * k + 4] = struct.pack("<I", v)
    assert max(fat) < size // 4

    header = bytearray(512)
    header[0:8] = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
    struct.pack_into("<HHHHH", header, 24, 0x3E, version, 0xFFFE, shift, 6)
    struct.pack_into("<I", header, 40, 0 if version == 3 else n_dir)  # directory sectors (version 4 only)
    struct.pack_into("<IIIIIIII", header, 44, 1, dir_sector, 0, 4096, mini_fat_start, n_mini_fat, END, 0)
    difat = [0] + [FREE] * 108
    header[76:76 + 436] = b"".join(struct.pack("<I", v) for v in difat)
    header = bytes(header)
    if version == 4:
        header = header.ljust(4096, b"\0")
    return header + bytes(fat_bytes) + directory + b"".join(sectors)


def main():
    xml = (b'<?xml version="1.0" encoding="UTF-8"?>\r\n<root><object id="1" class="CPieChartSE"/></root>')
    info = struct.pack("<HHI", 4, 2, 0x40) + b"<encryption/>" * 20
    package = bytes(range(256)) * 20
    for name, version in (("seed-mini-streams.cfb", 3), ("seed-version-4.cfb", 4)):
        data = compound(version, [("EncryptionInfo", info), ("EncryptedPackage", package), ("think-cellXML", xml)],
                        ("Storage 1", [("inner", b"inner stream " * 10), ("think-cellXML", xml)]))
        with open(os.path.join(ROOT, name), "wb") as f:
            f.write(data)
        print(name, len(data))


if __name__ == "__main__":
    main()
