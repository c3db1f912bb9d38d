#!/usr/bin/python3
"""Writes large but valid chart documents and decks into a folder of your
choice, for timing the add-in's work on them (open, lay out and draw, save,
select) by hand; never run by the build, and nothing it writes is kept:

  scripts/gen-large-decks.py OUT_DIR [--scale F] [--base DECK.pptx]

Each case is a chart document OUT_DIR/<case>.json and a one-slide deck
OUT_DIR/<case>.pptx holding it as a stored native chart (a group with the
chart's tags and one shape, drawn anew by `kg-ppt redraw`). --scale F
(default 1) multiplies every size, so that two runs at 1 and 0.5 show
whether a step grows faster than its input:

  points-100k       a line chart of 100,000 points in one series
  series-2000x50    2,000 series of 50 points
  labels-10k        10,000 categories with 200-character labels
  stacked-1000      a stacked bar chart of 1,000 series (2 categories)
  stacked-labels-1000  the same with data labels shown
  pie-50k           a pie of 50,000 slices
  scatter-200k      a scatter chart of 200,000 points
  bubble-200k       a bubble chart of 200,000 points
  level-5000        5,000 level lines over 10 categories
  arrows-5000       5,000 difference arrows over 10 categories
  labels-shown-1000 1,000 categories of 2 series, data labels shown
  line-1000         1,000 categories in one series (the data grid's bound)
  sheet-1m          a chart whose data sheet keeps 1,000,000 cells
and decks only:
  deck-2000         2,000 slides, each with a small chart (with --base: the
                    slide of DECK, a one-slide deck with one chart that
                    `kg-ppt insert` drew, copied with the chart's id made
                    unique; without it, a stored chart each to be drawn)
  shapes-10k        a slide of 10,000 shapes beside one chart (with --base:
                    in front of DECK's chart)
  text-50m          a chart part whose XML holds a 50 MiB text
"""
import json
import os
import random
import re
import sys
import zipfile

sys.path.insert(0, os.path.dirname(__file__))
import importlib

hostile = importlib.import_module("gen-hostile-decks")


def xml_attr(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")


def chart_group(n, tags_rid, name="Korvagraph chart"):
    """A native chart group: the tags part names its marker, id and document."""
    return (f'<p:grpSp><p:nvGrpSpPr><p:cNvPr id="{n}" name="{name}"/><p:cNvGrpSpPr/><p:nvPr>'
            f'<p:custDataLst><p:tags r:id="{tags_rid}"/></p:custDataLst></p:nvPr></p:nvGrpSpPr>'
            '<p:grpSpPr><a:xfrm><a:off x="1270000" y="1270000"/><a:ext cx="7620000" cy="4572000"/>'
            '<a:chOff x="1270000" y="1270000"/><a:chExt cx="7620000" cy="4572000"/></a:xfrm></p:grpSpPr>'
            f'{hostile.shape(n + 1)}</p:grpSp>')


def chart_tags(doc, chart_id):
    return hostile.tags_xml([("KGNATIVE", "1"), ("KGNATIVEID", chart_id),
                             ("KGNATIVEDOC", xml_attr(json.dumps(doc, separators=(",", ":"), sort_keys=True)))])


def write_deck(path, slides, tags_parts, extra=()):
    """slides: slide XML texts; tags_parts: per slide the tags part its rId3 names (or None)."""
    ct_over = "".join(f'<Override PartName="/ppt/tags/tag{i + 1}.xml" ContentType="{hostile.PML}tags+xml"/>'
                      for i, t in enumerate(tags_parts) if t)
    entries = []
    for i, t in enumerate(tags_parts):
        if not t:
            continue
        rels = (hostile.DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                f'<Relationship Id="rId3" Type="{hostile.REL}tags" Target="../tags/tag{i + 1}.xml"/></Relationships>')
        entries += [(f"ppt/slides/_rels/slide{i + 1}.xml.rels", rels), (f"ppt/tags/tag{i + 1}.xml", t)]
    hostile.deck(path, slides, extra=entries + list(extra), types=ct_over)


def read_parts(base):
    with zipfile.ZipFile(base) as z:
        return {name: z.read(name).decode() for name in z.namelist()}


def write_parts(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)


def add_shapes(base, path, count):
    """The one slide of `base` with `count` small boxes in front of its chart."""
    parts = read_parts(base)
    boxes = "".join(hostile.shape(100_000 + i) for i in range(count))
    parts["ppt/slides/slide1.xml"] = parts["ppt/slides/slide1.xml"].replace("</p:spTree>", boxes + "</p:spTree>")
    write_parts(path, parts)


def replicate_deck(base, path, copies):
    """The one slide of `base` and its tags parts copied `copies` times, each
    chart's id (its KGNATIVEID, wherever its tags name it) given a suffix."""
    parts = read_parts(base)
    slide, slide_rels = parts.pop("ppt/slides/slide1.xml"), parts.pop("ppt/slides/_rels/slide1.xml.rels")
    tag_names = re.findall(r'Target="\.\./tags/(tag\d+)\.xml"', slide_rels)
    tags = {t: parts.pop(f"ppt/tags/{t}.xml") for t in tag_names}
    chart_id = next(m.group(1) for t in tags.values() for m in [re.search(r'name="KGNATIVEID" val="([^"]+)"', t)] if m)
    types, slide_rel = parts["[Content_Types].xml"], parts["ppt/_rels/presentation.xml.rels"]
    slide_type = re.search(r'<Override PartName="/ppt/slides/slide1.xml" ContentType="([^"]+)"/>', types).group(1)
    tag_type = re.search(r'<Override PartName="/ppt/tags/tag\d+.xml" ContentType="([^"]+)"/>', types).group(1)
    types = re.sub(r'<Override PartName="/ppt/(slides/slide1|tags/tag\d+).xml" ContentType="[^"]+"/>', "", types)
    slide_rel = re.sub(r'<Relationship Id="[^"]+" Type="[^"]+/slide" Target="slides/slide1.xml"/>', "", slide_rel)
    ids, over, rels = [], [], []
    for i in range(1, copies + 1):
        name = f"ppt/slides/slide{i}.xml"
        parts[name] = slide
        text = slide_rels
        for t in tag_names:
            text = text.replace(f'Target="../tags/{t}.xml"', f'Target="../tags/{t}_{i}.xml"')
            parts[f"ppt/tags/{t}_{i}.xml"] = tags[t].replace(chart_id, f"{chart_id}-{i}")
            over.append(f'<Override PartName="/ppt/tags/{t}_{i}.xml" ContentType="{tag_type}"/>')
        parts[f"ppt/slides/_rels/slide{i}.xml.rels"] = text
        over.append(f'<Override PartName="/{name}" ContentType="{slide_type}"/>')
        rels.append(f'<Relationship Id="rIdS{i}" Type="{hostile.REL}slide" Target="slides/slide{i}.xml"/>')
        ids.append(f'<p:sldId id="{255 + i}" r:id="rIdS{i}"/>')
    parts["[Content_Types].xml"] = types.replace("</Types>", "".join(over) + "</Types>")
    parts["ppt/_rels/presentation.xml.rels"] = slide_rel.replace("</Relationships>", "".join(rels) + "</Relationships>")
    parts["ppt/presentation.xml"] = re.sub(r"<p:sldIdLst>.*</p:sldIdLst>", "<p:sldIdLst>" + "".join(ids) + "</p:sldIdLst>",
                                           parts["ppt/presentation.xml"])
    write_parts(path, parts)


def grid(categories, series, value=lambda s, c: (s * 7 + c * 13) % 97 + 1, label=lambda c: f"C{c + 1}"):
    rows = [[""] + [label(c) for c in range(categories)]]
    rows += [[f"S{s + 1}"] + [value(s, c) for c in range(categories)] for s in range(series)]
    return rows


def point_grid(points, bubble):
    rows = [["", "X", "Y", "Size"]]
    rows += [[f"P{i + 1}", (i * 37) % 1000 - 500, (i * 53) % 700 - 350, (i % 9) + 1 if bubble else 1]
             for i in range(points)]
    return rows


def documents(k):
    n = lambda v: max(1, int(v * k))
    canvas = {"width": 960, "height": 540}
    docs = {
        "points-100k": {"chartType": "line", "seriesData": grid(n(100_000), 1)},
        "series-2000x50": {"chartType": "line", "seriesData": grid(50, n(2_000))},
        "labels-10k": {"chartType": "clusteredBar",
                       "seriesData": grid(n(10_000), 1, label=lambda c: (f"L{c}-" + "x" * 200)[:200])},
        "stacked-1000": {"chartType": "stackedBar", "seriesData": grid(2, n(1_000))},
        "stacked-labels-1000": {"chartType": "stackedBar", "seriesData": grid(2, n(1_000)),
                                "annotations": {"dataLabels": {"visible": True}}},
        "pie-50k": {"chartType": "pie", "seriesData": grid(1, n(50_000))},
        "scatter-200k": {"chartType": "scatter", "seriesData": point_grid(n(200_000), False)},
        "bubble-200k": {"chartType": "bubble", "seriesData": point_grid(n(200_000), True)},
        "level-5000": {"chartType": "clusteredBar", "seriesData": grid(10, 2),
                       "annotations": {"levelLines": {f"l{i}": {"value": (i % 90) + 0.5} for i in range(n(5_000))}}},
        "arrows-5000": {"chartType": "clusteredBar", "seriesData": grid(10, 2),
                        "annotations": {"differenceArrows": {str(i): {"start": i % 10, "end": (i * 3 + 1) % 10}
                                                             for i in range(n(5_000))}}},
        "labels-shown-1000": {"chartType": "clusteredBar", "seriesData": grid(n(1_000), 2),
                              "annotations": {"dataLabels": {"visible": True}}},
        "line-1000": {"chartType": "line", "seriesData": grid(n(1_000), 1)},
        "sheet-1m": {"chartType": "clusteredBar", "seriesData": grid(4, 2),
                     "sheetCells": {"version": 1, "cells": {
                         f"{chr(65 + (i % 26))}{i // 26 + 1}": {"value": i} for i in range(n(1_000_000))}}},
    }
    for d in docs.values():
        d["canvas"] = dict(canvas)
    return docs


def main():
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__, end="")
        sys.exit(0 if len(sys.argv) >= 2 else 2)
    out = sys.argv[1]
    if out.startswith("-"):
        sys.exit(f"gen-large-decks.py: the first argument is the output folder, not {out!r} (see --help)")
    k = float(sys.argv[sys.argv.index("--scale") + 1]) if "--scale" in sys.argv else 1.0
    os.makedirs(out, exist_ok=True)
    p = lambda name: os.path.join(out, name)
    n = lambda v: max(1, int(v * k))
    for name, doc in documents(k).items():
        with open(p(name + ".json"), "w") as f:
            json.dump(doc, f, separators=(",", ":"), sort_keys=True)
        write_deck(p(name + ".pptx"), [hostile.slide_xml(chart_group(2, "rId3"))], [chart_tags(doc, "c1")])
    small = {"chartType": "clusteredBar", "seriesData": grid(4, 2), "canvas": {"width": 600, "height": 360}}
    count = n(2_000)
    if "--base" in sys.argv:
        replicate_deck(sys.argv[sys.argv.index("--base") + 1], p("deck-2000.pptx"), count)
    else:
        write_deck(p("deck-2000.pptx"), [hostile.slide_xml(chart_group(2, "rId3")) for _ in range(count)],
                   [chart_tags(small, f"c{i + 1}") for i in range(count)])
    if "--base" in sys.argv:
        add_shapes(sys.argv[sys.argv.index("--base") + 1], p("shapes-10k.pptx"), n(10_000))
    else:
        shapes = "".join(hostile.shape(10 + i) for i in range(n(10_000)))
        write_deck(p("shapes-10k.pptx"), [hostile.slide_xml(chart_group(2, "rId3") + shapes)],
                   [chart_tags(small, "c1")])
    # A chart part (as a think-cell chart keeps its own) with one 50 MiB title
    # text of letters that do not repeat (a zip of one letter repeated is
    # refused as a bomb before anything reads it).
    letters = bytes(range(97, 123)) * 10
    text = random.Random(1).randbytes(n(50 * 1024 * 1024)).translate(letters[:256]).decode()
    big = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<c:chartSpace '
           'xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
           'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><c:chart><c:title><c:tx><c:rich>'
           '<a:p><a:r><a:t>' + text + '</a:t></a:r></a:p></c:rich></c:tx></c:title>'
           '</c:chart></c:chartSpace>')
    write_deck(p("text-50m.pptx"), [hostile.slide_xml(chart_group(2, "rId3"))], [chart_tags(small, "c1")],
               extra=[("ppt/charts/chart1.xml", big)])


if __name__ == "__main__":
    main()
