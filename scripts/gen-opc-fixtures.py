#!/usr/bin/python3
"""Writes the small crafted packages the zip and package tests read (run by
hand, never by the build) into platform/opc/tests/data/:

  good.pptx       a valid package: presentation, one slide, an unknown binary part
  bomb.zip        one entry of 20 MiB of spaces deflated to a few KiB
  dotdot.zip      an entry named ../evil.xml
  count.zip       an end record claiming 60,000 entries
  crc.zip         a stored entry whose data no longer matches its CRC
  duplicate.zip   a.xml and A.xml
  deep.pptx       a valid package whose slide nests 5,000 elements
  rels-outside.pptx   a relationship whose target climbs above the root
  rels-missing.pptx   a relationship to a part that is not there
  rels-dupid.pptx     two relationships with the same Id
"""
import os
import struct
import zipfile

OUT = os.path.join(os.path.dirname(__file__), "..", "platform", "opc", "tests", "data")
CT = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Default Extension="bin" ContentType="application/octet-stream"/><Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/><Override PartName="/ppt/slides/slide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/></Types>"""
ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="ppt/presentation.xml"/><Relationship Id="rId9" Type="http://example.com/link" Target="https://example.com/a%20b" TargetMode="External"/></Relationships>"""
PRES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<p:presentation xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><p:sldIdLst><p:sldId id="256" r:id="rId2"/></p:sldIdLst><p:sldSz cx="12192000" cy="6858000"/></p:presentation>"""
SLIDE = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<p:sld xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>Tom &amp; Jerry &lt;3</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>"""


def pres_rels(target="slides/slide1.xml", rid="rId2", extra=""):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="{rid}" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide" Target="{target}"/>'
            f'{extra}</Relationships>')


def package(path, slide=SLIDE, rels=None):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CT)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("ppt/presentation.xml", PRES)
        z.writestr("ppt/_rels/presentation.xml.rels", rels or pres_rels())
        z.writestr("ppt/slides/slide1.xml", slide)
        z.writestr("ppt/custom/blob.bin", bytes(range(256)) * 4)


def main():
    os.makedirs(OUT, exist_ok=True)
    p = lambda n: os.path.join(OUT, n)
    package(p("good.pptx"))
    with zipfile.ZipFile(p("bomb.zip"), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("ppt/big.xml", b" " * (20 << 20))
    with zipfile.ZipFile(p("dotdot.zip"), "w") as z:
        z.writestr("../evil.xml", "x")
    with zipfile.ZipFile(p("count.zip"), "w") as z:
        z.writestr("a.xml", "x")
    data = bytearray(open(p("count.zip"), "rb").read())
    end = data.rfind(b"PK\x05\x06")
    data[end + 8:end + 12] = struct.pack("<HH", 60000, 60000)
    open(p("count.zip"), "wb").write(bytes(data))
    with zipfile.ZipFile(p("crc.zip"), "w", zipfile.ZIP_STORED) as z:
        z.writestr("a.xml", "hello world")
    data = bytearray(open(p("crc.zip"), "rb").read())
    data[data.find(b"hello world")] = ord("j")
    open(p("crc.zip"), "wb").write(bytes(data))
    with zipfile.ZipFile(p("duplicate.zip"), "w") as z:
        z.writestr("a.xml", "1")
        z.writestr("A.xml", "2")
    deep = SLIDE.replace("<a:t>", "<a:t>" + "<x>" * 5000 + "</x>" * 5000)
    package(p("deep.pptx"), slide=deep)
    package(p("rels-outside.pptx"), rels=pres_rels(target="../../../outside.xml"))
    package(p("rels-missing.pptx"), rels=pres_rels(target="slides/slide9.xml"))
    package(p("rels-dupid.pptx"), rels=pres_rels(extra='<Relationship Id="rId2" Type="t" Target="slides/slide1.xml"/>'))


if __name__ == "__main__":
    main()
