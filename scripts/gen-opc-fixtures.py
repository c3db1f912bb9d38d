#!/usr/bin/python3
"""Writes the small crafted packages the zip and package tests read (run by
hand, never by the build) into formats/opc/tests/data/:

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

and the presentation-level ones the .pptx reader tests read into
sim/ppt/tests/data/:

  pptx_deep_groups.pptx   groups nested 70 deep (the reader takes 64)
  pptx_tags_missing.pptx  a shape's tags reference without its relationship
  pptx_slide_dupid.pptx   two slides with the same slide id
  pptx_bad_size.pptx      a negative slide width
"""
import os
import struct
import zipfile

OUT = os.path.join(os.path.dirname(__file__), "..", "formats", "opc", "tests", "data")
PPTX_OUT = os.path.join(os.path.dirname(__file__), "..", "sim", "ppt", "tests", "data")
NS = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"')
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def slide_xml(tree):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            f'<p:sld {NS}><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
            f'<p:grpSpPr/>{tree}</p:spTree></p:cSld></p:sld>')


def shape(n, extra_nv=""):
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{n}" name="Box {n}"/><p:cNvSpPr/><p:nvPr>{extra_nv}</p:nvPr></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="12700" cy="12700"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:sp>')


def presentation(path, slides, size='cx="12192000" cy="6858000"', ids=None):
    """A presentation of the given slide parts (XML texts), without master or theme."""
    ids = ids or [256 + i for i in range(len(slides))]
    ct = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
          '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
          '<Default Extension="xml" ContentType="application/xml"/>'
          '<Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/>'
          + "".join(f'<Override PartName="/ppt/slides/slide{i + 1}.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>'
                    for i in range(len(slides))) + '</Types>')
    root = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{REL}officeDocument" Target="ppt/presentation.xml"/></Relationships>')
    pres = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            f'<p:presentation {NS}><p:sldIdLst>'
            + "".join(f'<p:sldId id="{ids[i]}" r:id="rId{i + 2}"/>' for i in range(len(slides)))
            + f'</p:sldIdLst><p:sldSz {size}/></p:presentation>')
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + "".join(f'<Relationship Id="rId{i + 2}" Type="{REL}slide" Target="slides/slide{i + 1}.xml"/>'
                      for i in range(len(slides))) + '</Relationships>')
    entries = [("[Content_Types].xml", ct), ("_rels/.rels", root), ("ppt/presentation.xml", pres),
               ("ppt/_rels/presentation.xml.rels", rels)]
    entries += [(f"ppt/slides/slide{i + 1}.xml", s) for i, s in enumerate(slides)]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:  # a fixed time stamp: the same fixture on every run
            z.writestr(zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)


def pptx_fixtures():
    q = lambda n: os.path.join(PPTX_OUT, n)
    nested = shape(2)
    for depth in range(70):
        nested = (f'<p:grpSp><p:nvGrpSpPr><p:cNvPr id="{depth + 3}" name="Group {depth}"/><p:cNvGrpSpPr/><p:nvPr/>'
                  f'</p:nvGrpSpPr><p:grpSpPr/>{nested}</p:grpSp>')
    presentation(q("pptx_deep_groups.pptx"), [slide_xml(nested)])
    tagged = shape(2, '<p:custDataLst><p:tags r:id="rId9"/></p:custDataLst>')
    presentation(q("pptx_tags_missing.pptx"), [slide_xml(tagged)])
    presentation(q("pptx_slide_dupid.pptx"), [slide_xml(shape(2)), slide_xml(shape(2))], ids=[300, 300])
    presentation(q("pptx_bad_size.pptx"), [slide_xml(shape(2))], size='cx="-5" cy="6858000"')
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
    pptx_fixtures()
    package(p("rels-outside.pptx"), rels=pres_rels(target="../../../outside.xml"))
    package(p("rels-missing.pptx"), rels=pres_rels(target="slides/slide9.xml"))
    package(p("rels-dupid.pptx"), rels=pres_rels(extra='<Relationship Id="rId2" Type="t" Target="slides/slide1.xml"/>'))


if __name__ == "__main__":
    main()
