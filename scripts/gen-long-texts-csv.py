#!/usr/bin/env python3
"""Writes a CSV of ROWS different texts of 32,767 characters in column A
(words drawn by a seeded generator, kerned pairs and letters beyond ASCII
among them), about 500 MB for the default 15,000 rows: the book whose print
times docs/performance.md gives (`kg-sheet convert OUT.csv OUT.xlsx`, then
`kg-sheet pdf OUT.xlsx OUT.pdf`). Generate it where it is used; never
commit it.

usage: gen-long-texts-csv.py OUT.csv [ROWS]
"""
import random
import sys


def main() -> int:
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    rows = int(sys.argv[2]) if len(sys.argv) == 3 else 15000
    words = ("the quick brown fox jumps over lazy dog AVAT Wave To y'all office caf\u00e9 na\u00efve "
             "report quarter revenue northern region adjusted season").split()
    rng = random.Random(7)
    with open(sys.argv[1], "w", encoding="utf-8", newline="") as out:
        for r in range(rows):
            parts = [f"row {r + 1}"]
            n = len(parts[0])
            while n < 32767:
                word = rng.choice(words)
                parts.append(word)
                n += len(word) + 1
            out.write(" ".join(parts)[:32767] + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
