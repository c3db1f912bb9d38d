#!/usr/bin/env python3
"""Writes the delimited-text fuzz seed whose field runs past a cell's
32,767 characters: fuzz/tests/data/delimited_text/seed-field-past-cell-limit
(the target's two leading bytes, a comma and values converted, then a
comma-separated text). Its second record's quoted field holds 32,790
characters, doubled quotes, commas and line breaks among them, in about
33 KB: the reader cuts it to a cell's length and reads the fields and the
record after it as before. Run by hand; the file is committed."""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "tests", "data", "delimited_text")
CELL_LIMIT = 32767
LENGTH = CELL_LIMIT + 23


def long_field():
    """The field as the reader gives it back (before the cut) and as the
    file spells it (quoted, its quotes doubled)."""
    piece = ('Quarterly "review" of the caf\u00e9 accounts, region by region, ' +
             "with the figures each office sent in before the end of the month " * 2 + "\r\n")
    text = (piece * (LENGTH // len(piece) + 1))[:LENGTH]
    return text, '"' + text.replace('"', '""') + '"'


def main():
    text, spelled = long_field()
    assert len(text) > CELL_LIMIT
    body = "id,note,after\r\n1," + spelled + ",kept\r\n2,short,3.5\r\n"
    data = b",\x01" + body.encode("utf-8")
    assert 16 * 1024 <= len(data) <= 33 * 1024, len(data)
    with open(os.path.join(ROOT, "seed-field-past-cell-limit"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
