#!/usr/bin/python3
"""Writes the small hostile decks that the deck reader's fuzz target keeps as
seeds (fuzz/tests/data/read_pptx/hostile-*.pptx), which the reader's tests
and the hostile-file benchmark also read (run by hand, never by the build):

  hostile-tags-shared.pptx    100 chart groups naming one tags part that holds
                              a 1 MB chart document
  hostile-tags-many.pptx      100 shapes naming one tags part of 10,000 tags
  hostile-zip-zeros.pptx      150 entries of a million zero bytes, each under
                              the per-entry ratio check's floor
  hostile-elements.pptx       10 slides of 250,000 empty elements each
  hostile-shape-id.pptx       a shape whose id is 2^63 - 1
"""
import os
import zipfile

OUT = os.path.join(os.path.dirname(__file__), "..", "fuzz", "tests", "data", "read_pptx")
NS = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"')
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
PML = "application/vnd.openxmlformats-officedocument.presentationml."


def slide_xml(tree, ext=""):
    return (DECL + f'<p:sld {NS}><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/>'
            f'</p:nvGrpSpPr><p:grpSpPr/>{tree}</p:spTree>{ext}</p:cSld></p:sld>')


def shape(n, tags_rid=None):
    nv = f'<p:custDataLst><p:tags r:id="{tags_rid}"/></p:custDataLst>' if tags_rid else ""
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{n}" name="Box {n}"/><p:cNvSpPr/><p:nvPr>{nv}</p:nvPr></p:nvSpPr>'
            '<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="12700" cy="12700"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:sp>')


def group(n, tags_rid):
    return (f'<p:grpSp><p:nvGrpSpPr><p:cNvPr id="{n}" name="Chart {n}"/><p:cNvGrpSpPr/><p:nvPr>'
            f'<p:custDataLst><p:tags r:id="{tags_rid}"/></p:custDataLst></p:nvPr></p:nvGrpSpPr>'
            '<p:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="12700" cy="12700"/><a:chOff x="0" y="0"/>'
            f'<a:chExt cx="12700" cy="12700"/></a:xfrm></p:grpSpPr>{shape(n + 1)}</p:grpSp>')


def tags_xml(pairs):
    return DECL + f'<p:tagLst {NS}>' + "".join(f'<p:tag name="{k}" val="{v}"/>' for k, v in pairs) + '</p:tagLst>'


def deck(path, slides, slide_tags=None, extra=(), types=""):
    """A presentation of the given slide parts; slide_tags: a tags part every slide's rId3 names;
    types: further Override elements of the content types."""
    names = [f"ppt/slides/slide{i + 1}.xml" for i in range(len(slides))]
    ct = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
          '<Default Extension="xml" ContentType="application/xml"/>'
          '<Default Extension="bin" ContentType="application/octet-stream"/>'
          f'<Override PartName="/ppt/presentation.xml" ContentType="{PML}presentation.main+xml"/>'
          + "".join(f'<Override PartName="/{n}" ContentType="{PML}slide+xml"/>' for n in names)
          + (f'<Override PartName="/ppt/tags/tag1.xml" ContentType="{PML}tags+xml"/>' if slide_tags else "")
          + types + '</Types>')
    root = (DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{REL}officeDocument" Target="ppt/presentation.xml"/></Relationships>')
    pres = (DECL + f'<p:presentation {NS}><p:sldIdLst>'
            + "".join(f'<p:sldId id="{256 + i}" r:id="rId{i + 2}"/>' for i in range(len(slides)))
            + '</p:sldIdLst><p:sldSz cx="12192000" cy="6858000"/></p:presentation>')
    rels = (DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + "".join(f'<Relationship Id="rId{i + 2}" Type="{REL}slide" Target="slides/slide{i + 1}.xml"/>'
                      for i in range(len(slides))) + '</Relationships>')
    slide_rels = (DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                  f'<Relationship Id="rId3" Type="{REL}tags" Target="../tags/tag1.xml"/></Relationships>')
    entries = [("[Content_Types].xml", ct), ("_rels/.rels", root), ("ppt/presentation.xml", pres),
               ("ppt/_rels/presentation.xml.rels", rels)]
    entries += list(zip(names, slides))
    if slide_tags:
        entries += [(f"ppt/slides/_rels/slide{i + 1}.xml.rels", slide_rels) for i in range(len(slides))]
        entries.append(("ppt/tags/tag1.xml", slide_tags))
    entries += list(extra)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, data in entries:  # a fixed time stamp: the same file on every run
            z.writestr(zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)


def main():
    os.makedirs(OUT, exist_ok=True)
    p = lambda n: os.path.join(OUT, n)
    document = '{&quot;chartType&quot;:&quot;stackedBar&quot;,&quot;note&quot;:&quot;' + "x" * 1_000_000 + '&quot;}'
    chart_tags = tags_xml([("KGNATIVE", "1"), ("KGNATIVEID", "c1"), ("KGNATIVEDOC", document)])
    deck(p("hostile-tags-shared.pptx"), [slide_xml("".join(group(2 + 2 * i, "rId3") for i in range(100)))], chart_tags)
    many = tags_xml([(f"T{i}", "") for i in range(10_000)])
    deck(p("hostile-tags-many.pptx"), [slide_xml("".join(shape(2 + i, "rId3") for i in range(100)))], many)
    zeros = [(f"ppt/zeros/z{i}.bin", bytes(1_000_000)) for i in range(150)]
    deck(p("hostile-zip-zeros.pptx"), [slide_xml(shape(2))], extra=zeros)
    empty = '<p:extLst><p:ext uri="{0}">' + "<e/>" * 250_000 + '</p:ext></p:extLst>'
    deck(p("hostile-elements.pptx"), [slide_xml(shape(2), empty) for _ in range(10)])
    deck(p("hostile-shape-id.pptx"), [slide_xml(shape(9223372036854775807))])


if __name__ == "__main__":
    main()
