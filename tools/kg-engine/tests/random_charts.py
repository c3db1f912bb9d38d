#!/usr/bin/env python3
"""Random chart documents of every type, each drawing checked.

Each seed draws one document: a default document of a random chart type
(`kg-engine default TYPE`) with random data (negative, zero and empty
cells, huge and tiny magnitudes, one category or hundreds, long names,
names with line breaks, unicode) and random options the chart schema
allows (canvas sizes from tiny to huge, custom axis bounds and tick
intervals, number formats, data labels and totals, legend places (docked,
free, or outside the chart on the slide) and font sizes, gaps,
orientation, a secondary axis). A document `kg-engine check` refuses is
drawn again from the next stream of the seed; one whose every value is 0
(no positive one for a pie) may be refused by the build with no_values. The checks, on
`kg-engine build DOC --json --svg` and `kg-engine layout DOC`:

- both end on their own within the time allowed, with exit 0;
- every number of the drawing and every coordinate of the SVG is finite
  and not absurd (within a million points of the canvas);
- every shown text lies on the canvas (a legend outside the chart is
  drawn pulled inside it), and so does the layout's legend box;
- shown texts of one kind (axis labels of one side, data labels, totals,
  legend entries) do not stand on each other, nor legend entries on any other
  shown text (a free legend, which keeps no room, may), nor data labels
  and totals on the axis labels, the axis titles and the title blocks;
- the title, subtitle and footnote, their lines as the SVG sets them, do not
  stand on the axis labels (the values and the category names), the data
  labels or the totals (BLOCK_EXCEPTIONS lets pass a drawing whose rules
  have them meet, with its reason; it holds none now);
- value labels beside the plot all left out, for standing on the title
  blocks' lines or cut to nothing but "...", keep no room in their band,
  nor over the plot for the top one; nor do the names under an upright
  plot of categories, all left out, keep room under it;
- the padding passes stay within their bound (a layout they leave
  unsettled, which the drawing reports, is counted and named, not failed,
  but for the seeds of --settled);
- the bars of a clustered bar chart end on their values on the value
  axis the layout settled (its ticks give the scale).

The suite runs a few fixed seeds. By hand:
  --seeds "1 2 3"   the seeds to run (KG_RANDOM_CHARTS_SEEDS=N: 1..N)
  --keep            writes every document (seed-<N>.json) and its SVG
  --canvas WxH      draws every document on a canvas of W x H px instead
                    (a small canvas shows the texts it cannot hold)
  --settled "5 66"  seeds whose padding passes must settle: one left
                    unsettled fails
A failure prints the seed and the fault and writes the document as
seed-<N>.json (its drawing as seed-<N>.svg) in the work folder.

The seeds' commands run a step at a time over all of them, each step's in
one `kg-engine batch` process (defaults, checks, builds, layouts, text
widths): under the sanitizers a process's start costs more than most
documents' layouts. Each command keeps the time limit of a run of its own.
"""
import argparse
import json
import math
import os
import queue
import random
import re
import subprocess
import sys
import threading

TYPES = ["barMekko", "bubble", "clusteredBar", "combo", "donut", "line", "mekko", "pie", "scatter",
         "stackedArea", "stackedArea100", "stackedBar", "stackedBar100", "waterfall"]
BAR_TYPES = {"clusteredBar", "stackedBar", "stackedBar100", "combo", "waterfall", "line", "stackedArea",
             "stackedArea100", "mekko", "barMekko"}
NAMES = ["Q1", "", "North America", "A\nB", "Line one\nline two\nline three", "Ünïcode ✓ 日本語",
         "x" * 90, "Sales 2026 (EUR m)", "–", "a b c d e f g h i j k l m n o p"]
TIMEOUT_S = 120
# A coordinate this far off the canvas is no drawing a user could see.
ABSURD = 1e6
# Text boxes touching by less than this are not standing on each other.
SLACK = 0.5
# How far, as a share of their height, two legend entries' boxes may meet.
LEGEND_ROW_MEET = 0.07
# The padding solver's bound on its passes.
MAX_PADDING_PASSES = 6


class Failure(Exception):
    pass


def value(rng, kind):
    if rng.random() < 0.08:
        return None
    if kind == "normal":
        return rng.choice([rng.randint(0, 100), round(rng.uniform(0, 50), 2)])
    if kind == "signed":
        return rng.choice([rng.randint(-100, 100), 0, round(rng.uniform(-5, 5), 3)])
    if kind == "huge":
        return rng.choice([1e12, 3.7e11, -2e12, 9.99e14, 123456789012]) * rng.choice([1, 1, -1])
    if kind == "tiny":
        return rng.choice([1e-9, 3e-7, 0.000123, -2e-8, 0])
    return 0


def name(rng, i):
    return rng.choice(NAMES + [f"C{i}"] * 6)


def category_count(rng):
    return rng.choice([1, 1, 2, 3, 5, 8, 12, 30, 120, 300])


def grid(rng, chart_type):
    kind = rng.choice(["normal", "normal", "signed", "huge", "tiny", "zero"])
    if chart_type in ("pie", "donut"):
        rows = [["Category", "Value"]]
        for i in range(rng.choice([1, 2, 4, 9, 40])):
            rows.append([name(rng, i), value(rng, kind)])
        return rows
    if chart_type in ("scatter", "bubble"):
        rows = [["", "Metric X", "Metric Y", "Size", "Group"]]
        groups = [name(rng, g) for g in range(rng.choice([1, 2, 3]))]
        for i in range(rng.choice([1, 2, 6, 25, 200])):
            rows.append([name(rng, i), value(rng, kind), value(rng, kind),
                         abs(value(rng, kind) or 0) if chart_type == "bubble" else 1, rng.choice(groups)])
        return rows
    categories = category_count(rng)
    series = 1 if chart_type == "waterfall" else rng.choice([1, 2, 3, 6, 12])
    if chart_type == "barMekko":
        series = max(series, 2)  # the first row holds the widths
    rows = [[""] + [name(rng, i) for i in range(categories)]]
    for s in range(series):
        label = "Width" if chart_type == "barMekko" and s == 0 else name(rng, s)
        rows.append([label] + [value(rng, kind) for _ in range(categories)])
    return rows


def options(rng, doc, chart_type):
    """Random options the schema allows, each picked with some chance."""
    def maybe(p=0.3):
        return rng.random() < p

    if maybe(0.4):
        doc["canvas"]["width"] = rng.choice([150, 320, 800, 1600, 4000])
        doc["canvas"]["height"] = rng.choice([120, 240, 450, 1200, 3000])
    if chart_type in BAR_TYPES - {"line", "stackedArea", "stackedArea100"} and maybe():
        doc["orientation"] = "horizontal"
    left = doc["axes"]["left"]["labels"]
    if maybe():
        lo = rng.choice([None, -50, 0, 5, 1e9])
        hi = rng.choice([None, 0, 10, 100, 1e12])
        if lo is not None and hi is not None and lo >= hi:
            lo, hi = hi, lo if hi != lo else None
        left["customMin"], left["customMax"] = lo, hi
    if maybe():
        left["customTickInterval"] = rng.choice([None, 0.001, 1, 7, 25, 1e6, 1e11])
    for fmt in (left["numberFormat"]["customFormat"], doc["annotations"]["dataLabels"]["numberFormat"]["customFormat"]):
        if maybe():
            fmt["decimalPlaces"] = rng.choice([0, 1, 3, 10])
            fmt["prefix"] = rng.choice(["", "$", "€ "])
            fmt["postfix"] = rng.choice(["", "%", " m", " units sold"])
            fmt["scaleDown"] = rng.choice([0, 3, 6])
    if maybe(0.5):
        doc["annotations"]["dataLabels"]["visible"] = True
    if maybe():
        doc["annotations"]["totals"]["visible"] = rng.choice([True, False])
    legend = doc["legend"]
    if maybe():
        legend["visible"] = rng.choice([True, False])
        legend["position"] = rng.choice(["top", "bottom", "left", "right", "leftBottom", "topRight"])
        legend["orientation"] = rng.choice(["vertical", "horizontal"])
    if maybe():
        doc["bar"]["padding"] = rng.choice([0, 0.05, 0.5, 0.95, 1])
    for block in ("title", "subtitle", "footnote"):
        if block in doc and maybe(0.2):
            doc[block]["visible"] = True
            doc[block]["text"] = rng.choice(NAMES)
    if maybe(0.2):
        for axis in ("left", "bottom"):
            doc["axes"][axis]["labels"]["fontSize"] = rng.choice([1, 6, 18, 40])
    if chart_type == "combo" and maybe(0.5):
        doc["axes"]["right"]["enabled"] = True
        doc["axes"]["right"]["visible"] = True
        doc["axes"]["right"]["boundSeries"] = [0]
    if maybe(0.2):
        doc["axes"]["left"]["gridlines"]["visible"] = True
    # Drawn last, so the options above stay those each seed drew before.
    if maybe(0.2):
        legend.setdefault("text", {})["fontSize"] = rng.choice([1, 6, 18, 40])
    # A free legend where the user dropped it, on the chart or past its
    # edges, also outside the chart on the slide: kg-engine draws the canvas
    # alone, the legend pulled inside it.
    if maybe(0.25):
        legend["position"] = "free"
        legend["x"] = rng.choice([-2.5, -0.3, 0, 0.4, 0.9, 1.2, 3])
        legend["y"] = rng.choice([-2, -0.2, 0, 0.5, 1, 1.4, 4])
        if maybe(0.7):
            legend["outsideChart"] = True
            legend["slideLeft"], legend["slideTop"] = rng.choice([-300, 40, 900]), rng.choice([-200, 30, 600])


def engine(args, tool, timeout=TIMEOUT_S):
    try:
        return subprocess.run([tool] + args, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired as e:
        raise Failure(f"kg-engine {' '.join(args)} did not end within {timeout} s") from e


class Ran:
    """What one command of a batch printed and returned."""

    def __init__(self, returncode, stdout, stderr):
        self.returncode, self.stdout, self.stderr = returncode, stdout, stderr


def engine_batch(commands, tool, work, timeout=TIMEOUT_S):
    """Each command's result (a Ran, or the Failure of one that did not end
    in time), the commands run by one `kg-engine batch` process: under the
    sanitizers its start costs more than most documents' layouts. Each
    command has the time one run alone has. One that ends the process (a
    crash) gets the process's exit code and stderr, and the batch goes on
    after it in a new process; a fault found as the process exits (a leak)
    runs the commands again one process each, so the fault names its own."""
    results = [None] * len(commands)
    if not commands:
        return results
    start = 0
    while start < len(commands):
        todo = commands[start:]
        listing = os.path.join(work, "batch.jsonl")
        with open(listing, "w", encoding="utf-8") as f:
            f.writelines(json.dumps(c, ensure_ascii=False) + "\n" for c in todo)
        with open(os.path.join(work, "batch.stderr"), "w+", encoding="utf-8", errors="replace") as err:
            proc = subprocess.Popen([tool, "batch", listing], stdout=subprocess.PIPE, stderr=err)
            lines = queue.Queue()

            def read(out=proc.stdout, lines=lines):
                for line in out:
                    lines.put(line)
                lines.put(None)
            reader = threading.Thread(target=read, daemon=True)
            reader.start()
            got, timed_out = 0, False
            while got < len(todo):
                try:
                    line = lines.get(timeout=timeout)
                except queue.Empty:
                    timed_out = True
                    proc.kill()
                    break
                if line is None:
                    break
                r = json.loads(line)
                results[start + got] = Ran(r["exit"], r["stdout"], r["stderr"])
                got += 1
            proc.wait()
            reader.join()
            err.seek(0)
            stderr = err.read()
        if got == len(todo):
            if proc.returncode != 0:
                for i in range(start, len(commands)):
                    try:
                        results[i] = engine(commands[i], tool, timeout)
                    except Failure as e:
                        results[i] = e
            break
        at = start + got
        if timed_out:
            results[at] = Failure(f"kg-engine {' '.join(commands[at])} did not end within {timeout} s")
        else:
            results[at] = Ran(proc.returncode, "", stderr)
        start = at + 1
    os.remove(os.path.join(work, "batch.jsonl"))
    os.remove(os.path.join(work, "batch.stderr"))
    return results


def default_documents(tool, work):
    """Each chart type's default document as text (or the Failure of its
    `kg-engine default`)."""
    made = {}
    for chart_type, out in zip(TYPES, engine_batch([["default", t] for t in TYPES], tool, work)):
        if isinstance(out, Failure):
            made[chart_type] = out
        elif out.returncode != 0:
            made[chart_type] = Failure(f"default {chart_type} failed: {out.stderr}")
        else:
            made[chart_type] = out.stdout
    return made


def random_document(defaults, seed, stream, work, canvas=None):
    """The document of a seed's stream, written as seed-<N>.json: its chart
    type, the document and its path."""
    rng = random.Random(seed * 1000 + stream)
    chart_type = rng.choice(TYPES)
    if isinstance(defaults[chart_type], Failure):
        raise defaults[chart_type]
    doc = json.loads(defaults[chart_type])
    doc["seriesData"] = grid(rng, chart_type)
    options(rng, doc, chart_type)
    if canvas:
        doc["canvas"]["width"], doc["canvas"]["height"] = canvas
    path = os.path.join(work, f"seed-{seed}.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
    return chart_type, doc, path


def documents(tool, seeds, work, canvas=None):
    """For each seed a random document `kg-engine check` accepts, with the
    messages of those it refused before it (the next stream of the seed
    drawn after each), or the seed's Failure."""
    defaults = default_documents(tool, work)
    made = {}
    refused = {seed: [] for seed in seeds}
    pending = list(seeds)
    for stream in range(20):
        drawn = []
        for seed in pending:
            try:
                drawn.append((seed, random_document(defaults, seed, stream, work, canvas)))
            except Failure as e:
                made[seed] = e
        checks = engine_batch([["check", d[2]] for _, d in drawn], tool, work)
        pending = []
        for (seed, d), check in zip(drawn, checks):
            if isinstance(check, Failure):
                made[seed] = check
            elif check.returncode == 0:
                made[seed] = d + (refused[seed],)
            else:
                refused[seed].append(check.stdout.strip() + check.stderr.strip())
                pending.append(seed)
    for seed in pending:
        made[seed] = Failure(f"twenty documents refused by check, the last: {refused[seed][-1]}")
    return made


def numbers(node, where="drawing"):
    if isinstance(node, dict):
        for k, v in node.items():
            yield from numbers(v, f"{where}.{k}")
    elif isinstance(node, list):
        for i, v in enumerate(node):
            yield from numbers(v, f"{where}[{i}]")
    elif isinstance(node, float) or (isinstance(node, int) and not isinstance(node, bool)):
        yield where, node


def box(e):
    return (e["x"], e["y"], e["x"] + e["width"], e["y"] + e["height"])


# Shown texts of one kind, by the start of their ids: the axis labels of
# each side, data labels (of every chart type: bars, areas, lines, points,
# slices), totals, legend entries. A data label moved by hand may stand on
# another, its place the user's; these documents move none.
KINDS = [re.compile(p) for p in (r"axisLabel-(left|right|top|bottom)-", r"dataLabel-", r"totalLabel-",
                                 r"legendText-")]
# The title blocks' boxes start half their 8 px gap above their span, so
# a box at the canvas top or foot reaches up to 4 px (3 pt) beyond it; its
# text stays inside. Across the canvas a box starts where its text does.
BLOCK_SLACK = {"title": 3.0, "subtitle": 3.0, "footnote": 3.0}
# A title block's lines stand at least the least canvas edge gap (1 px)
# inside the canvas's left and right edges: a glyph that overhangs its
# advance (an accent, an italic) stays on the canvas.
BLOCK_EDGE_GAP = 0.75


# Data labels and totals, and the texts around the plot they keep off.
LABELS = re.compile(r"(dataLabel|totalLabel)-")
AROUND = re.compile(r"axisLabel-|axisTitle-|(title|subtitle|footnote)$")


# The plot's texts a title block keeps off.
PLOT_TEXTS = re.compile(r"(axisLabel|dataLabel|totalLabel)-")
# Drawings whose title block meets a text of the plot as the drawing rules
# have it, by canvas ("WxH", None for the document's own) and seed: the
# block, the start of the texts' ids it may meet, and why. None now.
BLOCK_EXCEPTIONS = {}
# The SVG writer's line step, in font sizes, and Arial's ascent and descent
# (the faces the blocks are drawn in have the same).
LINE_STEP = 1.2
ASCENT, DESCENT = 0.9053, 0.2119
BLOCK_SVG = re.compile(r'<g data-id="(title|subtitle|footnote)"[^>]*>\s*(?:<rect[^>]*/>\s*)?<text x="([^"]+)" y="([^"]+)" '
                       r'font-family="([^"]*)" font-size="([^"]+)"[^>]*text-anchor="(\w+)"[^>]*>(.*?)</text>')


def unescape(text):
    return (text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace("&apos;", "'")
            .replace("&amp;", "&"))


def drawn_blocks(svg, measure):
    """The title blocks as the SVG draws them: their lines and the extent
    (x0, y0, x1, y1) in points the lines take."""
    blocks = []
    for m in BLOCK_SVG.finditer(svg):
        block_id, x, y, family, size, anchor, body = m.groups()
        x, y, size = float(x), float(y), float(size)
        lines = [unescape(t) for t in re.findall(r"<tspan[^>]*>(.*?)</tspan>", body)]
        if not any(lines):
            continue
        widest = max(measure(line, family, size * 4 / 3) * 0.75 for line in lines)
        x0 = x - widest / 2 if anchor == "middle" else x - widest if anchor == "end" else x
        top = y - ASCENT * size
        bottom = y + LINE_STEP * size * (len(lines) - 1) + DESCENT * size
        blocks.append({"id": block_id, "lines": "\n".join(lines), "extent": (x0, top, x0 + widest, bottom)})
    return blocks


def kind_of(element_id):
    for pattern in KINDS:
        m = pattern.match(element_id)
        if m:
            return m.group(0)
    return None


def check_drawing(drawing, svg, measure, allowed=None, free_legend=False):
    """The drawing's faults; `allowed` is a (block, id start, reason) entry of
    BLOCK_EXCEPTIONS whose meetings are let pass; a `free_legend` stands
    where the user dropped it, on other texts too."""
    faults = []
    w, h = drawing["width"], drawing["height"]
    for where, v in numbers(drawing):
        if not math.isfinite(v) or abs(v) > ABSURD:
            faults.append(f"{where} is {v}")
    for token in re.findall(r"(?<![#\w.])-?(?:nan|inf)\b|(?<![#\w.])-?\d+(?:\.\d+)?(?:e[-+]?\d+)?", svg, flags=re.I):
        try:
            v = float(token)
        except ValueError:
            continue
        if not math.isfinite(v) or abs(v) > ABSURD:
            faults.append(f"the SVG holds {token}")
            break
    texts = [e for e in drawing["elements"] if e.get("visible") and e.get("text") and e["text"].get("text")]
    by_kind = {}
    for e in texts:
        if e.get("rotation"):
            continue  # a turned text's box is not its extent
        x0, y0, x1, y1 = box(e)
        slack = BLOCK_SLACK.get(e["id"], SLACK)
        if x0 < -SLACK or y0 < -slack or x1 > w + SLACK or y1 > h + slack:
            faults.append(f"{e['id']} {e['text']['text']!r} spans ({x0:.1f}, {y0:.1f}) to ({x1:.1f}, {y1:.1f}) "
                          f"on a {w} x {h} canvas")
        kind = kind_of(e["id"])
        if kind:
            by_kind.setdefault(kind, []).append(e)
    for kind, shown in by_kind.items():
        for i in range(len(shown)):
            a = box(shown[i])
            for b_e in shown[i + 1:]:
                b = box(b_e)
                dy = SLACK
                if kind == "legendText-":
                    # Legend rows stand 1.4 times the size apart while an
                    # entry's box is the font's line height, about 1.49
                    # times it: neighbours' boxes meet by up to 7 % of their
                    # height, in the leading, their letters apart.
                    dy = max(SLACK, LEGEND_ROW_MEET * min(a[3] - a[1], b[3] - b[1]))
                if a[0] + SLACK < b[2] and b[0] + SLACK < a[2] and a[1] + dy < b[3] and b[1] + dy < a[3]:
                    faults.append(f"{shown[i]['id']} {shown[i]['text']['text']!r} and {b_e['id']} "
                                  f"{b_e['text']['text']!r} overlap")
    # The legend's entries keep off every other shown text: the axis labels,
    # titles and labels beside the band the legend docks in (a title
    # block's box reaches past its text as above). A free legend reserves no
    # room: it may stand on them.
    legend = [e for e in texts if e["id"].startswith("legendText-") and not e.get("rotation")]
    others = [e for e in texts if not e["id"].startswith("legendText-") and not e.get("rotation")]
    def keep_off(firsts, seconds):
        for first in firsts:
            a = box(first)
            for other in seconds:
                b = box(other)
                m = BLOCK_SLACK.get(other["id"], SLACK)
                if a[0] + m < b[2] and b[0] + m < a[2] and a[1] + m < b[3] and b[1] + m < a[3]:
                    faults.append(f"{first['id']} {first['text']['text']!r} and {other['id']} "
                                  f"{other['text']['text']!r} overlap")
    if not free_legend:
        keep_off(legend, others)
    # Data labels and totals keep off the texts around the plot: the axis
    # labels of every side, the axis titles and the title blocks (the legend's
    # entries are checked above).
    labels = [e for e in texts if LABELS.match(e["id"]) and not e.get("rotation")]
    around = [e for e in texts if AROUND.match(e["id"]) and not e.get("rotation")]
    keep_off(labels, around)
    # The title, subtitle and footnote keep off the plot's texts: the axis
    # labels of every side (the values and the category names), the data
    # labels and the totals. A block's text is compared as the SVG sets it
    # (its lines, their widths as the SVG writer estimates them), for a
    # block drawn in other lines than it measured runs past its box.
    plot_texts = [e for e in texts if PLOT_TEXTS.match(e["id"]) and not e.get("rotation")]
    for block in drawn_blocks(svg, measure):
        a = block["extent"]
        if a[0] < BLOCK_EDGE_GAP - 1e-6 or a[2] > w - BLOCK_EDGE_GAP + 1e-6:
            faults.append(f"{block['id']} {block['lines']!r} is drawn from {a[0]:.2f} to {a[2]:.2f}, "
                          f"less than {BLOCK_EDGE_GAP} pt inside a {w} pt wide canvas")
        for other in plot_texts:
            if allowed and block["id"] == allowed[0] and other["id"].startswith(allowed[1]):
                continue
            b = box(other)
            if a[0] + SLACK < b[2] and b[0] + SLACK < a[2] and a[1] + SLACK < b[3] and b[1] + SLACK < a[3]:
                faults.append(f"{block['id']} {block['lines']!r} and {other['id']} {other['text']['text']!r} overlap")
    passes = drawing.get("padding_pass_count")
    if passes is not None and passes > MAX_PADDING_PASSES:
        faults.append(f"{passes} padding passes")
    return faults


def check_bars(doc, layout):
    """A clustered bar chart's bars end on their values on the settled axis."""
    if doc["chartType"] != "clusteredBar" or not layout.get("bars") or layout["valueAxis"].get("breaks"):
        return []
    ticks = next((a["ticks"] for a in layout.get("valueAxisLabels", []) if len(a.get("ticks", [])) >= 2), None)
    if not ticks:
        return []
    (v0, p0), (v1, p1) = (ticks[0]["value"], ticks[0]["pixel"]), (ticks[-1]["value"], ticks[-1]["pixel"])
    if v1 == v0:
        return []
    lo, hi = layout["valueAxis"]["min"], layout["valueAxis"]["max"]
    horizontal = doc.get("orientation") == "horizontal"
    rows = doc["seriesData"][1:]
    faults = []
    for bar in layout["bars"]:
        v = rows[bar["series"]][1 + bar["category"]]
        if not isinstance(v, (int, float)) or not lo <= v <= hi or not lo <= 0 <= hi:
            continue
        at = p0 + (v - v0) * (p1 - p0) / (v1 - v0)
        zero = p0 + (0 - v0) * (p1 - p0) / (v1 - v0)
        if horizontal:
            ends = (bar["x"], bar["x"] + bar["width"])
        else:
            ends = (bar["y"], bar["y"] + bar["height"])
        tolerance = 0.5 + 1e-6 * abs(p1 - p0)
        if abs(min(ends) - min(at, zero)) > tolerance or abs(max(ends) - max(at, zero)) > tolerance:
            faults.append(f"bar {bar['series']}/{bar['category']} of value {v} spans {ends[0]:.2f} to "
                          f"{ends[1]:.2f}, the axis puts it from {zero:.2f} to {at:.2f}")
    return faults


def check_legend_block(doc, layout):
    """The legend's box of the layout starts on the canvas, and ends on it
    unless it is larger than the canvas (then it starts at its corner)."""
    rect = layout.get("blocks", {}).get("legend")
    if not rect:
        return []
    w, h = doc["canvas"]["width"], doc["canvas"]["height"]
    x0, y0, x1, y1 = rect["x"], rect["y"], rect["x"] + rect["width"], rect["y"] + rect["height"]
    if (x0 < -SLACK or y0 < -SLACK or (x1 > w + SLACK and x0 > SLACK) or (y1 > h + SLACK and y0 > SLACK)):
        return [f"the layout's legend spans ({x0:.1f}, {y0:.1f}) to ({x1:.1f}, {y1:.1f}) on a {w} x {h} px canvas"]
    return []


def check_name_room(doc, drawing, layout):
    """The labels under an upright plot, all drawn yet left out (names
    crowded out or past the room under the plot; a scatter or bubble
    chart's x labels past the canvas foot or on the footnote or legend
    under them), keep no room in the bottom band."""
    labels = [e for e in drawing["elements"] if e["id"].startswith("axisLabel-bottom-")]
    if not labels or any(e.get("visible") for e in labels):
        return []
    room = sum(p["amount"] for p in layout.get("plot", {}).get("paddings", {}).get("bottom", {}).get("parts", [])
               if p["name"] == "bottomLabel" and p.get("counts"))
    what = "x labels" if doc["chartType"] in ("scatter", "bubble") else "names"
    return [f"the bottom band keeps {room:.1f} px for {what} that are all left out"] if room > SLACK else []


def check_label_room(drawing, svg, layout, measure):
    """A side of the plot whose value labels are all left out of the
    drawing, for standing on the title blocks' lines or cut to nothing but
    "..." by a canvas too small for them, keeps no room for them in its
    band, nor, when no side beside the plot draws one, over the plot for
    the top label. (Labels left out for other reasons may keep some.)"""
    faults = []
    bands = layout.get("plot", {}).get("paddings", {})
    blocks = [b["extent"] for b in drawn_blocks(svg, measure)]
    def on_block(e):
        a = box(e)
        return any(a[0] + SLACK < b[2] and b[0] + SLACK < a[2] and a[1] + SLACK < b[3] and b[1] + SLACK < a[3]
                   for b in blocks)
    # A label cut to nothing but the ellipsis has no room of its own.
    def cut_out(e):
        return e.get("text", {}).get("text") in ("...", "…")
    out = []
    for side in ("left", "right"):
        labels = [e for e in drawing["elements"] if e["id"].startswith(f"axisLabel-{side}-")]
        if not labels:
            continue
        if any(e.get("visible") for e in labels) or not (all(map(on_block, labels)) or all(map(cut_out, labels))):
            out.append(False)
            continue
        out.append(True)
        room = sum(p["amount"] for p in bands.get(side, {}).get("parts", [])
                   if p["name"] == f"{side}Label" and p.get("counts"))
        if room > SLACK:
            faults.append(f"the {side} band keeps {room:.1f} px for value labels that are all left out")
    # Nor does the band over the plot keep room for their top label.
    claim = max((c["amount"] for c in layout.get("plot", {}).get("claims", {}).get("top", [])
                 if c["id"] == "value-axis-top-label"), default=0)
    if out and all(out) and claim > SLACK:
        faults.append(f"the top band claims {claim:.1f} px for the top value label, left out")
    return faults


def valueless(doc):
    """No value but 0 in the document's grid (no positive one for a pie, whose
    slices are shares; no point with both coordinates for a scatter chart):
    a chart of nothing, which the build refuses."""
    rows = doc["seriesData"][1:]
    if doc["chartType"] in ("scatter", "bubble"):
        return not any(all(isinstance(c, (int, float)) for c in row[1:3]) for row in rows)
    cells = [c for row in rows for c in row[1:] if isinstance(c, (int, float))]
    if doc["chartType"] in ("pie", "donut"):
        return all(c <= 0 for c in cells)
    return all(c == 0 for c in cells)


def text_widths(keys, tool, work):
    """Each (text, family, size in px) key's width in px as the SVG writer
    estimates it (`kg-engine measure` without recorded widths), or the
    Failure of its measure."""
    empty = os.path.join(work, "no-recorded-widths.json")
    with open(empty, "w", encoding="utf-8") as f:
        f.write("{}")
    keys = sorted(keys)
    widths = {}
    commands = [["measure", text, family, repr(size_px), "--oracle", empty] for text, family, size_px in keys]
    for key, out in zip(keys, engine_batch(commands, tool, work)):
        if isinstance(out, Failure):
            widths[key] = out
        elif out.returncode != 0:
            widths[key] = Failure(f"measure {key[0]!r} failed: {out.stderr.strip()[:200]}")
        else:
            widths[key] = json.loads(out.stdout)["width"]
    os.remove(empty)
    return widths


def block_texts(svg):
    """The (text, family, size in px) keys the title blocks of an SVG are measured by."""
    keys = set()

    def ask(text, family, size_px):
        keys.add((text, family, size_px))
        return 0.0
    drawn_blocks(svg, ask)
    return keys


def run_seeds(tool, seeds, work, keep, canvas=None, must_settle=frozenset()):
    """Each seed's chart type, the number of documents refused before it
    and whether its layout was left unsettled (a Failure for the seeds of
    `must_settle`), or its Failure. The seeds' commands run a batch at a
    time (documents, checks, builds, layouts, text widths); a failed
    document keeps its files."""
    outcome = {}
    made = documents(tool, seeds, work, canvas)
    drawn = [seed for seed in seeds if not isinstance(made[seed], Failure)]
    for seed in seeds:
        if isinstance(made[seed], Failure):
            outcome[seed] = made[seed]
    svg_path = {seed: os.path.join(work, f"seed-{seed}.svg") for seed in drawn}
    builds = engine_batch([["build", made[seed][2], "--svg", svg_path[seed], "--json"] for seed in drawn], tool, work)
    built = {}
    for seed, out in zip(drawn, builds):
        chart_type, doc, path, refused = made[seed]
        if isinstance(out, Failure):
            outcome[seed] = out
        elif out.returncode != 0 and "no_values" in out.stderr and valueless(doc):
            outcome[seed] = (chart_type, len(refused), 0)  # nothing to draw, and told so
        elif out.returncode != 0:
            outcome[seed] = Failure(f"build failed ({out.returncode}): {out.stderr.strip()[:400]}")
        else:
            with open(svg_path[seed], encoding="utf-8") as f:
                built[seed] = (json.loads(out.stdout), f.read())
    laid_seeds = [seed for seed in built if made[seed][1]["chartType"] not in ("pie", "donut")]
    layouts = dict(zip(laid_seeds, engine_batch([["layout", made[seed][2]] for seed in laid_seeds], tool, work)))
    widths = text_widths(set().union(*(block_texts(svg) for _, svg in built.values())), tool, work)

    def measure(text, family, size_px):
        width = widths[(text, family, size_px)]
        if isinstance(width, Failure):
            raise width
        return width
    for seed, (drawing, svg) in built.items():
        chart_type, doc, path, refused = made[seed]
        try:
            canvas_key = f"{canvas[0]}x{canvas[1]}" if canvas else None
            free_legend = doc["legend"].get("position") == "free"
            faults = check_drawing(drawing, svg, measure, BLOCK_EXCEPTIONS.get((canvas_key, seed)), free_legend)
            unsettled = 1 if drawing.get("padding_unsettled") else 0
            if seed in layouts:
                laid = layouts[seed]
                if isinstance(laid, Failure):
                    raise laid
                if laid.returncode != 0:
                    raise Failure(f"layout failed ({laid.returncode}): {laid.stderr.strip()[:400]}")
                layout = json.loads(laid.stdout)
                passes = layout.get("plot", {}).get("passes")
                if passes is not None and passes > MAX_PADDING_PASSES:
                    faults.append(f"the layout took {passes} padding passes")
                faults += check_bars(doc, layout)
                faults += check_legend_block(doc, layout)
                faults += check_label_room(drawing, svg, layout, measure)
                faults += check_name_room(doc, drawing, layout)
            if faults:
                raise Failure(f"{chart_type}: " + "; ".join(faults[:6]) + (f" (and {len(faults) - 6} more)"
                                                                               if len(faults) > 6 else ""))
            if unsettled and seed in must_settle:
                raise Failure(f"{chart_type}: the padding passes left the layout unsettled")
            outcome[seed] = (chart_type, len(refused), unsettled)
        except Failure as e:
            outcome[seed] = e
    if not keep:
        for seed in seeds:
            if not isinstance(outcome[seed], Failure):
                for f in (os.path.join(work, f"seed-{seed}.json"), os.path.join(work, f"seed-{seed}.svg")):
                    if os.path.exists(f):
                        os.remove(f)
    return outcome


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True, help="the kg-engine binary")
    parser.add_argument("--work", required=True, help="a folder for the documents and drawings")
    parser.add_argument("--seeds", default="1 2 3")
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--canvas", help="WxH: every document's canvas size in px")
    parser.add_argument("--settled", default="", help="seeds whose padding passes must settle")
    args = parser.parse_args()
    canvas = None
    if args.canvas:
        m = re.fullmatch(r"(\d+(?:\.\d+)?)x(\d+(?:\.\d+)?)", args.canvas)
        if not m:
            parser.error("--canvas takes WxH, for instance 100x80")
        canvas = tuple(float(v) if "." in v else int(v) for v in m.groups())
    seeds = [int(s) for s in args.seeds.split()]
    if os.environ.get("KG_RANDOM_CHARTS_SEEDS"):
        seeds = list(range(1, int(os.environ["KG_RANDOM_CHARTS_SEEDS"]) + 1))
    os.makedirs(args.work, exist_ok=True)
    failed = 0
    types = {}
    refused = 0
    must_settle = {int(s) for s in args.settled.split()}
    unsettled = []
    outcome = run_seeds(args.tool, seeds, args.work, args.keep, canvas, must_settle)
    for seed in seeds:
        if isinstance(outcome[seed], Failure):
            failed += 1
            print(f"seed {seed}: {outcome[seed]}", file=sys.stderr)
            continue
        chart_type, n, u = outcome[seed]
        types[chart_type] = types.get(chart_type, 0) + 1
        refused += n
        if u:
            unsettled.append(seed)
    print(f"{len(seeds) - failed} of {len(seeds)} random charts drawn without a fault "
          f"({', '.join(f'{t} {n}' for t, n in sorted(types.items()))}; {refused} documents refused by check; "
          f"{len(unsettled)} layouts left unsettled by their padding passes"
          + (f": seeds {' '.join(map(str, unsettled))})" if unsettled else ")"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
