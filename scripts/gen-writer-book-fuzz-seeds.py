#!/usr/bin/env python3
"""Writes xlsx_package fuzz seeds from books our own writer saves: the
engine's book of sheet objects (tables, rules, validations, notes, links,
pictures) and the books kg-sheet's chart and print scripts build (charts of
several kinds; page setup, headers and footers, print areas), each saved as
.xlsx by kg-sheet and kept in the parts form the target zips itself
(scripts/gen-package-parts-seeds.py), so that mutations reach the XML.

    scripts/gen-writer-book-fuzz-seeds.py build/test/tools/kg-sheet/kg-sheet
"""
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "fuzz/tests/data/xlsx_package"

# Seed name, then a JSON book or a script of commands run on a new book.
BOOKS = [
    ("seed-objects-book", ROOT / "components/engine/tests/data/io_objects_book.json"),
    ("seed-chart-book", ROOT / "tools/kg-sheet/tests/data/chart_book.jsonl"),
    ("seed-print-book", ROOT / "tools/kg-sheet/tests/data/print_book.jsonl"),
]


def run(*args):
    subprocess.run([str(a) for a in args], check=True, stdout=subprocess.DEVNULL)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    kg_sheet = pathlib.Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as tmp:
        for name, source in BOOKS:
            book = source
            if source.suffix == ".jsonl":
                book = pathlib.Path(tmp) / (name + ".json")
                run(kg_sheet, "new", book)
                run(kg_sheet, "exec", book, "--script", source)
            xlsx = pathlib.Path(tmp) / (name + ".xlsx")
            run(kg_sheet, "convert", book, xlsx)
            run(sys.executable, ROOT / "scripts/gen-package-parts-seeds.py", xlsx, OUT / (name + ".parts"))


if __name__ == "__main__":
    main()
