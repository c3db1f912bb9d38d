#!/usr/bin/python3
"""The xlsx_package fuzz inputs of table slicers: a book kg-sheet makes with
a table and two slicers, one with a chosen item
(fuzz/tests/data/xlsx_package/seed-table-slicers.xlsx), and the same book
with its slicer parts at and past the readers' limits
(slicer-parts-at-the-limits.xlsx): 5,000 slicers in one part naming caches
that are missing, the first cache's table and column ids at 2^32-1 and 0,
a cache without a table source, slicer lists nested in extension lists and
named twice, a slicer whose frame the drawing lacks, and a reference with
no relationship.

    /usr/bin/python3 scripts/gen-slicer-fuzz-seeds.py KG_SHEET OUT_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
import zipfile


def make_book(kg_sheet, folder):
    book = os.path.join(folder, "book.json")
    subprocess.run([kg_sheet, "new", book], check=True, stdout=subprocess.DEVNULL)
    steps = [
        ("range.setValues", {"range": "A1", "values": [["Region", "Product"], ["East", "Pens"], ["West", "Ink"],
                                                       ["North", "Pens"], ["East", "Paper"]]}),
        ("insert.table", {"range": "A1:B5", "name": "Sales"}),
        ("insert.slicer", {"table": "Sales", "column": "Region", "at": "D2", "columns": 2}),
        ("insert.slicer", {"table": "Sales", "column": "Product", "at": "H2"}),
        ("slicer.toggle", {"slicer": 2, "value": "West"}),
    ]
    script = os.path.join(folder, "steps.jsonl")
    with open(script, "w") as f:
        for command, args in steps:
            f.write(json.dumps({"command": command, "args": args}) + "\n")
    subprocess.run([kg_sheet, "exec", book, "--script", script], check=True, stdout=subprocess.DEVNULL)
    package = os.path.join(folder, "book.xlsx")
    subprocess.run([kg_sheet, "convert", book, package], check=True, stdout=subprocess.DEVNULL)
    with open(package, "rb") as f:
        return f.read()


def rewrite(data, out, edits):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        with zipfile.ZipFile(__import__("io").BytesIO(data)) as src:
            for item in src.infolist():
                text = src.read(item.filename)
                if item.filename in edits:
                    text = edits[item.filename](text.decode("utf-8")).encode("utf-8")
                z.writestr(item.filename, text)


def main():
    kg_sheet, out_dir = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        data = make_book(kg_sheet, folder)
    with open(os.path.join(out_dir, "seed-table-slicers.xlsx"), "wb") as f:
        f.write(data)
    X14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"

    def many_slicers(text):
        extra = "".join('<slicer name="s%d" cache="Missing%d" caption="c" columnCount="%d" rowHeight="1"/>'
                        % (i, i, 4294967295 if i % 2 else 0) for i in range(5000))
        return text.replace("</slicers>", extra + "</slicers>")

    def odd_cache(text):
        return text.replace('tableId="1"', 'tableId="4294967295"').replace('column="1"', 'column="0"')

    def nested_lists(text):
        ref = text[text.index("<x14:slicer r:id="):]
        ref = ref[:ref.index("/>") + 2]
        nested = ('<ext uri="{3A4CF648-6AED-40f4-86FF-DC5316D8AED3}" xmlns:x14="%s"><x14:slicerList>%s%s'
                  '<x14:slicer r:id="rId999"/></x14:slicerList><extLst><ext><x14:slicerList>%s</x14:slicerList>'
                  '</ext></extLst></ext>' % (X14, ref, ref, ref))
        return text.replace("</extLst></worksheet>", nested + "</extLst></worksheet>")

    def lost_frame(text):
        return text.replace('name="Product"/></a:graphicData>', 'name="Nobody"/></a:graphicData>')

    def pivot_cache(text):
        return text.replace("tableSlicerCache", "somethingElse")

    rewrite(data, os.path.join(out_dir, "slicer-parts-at-the-limits.xlsx"), {
        "xl/slicers/slicer1.xml": many_slicers,
        "xl/slicerCaches/slicerCache1.xml": odd_cache,
        "xl/slicerCaches/slicerCache2.xml": pivot_cache,
        "xl/worksheets/sheet1.xml": nested_lists,
        "xl/drawings/drawing1.xml": lost_frame,
    })


if __name__ == "__main__":
    main()
