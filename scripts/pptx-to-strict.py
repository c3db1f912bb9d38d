#!/usr/bin/python3
"""A transitional presentation rewritten as a Strict Open XML one, as
programs that save Strict decks write them: the Strict namespaces and
relationship names, conformance="strict" on the presentation, DrawingML
percentages (alpha, luminance, gradient stops) as "NN%".

    python3 scripts/pptx-to-strict.py IN.pptx OUT.pptx

The CTest kg-ppt_cli_strict_deck_impress makes a Strict deck from one kg-ppt
wrote, has kg-ppt change it and Impress open the result."""
import re
import sys
import zipfile

NAMESPACES = [
    ("http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties",
     "http://purl.oclc.org/ooxml/officeDocument/relationships/extendedProperties"),
    ("http://schemas.openxmlformats.org/officeDocument/2006/relationships",
     "http://purl.oclc.org/ooxml/officeDocument/relationships"),
    ("http://schemas.openxmlformats.org/presentationml/2006/main", "http://purl.oclc.org/ooxml/presentationml/main"),
    ("http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"),
    ("http://schemas.openxmlformats.org/drawingml/2006/picture", "http://purl.oclc.org/ooxml/drawingml/picture"),
    ("http://schemas.openxmlformats.org/drawingml/2006/chart", "http://purl.oclc.org/ooxml/drawingml/chart"),
    ("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties",
     "http://purl.oclc.org/ooxml/officeDocument/extendedProperties"),
    ("http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes",
     "http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes"),
]
PERCENT = re.compile(r'<a:(alpha|lumMod|lumOff|tint|shade|satMod) val="(\d+)"')
STOP = re.compile(r'<a:gs pos="(\d+)"')


def percent(thousandths):
    whole, rest = divmod(int(thousandths), 1000)
    return "%d%%" % whole if rest == 0 else ("%d.%03d" % (whole, rest)).rstrip("0") + "%"


def strict(name, data):
    if not (name.endswith(".xml") or name.endswith(".rels")):
        return data
    text = data.decode("utf-8")
    for old, new in NAMESPACES:
        text = text.replace(old, new)
    if name == "ppt/presentation.xml":
        text = text.replace("<p:presentation ", '<p:presentation conformance="strict" ', 1)
    if not name.startswith("ppt/tags/"):
        text = PERCENT.sub(lambda m: '<a:%s val="%s"' % (m.group(1), percent(m.group(2))), text)
        text = STOP.sub(lambda m: '<a:gs pos="%s"' % percent(m.group(1)), text)
    return text.encode("utf-8")


def main():
    src, out = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(src) as zin, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as zout:
        for info in zin.infolist():
            zout.writestr(info, strict(info.filename, zin.read(info.filename)))


if __name__ == "__main__":
    main()
