#!/usr/bin/python3
"""Writes the think-cell fixture decks that the conversion tests read (run by
hand, never by the build) into src-pptx-com-addin/tc/tests/data/.

The decks are written from the description of the format alone: a slide
holds think-cell's data object (an OLE object of progId
TCLayout.ActiveDocument.1 whose compound file carries the XML stream
"think-cellXML") and the chart's shapes, each tagged
THINKCELLSHAPEDONOTDELETE with its think-cell shape name.

  tc_pie.pptx       a pie: absolute values, RGB, theme and scheme colours,
                    a label text "45 (12%)", an exploded slice, a legend
  tc_donut.pptx     a donut of shares (relative values only), no colours,
                    start angle at 3 o'clock
  tc_scatter.pptx   a scatter chart: two groups, a point without y, marker
                    styles square and star, axes with bounds, a title and a
                    break, a legend
  tc_bubble.pptx    a bubble chart with a size legend and partition lines
  tc_stacked.pptx   a stacked column chart (kind 0) with a stacked chart
                    part, segment labels, sum labels, a legend
  tc_stacked100.pptx  the same as a 100% chart (the part's grouping
                    percentStacked), a level arrow and a difference arrow
  tc_clustered.pptx a clustered bar chart (kind 1, horizontal) whose part
                    lists the series in another order
  tc_line.pptx      a line chart (kind 1 with a line plot): a smooth dashed
                    series with markers, an unknown marker
  tc_barmekko.pptx  a bar-Mekko chart (kind 12) with category widths
  tc_damaged.pptx   a data object whose sector chain loops

The base deck (masters, layouts, theme) comes from `kg-ppt new`:
  python3 scripts/gen-tc-fixtures.py [path/to/kg-ppt]
"""
import os
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "src-pptx-com-addin", "tc", "tests", "data")
SEEDS = os.path.join(HERE, "..", "fuzz", "tests", "data", "tc_document")
KG_PPT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "test", "tools", "kg-ppt", "kg-ppt")
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
EMU = 12700


# ---- compound file: version 3, 512-byte sectors, 64-byte mini sectors ----

def compound(streams, cutoff=4096):
    """A compound file whose root holds the given (name, bytes) streams."""
    sectors = []  # list of 512-byte blocks after the header
    fat = {}

    def place(data):
        n = (len(data) + 511) // 512
        if n == 0:
            return 0xFFFFFFFE
        start = 2 + len(sectors)  # sector 0 FAT, sector 1 directory
        for i in range(n):
            fat[start + i] = start + i + 1 if i + 1 < n else 0xFFFFFFFE
            sectors.append(data[i * 512:(i + 1) * 512].ljust(512, b"\0"))
        return start

    mini = b""
    mini_fat = []
    placed = []
    for name, data in streams:
        if len(data) < cutoff:
            start = len(mini) // 64
            n = (len(data) + 63) // 64
            for i in range(n):
                mini_fat.append(start + i + 1 if i + 1 < n else 0xFFFFFFFE)
            mini += data.ljust(n * 64, b"\0")
            placed.append((start if n else 0xFFFFFFFE, len(data)))
        else:
            placed.append((place(data), len(data)))
    mini_start = place(mini) if mini else 0xFFFFFFFE
    mini_fat_start = place(b"".join(struct.pack("<I", v) for v in mini_fat)) if mini_fat else 0xFFFFFFFE
    assert 2 + len(sectors) <= 128, "one FAT sector is enough for a fixture"

    def entry(name, kind, left, right, child, start, size):
        units = name.encode("utf-16-le")
        return (units.ljust(64, b"\0") + struct.pack("<HBB", len(units) + 2, kind, 1) +
                struct.pack("<III", left, right, child) + b"\0" * 36 + struct.pack("<III", start, size, 0))

    NONE = 0xFFFFFFFF
    d = entry("Root Entry", 5, NONE, NONE, 1 if streams else NONE, mini_start, len(mini))
    for i, (name, _) in enumerate(streams):
        d += entry(name, 2, NONE, i + 2 if i + 1 < len(streams) else NONE, NONE, *placed[i])
    d = d.ljust(512 * ((len(d) + 511) // 512), b"\0")
    assert len(d) == 512, "one directory sector is enough for a fixture"
    fat_list = [0xFFFFFFFD, 0xFFFFFFFE] + [fat.get(i, NONE) for i in range(2, 128)]
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) +
              b"\0" * 10 + struct.pack("<IIIIIIII", 1, 1, 0, cutoff, mini_fat_start, len(mini_fat) and 1, 0xFFFFFFFE, 0))
    header += struct.pack("<I", 0) + struct.pack("<I", NONE) * 108
    assert len(header) == 512
    return header + b"".join(struct.pack("<I", v) for v in fat_list) + d + b"".join(sectors)


# ---- think-cell description ----

class Tc:
    """Objects of a think-cell description, numbered from 2 (1 is the container)."""

    def __init__(self):
        self.objects = []
        self.elements = []
        self.next = 2

    def add(self, cls, body):
        n = self.next
        self.next += 1
        self.objects.append(f'<{cls} id="{n}">{body}</{cls}>')
        return n

    def xml(self):
        cse = "".join(f'<elem idref="{e}"/>' for e in self.elements)
        return ('<?xml version="1.0" encoding="UTF-8"?>\n<root><version val="5"/>'
                f'<CContainerSE id="1"><m_cse>{cse}</m_cse></CContainerSE>' + "".join(self.objects) + "</root>")


def esc(t):
    return t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def num(field, v):
    return f'<{field}><m_varval type="1" val="{v!r}"/></{field}>' if v is not None else ""


def text(field, t):
    return f'<{field}><m_varval type="5">{esc(t)}</m_varval></{field}>'


def rgb(r, g, b):
    return f'<m_fill><m_bVisible val="1"/><m_col><m_rgb r="{r}" g="{g}" b="{b}"/></m_col></m_fill>'


def theme(i):
    return f'<m_fill><m_col><m_msothmcolidx val="{i}"/></m_col></m_fill>'


def shape_name(field, name):
    return f"<{field}><m_bstrShapeName>{esc(name)}</m_bstrShapeName></{field}>"


def scheme(field, indices):
    return (f"<{field}><m_internalscheme>" +
            "".join(f'<elem><m_col><m_msothmcolidx val="{i}"/></m_col></elem>' for i in indices) +
            f"</m_internalscheme></{field}>")


# ---- slide ----

class Slide:
    def __init__(self):
        self.shapes = []
        self.tags = []  # tag part bodies
        self.next_id = 3

    def tag(self, value):
        self.tags.append(value)
        return f"rIdT{len(self.tags)}"

    def box(self, name, x, y, w, h, body="", fill=None, line="808080"):
        """A rectangle carrying a think-cell shape name, with an optional text."""
        sid = self.next_id
        self.next_id += 1
        rid = self.tag(name)
        fill_xml = f'<a:solidFill><a:srgbClr val="{fill}"/></a:solidFill>' if fill else "<a:noFill/>"
        paras = "".join(f"<a:p><a:r><a:rPr lang=\"en-US\" sz=\"1200\"/><a:t>{esc(p)}</a:t></a:r></a:p>"
                        for p in body.split("\n")) if body else "<a:p/>"
        self.shapes.append(
            f'<p:sp><p:nvSpPr><p:cNvPr id="{sid}" name="{esc(name)}"/><p:cNvSpPr/><p:nvPr><p:custDataLst>'
            f'<p:tags r:id="{rid}"/></p:custDataLst></p:nvPr></p:nvSpPr><p:spPr><a:xfrm>'
            f'<a:off x="{int(x * EMU)}" y="{int(y * EMU)}"/><a:ext cx="{int(w * EMU)}" cy="{int(h * EMU)}"/></a:xfrm>'
            f'<a:prstGeom prst="rect"><a:avLst/></a:prstGeom>{fill_xml}<a:ln><a:solidFill><a:srgbClr val="{line}"/>'
            f'</a:solidFill></a:ln></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/>{paras}</p:txBody></p:sp>')

    def chart_frame(self, name, x, y, w, h):
        """A graphic frame showing the chart part rIdChart, tagged with a think-cell shape name."""
        sid = self.next_id
        self.next_id += 1
        rid = self.tag(name)
        self.shapes.append(
            f'<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="{sid}" name="{esc(name)}"/><p:cNvGraphicFramePr/>'
            f'<p:nvPr><p:custDataLst><p:tags r:id="{rid}"/></p:custDataLst></p:nvPr></p:nvGraphicFramePr>'
            f'<p:xfrm><a:off x="{int(x * EMU)}" y="{int(y * EMU)}"/><a:ext cx="{int(w * EMU)}" cy="{int(h * EMU)}"/></p:xfrm>'
            '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart">'
            '<c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id="rIdChart"/>'
            '</a:graphicData></a:graphic></p:graphicFrame>')

    def xml(self):
        rid = self.tag("thinkcellActiveDocDoNotDelete")
        ole = (f'<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="2" name="think-cell data - do not delete" hidden="1"/>'
               f'<p:cNvGraphicFramePr/><p:nvPr><p:custDataLst><p:tags r:id="{rid}"/></p:custDataLst></p:nvPr>'
               '</p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></p:xfrm><a:graphic>'
               '<a:graphicData uri="http://schemas.openxmlformats.org/presentationml/2006/ole">'
               '<p:oleObj name="think-cell Slide" r:id="rIdOle" imgW="0" imgH="0" progId="TCLayout.ActiveDocument.1">'
               '<p:embed/></p:oleObj></a:graphicData></a:graphic></p:graphicFrame>')
        return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<p:sld xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
                'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"><p:cSld><p:spTree>'
                '<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>' +
                ole + "".join(self.shapes) + '</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>')


def write_seed(name, xml):
    os.makedirs(SEEDS, exist_ok=True)
    with open(os.path.join(SEEDS, name), "w", encoding="utf-8") as f:
        f.write(xml)


def write_deck(base, name, slide, data_object, chart_part=None):
    with zipfile.ZipFile(base) as z:
        parts = {n: z.read(n) for n in z.namelist()}
    rels = parts["ppt/slides/_rels/slide1.xml.rels"].decode()
    extra = "".join(f'<Relationship Id="rIdT{i + 1}" Type="{REL}tags" Target="../tags/tag{i + 1}.xml"/>'
                    for i in range(len(slide.tags) + 1))
    extra += f'<Relationship Id="rIdOle" Type="{REL}oleObject" Target="../embeddings/oleObject1.bin"/>'
    if chart_part:
        extra += f'<Relationship Id="rIdChart" Type="{REL}chart" Target="../charts/chart1.xml"/>'
        parts["ppt/charts/chart1.xml"] = chart_part.encode()
    body = slide.xml()
    parts["ppt/slides/_rels/slide1.xml.rels"] = rels.replace("</Relationships>", extra + "</Relationships>").encode()
    parts["ppt/slides/slide1.xml"] = body.encode()
    for i, value in enumerate(slide.tags):
        parts[f"ppt/tags/tag{i + 1}.xml"] = (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<p:tagLst xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
            'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main">'
            f'<p:tag name="THINKCELLSHAPEDONOTDELETE" val="{esc(value)}"/></p:tagLst>').encode()
    parts["ppt/embeddings/oleObject1.bin"] = data_object
    types = parts["[Content_Types].xml"].decode()
    add = '<Default Extension="bin" ContentType="application/vnd.openxmlformats-officedocument.oleObject"/>'
    add += "".join(f'<Override PartName="/ppt/tags/tag{i + 1}.xml" '
                   'ContentType="application/vnd.openxmlformats-officedocument.presentationml.tags+xml"/>'
                   for i in range(len(slide.tags)))
    if chart_part:
        add += ('<Override PartName="/ppt/charts/chart1.xml" '
                'ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/>')
    parts["[Content_Types].xml"] = types.replace("</Types>", add + "</Types>").encode()
    with zipfile.ZipFile(os.path.join(OUT, name), "w", zipfile.ZIP_DEFLATED) as z:
        for n in ["[Content_Types].xml"] + sorted(k for k in parts if k != "[Content_Types].xml"):
            info = zipfile.ZipInfo(n, (1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, parts[n])


def label_obj(tc, name):
    return tc.add("CPieChartLabel", "<m_ppttb>" + f"<m_bstrShapeName>{esc(name)}</m_bstrShapeName>" +
                  '<m_colFont><m_msothmcolidx val="13"/></m_colFont></m_ppttb>')


def pie(base):
    tc, s = Tc(), Slide()
    labels = [label_obj(tc, "tc_pie_label_north"), label_obj(tc, "tc_pie_label_south"), None]
    slices = [
        ("North", 45, rgb("ff", "80", "00"), labels[0], 0),
        ("South", 30, theme(5), labels[1], 1),
        ("East", 25, "", None, 2),
    ]
    ids = []
    for i, (name, v, fill, label, index) in enumerate(slices):
        body = (text("m_varsrcSeries", name) + num("m_varsrcAbsolute", v) + fill +
                f'<m_nIndexInDataSheet val="{index}"/>' +
                (f'<m_piedlabel idref="{label}"/>' if label else "") + ('<m_bExploded val="1"/>' if i == 1 else ""))
        ids.append(tc.add("CPieSlice", body))
    series = tc.add("CPieSeries", shape_name("m_pptpiechart", "tc_pie_frame") + '<m_nHolePercent val="0"/>'
                    '<m_fRotationAngle val="4.712389"/><ocol>' + "".join(f'<elem idref="{i}"/>' for i in ids) + "</ocol>")
    table = tc.add("CPieDataTable", scheme("m_fillscheme", [5, 6, 7]) + f'<ocol><elem idref="{series}"/></ocol>')
    chart = tc.add("CPieChartSE", '<m_font><m_nSize val="14"/><m_bstrNameAscii>+mn-lt</m_bstrNameAscii></m_font>'
                   f'<m_dtable idref="{table}"/><m_precAbsoluteScalar><m_nDecimalDigits val="0"/>'
                   "<m_strSuffix></m_strSuffix></m_precAbsoluteScalar>")
    legend = tc.add("CPieChartLegendSE", f'<m_cse idref="{chart}"/>' + shape_name("m_ppttb", "tc_pie_legend"))
    tc.elements += [chart, legend]
    s.box("tc_pie_frame", 200, 80, 360, 360)
    s.box("tc_pie_label_north", 420, 150, 90, 30, "45 (12%)")
    s.box("tc_pie_label_south", 250, 330, 90, 30, "30 (8%)")
    s.box("tc_pie_legend", 600, 200, 120, 80, "North\nSouth\nEast")
    write_seed("seed-pie.xml", tc.xml())
    write_deck(base, "tc_pie.pptx", s, compound([("think-cellXML", tc.xml().encode())]))


def donut(base):
    tc, s = Tc(), Slide()
    ids = [tc.add("CPieSlice", text("m_varsrcSeries", n) + num("m_varsrcRelative", v))
           for n, v in (("Yes", 0.25), ("No", 0.75))]
    series = tc.add("CPieSeries", shape_name("m_pptpiechart", "tc_donut_frame") + '<m_nHolePercent val="50"/>'
                    '<ocol>' + "".join(f'<elem idref="{i}"/>' for i in ids) + "</ocol>")
    table = tc.add("CPieDataTable", f'<ocol><elem idref="{series}"/></ocol>')
    chart = tc.add("CPieChartSE", f'<m_font><m_nSize val="11.999"/></m_font><m_dtable idref="{table}"/>'
                   '<m_precRelativeScalar><m_nDecimalDigits val="12"/><m_strSuffix>%</m_strSuffix>'
                   '<m_nMagnitude val="-3"/></m_precRelativeScalar>')
    tc.elements += [chart]
    s.box("tc_donut_frame", 240, 100, 300, 300)
    write_seed("seed-donut.xml", tc.xml())
    write_deck(base, "tc_donut.pptx", s, compound([("think-cellXML", tc.xml().encode())]))


def axis(tc, title_name=None, lo=None, hi=None, breaks=()):
    body = ('<m_linestyle><m_bVisible val="1"/></m_linestyle>' + (f'<m_fMinValue val="{lo}"/>' if lo is not None else "") +
            (f'<m_fMaxValue val="{hi}"/>' if hi is not None else "") + '<m_fScaleUnit val="2"/>')
    if title_name:
        title = tc.add("CAxisTitle", '<m_ppttb><m_bPlaced val="1"/>' + f"<m_bstrShapeName>{title_name}</m_bstrShapeName>"
                       '<m_font><m_nSize val="10"/></m_font></m_ppttb>')
        body += f'<m_daxistitle idref="{title}"/>'
    if breaks:
        body += "<m_vecintvlOrdinal>" + "".join(f'<elem><begin val="{b}"/><end val="{e}"/></elem>' for b, e in breaks)
        body += "</m_vecintvlOrdinal>"
        brk = tc.add("CAxisBreak", '<m_nOrdinal val="0"/>')
        body += f'<m_cdaxisbreak><elem idref="{brk}"/></m_cdaxisbreak>'
    body += '<m_precUser><m_nDecimalDigits val="1"/><m_chDecimalSymbol>.</m_chDecimalSymbol></m_precUser>'
    return tc.add("CValueAxis", body)


def scatter_like(base, name, bubble):
    tc, s = Tc(), Slide()
    series = [tc.add("CScatterSeries", text("m_varsrc", g)) for g in ("Alpha", "Beta")]
    pts = [
        ("a1", 1, 2, 3 if bubble else None, "Alpha", rgb("c0", "00", "00"), True),
        ("a2", 2, 3.5, 1 if bubble else None, "Alpha", rgb("c0", "00", "00"), False),
        ("b1", 4, 1, None, "Beta", rgb("00", "80", "00"), True),
        ("b2", 6, 5, 2 if bubble else None, "Beta", theme(6), True),
        ("no-y", 7, None, None, "Beta", "", True),
    ]
    ids = []
    for text_, x, y, size, group, fill, labelled in pts:
        label = tc.add("CScatterLabel", "") if labelled else None
        ids.append(tc.add("CScatterPoint", text("m_varsrcText", text_) + text("m_varsrcGroup", group) +
                          num("m_varsrcX", x) + num("m_varsrcY", y) + num("m_varsrcSize", size) + fill +
                          (f'<m_scatdveclblPrimary idref="{label}"/>' if label else "")))
    poly = tc.add("CPolyline", shape_name("m_pptpolyline", f"tc_{name}_partition"))
    part = tc.add("CScatterPartition", f'<m_pptpolyline idref="{poly}"/><m_linestyle><m_bVisible val="{1 if bubble else 0}"/>'
                  "</m_linestyle>")
    table = tc.add("CScatterDataTable", scheme("m_fillscheme", [5, 6]) +
                   '<m_markerscheme><m_internalscheme><elem><m_emarkerstyle val="square"/></elem>'
                   '<elem><m_emarkerstyle val="star"/></elem></m_internalscheme></m_markerscheme>' +
                   "<m_cscatdseries>" + "".join(f'<elem idref="{i}"/>' for i in series) + "</m_cscatdseries>" +
                   f'<m_cscatpartition><elem idref="{part}"/></m_cscatpartition>' +
                   "<ocol>" + "".join(f'<elem idref="{i}"/>' for i in ids) + "</ocol>")
    x = axis(tc, f"tc_{name}_xtitle", 0, 10)
    y = axis(tc, None, None, None, breaks=((2, 3),) if not bubble else ())
    chart = tc.add("CScatterChartSE", '<m_font><m_nSize val="12"/><m_bstrNameAscii>Arial</m_bstrNameAscii></m_font>' +
                   shape_name("m_pptscatchart", f"tc_{name}_frame") +
                   f'<m_scatdaxisX idref="{x}"/><m_scatdaxisY idref="{y}"/><m_dtable idref="{table}"/>')
    tc.elements.append(chart)
    legend_class = "CBubbleSizeLegendSE" if bubble else "CScatterChartLegendSE"
    legend = tc.add(legend_class, f'<m_cse idref="{chart}"/>' + shape_name("m_ppttb", f"tc_{name}_legend"))
    tc.elements.append(legend)
    s.box(f"tc_{name}_frame", 120, 60, 480, 360)
    s.box(f"tc_{name}_xtitle", 300, 430, 160, 24, "Revenue & cost\nin k€")
    s.box(f"tc_{name}_legend", 620, 120, 120, 60, "Alpha\nBeta")
    write_seed(f"seed-{name}.xml", tc.xml())
    write_deck(base, f"tc_{name}.pptx", s, compound([("think-cellXML", tc.xml().encode())]))


def chart_part_xml(plots, categories):
    """A DrawingML chart part: plots of (element, grouping, bar direction, [(name, values, colour)])."""
    body = ""
    for kind, grouping, direction, series in plots:
        ser = ""
        for order, (name, values, colour) in enumerate(series):
            fill = f'<c:spPr><a:solidFill><a:srgbClr val="{colour}"/></a:solidFill></c:spPr>' if colour else ""
            cats = "".join(f'<c:pt idx="{i}"><c:v>{esc(c)}</c:v></c:pt>' for i, c in enumerate(categories))
            vals = "".join(f'<c:pt idx="{i}"><c:v>{v}</c:v></c:pt>' for i, v in enumerate(values) if v is not None)
            ser += (f'<c:ser><c:idx val="{order}"/><c:order val="{order}"/><c:tx><c:strRef><c:strCache><c:ptCount val="1"/>'
                    f'<c:pt idx="0"><c:v>{esc(name)}</c:v></c:pt></c:strCache></c:strRef></c:tx>{fill}'
                    f'<c:cat><c:strRef><c:strCache><c:ptCount val="{len(categories)}"/>{cats}</c:strCache></c:strRef></c:cat>'
                    f'<c:val><c:numRef><c:numCache><c:ptCount val="{len(values)}"/>{vals}</c:numCache></c:numRef></c:val></c:ser>')
        extra = (f'<c:barDir val="{direction}"/>' if direction else "") + (f'<c:grouping val="{grouping}"/>' if grouping else "")
        body += f'<c:{kind}>{extra}{ser}<c:gapWidth val="50"/><c:axId val="1"/><c:axId val="2"/></c:{kind}>'
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
            'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            f'<c:chart><c:plotArea><c:layout/>{body}</c:plotArea></c:chart></c:chartSpace>')


def sequence(base, name, kind, series, categories, plots, horizontal=False, extents=None, arrows=False,
             sum_labels=False, seg_labels=True, line=None):
    """A think-cell sequence chart: series of (name, values, theme colour) over categories."""
    tc, s = Tc(), Slide()
    ser_ids = []
    for sname, _, colour in series:
        body = text("m_varsrc", sname) + (theme(colour) if colour else "")
        if line and line.get("dash"):
            body += f'<m_linestyle><m_msolinedashstyle val="{line["dash"]}"/></m_linestyle>'
        ser_ids.append(tc.add("CSequenceChartSeries", body))
    group = tc.add("CSequenceChartSeriesGroup", '<m_vecnIndex>' + "".join(f'<elem val="{i}"/>' for i in range(len(series))) +
                   '</m_vecnIndex>' + ('<m_est val="1"/>' if line else "") +
                   ('<m_bSmoothShape val="1"/>' if line and line.get("smooth") else ""))
    anchors = {}
    cat_ids = []
    for k, cname in enumerate(categories):
        cells = []
        for i, (sname, values, _) in enumerate(series):
            label = tc.add("CSequenceChartLabel", '<m_ppttb><m_colFont><m_msothmcolidx val="2"/></m_colFont></m_ppttb>'
                           '<m_prec><m_nDecimalDigits val="1"/></m_prec>') if seg_labels else None
            anchor = tc.add("CSequenceChartAnchor", "")
            anchors[(k, i)] = anchor
            marker = ""
            if line and line.get("markers"):
                marker = f'<m_markerprops><m_emarkerstyle val="{line["markers"][i]}"/></m_markerprops>'
            cells.append(tc.add("CSequenceChartCell", num("m_varsrcAbsolute", values[k]) +
                                (f'<m_scdlabel idref="{label}"/>' if label else "") +
                                f'<m_anchorVectorConnector idref="{anchor}"/>' + marker))
        grp = ""
        if sum_labels:
            sl = tc.add("CSequenceChartSumLabel", '<m_prec><m_nDecimalDigits val="0"/></m_prec>')
            grp = tc.add("CSequenceChartStack", f'<m_scdsumlabel idref="{sl}"/>')
        cat_ids.append(tc.add("CSequenceChartCategory", text("m_varsrcCategory", cname) +
                              (num("m_varsrcAbsoluteExtent", extents[k]) if extents else "") +
                              "<ocol>" + "".join(f'<elem idref="{c}"/>' for c in cells) + "</ocol>" +
                              (f'<m_cscdscgrp><elem idref="{grp}"/></m_cscdscgrp>' if grp else "")))
    vec = ""
    if arrows:
        lvl = tc.add("CSequenceChartDataVectorInterval", f'<m_anchorSource idref="{anchors[(0, 0)]}"/>'
                     f'<m_anchorSink idref="{anchors[(1, 0)]}"/>')
        dif = tc.add("CSequenceChartDataVectorGibbet", f'<m_anchorSource idref="{anchors[(0, 1)]}"/>'
                     f'<m_anchorSink idref="{anchors[(2, 1)]}"/>')
        vec = f'<m_cscdveccon><elem idref="{lvl}"/><elem idref="{dif}"/></m_cscdveccon>'
    table = tc.add("CSequenceChartDataTable", scheme("m_fillscheme", [5, 6, 7]) +
                   "<m_cscdser>" + "".join(f'<elem idref="{i}"/>' for i in ser_ids) + "</m_cscdser>" +
                   f'<m_cscdsergrp><elem idref="{group}"/></m_cscdsergrp>' +
                   "<ocol>" + "".join(f'<elem idref="{c}"/>' for c in cat_ids) + "</ocol>" + vec)
    axis_id = axis(tc, None, 0, None)
    frame = tc.add("CPptShape", f"<m_bstrShapeName>tc_{name}_frame</m_bstrShapeName>")
    chart = tc.add("CSequenceChartSE", f'<m_ect val="{kind}"/><m_eorient val="{1 if horizontal else 0}"/>'
                   '<m_font><m_nSize val="12"/><m_bstrNameAscii>+mn-lt</m_bstrNameAscii></m_font>'
                   f'<m_pptseqchart idref="{frame}"/><m_daxisPrimaryValue idref="{axis_id}"/><m_dtable idref="{table}"/>')
    legend = tc.add("CSequenceChartLegendSE", f'<m_cse idref="{chart}"/>' + shape_name("m_ppttb", f"tc_{name}_legend"))
    tc.elements += [chart, legend]
    s.chart_frame(f"tc_{name}_frame", 100, 60, 520, 380)
    s.box(f"tc_{name}_legend", 640, 120, 110, 80, "\n".join(n for n, _, _ in series))
    write_seed(f"seed-{name}.xml", tc.xml())
    part = chart_part_xml(plots, categories) if plots else None
    write_deck(base, f"tc_{name}.pptx", s, compound([("think-cellXML", tc.xml().encode())]), part)


def sequences(base):
    cats = ["2021", "2022", "2023"]
    ser = [("North", [10, 12, 15], 5), ("South", [5, 6, 4], 6), ("West", [3, 4, 5], None)]
    sequence(base, "stacked", 0, ser, cats,
             [("barChart", "stacked", "col", [(n, v, None) for n, v, _ in ser])], sum_labels=True)
    shares = [("North", [50, 60, 75], 5), ("South", [50, 40, 25], 6)]
    sequence(base, "stacked100", 0, shares, cats,
             [("barChart", "percentStacked", "col", [(n, v, None) for n, v, _ in shares])], arrows=True)
    sequence(base, "clustered", 1, ser, cats,
             [("barChart", "clustered", "bar", [(n, v, c) for (n, v, _), c in zip(reversed(ser), ("A5A5A5", "ED7D31", "4472C4"))])],
             horizontal=True)
    lines = [("Plan", [1, 2.5, 4], 5), ("Actual", [1.5, 2, 3.25], 6)]
    sequence(base, "line", 1, lines, cats, [("lineChart", "standard", None, [(n, v, None) for n, v, _ in lines])],
             seg_labels=False, line={"smooth": True, "dash": 4, "markers": ["square", "star"]})
    mekko = [("Low", [20, 30, 10], 5), ("High", [10, 10, 30], 6)]
    sequence(base, "barmekko", 12, mekko, ["A", "B", "C"], None, extents=[40, None, 25])


def damaged(base):
    s = Slide()
    s.box("tc_any_frame", 100, 100, 200, 200)
    data = bytearray(compound([("think-cellXML", b"<root/>" * 800)]))
    # The stream's second sector names its first as the next one.
    struct.pack_into("<I", data, 512 + 3 * 4, 2)
    write_deck(base, "tc_damaged.pptx", s, bytes(data))


def hostile_seeds():
    # Objects that reference each other in a ring, an element attached to
    # itself, and one object shared by many elements.
    ring = "".join(f'<CObj id="{i}"><m_next idref="{i % 50 + 2}"/><m_bstrShapeName>s{i}</m_bstrShapeName></CObj>'
                   for i in range(2, 52))
    write_seed("ring.xml", '<root><CContainerSE id="1"><m_cse><elem idref="2"/></m_cse></CContainerSE>'
               f'<CPieChartSE id="2"><m_cse idref="2"/><m_dtable idref="3"/></CPieChartSE>{ring}</root>')
    shared = "".join(f'<CLegendSE id="{i}"><m_cse idref="2"/><m_x idref="500"/></CLegendSE>' for i in range(3, 200))
    elems = "".join(f'<elem idref="{i}"/>' for i in range(2, 200))
    write_seed("shared.xml", f'<root><CContainerSE id="1"><m_cse>{elems}</m_cse></CContainerSE>'
               f'<CScatterChartSE id="2"><m_pptscatchart><m_bstrShapeName>f</m_bstrShapeName></m_pptscatchart></CScatterChartSE>'
               f'{shared}<CBig id="500">' + "<m_bstrShapeName>x</m_bstrShapeName>" * 2000 + "</CBig></root>")


def main():
    hostile_seeds()
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        base = os.path.join(tmp, "base.pptx")
        subprocess.run([KG_PPT, "new", base], check=True, stdout=subprocess.DEVNULL)
        pie(base)
        donut(base)
        scatter_like(base, "scatter", False)
        scatter_like(base, "bubble", True)
        sequences(base)
        damaged(base)


if __name__ == "__main__":
    main()
