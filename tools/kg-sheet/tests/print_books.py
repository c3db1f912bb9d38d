#!/usr/bin/python3
"""Random books printed with `kg-sheet pdf BOOK OUT.pdf`, read back with
poppler (pdfinfo, pdftotext -bbox).

Each seed draws one sheet a user could type: short texts and numbers
(General, "0.00", "#,##0"), long texts that run on into empty cells or wrap,
merges, hidden rows and columns, column widths, fonts and sizes; and page
settings: paper, orientation, margins, a print area, title rows and
columns, a fixed scale or a fit to pages, manual breaks, centring, a header
naming the sheet and a footer "Page &P of &N". Every word a cell shows is
unique in the book, so each word on a page names its cell.

The pages expected are worked out here from the book's own geometry (the
saved row heights and column widths) by the pagination rules: the bands of
rows and columns, the fit scale, the titles each page repeats. Then:
  - the PDF has that many pages, each of the paper's size (orientation
    applied);
  - each shown cell's first word is on every page the cell belongs to (title
    rows and columns repeated), once, inside the cell's place on that page
    (left-aligned texts from its left edge, numbers to its right edge, a
    wrapped text's every word within its column), and inside the margins;
  - no cell's word is on a page it does not belong to, and no word of a
    hidden row or column is anywhere;
  - the visible parts of two cells' texts do not overlap (a text running on
    is cut at the next cell that holds something);
  - the header names the sheet above the top margin, the footer says
    "Page i of N" below the bottom margin on page i.
With --calc, Calc prints the same book (our xlsx of it, exported to PDF by
headless Calc) and its page count is listed beside ours: Calc's heights,
widths and fit differ, so a different count is listed, not failed.

Usage:
  print_books.py --tool KG_SHEET --work DIR [--seeds "1 2"] [--calc]
  KG_PRINT_BOOKS_SEEDS=N   runs seeds 1..N instead (the longer run)
Exit 1 when any check failed; each seed's script is kept in DIR as
seed-<N>.jsonl (its replay: kg-sheet new, then exec).
"""
import argparse
import json
import math
import os
import random
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "scripts"))
from xlsx_fixture import col_name  # noqa: E402

WORDS = ["north", "south", "east", "west", "plum", "fig", "Ünïcode", "kiwi", "oak", "Løn", "yak", "reed"]
PAPERS = {"Letter": (612, 792), "A4": (595.28, 841.89), "Legal": (612, 1008), "A5": (419.53, 595.28),
          "Executive": (522, 756), "B5": (515.91, 728.5)}
FONTS = ["Liberation Sans", "Liberation Serif", "DejaVu Sans Mono"]
# Helvetica's widths (per 1000) of the characters numbers print with.
DIGIT_WIDTH = {c: 556 for c in "0123456789#-"}
DIGIT_WIDTH.update({".": 278, ",": 278})
TOL = 1.0


def a1(col, row):
    return "%s%d" % (col_name(col), row + 1)


class Session:
    """One seed's sheet: the script, and what each cell was given."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.seed = seed
        self.steps = []
        self.cells = {}  # (row, col): {"words": [...], "kind": text|number|long|wrap}
        self.merges = []
        self.serial = 0
        self.name = "Book%d" % seed

    def step(self, command, **args):
        self.steps.append({"command": command, "args": args})

    def unique(self, word):
        """The word with a serial and a closing letter: no word is the start
        of another, so a word cut over lines or at the page's edge is no
        other cell's word."""
        self.serial += 1
        return "%s%dq" % (word, self.serial)

    def draw(self):
        rng = self.rng
        rows, cols = rng.randint(8, 90), rng.randint(3, 16)
        self.rows, self.cols = rows, cols
        self.step("sheet.rename", sheet=0, name=self.name)
        covered = set()
        for _ in range(rng.randint(0, 3)):
            r, c = rng.randrange(rows - 1), rng.randrange(cols - 1)
            h, w = rng.choice([(1, 2), (2, 1), (2, 2), (1, 3)])
            spots = {(r + i, c + j) for i in range(h) for j in range(w)}
            if spots & covered:
                continue
            covered |= spots
            self.merges.append((r, c, r + h - 1, c + w - 1))
        tops = {(m[0], m[1]) for m in self.merges}
        for r in range(rows):
            for c in range(cols):
                if (r, c) in covered and (r, c) not in tops:
                    continue
                if rng.random() > (0.9 if (r, c) in tops else 0.45):
                    continue
                self.fill(r, c)
        for m in self.merges:
            self.step("home.mergeCells", range="%s:%s" % (a1(m[1], m[0]), a1(m[3], m[2])))
        for _ in range(rng.randint(0, 4)):
            c = rng.randrange(cols)
            self.step("home.columnWidth", cols="%s:%s" % (col_name(c), col_name(c)),
                      width=rng.choice([24, 40, 90, 150, 260]))
        texts = [k for k, v in self.cells.items() if v["kind"] == "text"]
        for spot in rng.sample(texts, min(len(texts), rng.randint(0, 4))):
            if rng.random() < 0.5:
                self.step("home.fontSize", range=a1(spot[1], spot[0]), size=rng.choice([8, 14, 18, 24]))
            else:
                self.step("home.fontName", range=a1(spot[1], spot[0]), name=rng.choice(FONTS))
        self.hidden_rows = set(rng.sample(range(rows), min(rows, rng.randint(0, 3))))
        self.hidden_cols = set(rng.sample(range(cols), min(cols - 1, rng.randint(0, 2))))
        for r in sorted(self.hidden_rows):
            self.step("home.hideRows", rows="%d:%d" % (r + 1, r + 1))
        for c in sorted(self.hidden_cols):
            self.step("home.hideColumns", cols="%s:%s" % (col_name(c), col_name(c)))
        self.step("pageLayout.pageSetup", **self.page_setup())

    def fill(self, r, c):
        rng = self.rng
        at = a1(c, r)
        kind = rng.random()
        if kind < 0.45:
            word = self.unique(rng.choice(WORDS))
            self.cells[(r, c)] = {"words": [word], "kind": "text"}
            self.step("cell.set", cell=at, input=word)
        elif kind < 0.75:
            self.serial += 1
            fmt = rng.choice(["General", "0.00", "#,##0"])
            value = self.serial * 7 + rng.choice([1000, 250000])
            if fmt == "0.00":
                value += 0.25
                shown = "%.2f" % value
            elif fmt == "#,##0":
                shown = "{:,}".format(value)
            else:
                shown = str(value)
            self.cells[(r, c)] = {"words": [shown], "kind": "number", "value": value}
            self.step("cell.set", cell=at, input=repr(value))
            if fmt != "General":
                self.step("home.numberFormat", range=at, format=fmt)
        else:
            words = [self.unique(w) for w in rng.sample(WORDS, rng.randint(3, 7))]
            wrap = rng.random() < 0.4
            self.cells[(r, c)] = {"words": words, "kind": "wrap" if wrap else "long"}
            self.step("cell.set", cell=at, input=" ".join(words))
            if wrap:
                self.step("home.wrapText", range=at, on=True)

    def page_setup(self):
        rng = self.rng
        setup = {"paper": rng.choice(sorted(PAPERS)), "orientation": rng.choice(["portrait", "landscape"]),
                 "header": "&L&A", "footer": "&CPage &P of &N"}
        if rng.random() < 0.6:
            setup["margins"] = {k: rng.choice([0.2, 0.5, 0.75, 1.2]) for k in ("left", "right", "top", "bottom")}
            setup["margins"].update(header=0.1, footer=0.1)
        if rng.random() < 0.3:
            r1, c1 = rng.randrange(self.rows // 2), rng.randrange(self.cols // 2)
            r2, c2 = rng.randint(r1 + 1, self.rows - 1), rng.randint(c1 + 1, self.cols - 1)
            setup["printArea"] = "%s:%s" % (a1(c1, r1), a1(c2, r2))
        if rng.random() < 0.4:
            setup["titleRows"] = rng.choice(["1:1", "1:2"])
        if rng.random() < 0.3:
            setup["titleCols"] = "A:A"
        fit = rng.random()
        if fit < 0.25:
            setup["fitWidth"], setup["fitHeight"] = rng.choice([(1, 0), (1, 1), (2, 0), (1, 2)])
        elif fit < 0.5:
            setup["scale"] = rng.choice([40, 60, 85, 130])
        if rng.random() < 0.4:
            setup["rowBreaks"] = sorted(rng.sample(range(2, self.rows + 1), min(self.rows - 1, rng.randint(1, 3))))
        if rng.random() < 0.3:
            setup["colBreaks"] = sorted(rng.sample(range(2, self.cols + 1), min(self.cols - 1, rng.randint(1, 2))))
        if rng.random() < 0.3:
            setup["centerH"] = True
        return setup


class Geometry:
    """The saved sheet's sizes in pixels (hidden lines 0) and print settings."""

    def __init__(self, book):
        sheet = book["sheets"][0]
        self.print = sheet["print"]
        self.default_w = sheet["default_col_width"]
        self.default_h = sheet["default_row_height"]
        self.cols = {int(k): v for k, v in sheet["cols"].items()}
        self.rows = {int(k): v for k, v in sheet["rows"].items()}
        self.cells = set()
        for band in sheet["cells"]["bands"].values():
            for r, row in band["rows"].items():
                for c, cell in row.items():
                    if cell.get("value") and cell["value"].get("t") != "Empty":
                        self.cells.add((int(r), int(c)))
        self.merges = [(m["start"]["row"], m["start"]["col"], m["end"]["row"], m["end"]["col"])
                       for m in sheet["merges"]]

    def width(self, c):
        info = self.cols.get(c)
        if info and info.get("hidden"):
            return 0.0
        return info["size"] if info and info.get("size") is not None else self.default_w

    def height(self, r):
        info = self.rows.get(r)
        if info and info.get("hidden"):
            return 0.0
        return info["size"] if info and info.get("size") is not None else self.default_h


def bands(sizes, first, last, room, titles, breaks):
    """Row (or column) bands of first..last: a band ends before a manual
    break or where the next line would pass the room less the titles. Hidden
    lines never make a band (a blank page) of their own: a band holding only
    them goes on, and they join the band before them at the area's end."""
    def budget(start):
        if titles and titles[0] < start:
            return max(room - sum(sizes(i) for i in range(titles[0], min(start - 1, titles[1]) + 1)), 1)
        return max(room, 1)
    out, start, total, limit = [], first, 0.0, budget(first)
    for i in range(first, last + 1):
        h = sizes(i)
        if i > start and total > 0 and (i in breaks or total + h > limit + 0.01):
            out.append((start, i - 1))
            start, total, limit = i, 0.0, budget(i)
        if i == last:
            if total + h > 0 or not out:
                out.append((start, i))
            else:
                out[-1] = (out[-1][0], i)
            break
        total += h
    return out


def plan_pages(geo):
    p = geo.print
    pw, ph = PAPERS.get(p["paper"], (612, 792))
    if p["orientation"] == "Landscape":
        pw, ph = ph, pw
    left, right, top, bottom = (min(max(m, 0), 20) * 72 for m in p["margins"][:4])
    if pw - (left + right) < 72:
        k = max(pw - 72, 0) / max(left + right, 1)
        left, right = left * k, right * k
    if ph - (top + bottom) < 72:
        k = max(ph - 72, 0) / max(top + bottom, 1)
        top, bottom = top * k, bottom * k
    if p["print_area"]:
        a = p["print_area"]
        area = (a["start"]["row"], a["start"]["col"], a["end"]["row"], a["end"]["col"])
    else:
        spots = list(geo.cells)
        area = [min(r for r, _ in spots), min(c for _, c in spots), max(r for r, _ in spots),
                max(c for _, c in spots)]
        # A merge whose first cell prints prints whole.
        for m in geo.merges:
            if area[0] <= m[0] <= area[2] and area[1] <= m[1] <= area[3]:
                area[2], area[3] = max(area[2], m[2]), max(area[3], m[3])
        area = tuple(area)
    trows = tuple(sorted(p["title_rows"])) if p["title_rows"] else None
    tcols = tuple(sorted(p["title_cols"])) if p["title_cols"] else None

    state = {}

    def layout(scale, manual):
        room_h = max(ph - top - bottom, 36) / (scale * 0.75)
        room_w = max(pw - left - right, 36) / (scale * 0.75)
        # Titles that leave no room for a line of the default size repeat not.
        rows = trows if trows and sum(geo.height(i) for i in range(trows[0], trows[1] + 1)) + geo.default_h <= room_h \
            else None
        cols = tcols if tcols and sum(geo.width(i) for i in range(tcols[0], tcols[1] + 1)) + geo.default_w <= room_w \
            else None
        state.update(rows=rows, cols=cols, room_w=room_w)
        rb = bands(geo.height, area[0], area[2], room_h, rows, set(p["row_breaks"]) if manual else set())
        cb = bands(geo.width, area[1], area[3], room_w, cols, set(p["col_breaks"]) if manual else set())
        return rb, cb

    fit = p["fit_to"] if p["fit_to"] and tuple(p["fit_to"]) != (0, 0) else None
    if not fit:
        scale = min(max(p["scale"], 10), 400) / 100
        rb, cb = layout(scale, True)
    else:
        wide, tall = fit
        pr_w, pr_h = max(pw - left - right, 36), max(ph - top - bottom, 36)
        need_w = max(sum(geo.width(c) for c in range(area[1], area[3] + 1)) * 0.75, 1)
        need_h = max(sum(geo.height(r) for r in range(area[0], area[2] + 1)) * 0.75, 1)
        sw = wide * pr_w / need_w if wide else math.inf
        sh = tall * pr_h / need_h if tall else math.inf
        scale = min(max(min(sw, sh), 0.1), 1.0)
        for _ in range(40):
            rb, cb = layout(scale, False)
            if (not wide or len(cb) <= wide) and (not tall or len(rb) <= tall):
                break
            if scale <= 0.1:
                break
            scale = max(scale * 0.97, 0.1)
    pages = [(r, c) for c in cb for r in rb]
    return {"size": (pw, ph), "margins": (left, right, top, bottom), "scale": scale, "pages": pages,
            "title_rows": state["rows"], "title_cols": state["cols"], "area": area, "center_h": p["center_h"],
            "room_w": state["room_w"], "default_area": not p["print_area"]}


def take_overflow_columns(geo, plan, end):
    """Without a print area the last band across takes the columns a text
    runs into, as far as its pages have room: no page is added for them."""
    last = plan["pages"][-1][1]
    if end <= last[1]:
        return
    used = sum(geo.width(c) for a, b in spans(plan["title_cols"], last) for c in range(a, b + 1))
    grown = last[1]
    while grown < end and used + geo.width(grown + 1) <= plan["room_w"]:
        used += geo.width(grown + 1)
        grown += 1
    plan["pages"] = [(r, (c[0], grown) if c == last else c) for r, c in plan["pages"]]


def spans(titles, band):
    out = []
    if titles and titles[0] < band[0]:
        out.append((titles[0], min(band[0] - 1, titles[1])))
    out.append(band)
    return out


def page_places(geo, plan, page):
    """Page x of each column's left edge and y of each row's top edge, with
    the right and bottom edges, for the columns and rows the page prints."""
    s = 0.75 * plan["scale"]
    left, right, top, _ = plan["margins"]
    rspans, cspans = spans(plan["title_rows"], page[0]), spans(plan["title_cols"], page[1])
    x0 = left
    if plan["center_h"]:
        total = sum(geo.width(c) for a, b in cspans for c in range(a, b + 1))
        x0 += max(0, (max(plan["size"][0] - left - right, 36) - total * s) * 0.5)
    xs, x = {}, x0
    for a, b in cspans:
        for c in range(a, b + 1):
            xs[c] = (x, x + geo.width(c) * s)
            x += geo.width(c) * s
    ys, y = {}, top
    for a, b in rspans:
        for r in range(a, b + 1):
            ys[r] = (y, y + geo.height(r) * s)
            y += geo.height(r) * s
    return xs, ys


def read_words(pdf):
    text = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
    pages = []
    for page in re.findall(r"<page[^>]*>(.*?)</page>", text, re.S):
        words = []
        for m in re.finditer(r'<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">'
                             r'([^<]*)</word>', page):
            words.append((m.group(5).replace("&amp;", "&"), tuple(float(m.group(i)) for i in range(1, 5))))
        pages.append(words)
    return pages


def pdf_info(pdf):
    out = subprocess.run(["pdfinfo", "-f", "1", "-l", "9999", pdf], capture_output=True, text=True,
                         check=True).stdout
    count = int(re.search(r"^Pages:\s+(\d+)", out, re.M).group(1))
    sizes = [(float(w), float(h)) for w, h in re.findall(r"^Page\s+\d+ size:\s+([0-9.]+) x ([0-9.]+)", out, re.M)]
    return count, sizes


def number_text(shown, width_pt, s):
    """What a number shows in a cell of that width: its text, or "#"s when
    it does not fit (11-point Helvetica)."""
    size = 11 * s / 0.75
    room = max(0, width_pt - 4 * s)
    if sum(DIGIT_WIDTH[ch] for ch in shown) * size / 1000 <= room + 0.01:
        return shown
    return "#" * min(max(1, int(room / (556 * size / 1000))), 255)


def split_joined(text, owner):
    """`text` as two or more cells' words that touch, or None."""
    if not text:
        return []
    for k in range(len(text), 0, -1):
        if text[:k] in owner or text[:k].strip("#") == "":
            rest = split_joined(text[k:], owner)
            if rest is not None:
                return [text[:k]] + rest
    return None


def broken_word(words, target):
    """The box and pieces of `target` drawn cut over the lines of its cell:
    pieces one below the other, from one left edge."""
    for text, box in words:
        if not target.startswith(text) or text == target:
            continue
        got, boxes = text, [box]
        while got != target:
            below = [(t, b) for t, b in words if abs(b[0] - boxes[-1][0]) < 0.6 and b[1] > boxes[-1][1] + 0.5
                     and target.startswith(got + t)]
            if not below:
                break
            t, b = min(below, key=lambda w: w[1][1])
            got += t
            boxes.append(b)
        if got == target:
            return ((min(b[0] for b in boxes), boxes[0][1], max(b[2] for b in boxes), boxes[-1][3]), [])
    return None


def overflow_end(geo, plan, session, pages):
    """The last column the texts run into past the area, their widths
    measured on the pages they print on."""
    area = plan["area"]
    s = 0.75 * plan["scale"]
    first_seen = {}
    for page in pages:
        for text, box in page:
            first_seen.setdefault(text, box)
    merged = {(r, c) for m in geo.merges for r in range(m[0], m[2] + 1) for c in range(m[1], m[3] + 1)}
    end = area[3]
    for r in range(area[0], area[2] + 1):
        used = [c for c in range(area[1], area[3] + 1) if (r, c) in geo.cells]
        if not used:
            continue
        c = used[-1]
        cell = session.cells.get((r, c))
        if not cell or cell["kind"] != "long" or (r, c) in merged:
            continue
        boxes = [first_seen[w] for w in cell["words"] if w in first_seen]
        if not boxes or cell["words"][0] not in first_seen:
            continue
        # Words past the page's edge are not read: their width is guessed
        # from the letters read.
        read = " ".join(cell["words"][:len(boxes)])
        extra = (boxes[-1][2] - boxes[0][0]) * len(" ".join(cell["words"])) / len(read) / s + 4 - geo.width(c)
        k = c
        while extra > 0 and k < 16383 and (r, k + 1) not in geo.cells and (r, k + 1) not in merged:
            k += 1
            extra -= geo.width(k)
        end = max(end, k)
    return end


def check_seed(tool, work, seed, faults, calc):
    session = Session(seed)
    session.draw()
    where = "seed %d" % seed
    script = os.path.join(work, "seed-%d.jsonl" % seed)
    with open(script, "w", encoding="utf-8") as f:
        for step in session.steps:
            f.write(json.dumps(step, ensure_ascii=False) + "\n")
    book = os.path.join(work, "seed-%d.json" % seed)
    pdf = os.path.join(work, "seed-%d.pdf" % seed)
    for path in (book, pdf):
        if os.path.exists(path):
            os.remove(path)
    subprocess.run([tool, "new", book], capture_output=True, check=True)
    done = subprocess.run([tool, "exec", book, "--script", script], capture_output=True, text=True)
    for n, line in enumerate(done.stdout.splitlines()):
        if '"error"' in line:
            faults.append("%s: step %d %s refused: %s" % (where, n + 1, json.dumps(session.steps[n]), line))
    if done.returncode != 0:
        faults.append("%s: kg-sheet exec ended with %d: %s" % (where, done.returncode, done.stderr[-2000:]))
        return None
    done = subprocess.run([tool, "pdf", book, pdf], capture_output=True, text=True)
    if done.returncode != 0:
        faults.append("%s: kg-sheet pdf ended with %d: %s" % (where, done.returncode, done.stderr[-2000:]))
        return None
    with open(book, encoding="utf-8") as f:
        geo = Geometry(json.load(f))
    plan = plan_pages(geo)
    count, sizes = pdf_info(pdf)
    n = len(plan["pages"])
    if count != n:
        faults.append("%s: %d pages, expected %d (scale %.3f, bands %s)" % (where, count, n, plan["scale"],
                                                                         plan["pages"]))
    for i, size in enumerate(sizes):
        if abs(size[0] - plan["size"][0]) > 0.5 or abs(size[1] - plan["size"][1]) > 0.5:
            faults.append("%s: page %d is %s, expected %s" % (where, i + 1, size, plan["size"]))
    pages = read_words(pdf)
    if plan["default_area"]:
        take_overflow_columns(geo, plan, overflow_end(geo, plan, session, pages))
    owner = {}
    for spot, cell in session.cells.items():
        for w in cell["words"]:
            owner[w] = spot
    merge_of = {(m[0], m[1]): m for m in geo.merges}
    inside = {}
    for m in geo.merges:
        for r in range(m[0], m[2] + 1):
            for c in range(m[1], m[3] + 1):
                inside[(r, c)] = m
    s = 0.75 * plan["scale"]
    left, right, top, bottom = plan["margins"]
    pw, ph = plan["size"]
    for index, page in enumerate(plan["pages"][:len(pages)]):
        at = "%s page %d" % (where, index + 1)
        words = pages[index]
        xs, ys = page_places(geo, plan, page)
        seen, joined = {}, set()
        # A word running past the page's edge (a text running on, cut where
        # its page ends) is read without its letters past the edge.
        cut = [(t, b) for t, b in words if b[2] > pw - 0.5]
        words = [(t, b) for t, b in words if b[2] <= pw - 0.5]
        for text, box in words:
            parts = split_joined(text, owner) if text not in owner else None
            if parts:
                # Texts that touch (one cut at the next cell) read as one word.
                for part in parts:
                    seen.setdefault(part, []).append(box)
                    joined.add(part)
            else:
                seen.setdefault(text, []).append(box)
        # A wrapped word wider than its column is cut into pieces, one a line.
        pieces = {}
        for spot, cell in session.cells.items():
            if cell["kind"] != "wrap" or spot[1] not in xs or spot[0] not in ys:
                continue
            for w in cell["words"]:
                if w not in seen:
                    box = broken_word([(t, b) for t, b in words if xs[spot[1]][0] - TOL <= b[0] <= xs[spot[1]][1]
                                       and ys[spot[0]][0] - TOL <= b[1] <= ys[spot[0]][1]], w)
                    if box:
                        seen[w] = [box[0]]
                        for t in box[1]:
                            pieces[t] = True
        # The footer and header: the words no cell shows, above and below
        # the page's middle.
        # The header's and footer's lines stand on their baselines (10-point
        # text, the header and footer margins).
        head_y = geo.print["margins"][4] * 72 + 8
        foot_y = ph - geo.print["margins"][5] * 72 - 2.2
        want = ["Page", str(index + 1), "of", str(n)]
        # (Pieces of a text cut at a row past the page's room may stand there.)
        foot = [t for t, b in words if b[1] <= foot_y <= b[3] and t not in owner and
                not (any(t in w for w in owner) and abs((b[0] + b[2]) / 2 - pw / 2) > 40)]
        if foot != want:
            faults.append("%s: footer %s, expected %s" % (at, foot, want))
        head = [(t, b) for t, b in words if b[1] <= head_y <= b[3] and t not in owner]
        if [t for t, _ in head] != [session.name] or abs(head[0][1][0] - left) > TOL:
            faults.append("%s: header %s, expected %s at x %.1f" % (at, head, session.name, left))
        visible = []
        for spot, cell in session.cells.items():
            r, c = spot
            merge = merge_of.get(spot)
            last_r, last_c = (merge[2], merge[3]) if merge else (r, c)
            on_page = r in ys and c in xs
            # A merge shows while any of its columns and rows does.
            shown = sum(geo.width(k) for k in range(c, last_c + 1)) > 0 and \
                sum(geo.height(k) for k in range(r, last_r + 1)) > 0
            first = cell["words"][0]
            if cell["kind"] == "number":
                width = sum(geo.width(k) for k in range(c, last_c + 1)) * s
                first = number_text(first, width, s)
                if first.startswith("#"):
                    continue
            found = seen.get(first, [])
            if merge and not on_page:
                continue  # a merge begun on another page may show its text cut here
            if not (on_page and shown):
                if found:
                    faults.append("%s: %s (%s) shows '%s', which is not on this page%s" % (
                        at, a1(c, r), cell["kind"], first, " (hidden)" if not shown else ""))
                continue
            x1 = xs[c][0]
            x2 = xs[last_c][1] if last_c in xs else x1 + sum(geo.width(k) for k in range(c, last_c + 1)) * s
            y1 = ys[r][0]
            y2 = ys[last_r][1] if last_r in ys else y1 + sum(geo.height(k) for k in range(r, last_r + 1)) * s
            # A merge cut by the page's end is placed whole, its text cut
            # there; so is a row taller, or a column wider, than the room.
            whole = (not merge or (last_r in ys and last_c in xs)) and y2 <= ph - bottom + TOL and \
                x2 <= pw - right + TOL
            if not found and (not whole or any(first.startswith(t) and b[0] < pw - 2 * s for t, b in cut)):
                continue
            if len(found) != 1:
                faults.append("%s: %s (%s) '%s' found %d times" % (at, a1(c, r), cell["kind"], first, len(found)))
                continue
            box = found[0]
            if first in joined:
                continue
            if cell["kind"] == "number":
                ok = abs(box[2] - (x2 - 2 * s)) <= TOL
            else:
                ok = abs(box[0] - (x1 + 2 * s)) <= TOL
            # A wrapped text taller than its row (widened after it was
            # typed) is cut at the row's edges: only its side is checked.
            tall = cell["kind"] == "wrap"
            if not ok or (not tall and (box[1] < y1 - TOL or box[3] > y2 + TOL)):
                faults.append("%s: %s (%s) '%s' at %s, its cell spans x %.1f..%.1f y %.1f..%.1f" % (
                    at, a1(c, r), cell["kind"], first, box, x1, x2, y1, y2))
            if whole and (box[0] < left - TOL or (not tall and (box[1] < top - TOL or box[3] > ph - bottom + TOL))):
                faults.append("%s: %s '%s' at %s is outside the margins" % (at, a1(c, r), first, box))
            if cell["kind"] == "wrap":
                for w in cell["words"][1:]:
                    for b in seen.get(w, []):
                        if b[0] < x1 - TOL or b[2] > x2 + TOL:
                            faults.append("%s: %s wrapped word '%s' at %s leaves x %.1f..%.1f" % (
                                at, a1(c, r), w, b, x1, x2))
            # The part of the text that shows: up to the next column that
            # holds something (a long text runs on), within the page's columns.
            reach = x2
            if cell["kind"] == "long" and not merge:
                k = c + 1
                while k in xs and (r, k) not in geo.cells and (r, k) not in inside:
                    reach = xs[k][1]
                    k += 1
            boxes = [b for w in cell["words"] for b in seen.get(w, [])]
            if cell["kind"] == "number":
                boxes = [box]
            vx1, vx2 = min(b[0] for b in boxes), min(max(b[2] for b in boxes), reach)
            vy1, vy2 = max(min(b[1] for b in boxes), y1), min(max(b[3] for b in boxes), y2)
            visible.append((a1(c, r), (vx1, vy1, vx2, vy2)))
        for i, (name_a, a) in enumerate(visible):
            for name_b, b in visible[i + 1:]:
                if min(a[2], b[2]) - max(a[0], b[0]) > TOL and min(a[3], b[3]) - max(a[1], b[1]) > TOL:
                    faults.append("%s: the texts of %s %s and %s %s overlap" % (at, name_a, a, name_b, b))
    result = {"pages": count, "calc": None}
    if calc:
        xlsx = os.path.join(work, "seed-%d.xlsx" % seed)
        subprocess.run([tool, "convert", book, xlsx], capture_output=True, check=True)
        result["calc"] = calc(xlsx, os.path.join(work, "seed-%d.calc.pdf" % seed))
    return result


class CalcPrinter:
    def __init__(self):
        import calc_bridge as bridge
        self.bridge = bridge
        self.office, ctx = bridge.connect()
        self.desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)

    def __call__(self, xlsx, pdf):
        doc = self.bridge.open_document(self.desktop, xlsx)
        self.bridge.store_and_close(doc, pdf, "calc_pdf_Export")
        return pdf_info(pdf)[0]

    def end(self):
        self.bridge.end_office(self.office)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--seeds", default="1 2")
    parser.add_argument("--calc", action="store_true")
    options = parser.parse_args()
    seeds = [int(s) for s in options.seeds.split()]
    if os.environ.get("KG_PRINT_BOOKS_SEEDS"):
        seeds = list(range(1, int(os.environ["KG_PRINT_BOOKS_SEEDS"]) + 1))
    os.makedirs(options.work, exist_ok=True)
    faults = []
    calc = CalcPrinter() if options.calc else None
    try:
        for seed in seeds:
            before = len(faults)
            result = check_seed(options.tool, options.work, seed, faults, calc)
            line = "seed %d: %d faults" % (seed, len(faults) - before)
            if result:
                line += ", %d pages" % result["pages"]
                if result["calc"] is not None:
                    line += ", Calc %d%s" % (result["calc"], "" if result["calc"] == result["pages"] else " (differs)")
            print(line)
    finally:
        if calc:
            calc.end()
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
