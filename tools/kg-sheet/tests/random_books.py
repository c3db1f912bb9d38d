#!/usr/bin/python3
"""Random workbooks through LibreOffice Calc, both ways, through
`kg-sheet exec BOOK --script S.jsonl --out BOOK.xlsx`.

Each seed draws a session a user could type: two to four sheets with odd
names (an apostrophe, spaces, digits, a cell's address, letters beyond
ASCII, 31 characters), cells of every kind (numbers near the limits of a
double, long texts, texts that look like numbers, dates or formulas,
booleans, errors, dates, times, percentages), formulas (references across
sheets, defined names, ranges, array formulas, functions Calc 7.4 and we
both have; every formula refers only to cells before it, so no cycle),
formats (number formats, fonts, fills, borders, merges, hidden rows and
columns, column widths), validations and conditional formats. The session
runs as one script; the book is saved as xlsx. Then:

1. Calc opens our xlsx and calculates every formula itself: it has the same
   sheets, in order, and every cell the same value as ours (numbers to
   1e-9 relative), a formula where we have one, the merges, the hidden
   rows and columns, the column widths (to a pixel), the fonts, fills and
   number formats (a number typed into a cell of one shows as ours shows
   it), the validations and the conditional formats.
2. Calc saves that book as xlsx and as ods; we open both, and find what we
   wrote: the sheets, every value, every formula's text (xlsx; the ods's
   read back as ours), the names, merges, hidden lines, widths, styles,
   validations and conditional formats (nothing lost).
3. The reverse: Calc makes a book of random content (values, texts,
   formulas, a merge, a hidden column, bold cells, odd sheet names) and
   saves it as xlsx, ods and csv; we open each and find Calc's values.

Usage:
  random_books.py --tool KG_SHEET --work DIR [--seeds "1 2"] [--cells N] [--every-known]
  random_books.py --check-reasons   each known difference's claim against a table of cells
  KG_RANDOM_BOOKS_SEEDS=N   runs seeds 1..N instead (the longer run)
  KG_RANDOM_BOOKS_CELLS=N   cells per sheet (default 24)
A failure prints each mismatch with the seed; the session's script is kept
as seed-<N>.jsonl in the work folder (its replay: kg-sheet new, then exec).
Exit 1 when any check failed.
"""
import argparse
import datetime
import decimal
import json
import math
import os
import random
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "scripts"))
import calc_bridge as bridge  # noqa: E402
from xlsx_fixture import col_name  # noqa: E402

ODD_NAMES = ["Data", "It's", "Sheet 2", "2026", "A1", "Ünïcode ✓", "x" * 31, "Q1-Q2", "(a)", "Summe+",
             "Løn & skat", "日本", "Ä Ö", "a.b"]
ERROR_NAMES = {"Null": "#NULL!", "Div0": "#DIV/0!", "Value": "#VALUE!", "Ref": "#REF!", "Name": "#NAME?",
               "Num": "#NUM!", "NA": "#N/A", "Calc": "#CALC!", "Circ": "#CIRC!", "Spill": "#SPILL!",
               "GettingData": "#GETTING_DATA"}
NUMBERS = ["0", "1", "-1", "42", "3.14159", "-0.5", "1e308", "-1.7976931348623157e308", "2.2250738585072014e-308",
           "1e-300", "9007199254740993", "123456789012345", "0.1", "1e15", "99999999999", "-7.25", "1000000",
           "0.30000000000000004", "6.02214076e23"]
TEXTS = ["North", "", "  spaced  ", "Ünïcode ✓ 日本", "a" * 300, "line one", "'0012", "'1/2/2026", "'TRUE",
         "'=not a formula", "'12.50", "'1e5", "'#N/A", "x&y<z>\"q\"", "Tab\there", "'-0", "'00:30"]
TYPED = ["TRUE", "FALSE", "#N/A", "#DIV/0!", "#VALUE!", "2026-03-01", "1/15/2026", "12:30", "23:59:59",
         "12.5%", "$1,234.50", "1,000", "-5%", "2026-02-29 08:15"]
NUMBER_FORMATS = ["0.00", "#,##0", "0%", "0.00E+00", "yyyy-mm-dd", "[h]:mm:ss", "@", "# ?/?",
                  "\"$\"#,##0.00;[Red]-\"$\"#,##0.00", "0.000", "dd mmm yyyy", "#,##0.0,\"k\"", "mm:ss.0",
                  "General", "0.0%", "[Red]0.00", "0.00;(0.00)", "hh:mm AM/PM", "dddd", "mmmm yyyy", "##0.0E+0",
                  "# ?/8", "# ??/??", "000000", "0.00\" units\"", "#,##0.00 [$€-407]", "[<1000]0;0.0,\"k\""]
FONTS = ["Liberation Sans", "Liberation Serif", "DejaVu Sans Mono", "Carlito"]
BORDERS = ["all", "outside", "thickOutside", "bottom", "doubleBottom", "topBottom", "inside"]
COLS, ROWS = 6, 10


def a1(col, row):
    return "%s%d" % (col_name(col), row + 1)


def quoted(sheet):
    if sheet.replace("_", "a").isalnum() and sheet.isascii() and not sheet[0].isdigit() and not looks_like_cell(sheet):
        return sheet
    return "'" + sheet.replace("'", "''") + "'"


def looks_like_cell(name):
    letters = name.rstrip("0123456789")
    return letters != name and letters.isalpha() and len(letters) <= 3


class Session:
    """One seed's book: the script and what it means to put where."""

    def __init__(self, seed, cells):
        self.rng = random.Random(seed)
        self.cells = cells
        self.steps = []
        self.sheets = []
        self.names = []
        self.inputs = {}  # (sheet, row, col): what was typed there

    def step(self, command, **args):
        self.steps.append({"command": command, "args": args})

    def draw(self):
        rng = self.rng
        count = rng.randint(2, 4)
        self.sheets = rng.sample(ODD_NAMES, count)
        for i, name in enumerate(self.sheets):
            self.step("sheet.rename", sheet=i, name=name)
        for s, sheet in enumerate(self.sheets):
            spots = sorted(rng.sample([(r, c) for r in range(ROWS) for c in range(COLS)], self.cells))
            for r, c in spots:
                content = self.content(s, r, c)
                self.inputs[(sheet, r, c)] = content["input"]
                self.step("cell.set", sheet=sheet, cell=a1(c, r), **content)
            if s == 0:
                self.name_steps()
            for _ in range(rng.randint(2, 6)):
                self.format_step(sheet)
        self.step("sheet.activate", sheet=0)

    def content(self, s, r, c):
        rng = self.rng
        kind = rng.random()
        if kind < 0.3:
            return {"input": rng.choice(NUMBERS)}
        if kind < 0.45:
            return {"input": rng.choice(TEXTS)}
        if kind < 0.55:
            return {"input": rng.choice(TYPED)}
        formula = self.formula(s, r, c)
        if formula is None:
            return {"input": rng.choice(NUMBERS)}
        if formula.startswith("{"):
            return {"input": formula[1:], "array": True}
        return {"input": formula}

    def earlier_range(self, s, r, c, size=True):
        """A cell or range wholly before (r, c) on this sheet, or anywhere on
        an earlier sheet, with its sheet prefix when on another sheet."""
        rng = self.rng
        if s > 0 and rng.random() < 0.35:
            other = rng.randrange(s)
            prefix = quoted(self.sheets[other]) + "!"
            top, bottom = 0, ROWS - 1
        else:
            if r == 0:
                return None
            prefix = ""
            top, bottom = 0, r - 1
        r1 = rng.randint(top, bottom)
        c1 = rng.randrange(COLS)
        if not size:
            return prefix + a1(c1, r1)
        r2 = rng.randint(r1, bottom)
        c2 = rng.randint(c1, COLS - 1)
        return prefix + a1(c1, r1) + ":" + a1(c2, r2)

    def formula(self, s, r, c):
        rng = self.rng
        x = self.earlier_range(s, r, c, size=False)
        y = self.earlier_range(s, r, c, size=False)
        area = self.earlier_range(s, r, c)
        if x is None or y is None or area is None:
            return None
        n = rng.choice(["2", "0", "-3", "0.5", "1e300"])
        forms = [
            "=%s+%s" % (x, y), "=%s*%s" % (x, n), "=%s/%s" % (x, y), "=%s-%s" % (x, y), "=-%s^2" % x,
            "=SUM(%s)" % area, "=AVERAGE(%s)" % area, "=COUNT(%s)" % area, "=COUNTA(%s)" % area,
            "=MAX(%s)" % area, "=MIN(%s)" % area, "=PRODUCT(%s)" % area, "=COUNTIF(%s,\">0\")" % area,
            "=SUMIF(%s,\"<>0\")" % area, "=IF(%s>%s,\"up\",\"down\")" % (x, y), "=IFERROR(1/%s,\"none\")" % x,
            "=ROUND(%s,2)" % x, "=ABS(%s)" % x, "=MOD(%s,7)" % x, "=INT(%s)" % x, "=SQRT(ABS(%s))" % x,
            "=LEN(%s)" % x, "=UPPER(%s)" % x, "=LEFT(%s,3)" % x, "=%s&\"-\"&%s" % (x, y),
            "=CONCATENATE(%s,%s)" % (x, y), "=TEXT(%s,\"0.00\")" % x, "=ISNUMBER(%s)" % x, "=ISTEXT(%s)" % x,
            "=ISERROR(%s)" % x, "=AND(%s>0,%s<0)" % (x, y), "=NOT(%s)" % x, "=%s=%s" % (x, y),
            "=VALUE(\"12.5\")+%s" % x, "=DATE(2026,1,31)+1", "=YEAR(%s)" % x, "=EXACT(%s,%s)" % (x, y),
            "=INDEX(%s,1,1)" % area, "=ROWS(%s)*COLUMNS(%s)" % (area, area), "=SUMPRODUCT(%s,%s)" % (area, area),
            "=MATCH(%s,%s,0)" % (x, area), "=TRIM(%s)" % x, "=REPT(\"ab\",3)", "=PI()*%s" % x,
            "=STDEV(%s)" % area, "=MEDIAN(%s)" % area, "=LARGE(%s,1)" % area, "=1/0", "=NA()",
            "=\"text \"&%s" % x, "=SUBSTITUTE(%s,\"a\",\"b\")" % x, "=POWER(%s,2)" % x, "=EXP(%s)" % x,
            "{=SUM(%s*2)" % area, "{=MAX(ABS(%s))" % area,
            # Slices, case, searches (a wildcard among them) and a number's
            # text with its grouping.
            "=MID(%s,2,3)" % x, "=RIGHT(%s,2)" % x, "=LOWER(%s)" % x, "=PROPER(%s)" % x,
            "=FIND(\"e\",%s)" % x, "=SEARCH(\"N?r\",%s)" % x, "=REPLACE(%s,2,3,\"_\")" % x, "=CODE(%s)" % x,
            "=T(%s)" % x, "=N(%s)" % x, "=FIXED(%s,1)" % x, "=TEXTJOIN(\"|\",TRUE,%s)" % area,
            # Rounding to a place or a multiple, signs and logarithms.
            "=ROUNDUP(%s,1)" % x, "=ROUNDDOWN(%s,-1)" % x, "=TRUNC(%s,1)" % x, "=SIGN(%s)" % x,
            "=LN(ABS(%s))" % x, "=LOG10(ABS(%s))" % x, "=CEILING(%s,0.5)" % x, "=EVEN(%s)" % x,
            "=QUOTIENT(%s,3)" % x, "=SUMSQ(%s)" % area,
            # Conditional aggregates and order statistics.
            "=AVERAGEIF(%s,\">0\")" % area, "=COUNTBLANK(%s)" % area, "=COUNTIF(%s,\"*a*\")" % area,
            "=SUMIFS(%s,%s,\">=1\")" % (area, area), "=MAXIFS(%s,%s,\"<100\")" % (area, area),
            "=SMALL(%s,1)" % area, "=VAR(%s)" % area, "=AVERAGEA(%s)" % area, "=RANK(%s,%s)" % (x, area),
            # Truth, kinds and choices.
            "=OR(%s>0,%s<0)" % (x, y), "=CHOOSE(2,%s,%s)" % (x, y), "=ISBLANK(%s)" % x, "=ISNA(%s)" % x,
            "=ISLOGICAL(%s)" % x, "=IFNA(%s,\"na\")" % x,
            # Lookups and positions.
            "=VLOOKUP(%s,%s,1,FALSE)" % (x, area), "=HLOOKUP(%s,%s,1,FALSE)" % (x, area),
            "=INDEX(%s,ROWS(%s),1)" % (area, area), "=ROW(%s)*COLUMN(%s)" % (x, x),
            # Dates, times and a payment.
            "=MONTH(%s)" % x, "=DAY(%s)" % x, "=WEEKDAY(%s)" % x, "=HOUR(%s)" % x,
            "=DATEVALUE(\"2026-03-01\")", "=TIME(25,61,0)", "=EDATE(DATE(2026,1,31),1)", "=PMT(0.05,12,%s)" % x,
        ]
        if self.names:
            name, refers = rng.choice(self.names)
            # A range name times 2 would spill, which Calc 7.4 cannot.
            forms += (["=SUM(%s)" % name, "=INDEX(%s,2,2)*2" % name] if ":" in refers
                      else ["=%s*2" % name, "=%s+1" % name])
        return rng.choice(forms)

    def plain_numbers(self, sheet, r1, c1, r2, c2):
        """No cell of the area holds a formula, a number below 1e-100 or one
        of 1e300 or more."""
        for r in range(r1, r2 + 1):
            for c in range(c1, c2 + 1):
                typed = self.inputs.get((sheet, r, c), "")
                if typed.startswith("="):
                    return False
                try:
                    if 0 < abs(float(typed)) < 1e-100 or abs(float(typed)) >= 1e300:
                        return False
                except ValueError:
                    pass
        return True

    def name_steps(self):
        first = quoted(self.sheets[0])
        for name, refers in (("Rate", "=%s!$A$1" % first), ("Block", "=%s!$A$1:$C$4" % first)):
            if self.rng.random() < 0.7:
                self.step("formulas.defineName", name=name, refersTo=refers)
                self.names.append((name, refers))

    def format_step(self, sheet):
        rng = self.rng
        self.step("sheet.activate", sheet=sheet)
        r1, c1 = rng.randrange(ROWS), rng.randrange(COLS)
        r2, c2 = min(ROWS - 1, r1 + rng.randint(0, 3)), min(COLS - 1, c1 + rng.randint(0, 2))
        area = a1(c1, r1) + ":" + a1(c2, r2)
        kind = rng.randrange(13)
        if kind == 0:
            code = rng.choice(NUMBER_FORMATS)
            if "?/" in code and not self.plain_numbers(sheet, r1, c1, r2, c2):
                # Calc 7.4 hangs showing a number near 1e-300 as a fraction,
                # and aborts showing -1.7976931348623157e308 so: fractions go
                # only where no cell can hold either.
                code = "0.00"
            self.step("home.numberFormat", range=area, code=code)
        elif kind == 1:
            self.step("home.bold", range=area)
        elif kind == 2:
            self.step("home.fontName", range=area, name=rng.choice(FONTS))
        elif kind == 3:
            self.step("home.fontSize", range=area, size=rng.choice([8, 10, 14, 20, 36]))
        elif kind == 4:
            self.step("home.fillColor", range=area, color="#%06X" % rng.randrange(1 << 24))
        elif kind == 5:
            self.step("home.borders", range=area, preset=rng.choice(BORDERS))
        elif kind == 6:
            self.step("home.mergeCells", range=a1(c1, r1) + ":" + a1(min(COLS - 1, c1 + 1), r2))
        elif kind == 7:
            self.step("home.hideRows", rows="%d:%d" % (r1 + 1, r1 + 1 + rng.randint(0, 1)))
        elif kind == 8:
            col = col_name(c1)
            self.step("home.hideColumns", cols=col + ":" + col)
        elif kind == 9:
            col = col_name(c1)
            self.step("home.columnWidth", cols=col + ":" + col_name(c2), width=rng.choice([20, 48, 64, 100, 250]))
        elif kind == 10:
            self.step("data.validation", **rng.choice([
                {"range": area, "type": "whole", "operator": "between", "formula1": "0", "formula2": "100"},
                {"range": area, "type": "list", "formula1": "\"a,b,c\""},
                {"range": area, "type": "decimal", "operator": "greater", "formula1": "1.5"},
                {"range": area, "type": "textLength", "operator": "lessOrEqual", "formula1": "10"},
                {"range": area, "type": "custom", "formula1": "=%s>0" % a1(c1, r1)}]))
        elif kind == 11:
            self.step("home.conditionalFormat", range=area, rule=rng.choice([
                {"type": "cellIs", "operator": "greater", "value": 10, "preset": "lightRedFillDarkRedText"},
                {"type": "expression", "formula": "%s>1" % a1(c1, r1), "preset": "greenFill"},
                {"type": "colorScale", "colors": ["#63BE7B", "#FFEB84", "#F8696B"]},
                {"type": "dataBar", "color": "#5B9BD5"},
                {"type": "containsText", "text": "a", "preset": "redText"},
                {"type": "top10", "rank": 3, "preset": "yellowFillDarkYellowText"}]))
        else:
            self.step("home.italic", range=area)


def run(args, what):
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s: exit %d\n%s\n%s" % (what, done.returncode, done.stdout[-2000:], done.stderr[-2000:]))
    return done.stdout


def shown_texts(tool, path, sheets):
    """{sheet: {(row, col): text}} as we show the cells (sheet.read with
    formatted texts), for the first rows and columns of each sheet."""
    script = "".join(json.dumps({"command": "sheet.read", "args": {
        "sheet": name, "range": "A1:%s" % a1(COLS + 1, ROWS + 1), "formatted": True}}, ensure_ascii=False) + "\n"
        for name in sheets)
    done = subprocess.run([tool, "exec", path, "--script", "-"], input=script, capture_output=True, text=True)
    shown = {}
    for name, line in zip(sheets, done.stdout.splitlines()):
        rows = (json.loads(line).get("result") or {}).get("values") or []
        shown[name] = {(r, c): text for r, row in enumerate(rows) for c, text in enumerate(row)}
    return shown


class Ours:
    """A book as we read it: `kg-sheet convert FILE X.json`, then its
    sheets, cells (value, formula), styles and sheet features."""

    def __init__(self, tool, path, work):
        out = os.path.join(work, os.path.basename(path) + ".json")
        if os.path.exists(out):
            os.remove(out)
        run([tool, "convert", path, out], "kg-sheet convert %s" % path)
        with open(out, encoding="utf-8") as f:
            self.book = json.load(f)
        styles = self.book.get("styles") or {}
        self.styles = styles.get("styles", []) if isinstance(styles, dict) else styles
        self.sheets = [s["name"] for s in self.book["sheets"]]

    def sheet(self, name):
        return self.book["sheets"][self.sheets.index(name)]

    def cells(self, name):
        """{(row, col): cell} of the sheet's stored cells."""
        found = {}
        for band in self.sheet(name)["cells"].get("bands", {}).values():
            for r, row in band.get("rows", {}).items():
                for c, cell in row.items():
                    found[(int(r), int(c))] = cell
        return found

    def style(self, cell):
        i = cell.get("style")
        return self.styles[i] if isinstance(i, int) and 0 <= i < len(self.styles) else {}

    def lines(self, name, axis):
        """{index: (hidden, size)} of the sheet's rows or columns."""
        return {int(i): (bool(e.get("hidden")), e.get("size"))
                for i, e in (self.sheet(name).get(axis) or {}).items() if isinstance(e, dict)}

    def merges(self, name):
        return sorted((m["start"]["row"], m["start"]["col"], m["end"]["row"], m["end"]["col"])
                      for m in self.sheet(name).get("merges") or [])

    def names(self):
        return sorted(n["name"] for n in self.book.get("names") or [] if not n["name"].startswith("_"))


def our_value(cell):
    """A cell's value as (kind, content): "n" a number, "s" a text, "e" an
    error's text, "" empty; a boolean is the number Calc holds."""
    value = cell.get("value") or {}
    t, v = value.get("t"), value.get("v")
    if t == "Number":
        return ("n", v)
    if t == "Bool":
        return ("n", 1.0 if v else 0.0)
    if t == "Error":
        return ("e", ERROR_NAMES.get(v, v))
    if t == "Text":
        return ("s", v) if v != "" else ("", None)
    if t in (None, "Empty"):
        return ("", None)
    return ("s", str(v))


def same_value(a, b):
    if a[0] != b[0]:
        return False
    if a[0] == "n":
        x, y = a[1], b[1]
        return x == y or math.isclose(x, y, rel_tol=1e-9, abs_tol=1e-300)
    return a[1] == b[1]


# Calc's error codes (cell.getError()) by the error they show as.
CALC_ERRORS = {532: "#DIV/0!", 503: "#NUM!", 519: "#VALUE!", 502: "#VALUE!", 504: "#VALUE!", 524: "#REF!",
               525: "#NAME?", 32767: "#N/A", 526: "#NULL!", 533: "#NULL!", 511: "#VALUE!", 522: "#CIRC!"}


def calc_value(cell):
    from com.sun.star.table.CellContentType import EMPTY, VALUE, TEXT
    kind = cell.getType()
    if kind == EMPTY:
        return ("", None)
    if kind == VALUE:
        return ("n", cell.getValue())
    if kind == TEXT:
        text = cell.getString()
        return ("s", text) if text != "" else ("", None)
    error = cell.getError()
    if error:
        return ("e", CALC_ERRORS.get(error, "Err:%d" % error))
    if cell.FormulaResultType2 == 2:  # com.sun.star.sheet.FormulaResult.STRING
        text = cell.getString()
        return ("s", text) if text != "" else ("", None)
    return ("n", cell.getValue())


def px(hundredths_mm):
    return hundredths_mm * 96.0 / 2540.0


class Report:
    """The mismatches found, and those that are Calc's known differences
    (counted and shown, not failing: `KNOWN` says why each is Calc's)."""

    def __init__(self):
        self.faults = []
        self.known = {}
        # The cells whose values differ, by the comparison they were found
        # in, so that a formula reading one is known to follow it.
        self.scope = ""
        self.differing = set()

    def differs(self, sheet, row, col):
        self.differing.add((self.scope, (sheet, row, col)))

    def follows(self, formula, sheet, book):
        """Whether the formula reads a cell whose value differs."""
        return bool(formula) and any((self.scope, cell) in self.differing
                                     for cell in references(formula, sheet, book.sheets))

    def passes_on(self, mine, theirs, formula, sheet, book, row, col):
        """A value within the tolerance yet not the same, of a formula that
        reads a differing cell, differs too: a formula reading it may show
        its last digits (its text)."""
        if mine != theirs and self.follows(formula, sheet, book):
            self.differs(sheet, row, col)

    def fault(self, where, text, known=None):
        if known:
            self.known.setdefault(known, []).append("%s: %s" % (where, text))
        else:
            self.faults.append("%s: %s" % (where, text))


KNOWN = {
    "aggregate of no numbers":
        "MEDIAN(A1:B2), LARGE(A1:B2,1) and SMALL(A1:B2,1) over cells holding no number and no error (only texts and empty "
        "cells) are #NUM! in the package's own program and ours, #VALUE! in Calc",
    "boolean as a formula":
        "Calc holds a TRUE or FALSE cell as the formula =TRUE() or =FALSE(), and writes it so, as it writes "
        "TRUE and FALSE in a formula (VLOOKUP(A1,B1:C2,1,FALSE()))",
    "metric-compatible font":
        "Calc's package export names Liberation Sans, Serif and Mono by the fonts they stand for "
        "(Arial, Times New Roman, Courier New)",
    "formula result format":
        "Calc gives a formula cell of the General format the format of the cells it refers to, and "
        "writes that format into the files it saves",
    "solid fill background":
        "Calc writes a background colour with a solid fill, which a solid fill never shows",
    "ods formulas and features":
        "our ods reader imports data only: formulas (their saved results are read), names, "
        "conditional formats and validations are not read",
    "unquoted csv text":
        "Calc writes a text that reads as a number, date, boolean or error unquoted in csv; any reader types it",
    "blank lookup value":
        "MATCH and the lookups take an empty lookup value as the number 0 in ours (so it finds a 0); "
        "Calc answers #N/A, or finds an empty text (T(A1) of a number) and answers it",
    "booleans are numbers":
        "Calc's TRUE and FALSE are the numbers 1 and 0 where ours keeps them apart: aggregates and criteria "
        "over references count them (COUNTIF(A1:A2,\">0\") counts TRUE), lookups find 1 for TRUE, text "
        "functions and joins read \"1\" (LEFT(FALSE,3) is \"0\"), ISNUMBER is TRUE, comparisons take them "
        "as numbers",
    "first error of a range":
        "an aggregate of one range (SUM, PRODUCT, MAX, MIN, AVERAGE, AVERAGEA, MEDIAN, STDEV, VAR, SUMSQ, LARGE(A1:B2,1), "
        "SMALL(A1:B2,1), SUMPRODUCT(A1:B2,A1:B2), "
        "{=SUM(A1:B2*2)}, {=MAX(ABS(A1:B2))}) whose cells make two or more different errors answers the first "
        "row by row in ours, the first column by column in Calc (SUM(A1:B4): in the first column holding one, "
        "the first error of the last run of adjacent formula cells holding one, an error typed into a cell being "
        "a formula to Calc: A2 #N/A and A4 #DIV/0! with a gap between are #DIV/0!); an element of "
        "{=SUM(A1:B2*2)} that overflows (1E+308*2) is #NUM! where it stands in ours, and Calc's sum, adding "
        "its infinity, answers #NUM! or an element's error by the order it adds them in; "
        "SUMPRODUCT(A1:B2,A1:B2) is #NUM! in Calc where its sum of squares, taken column by column, "
        "overflows before it meets an error, that error in ours",
    "last error of SUMIF":
        "SUMIF(A1:B2,\"<>0\") over a range holding two or more different errors answers the first row by row "
        "in ours, as the package's own program, the last column by column in Calc",
    "Calc's 15-digit xlsx numbers":
        "Calc writes the numbers of the xlsx it saves with 15 significant digits (9007199254740992 as "
        "9007199254740990): MOD(A1,7) or A1&\"!\" of such a number, calculated by ours from the digits Calc "
        "wrote, differs from Calc's of the whole number",
    "three-digit exponent":
        "Calc writes the exponent of a number's scientific text in three digits (6.02214076E+023, "
        "9.00719925474099E+015, 8.1E-015) where ours writes two: a join, text function or LEN differs by "
        "exactly that",
    "covered cell style":
        "Calc writes the cells a merge covers with the merge's format (or not at all), not with their own",
    "follows a difference":
        "the formula reads a cell whose value already differs for one of these reasons, or one whose value "
        "follows such a cell within the comparison's tolerance (a SUMIFS over a YEAR of a negative serial, "
        "1899 in Calc: its text shows the last digits)",
    "texts as numbers":
        "Calc turns a text \"TRUE\" or \"FALSE\" into 1 or 0, a number with a trailing minus (\"0.5-\") "
        "into the negative number, and a time whose last part is empty (\"00:\") into that time, where "
        "arithmetic or a function of one number wants a number; ours answers #VALUE! (as the package's own "
        "program; our time needs each of its parts)",
    "rounding of a number's text":
        "Calc rounds a number turned into text to 15 significant digits from its decimal digits, rounding "
        "twice (707106.7811865475, the double 707106.78118654747959..., as 707106.781186548; "
        "2.972615965802975E+29 as 2.97261596580298E+029); ours rounds the exact number once "
        "(707106.781186547): a join or text function differs by that last digit (and the exponent's width)",
    "text of a subnormal number":
        "Calc writes a number below the smallest normal double (2.2E-308) turned into text with its shortest "
        "digits (1.110223E-316); ours writes 15 significant digits of its exact value (1.11022301544646E-316)",
    "collated text order":
        "Calc orders two texts by its locale's collation, punctuation before digits before letters "
        "(\"=not a formula\" before \"1e5\" and \"0.00\"); ours compares them lower-cased code point by code "
        "point (\"0\" and \"1\" before \"=\"): a comparison whose first differing characters are not both "
        "letters or both digits can differ",
    "error of the last argument":
        "a function of cells two or more of which hold errors (EXACT(A1,B1)) answers the first argument's "
        "error in ours, the last one's in Calc",
    "last digits of a number read":
        "a number whose value Calc's saved book changes in its last digits, within the comparison's tolerance "
        "(SUMPRODUCT or SQRT over Calc's 15-digit xlsx numbers): its text rounds the fifteenth digit the other "
        "way, and its remainder (MOD(D6,7) of 94906265.62425156) keeps the change whole, past the tolerance",
    "date parts of serial 0":
        "day 0 of the 1900 system is 1899-12-30 in Calc (YEAR 1899, MONTH 12, DAY 30) and 1900-01-00 in ours "
        "(YEAR 1900, MONTH 1, DAY 0), and serials 1 to 60 take the parts of the day before in Calc (MONTH(1) "
        "is 12, DAY(2) is 1); before it and past 9999 YEAR, MONTH, DAY, WEEKDAY and HOUR answer #NUM! "
        "in ours (as the package's own program), Calc 1899, a year, month, day, weekday or hour of its calendar "
        "before that (YEAR(-3000000) is -6315) or #VALUE!",
    "digits past the fifteenth":
        "a number shown through a format (TEXT(B2,\"0.00\")) keeps 15 significant digits in ours, zeros after "
        "them (1000000000000042 as 1000000000000040.00), as every number the sheet shows; Calc shows all its "
        "digits",
    "first days of 1900":
        "serials 1 to 60 are a day earlier in Calc (serial 1 is 1899-12-31, before the 1900 system's first "
        "day): shown so, and saved so in ods, which our ods reader reads by the calendar (a day less, or "
        "the text it shows for 1899-12-31)",
    "underflow":
        "the square of a number or of a number's text (POWER(A1,2), -A1^2) too small for a double is 0 in "
        "ours, as in the package's own program; Calc answers #NUM!",
    "NOT of a number's text":
        "NOT of a cell holding a text that reads as a number, a time or a date (\"0012\", \"-0\", \"1e5\", "
        "\"00:30\", \"1/2/2026\") is #VALUE! in ours, as in the package's own program; Calc takes the number "
        "(NOT of \"-0\" is TRUE)",
    "median near the largest double":
        "MEDIAN of an even count of numbers whose two middle ones add up past the largest double (1E+308 and "
        "1E+308) halves each before adding in ours, as the package's own program does, so it is 1E+308; Calc "
        "adds first and answers #NUM!",
    "order of a sum or product":
        "SUM and PRODUCT of one range take its numbers row by row in ours, as the package's own program, and "
        "column by column (its truth values as 1 and 0) in Calc: where a partial sum or product overflows in "
        "one order and not in the other (1E+308, -1.79E+308 and 1E+308 added; 0, 46054 and 1E+308 "
        "multiplied), one answers #NUM! and the other a number",
    "date-looking text":
        "a text such as \"1-1\" reads as a date of this year where a number is wanted in ours, as in the "
        "package's own program, and one such as \"12.5-2\" as a date whatever its separators (\"/\", \"-\" "
        "and \".\" alike: month 12, day 5 of 2002); Calc answers #VALUE!, and TEXT of it is the text unchanged",
    "Calc's own error":
        "Calc saves an error it has no package name for by its own text (Err:502), which our ods reader keeps",
    "MOD of a huge number":
        "MOD of a number (or of a text that reads as one, \"1E+308\") whose quotient is 2^48 or more is 0 or "
        "#VALUE! in Calc; ours is the exact remainder (the package's own program answers #NUM!)",
    "number shown as a truth value":
        "Calc writes a number its cell shows as a truth value (a formula over a TRUE cell) as TRUE in csv",
    "negative date":
        "Calc saves a negative number formatted as a date as a date before 1899-12-30, which has no serial "
        "in the 1900 system; our ods reader keeps the text it shows (1773-12-05, or 12/05/73 in Calc's "
        "short form)",
    "small number in Calc's ods":
        "Calc saves a number from 1E-14 up to 1E-09 into ods in plain decimals cut at the twentieth "
        "(2.54469007230996E-14 as 0.0000000000000254469), so it reads back with fewer digits",
    "date before 1900":
        "Calc shows a number below 2 formatted as a date as a day before 1900 (serial 0 is 1899-12-30, "
        "serial 1 1899-12-31) and saves it so in ods; the 1900 system has no such day, so our ods reader "
        "keeps the text Calc shows",
    "two-dimensional MATCH":
        "MATCH over a range of several rows and columns is #N/A (or its lookup value's error) in ours, "
        "Err:504 (#VALUE!) in Calc",
    "error order":
        "arithmetic between a cell holding a text and a cell holding an error (A1+B1, A1/B1) answers the "
        "error in ours, whichever side it is on, #VALUE! in Calc",
    "number text past 15 digits":
        "a number turned into text has 15 significant digits in ours, plain below 1E+15 and scientific "
        "from it (1E+15, -1.79769313486232E+308); Calc writes the whole digits (1000000000000000) or up to "
        "17 significant digits (-1.7976931348623157E+308): a join, text function or LEN differs by exactly that",
    "impossible date":
        "Calc saves a number past the last date, formatted as a date, as an impossible ods date "
        "(\"-000-32768-01-01\", shown \"#FMT\"); we keep the text it shows",
    "sum of Calc's 15-digit xlsx numbers":
        "a SUM over numbers Calc wrote into its xlsx with 15 significant digits is calculated by ours from "
        "those digits and by Calc from the whole numbers: a join of it (D2&\"!\") differs by no more than the "
        "digits Calc dropped (9007199254740983 in ours, 9007199254740985 in Calc)",
    "plain text of a small number":
        "Calc writes a number from 1E-14 up to 1E-05 turned into text in plain decimals cut at the twentieth "
        "(1.00000000001E-11 as 0.00000000001, 1.05367121277235E-08 as 0.00000001053671212772), where ours "
        "writes 15 significant digits (in scientific form below 1E-09): a join, text function or LEN differs "
        "by exactly that",
    "number in a text format":
        "Calc shows a number in a cell whose format has only a text section (\"@\") with 15 significant "
        "digits cut at the twentieth decimal, so 1E-300 as 0 and 123456789012345 whole; ours, as the "
        "package's own program, shows it in its General form (1E-300, 1.23457E+14)",
    "fraction past 32 bits":
        "Calc shows a number of 2^32 (4294967296) or more as \"#FMT\" in a fraction format (\"# ?/8\"); "
        "ours shows its whole part",
    "negative fraction of zero":
        "Calc leaves out the minus of a negative number whose fraction shows no digit but 0 (-0.05 in "
        "\"# ?/?\" shows \"0    \"); ours, as a fraction always does, keeps it (\"-0    \")",
    "blank fixed denominator":
        "where a fraction shows no numerator (42 in \"# ?/8\"), Calc blanks its fixed denominator to nothing "
        "(\"42   \"); ours blanks it to a space a digit (\"42    \"), as it blanks the rest",
    "implied intersection":
        "a formula that may give an array (INDEX(A1:B4,ROWS(A1:B4),1)) is written by ours in the single-cell "
        "array form; Calc saves it as an ordinary formula, which reads back as a formula of the time before "
        "dynamic arrays, with the \"@\" such a formula implies (@INDEX(A1:B4,ROWS(A1:B4),1)), the same value",
    "logarithm of zero":
        "LN(0) and LOG10(0) are #NUM! in ours, as the package's own program; Calc answers #VALUE!",
    "rank of a missing number":
        "RANK(A1,B1:B4) of a number the list does not hold (or of a text that reads as one, \"1/2/2026\") is "
        "#N/A in ours, as the package's own program, and of an error, or of a list holding one, that error; Calc answers #VALUE!, or "
        "ranks the number as if the list held it",
    "MAXIFS of the lowest double":
        "MAXIFS whose only matching number is the lowest double (-1.7976931348623157E+308) answers it in ours; "
        "Calc answers 0, as for no match",
    "code of an empty text":
        "CODE of an empty cell or text is #VALUE! in ours, as the package's own program; Calc answers 0",
    "fixed text of a huge number":
        "FIXED of a number of 1E+300 or more is #NUM! in ours; Calc writes "
        "digits that mean nothing (\"IN.F\"); below that FIXED writes a number's exact digits in ours "
        "(602,214,075,999,999,987,023,872.0), its 15 significant digits then zeros in Calc",
    "directed rounding of a tiny number":
        "ROUNDUP, ROUNDDOWN and TRUNC of a number below 1E-250 (1E-300, 2.2E-308) to a decimal place are "
        "#NUM! in Calc; ours rounds it (ROUNDUP(1E-300,1) is 0.1, TRUNC(1E-300,1) 0)",
    "wildcard over an error":
        "COUNTIF(A1:B2,\"*a*\") counts a cell holding an error whose text matches (#VALUE!), or a number "
        "whose shown text does (TIME(25,61,0) shown 01:01 AM), in Calc; ours matches a text criterion against "
        "texts only",
    "empty result of a formula":
        "Calc keeps the result of a formula that gives an empty cell (=CHOOSE(2,A1,B1) of an empty B1) as "
        "empty, which TEXTJOIN skips; ours holds it as 0 (shown \"0\"), which TEXTJOIN joins",
    "elapsed hours past a million days":
        "Calc shows a number of a million days or more in an elapsed-hours format (\"[h]:mm:ss\") as "
        "\"#FMT\"; ours shows its hours (24000000:00:00)",
    "column width by Calc's digit":
        "Calc measures the digit of the book's font to the twip: a column given in characters is up to "
        "6 % wider in Calc than the whole-pixel digit makes it",
}

MS_FONTS = {"Liberation Sans": "Arial", "Liberation Serif": "Times New Roman", "Liberation Mono": "Courier New",
            "Carlito": "Calibri"}
REFERENCE = re.compile(r"(?:('(?:[^']|'')+'|[^\W\d][\w.]*)!)?\$?([A-Z]{1,3})\$?(\d+)(?::\$?([A-Z]{1,3})\$?(\d+))?")


def col_index(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1


def references(formula, sheet, sheets):
    """The (sheet, row, col) cells a formula's text refers to (the names
    Rate and Block included), as far as a pattern finds them."""
    found = []
    text = re.sub(r'"[^"]*"', '""', formula or "")
    text = re.sub(r"\bRate\b", "%s!A1" % quote_sheet(sheets[0]), text)
    text = re.sub(r"\bBlock\b", "%s!A1:C4" % quote_sheet(sheets[0]), text)
    for m in REFERENCE.finditer(text):
        name = m.group(1)
        if name:
            name = name[1:-1].replace("''", "'") if name.startswith("'") else name
        name = name or sheet
        c1, r1 = col_index(m.group(2)), int(m.group(3)) - 1
        c2, r2 = (col_index(m.group(4)), int(m.group(5)) - 1) if m.group(4) else (c1, r1)
        # (a function's name that looks like a cell, LOG10, is none)
        if r2 - r1 > 100 or c2 - c1 > 100 or text[m.end():m.end() + 1] == "(":
            continue
        found += [(name, r, c) for r in range(r1, r2 + 1) for c in range(c1, c2 + 1)]
    return found


def quote_sheet(name):
    return "'" + name.replace("'", "''") + "'"


# The functions that take a TRUE or FALSE cell for what it is where Calc
# takes the number 1 or 0: aggregates and criteria over references (which
# skip it, or count it as 0 in SUMPRODUCT), lookups (TRUE finds no 1), the
# text functions and joins ("TRUE", not "1"), ISNUMBER and comparisons (a
# truth value is above every number). Arithmetic turns it into 1 or 0 in
# both programs: a difference there is a fault.
OVER_REFERENCES = re.compile(r"(SUM|AVERAGE|COUNT|MAX|MIN|PRODUCT|STDEV|MEDIAN|LARGE|SUMPRODUCT|COUNTIF|SUMIF|MATCH"
                             r"|SUMSQ|AVERAGEIF|SUMIFS|MAXIFS|SMALL|VAR|AVERAGEA|RANK|VLOOKUP|HLOOKUP)\([^()*]*\)")
TEXT_OF_VALUE = re.compile(r"(LEN|UPPER|LEFT|TRIM|SUBSTITUTE|CONCATENATE|TEXT|EXACT|ISNUMBER|MID|RIGHT|LOWER|PROPER"
                           r"|FIND|SEARCH|REPLACE|CODE|T|TEXTJOIN)\(")


def bare_formula(formula):
    """The formula without its texts and quoted sheet names."""
    return re.sub(r"'(?:[^']|'')*'", "S", re.sub(r'"[^"]*"', '""', formula))


def reads_truth_values_apart(formula):
    bare = bare_formula(formula)
    return bool(OVER_REFERENCES.fullmatch(bare) or TEXT_OF_VALUE.match(formula)
                or re.search(r"[&=<>]", bare))


# A text "TRUE" or "FALSE", or a number with a trailing minus ("0.5-"), is
# no number in ours (as in the package's own program: #VALUE!), 1, 0 or the
# negative number in Calc, where a number is wanted: arithmetic and the
# functions of one number. Aggregates over references skip texts in both.
NUMBER_OF_ONE = re.compile(r"\b(ROUND|ABS|MOD|INT|SQRT|POWER|EXP|YEAR|NOT|IFERROR|TEXT|ROUNDUP|ROUNDDOWN|TRUNC|SIGN"
                           r"|LN|LOG10|CEILING|EVEN|QUOTIENT|FIXED|MONTH|DAY|WEEKDAY|HOUR|PMT)\(")


def wants_a_number(formula):
    bare = bare_formula(formula)
    return bool(NUMBER_OF_ONE.search(bare) or re.search(r"[-+*/^]", bare))


def huge_quotient(value):
    """A number, or a text that reads as one, whose quotient by 7 (the
    generator's divisor) is 2^48 or more."""
    if value.get("t") == "Text":
        try:
            number = float(str(value.get("v")).strip())
        except ValueError:
            return False
        return math.isfinite(number) and abs(number) / 7 >= 2.0 ** 48
    return value.get("t") == "Number" and abs(value.get("v") or 0) / 7 >= 2.0 ** 48


def last_digits_of_number_read(mine, theirs, formula, sheet, book, after):
    """True when the formula reads a number that is within the tolerance in
    both books but not the same number, and the two results are exactly
    what it makes of each: texts that differ by its texts, or MOD(x,7) of
    each."""
    if mine[0] != theirs[0] or mine[0] not in ("s", "n"):
        return False
    for n, r, c in references(formula, sheet, book.sheets):
        if n not in book.sheets or n not in after.sheets:
            continue
        x = ((book.cells(n).get((r, c)) or {}).get("value") or {})
        y = ((after.cells(n).get((r, c)) or {}).get("value") or {})
        if x.get("t") != "Number" or y.get("t") != "Number" or x.get("v") == y.get("v"):
            continue
        if not same_value(("n", x["v"]), ("n", y["v"])):
            continue
        if mine[0] == "n":
            if (re.fullmatch(r"MOD\(%s,7\)" % CELL, bare_formula(formula)) and same_value(mine, ("n", x["v"] % 7))
                    and same_value(theirs, ("n", y["v"] % 7))):
                return True
            continue
        ours, calcs = general_text(float(x["v"])), general_text(float(y["v"]))
        if ours != calcs and ours in mine[1] and mine[1].replace(ours, calcs) == theirs[1]:
            return True
    return False


def fifteen_digits_shown(mine, theirs):
    """True when the two texts are one number's, ours its digits rounded to
    15 significant with zeros after them, Calc's all its digits (16 or more
    before the point), the rest of the texts alike."""
    if mine[0] != "s" or theirs[0] != "s":
        return False
    number = r"-?\d[\d,]{15,}(?:\.\d*)?"
    a, b = re.search(number, mine[1]), re.search(number, theirs[1])
    if not a or not b or mine[1][:a.start()] != theirs[1][:b.start()] or mine[1][a.end():] != theirs[1][b.end():]:
        return False
    ours, calcs = decimal.Decimal(a.group().replace(",", "")), decimal.Decimal(b.group().replace(",", ""))
    rounded = calcs.quantize(decimal.Decimal(1).scaleb(calcs.adjusted() - 14), rounding=decimal.ROUND_HALF_UP)
    return ours != calcs and ours == rounded


def date_looking(value):
    """A text our date reader takes and Calc does not: two or three numbers
    split by "/", "-" or "." ("1-1", "12.5-2"), not a decimal number."""
    text = str(value.get("v"))
    return (value.get("t") == "Text" and bool(re.fullmatch(r"\d{1,2}[-./]\d{1,2}(?:[-./]\d{1,4})?", text))
            and not re.fullmatch(r"\d+\.\d+", text))


def ods_plain_decimals(mine, theirs):
    """True when one number is the other as Calc writes it into ods: from
    1E-14 up to 1E-09 in plain decimals cut at the twentieth."""
    if mine[0] != "n" or theirs[0] != "n":
        return False
    for x, y in ((mine[1], theirs[1]), (theirs[1], mine[1])):
        if 1e-14 <= abs(x) < 1e-9 and x != y and float(calc_plain_text(x)) == y:
            return True
    return False


def general_text(x):
    """A number's text where a text is wanted, as ours writes it: 15
    significant digits, plain from 1E-9 up to 1E+15, scientific otherwise
    with at least two exponent digits."""
    if x == 0 or not math.isfinite(x):
        return "0"
    a = abs(x)
    if 1e-9 <= a < 1e15:
        text = "%.*f" % (min(30, max(0, 14 - math.floor(math.log10(a)))), x)
        if "." in text:
            text = text.rstrip("0").rstrip(".")
        return "0" if text == "-0" else text
    mantissa, exponent = ("%.14E" % x).split("E")
    mantissa = mantissa.rstrip("0").rstrip(".") if "." in mantissa else mantissa
    return "%sE%s%02d" % (mantissa, exponent[0], abs(int(exponent)))


def calc_number_texts(x):
    """The texts Calc may write for a number that needs more than 15
    significant digits or is 1E+15 and more: below 1E+15 its shortest exact
    digits (0.30000000000000004); from 1E+15 on its whole digits
    (1000000000000000), or 15 to 17 significant digits in scientific form
    with a two- or three-digit exponent, as below 1E-9; below 1E-5 its
    plain decimals cut at the twentieth."""
    if x == 0 or not math.isfinite(x):
        return set()
    if 1e-9 <= abs(x) < 1e-5 and calc_plain_text(x) != general_text(x):
        return {calc_plain_text(x)}
    if 1e-9 <= abs(x) < 1e15:
        shortest = repr(x)
        digits = shortest.replace("-", "").replace(".", "").strip("0")
        return {shortest} if "e" not in shortest and len(digits) > 15 else set()
    forms = set()
    if x == int(x) and abs(x) < 1e17:
        forms.add("%d" % x)
    if 1e-14 <= abs(x) < 1e-9:
        forms.add(calc_plain_text(x))
    for digits in (15, 16, 17):
        mantissa, exponent = ("%.*E" % (digits - 1, x)).split("E")
        mantissa = mantissa.rstrip("0").rstrip(".") if "." in mantissa else mantissa
        for width in (2, 3):
            forms.add("%sE%s%0*d" % (mantissa, exponent[0], width, abs(int(exponent))))
    return forms


def calc_plain_text(x):
    """A number in Calc's plain decimals: 15 significant digits cut at the
    twentieth decimal, trailing zeros dropped ("0" when none is left)."""
    if x == 0 or not math.isfinite(x):
        return "0"
    text = "%.*f" % (min(20, max(0, 14 - math.floor(math.log10(abs(x))))), x)
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def read_numbers(formula, sheet, book):
    """The numbers of the cells a formula reads."""
    found = []
    for n, r, c in references(formula, sheet, book.sheets):
        value = ((book.cells(n).get((r, c)) or {}).get("value") or {}) if n in book.sheets else {}
        if value.get("t") == "Number" and isinstance(value.get("v"), (int, float)):
            found.append(float(value["v"]))
    return found


# The generator's slices of a value's text, as its forms write them.
TEXT_SLICES = {"LEFT(": lambda t: t[:3], "MID(": lambda t: t[1:4], "RIGHT(": lambda t: t[-2:],
               "REPLACE(": lambda t: t[:1] + "_" + t[4:]}


def number_texts_explain(mine, theirs, formula, numbers):
    """Calc's text of a number read when two results differ by exactly the
    texts of the numbers: ours from our text of each number, Calc's from
    that text (a join or text function of it, its first three characters,
    or its length); else None."""
    if mine[0] != theirs[0] or mine[0] not in ("s", "n") or not formula:
        return None
    for x in numbers:
        ours = general_text(x)
        # Where a length alone cannot tell, the form Calc writes first: a whole
        # number of up to 15 significant digits in full, else ours with a
        # three-digit exponent.
        whole = "%d" % x if x == int(x) and abs(x) < 1e17 and len(("%d" % abs(x)).rstrip("0")) <= 15 else None
        for calcs in sorted(calc_number_texts(x) - {ours},
                            key=lambda t: (t != whole, t != wider_exponent(ours), t)):
            if mine[0] == "n":
                if formula.startswith("LEN(") and mine[1] == len(ours) and theirs[1] == len(calcs):
                    return calcs
            elif formula.startswith(tuple(TEXT_SLICES)):
                cut = TEXT_SLICES[formula[:formula.index("(") + 1]]
                if mine[1] == cut(ours) and theirs[1] == cut(calcs):
                    return calcs
            elif ours in mine[1] and mine[1].replace(ours, calcs) == theirs[1]:
                return calcs
    # Two numbers joined: each may be written apart.
    if mine[0] == "s" and len(numbers) == 2:
        x, y = numbers
        for cx in calc_number_texts(x) | {general_text(x)}:
            for cy in calc_number_texts(y) | {general_text(y)}:
                if (mine[1].replace(general_text(x), "\0x").replace(general_text(y), "\0y")
                        .replace("\0x", cx).replace("\0y", cy) == theirs[1]):
                    return cx if cx != general_text(x) else cy
    return None


def twice_rounded_texts(x):
    """Calc's texts of a number rounded to 15 significant digits from its
    shortest or 17 significant decimal digits, halves away from zero, where
    that differs from ours: plain from 1E-9 up to 1E+15, else scientific
    with a two- or three-digit exponent."""
    if x == 0 or not math.isfinite(x) or abs(x) < sys.float_info.min:
        return set()
    texts = set()
    for digits in (repr(x), "%.17g" % x):
        d = decimal.Decimal(digits)
        if 1e-9 <= abs(x) < 1e15:
            exponent = d.adjusted() - 14
            text = format(d.quantize(decimal.Decimal(1).scaleb(exponent), rounding=decimal.ROUND_HALF_UP), "f")
            texts.add(text.rstrip("0").rstrip(".") if "." in text else text)
            continue
        power = d.adjusted()
        mantissa = format(d.scaleb(-power).quantize(decimal.Decimal("1E-14"), rounding=decimal.ROUND_HALF_UP), "f")
        mantissa = mantissa.rstrip("0").rstrip(".")
        for width in (2, 3):
            texts.add("%sE%s%0*d" % (mantissa, "-" if power < 0 else "+", width, abs(power)))
    return texts - {general_text(x)}


def subnormal_texts(x):
    """Calc's texts of a number below the smallest normal double: its
    shortest digits, with a two- or three-digit exponent."""
    if x == 0 or abs(x) >= sys.float_info.min:
        return set()
    mantissa, exponent = repr(x).split("e")
    return {"%sE%s%0*d" % (mantissa, exponent[0], width, abs(int(exponent))) for width in (2, 3)} - {general_text(x)}


def twice_rounded_explains(mine, theirs, x, calc_texts, formula=""):
    """True when the two texts differ exactly by ours of the number and a
    text of it that `calc_texts` says Calc writes (or by the generator's
    slice of each)."""
    if mine[0] != "s" or theirs[0] != "s":
        return False
    ours = general_text(x)
    cut = TEXT_SLICES.get((formula or "")[:(formula or "(").index("(") + 1]) if "(" in (formula or "") else None
    if cut is not None and formula.startswith(("MID(", "RIGHT(", "REPLACE(")):
        return mine[1] == cut(ours) and any(theirs[1] == cut(t) for t in calc_texts(x))
    return ours in mine[1] and any(mine[1].replace(ours, t) == theirs[1] for t in calc_texts(x))


def wider_exponent(text):
    """The text with its exponent written in three digits (E+23 to E+023)."""
    return re.sub(r"E([-+])(\d\d)$", r"E\g<1>0\2", text)


# Arithmetic between two cells: A1+B1, 'It''s'!A1/B2 (the quoted sheet
# names and texts already taken out by bare_formula).
CELL = r"(?:S!|[^\W\d][\w.]*!)?\$?[A-Z]{1,3}\$?\d+"
ARITHMETIC_OF_TWO = re.compile(r"%s\s*[-+*/^]\s*%s" % (CELL, CELL))

# A function of single cells, as the generator writes them (texts and
# sheet names already taken out): EXACT(F4,D1).
FUNCTION_OF_CELLS = re.compile(r"[A-Z]+\(%s(?:,%s)+\)" % (CELL, CELL))


def errors_of_arguments(formula, sheet, book):
    """(the first, the last) error of a function of single cells two or
    more of which hold errors, when the two differ; else None."""
    if not FUNCTION_OF_CELLS.fullmatch(bare_formula(formula or "")):
        return None
    errors = [e for e in (element_error(v, "", False) for _, v in range_cells(formula, sheet, book) or []) if e]
    return (errors[0], errors[-1]) if len(errors) >= 2 and errors[0] != errors[-1] else None


def text_and_error_operands(formula, sheet, book):
    """The error's text when the formula is arithmetic between a cell
    holding a text and one holding an error (either side), else None."""
    if not formula or not ARITHMETIC_OF_TWO.fullmatch(bare_formula(formula)):
        return None
    read = references(formula, sheet, book.sheets)
    if len(read) != 2:
        return None
    values = [((book.cells(n).get((r, c)) or {}).get("value") or {}) if n in book.sheets else {}
              for n, r, c in read]
    kinds = sorted(v.get("t") or "" for v in values)
    if kinds != ["Error", "Text"]:
        return None
    error = next(v for v in values if v.get("t") == "Error")
    return ERROR_NAMES.get(error.get("v"), error.get("v"))


# An aggregate of one range, as the generator writes them (sheet names and
# texts already taken out by bare_formula): its function, the range, and
# for LARGE the k of 1; the array formulas {=SUM(A1:B2*2)} and
# {=MAX(ABS(A1:B2))}; SUMPRODUCT of a range with itself; SUMIF of a range
# by one criterion (its text taken out).
RANGE = r"(?:S!|[^\W\d][\w.]*!)?\$?[A-Z]{1,3}\$?\d+(?::\$?[A-Z]{1,3}\$?\d+)?|Block"
AGGREGATE_OF_RANGE = re.compile(r"(?P<f>SUM|PRODUCT|MAX|MIN|AVERAGE|MEDIAN|STDEV|LARGE|SMALL|SUMPRODUCT|SUMIF|VAR|SUMSQ|AVERAGEA)\((?P<r>%s)"
                                r"(?P<rest>|,1|\*2|,\"\"|,(?P=r))\)|MAX\(ABS\((?P<abs>%s)\)\)" % (RANGE, RANGE))
# What each function of no number answers in ours: MEDIAN and LARGE's
# k-th value of an empty list are #NUM!.
EMPTY_AGGREGATE = {"MEDIAN": "#NUM!", "LARGE": "#NUM!", "SMALL": "#NUM!"}


def aggregate_shape(formula):
    """(function, its shape) of a formula that aggregates one range: shape
    "" for F(range), ",1" for LARGE(range,1), "*2" for {=SUM(range*2)},
    "abs" for {=MAX(ABS(range))}, "," for SUMPRODUCT(range,range), ',""'
    for SUMIF(range,"<>0"); else None."""
    m = AGGREGATE_OF_RANGE.fullmatch(bare_formula(formula or ""))
    if not m:
        return None
    if m.group("abs"):
        return ("MAX", "abs")
    f, rest = m.group("f"), m.group("rest")
    shape = "," if rest not in ("", ",1", "*2", ',""') else rest
    allowed = {"LARGE": (",1",), "SMALL": (",1",), "SUMPRODUCT": (",",), "SUM": ("", "*2"), "SUMIF": (',""',)}.get(f, ("",))
    return (f, shape) if shape in allowed else None


def range_cells(formula, sheet, book):
    """The values of the cells the formula reads, row by row, with their
    (row, col) places, or None when a cell's sheet is not the book's."""
    read = references(formula, sheet, book.sheets)
    if not read or any(n not in book.sheets for n, _, _ in read):
        return None
    return [((r, c), (book.cells(n).get((r, c)) or {}).get("value") or {}) for n, r, c in read]


def aggregate_of_no_numbers(mine, theirs, formula, sheet, book):
    """True when the formula is MEDIAN or LARGE(,1) of one range whose
    cells hold only texts and empty cells, ours the function's answer for
    an empty list and Calc's #VALUE!."""
    shape = aggregate_shape(formula)
    if shape is None or shape[0] not in EMPTY_AGGREGATE or theirs != ("e", "#VALUE!"):
        return False
    cells = range_cells(formula, sheet, book)
    if cells is None or any(v.get("t") not in (None, "Empty", "Text") for _, v in cells):
        return False
    return mine == ("e", EMPTY_AGGREGATE[shape[0]])


def reads_as_number(text, calc):
    """True when arithmetic reads the text as a number: a decimal number, a
    time or a date of the generator's texts in both; "TRUE" and "FALSE" in
    Calc."""
    if re.fullmatch(r"\d{1,2}:\d\d(:\d\d)?|\d{1,2}/\d{1,2}/\d{4}", text) or calc and text in ("TRUE", "FALSE"):
        return True
    try:
        return math.isfinite(float(text)) and not re.search(r"[a-df-z]", text, re.I)
    except ValueError:
        return False


def element_error(value, shape, calc):
    """The error a cell makes as an element of the aggregate's walk (its
    own error; for {=SUM(range*2)} and {=MAX(ABS(range))} a text's #VALUE!,
    and in ours a number whose double overflows #NUM!), else None."""
    t = value.get("t")
    if t == "Error":
        return ERROR_NAMES.get(value.get("v"), value.get("v"))
    if shape in ("*2", "abs") and t == "Text" and not reads_as_number(str(value.get("v")), calc):
        return "#VALUE!"
    if shape == "*2" and not calc and t == "Number" and not math.isfinite(float(value.get("v") or 0) * 2):
        return "#NUM!"
    return None


def first_errors_of_range(formula, sheet, book):
    """(ours, Calc's) error of an aggregate of one range: ours the first
    element error row by row; Calc's the first column by column (for SUM
    as `calc_sum_error` finds it), the last column by column for SUMIF, or
    #NUM! when SUMPRODUCT's sum of squares overflows, column by column,
    before an error; None when the formula is no such aggregate or its
    range makes no error."""
    shape = aggregate_shape(formula)
    cells = range_cells(formula, sheet, book) if shape else None
    if not cells:
        return None
    ours = next((e for e in (element_error(v, shape[1], False) for _, v in cells) if e), None)
    by_column = sorted(cells, key=lambda cell: (cell[0][1], cell[0][0]))
    if shape[0] == "SUMIF":
        by_column.reverse()
    calcs = next((e for e in (element_error(v, shape[1], True) for _, v in by_column) if e), None)
    if shape == ("SUM", ""):
        calcs = calc_sum_error(formula, sheet, book)
    if shape[1] == ",":
        squares = 0.0
        for _, v in by_column:
            if v.get("t") == "Error":
                break
            if v.get("t") == "Number":
                squares += float(v["v"]) * float(v["v"])
                if not math.isfinite(squares):
                    calcs = "#NUM!"
                    break
    return (ours, calcs) if ours else None


def calc_sum_error(formula, sheet, book):
    """Calc's error of SUM over one range: it walks the range column by
    column and stops after the first column holding an error; within a
    column each run of adjacent formula cells (an error typed into a cell is
    a formula to Calc) gives its first error, a later run's replacing an
    earlier one's."""
    columns = {}
    for name, r, c in references(formula, sheet, book.sheets):
        cell = book.cells(name).get((r, c)) or {}
        columns.setdefault((name, c), []).append((r, cell))
    for key in sorted(columns, key=lambda key: key[1]):
        found, in_run, run_error = None, False, None
        for _, cell in sorted(columns[key], key=lambda item: item[0]):
            value = cell.get("value") or {}
            if cell.get("formula") or value.get("t") == "Error":
                if not in_run:
                    in_run, run_error = True, None
                error = element_error(value, "", True)
                if error and run_error is None:
                    run_error = found = error
            else:
                in_run = False
        if found:
            return found
    return None


def overflowing_array_sum(mine, theirs, formula, sheet, book):
    """True when the formula is {=SUM(range*2)} with an element that
    overflows, ours its first error row by row and Calc's #NUM! or the error
    of another element."""
    if aggregate_shape(formula) != ("SUM", "*2"):
        return False
    cells = range_cells(formula, sheet, book) or []
    overflows = any(v.get("t") == "Number" and not math.isfinite(float(v.get("v") or 0) * 2) for _, v in cells)
    ours = next((e for e in (element_error(v, "*2", False) for _, v in cells) if e), None)
    calcs = {e for e in (element_error(v, "*2", True) for _, v in cells) if e} | {"#NUM!"}
    return overflows and mine[1] == ours and theirs[1] in calcs


SQUARE_OF_ONE = re.compile(r"-?%s\^2|POWER\(%s,2\)" % (CELL, CELL))


def square_underflows(formula, sheet, book):
    """True when the formula squares one cell (POWER(A1,2), -A1^2) whose
    number is not 0 but whose square is below the smallest normal double."""
    if not SQUARE_OF_ONE.fullmatch(bare_formula(formula or "")):
        return False
    numbers = read_numbers(formula, sheet, book)
    if not numbers:
        cells = range_cells(formula, sheet, book) or []
        try:
            numbers = [float(str(v.get("v"))) for _, v in cells if v.get("t") == "Text"]
        except ValueError:
            return False
    return len(numbers) == 1 and numbers[0] != 0 and numbers[0] * numbers[0] < sys.float_info.min


def calc_not_of_number_text(formula, sheet, book):
    """Calc's NOT of a cell holding a text that reads as a number, a time
    or a date (1 for 0, 0 otherwise), when the formula is NOT of one cell;
    else None."""
    if not re.fullmatch(r"NOT\(%s\)" % CELL, bare_formula(formula or "")):
        return None
    cells = range_cells(formula, sheet, book)
    if not cells or len(cells) != 1 or cells[0][1].get("t") != "Text":
        return None
    text = str(cells[0][1].get("v"))
    time = re.fullmatch(r"(\d{1,2}):(\d\d)(?::(\d\d))?", text)
    if time:
        number = sum(int(part or 0) for part in time.groups())
    elif re.fullmatch(r"\d{1,2}/\d{1,2}/\d{4}", text):
        number = 1  # a day of the 1900 system, never 0
    else:
        try:
            number = float(text)
        except ValueError:
            return None
    return ("n", 1.0 if number == 0 else 0.0) if math.isfinite(number) else None


def folded(numbers, product):
    """The numbers added (or multiplied) in their order, as a value: #NUM!
    when the result is not finite."""
    result = 1.0 if product and numbers else 0.0
    for x in numbers:
        result = result * x if product else result + x
    return ("n", result) if math.isfinite(result) else ("e", "#NUM!")


def folds_in_both_orders(formula, sheet, book):
    """(ours, Calc's) SUM or PRODUCT of one range when the two orders
    differ: ours of its numbers row by row, Calc's column by column with
    its truth values as 1 and 0; else None."""
    shape = aggregate_shape(formula)
    if shape not in (("SUM", ""), ("PRODUCT", "")):
        return None
    cells = range_cells(formula, sheet, book)
    if not cells or any(v.get("t") == "Error" for _, v in cells):
        return None
    product = shape[0] == "PRODUCT"
    ours = folded([float(v["v"]) for _, v in cells if v.get("t") == "Number"], product)
    by_column = sorted(cells, key=lambda cell: (cell[0][1], cell[0][0]))
    calcs = folded([float(v["v"]) for _, v in by_column if v.get("t") in ("Number", "Bool")], product)
    return (ours, calcs) if (ours[0] == "e") != (calcs[0] == "e") else None


def median_past_half(formula, sheet, book):
    """True when the formula is MEDIAN of one range holding an even count
    of numbers whose two middle ones add up past the largest double."""
    if aggregate_shape(formula) != ("MEDIAN", ""):
        return False
    cells = range_cells(formula, sheet, book) or []
    if any(v.get("t") in ("Error", "Bool") for _, v in cells):
        return False
    numbers = sorted(float(v["v"]) for _, v in cells if v.get("t") == "Number")
    half = len(numbers) // 2
    return len(numbers) % 2 == 0 and bool(numbers) and not math.isfinite(numbers[half - 1] + numbers[half])


def stdev_with_truths(formula, sheet, book):
    """(ours, Calc's) STDEV of one range holding truth values, when both
    are errors: ours of its numbers (#DIV/0! below two), Calc's with the
    truth values as 1 and 0 (#NUM! when the squares overflow); else None."""
    if aggregate_shape(formula) != ("STDEV", ""):
        return None
    cells = range_cells(formula, sheet, book) or []
    if any(v.get("t") == "Error" for _, v in cells):
        return None

    def stdev(numbers):
        if len(numbers) < 2:
            return ("e", "#DIV/0!")
        mean = sum(numbers) / len(numbers)
        squares = sum((x - mean) * (x - mean) for x in numbers) if math.isfinite(mean) else math.inf
        return ("n", math.sqrt(squares / (len(numbers) - 1))) if math.isfinite(squares) else ("e", "#NUM!")
    ours = stdev([float(v["v"]) for _, v in cells if v.get("t") == "Number"])
    calcs = stdev([float(v["v"]) for _, v in cells if v.get("t") in ("Number", "Bool")])
    return (ours, calcs) if ours[0] == calcs[0] == "e" else None


def fifteen_digits(x):
    """The number as Calc writes it into an xlsx: 15 significant digits."""
    return float("%.15g" % x)


def saved_with_fifteen_digits(mine, theirs, formula, numbers):
    """True when the results differ as a number read and its 15 digits in
    Calc's xlsx make them: MOD(A1,7) of the whole number in ours and of
    its 15 digits read back from Calc's book; or a join of the 15 digits
    read from a book Calc made, against Calc's text of a whole number of
    those 15 digits."""
    for x in numbers:
        if formula.startswith("MOD(") and mine[0] == theirs[0] == "n" and fifteen_digits(x) != x:
            if same_value(mine, ("n", x % 7)) and same_value(theirs, ("n", fifteen_digits(x) % 7)):
                return True
        ours = general_text(x)
        if mine[0] == theirs[0] == "s" and ours in mine[1]:
            before, _, after = mine[1].partition(ours)
            whole = theirs[1][len(before):len(theirs[1]) - len(after)]
            if (theirs[1].startswith(before) and theirs[1].endswith(after) and re.fullmatch(r"-?\d{16,17}", whole)
                    and float(whole) != x and fifteen_digits(float(whole)) == x):
                return True
    return False


def half_digit(x):
    """Half a unit of the number's 15th significant digit (0 for 0)."""
    return 0.5 * 10.0 ** (math.floor(math.log10(abs(x))) - 14) if x else 0.0


def sum_of_fifteen_digit_numbers(mine, theirs, formula, sheet, book):
    """True when the formula joins one cell holding a SUM, and our text of
    that sum and Calc's (its whole digits, or 15 in scientific form) differ
    by no more than the digits dropped from the numbers the SUM adds (half a
    unit of each one's 15th digit) and from Calc's text."""
    if book is None or mine[0] != "s" or theirs[0] != "s" or not formula:
        return False
    read = references(formula, sheet, book.sheets)
    if len(read) != 1 or read[0][0] not in book.sheets:
        return False
    name, r, c = read[0]
    cell = book.cells(name).get((r, c)) or {}
    value, total = cell.get("value") or {}, (cell.get("formula") or {}).get("text") or ""
    if value.get("t") != "Number" or aggregate_shape(total) != ("SUM", ""):
        return False
    x = float(value["v"])
    before, found, after = mine[1].partition(general_text(x))
    if not found or not (theirs[1].startswith(before) and theirs[1].endswith(after)):
        return False
    text = theirs[1][len(before):len(theirs[1]) - len(after)]
    if not re.fullmatch(r"-?\d{16,17}|-?\d(?:\.\d+)?E[-+]\d{2,3}", text):
        return False
    y = float(text)
    added = [(float(book.cells(n)[(r, c)]["value"]["v"]), bool(book.cells(n)[(r, c)].get("formula")))
             for n, r, c in references(total, name, book.sheets)
             if n in book.sheets and ((book.cells(n).get((r, c)) or {}).get("value") or {}).get("t") == "Number"]
    # A number Calc wrote has 15 digits at most; a formula's is ours.
    if any(not formula and fifteen_digits(v) != v for v, formula in added):
        return False
    dropped = sum(half_digit(v) for v, _ in added) + (half_digit(y) if "E" in text else 0.5)
    return x != y and abs(x - y) <= dropped


# Calc's days 0 and 1 of the 1900 system as it shows them.
CALC_FIRST_DAYS = {"1899-12-30": 0.0, "1899-12-31": 1.0, "30 Dec 1899": 0.0, "31 Dec 1899": 1.0}


# Day 0's parts in ours (1900-01-00) and in Calc (1899-12-30).
SERIAL_ZERO_PARTS = {"YEAR": (1900.0, 1899.0), "MONTH": (1.0, 12.0), "DAY": (0.0, 30.0)}


def date_part_past_calendar(mine, theirs, formula, sheet, book):
    """True when the formula takes a part of one cell's number (YEAR, MONTH,
    DAY, WEEKDAY, HOUR) that is day 0 of the 1900 system, ours day 0's
    part and Calc's 1899-12-30's, or (but for YEAR) that lies before day 0
    or past 9999-12-31, ours #NUM! and Calc's a number or #VALUE!."""
    m = re.fullmatch(r"(YEAR|MONTH|DAY|WEEKDAY|HOUR)\((%s)\)" % CELL, bare_formula(formula or ""))
    cells = range_cells(formula, sheet, book) if m else None
    if not cells or len(cells) != 1:
        return False
    value = cells[0][1]
    if value.get("t") in (None, "Empty"):
        value = {"t": "Number", "v": 0.0}
    if value.get("t") == "Bool":
        value = {"t": "Number", "v": 1.0 if value.get("v") else 0.0}
    if value.get("t") == "Text":
        # A text that reads as a number past the calendar (TEXT(1E+308,"0.00"))
        # or as a time of day 0 ("00:30").
        text = str(value.get("v"))
        time = re.fullmatch(r"(\d{1,2}):(\d\d)(?::(\d\d))?", text)
        try:
            number = float(text.replace(",", ""))
        except ValueError:
            if not time:
                return False
            number = (int(time.group(1)) * 3600 + int(time.group(2)) * 60 + int(time.group(3) or 0)) / 86400
        if not math.isfinite(number) or 1 <= number < 2958466:
            return False
        value = {"t": "Number", "v": number}
    if value.get("t") != "Number":
        return False
    x = float(value.get("v"))
    if 1 <= x < 61 and m.group(1) in SERIAL_ZERO_PARTS:
        # Calc's serial 1 is 1899-12-31, the 1900 system's first days a
        # day earlier: ours the part of the day, Calc's of the day before.
        day = datetime.date(1899, 12, 31) + datetime.timedelta(days=int(x) - 1)
        calcs = {"YEAR": day.year, "MONTH": day.month, "DAY": day.day}[m.group(1)]
        return mine[0] == "n" and theirs == ("n", float(calcs)) and mine != theirs
    if 0 <= x < 1:
        # (Calc's part, or that part shown as a date and read back from
        # its ods a day less: its first days of 1900)
        parts = SERIAL_ZERO_PARTS.get(m.group(1))
        return (parts is not None and mine == ("n", parts[0])
                and theirs in (("n", parts[1]), ("n", parts[1] - 1 if 1 <= parts[1] < 61 else parts[1])))
    # (YEAR past the calendar has its own rule above.)
    return (m.group(1) != "YEAR" and (x < 0 or x >= 2958466) and mine == ("e", "#NUM!")
            and (theirs[0] == "n" or theirs == ("e", "#VALUE!")))


def truth_constants_called(ours, calcs):
    """True when Calc's formula text is ours with each TRUE and FALSE
    written as the function TRUE() or FALSE() (as Calc saves them)."""
    if not ours or not calcs:
        return False
    parts = re.split(r'("[^"]*")', ours)
    called = "".join(p if i % 2 else re.sub(r"\b(TRUE|FALSE)\b(?!\()", r"\1()", p) for i, p in enumerate(parts))
    return called != ours and called == calcs


def collated_order(formula, sheet, book):
    """True when the formula is IF(A1>B1,..) or IF(A1<B1,..) of two cells
    holding texts whose first differing characters (lower-cased) are not
    both letters or both digits."""
    if not re.fullmatch(r'IF\(%s[<>]=?%s,"",""\)' % (CELL, CELL), bare_formula(formula or "")):
        return False
    cells = range_cells(formula, sheet, book) or []
    if len(cells) != 2 or any(v.get("t") != "Text" for _, v in cells):
        return False
    a, b = (str(v.get("v")).lower() for _, v in cells)
    for x, y in zip(a, b):
        if x != y:
            return not (x.isalpha() and y.isalpha() or x.isdigit() and y.isdigit())
    return False


# A day before 1899-12-30 as Calc shows it: 1773-12-05, or in its short
# form 12/05/73, 02/26/-13 (the year 13 before the first), 12/13/73 12:30 PM.
NEGATIVE_DATE = r"1[0-8]\d\d-\d\d-\d\d|\d\d/\d\d/-?\d\d(?: \d\d?:\d\d(?::\d\d)? [AP]M)?|\d\d?/\d\d?/1[0-8]\d\d|-\d{4}-\d\d-\d\d"


def known_value(mine, theirs, formula, book=None, sheet=None, report=None, ods=False, after=None):
    """Which of Calc's known differences a value mismatch is, if any: by
    the formula and, where it needs them, the cells it reads (`ods`: one
    of the two values is read from an ods Calc saved; `after`: our reading
    of the book Calc saved, when Calc's value is read from it)."""
    formula = formula or ""
    if formula.startswith("LOWER(") and mine[0] == theirs[0] == "s" and mine[1].upper() != mine[1]:
        # A lower-cased text differs as the upper-cased one does.
        upper = known_value(("s", mine[1].upper()), ("s", theirs[1].upper()), "UPPER(" + formula[6:], book, sheet,
                            report, ods, after)
        if upper:
            return upper
    if ods and ods_plain_decimals(mine, theirs):
        return "small number in Calc's ods"
    # Calc's day 0 or 1 shown as a date (its number formatted so, read back
    # as text): the difference is its number's.
    if theirs[0] == "s" and theirs[1] in CALC_FIRST_DAYS and not (mine[0] == "n" and mine[1] < 2):
        again = known_value(mine, ("n", CALC_FIRST_DAYS[theirs[1]]), formula, book, sheet, report, ods, after)
        if again:
            return again
    if theirs == ("s", "#FMT") or mine[0] == "n" and abs(mine[1]) > 2958465 and theirs[0] == "s":
        return "impossible date"
    if mine[0] == "n" and mine[1] < 0 and theirs[0] == "s" and re.fullmatch(NEGATIVE_DATE, theirs[1]):
        return "negative date"
    if (mine[0] == "n" and -693594 <= mine[1] < 2 and theirs[0] == "s"
            and re.fullmatch(r".*1899.*|(Sun|Mon|Tues|Wednes|Thurs|Fri|Satur)day", theirs[1])):
        return "date before 1900"
    if book is not None and formula:
        read = references(formula, sheet, book.sheets)
        if report is not None and report.follows(formula, sheet, book):
            return "follows a difference"
        kinds = set()
        for name, r, c in read:
            if name in book.sheets:
                value = (book.cells(name).get((r, c)) or {}).get("value") or {}
                kinds.add(value.get("t"))
                if value.get("t") == "Text" and re.fullmatch(r"TRUE|FALSE|[-+]?[\d.]+(e[-+]?\d+)?-|\d+(:\d+)?:",
                                                             str(value.get("v")), re.I):
                    kinds.add("Calc's number text")
        if "Bool" in kinds and reads_truth_values_apart(formula) and (
                not (mine[0] == theirs[0] == "e") or stdev_with_truths(formula, sheet, book) == (mine, theirs)):
            return "booleans are numbers"
        if "Calc's number text" in kinds and wants_a_number(formula):
            return "texts as numbers"
        if after is not None and last_digits_of_number_read(mine, theirs, formula, sheet, book, after):
            return "last digits of a number read"
        if mine[0] == theirs[0] == "e" and errors_of_arguments(formula, sheet, book) == (mine[1], theirs[1]):
            return "error of the last argument"
        if mine[0] == theirs[0] == "s" and mine != theirs and collated_order(formula, sheet, book):
            return "collated text order"
    if formula.startswith("YEAR(") and ({mine, theirs} == {("n", 1900.0), ("n", 1899.0)}
                                       or mine == ("e", "#NUM!") and theirs in (("n", 1899.0), ("e", "#VALUE!"))
                                       or mine == ("e", "#NUM!") and theirs[0] == "n" and theirs[1] < 1899
                                       and theirs[1] == int(theirs[1])):
        return "date parts of serial 0"
    if book is not None and date_part_past_calendar(mine, theirs, formula, sheet, book):
        return "date parts of serial 0"
    if formula.startswith("TEXT(") and fifteen_digits_shown(mine, theirs):
        return "digits past the fifteenth"
    if formula.startswith("MATCH(") and mine[0] == "e" and theirs in (("e", "#VALUE!"), ("s", "Err:504")):
        return "two-dimensional MATCH"
    if mine[0] == "e" and theirs == ("e", "#VALUE!") and book is not None and text_and_error_operands(
            formula, sheet, book) == mine[1]:
        return "error order"
    # (a text: the position, shown as a date, read back from Calc's ods)
    if formula.startswith("MATCH(") and mine == ("e", "#N/A") and theirs[0] in ("n", "s"):
        return "blank lookup value"
    if mine[0] == "e" and book is not None and aggregate_of_no_numbers(mine, theirs, formula, sheet, book):
        return "aggregate of no numbers"
    if (mine[0] == "e" and theirs[0] == "e" and book is not None
            and first_errors_of_range(formula, sheet, book) == (mine[1], theirs[1])):
        return "last error of SUMIF" if formula.startswith("SUMIF(") else "first error of a range"
    if mine[0] == theirs[0] == "e" and book is not None and overflowing_array_sum(mine, theirs, formula, sheet, book):
        return "first error of a range"
    if (theirs[0] == "s" and mine[0] == "s" and re.search(r"[Ee][-+]0\d\d", theirs[1])
            and re.sub(r"([Ee][-+])0(\d\d)", r"\1\2", theirs[1]) == mine[1]):
        return "three-digit exponent"
    if mine[0] == "n" and 0 < mine[1] < 61 and theirs[0] == "s" and re.fullmatch(r"\d\d? \w+ 1899|1899-12-31", theirs[1]):
        return "first days of 1900"
    if mine == ("n", 0.0) and theirs == ("e", "#NUM!") and book is not None and square_underflows(formula, sheet, book):
        return "underflow"
    if mine == ("e", "#VALUE!") and book is not None and calc_not_of_number_text(formula, sheet, book) == theirs:
        return "NOT of a number's text"
    if book is not None and mine[0] == "n" and theirs == ("e", "#NUM!") and median_past_half(formula, sheet, book):
        return "median near the largest double"
    folds = folds_in_both_orders(formula, sheet, book) if book is not None else None
    if folds and same_value(folds[0], mine) and same_value(folds[1], theirs):
        return "order of a sum or product"
    if mine[0] == "n" and theirs[0] == "n" and 1 <= mine[1] < 61 and abs(mine[1] - theirs[1] - 1) < 1e-9:
        return "first days of 1900"
    if mine[0] == "e" and theirs[0] == "s" and re.fullmatch(r"Err:5\d\d", theirs[1]):
        return "Calc's own error"
    if (formula.startswith("MOD(") and mine[0] == "n" and (theirs[0] == "e" or theirs == ("n", 0.0))
            and book is not None and any(huge_quotient((book.cells(n).get((r, c)) or {}).get("value") or {})
                                         for n, r, c in references(formula, sheet, book.sheets) if n in book.sheets)):
        return "MOD of a huge number"
    numbers = read_numbers(formula, sheet, book) if book is not None else []
    if saved_with_fifteen_digits(mine, theirs, formula, numbers):
        return "Calc's 15-digit xlsx numbers"
    if sum_of_fifteen_digit_numbers(mine, theirs, formula, sheet, book):
        return "sum of Calc's 15-digit xlsx numbers"
    if any(twice_rounded_explains(mine, theirs, x, twice_rounded_texts, formula) for x in numbers):
        return "rounding of a number's text"
    if any(twice_rounded_explains(mine, theirs, x, subnormal_texts, formula) for x in numbers):
        return "text of a subnormal number"
    calcs = number_texts_explain(mine, theirs, formula, numbers)
    if calcs is not None:
        if any(1e-14 <= abs(x) < 1e-5 and calcs == calc_plain_text(x) for x in numbers):
            return "plain text of a small number"
        return ("three-digit exponent" if any(calcs == wider_exponent(general_text(x)) for x in numbers)
                else "number text past 15 digits")
    if theirs == ("e", "#VALUE!") and mine[0] == "n" and book is not None:
        read = references(formula, sheet, book.sheets)
        if any(date_looking((book.cells(n).get((r, c)) or {}).get("value") or {})
               for n, r, c in read if n in book.sheets):
            return "date-looking text"
    if formula.startswith("TEXT(") and theirs[0] == "s" and mine[0] == "s" and book is not None:
        read = references(formula, sheet, book.sheets)
        values = [(book.cells(n).get((r, c)) or {}).get("value") or {} for n, r, c in read if n in book.sheets]
        if len(values) == 1 and date_looking(values[0]) and theirs[1] == values[0].get("v"):
            return "date-looking text"
    if theirs == ("e", "#N/A") and formula.startswith(("MATCH(", "VLOOKUP(", "HLOOKUP(")):
        return "blank lookup value"
    if book is not None:
        return known_of_widened(mine, theirs, formula, sheet, book)
    return None


def cell_values(formula, sheet, book):
    """The cells a formula reads, in the order its text names them, as
    (value, formula text) pairs; None when a sheet is not the book's."""
    read = references(formula, sheet, book.sheets)
    if not read or any(n not in book.sheets for n, _, _ in read):
        return None
    found = []
    for n, r, c in read:
        cell = book.cells(n).get((r, c)) or {}
        found.append((cell.get("value") or {}, (cell.get("formula") or {}).get("text")))
    return found


def as_zero(value):
    """True when a value reads as the number 0: 0, FALSE, an empty cell, a
    text of 0."""
    t, v = value.get("t"), value.get("v")
    if t in (None, "Empty") or t == "Bool" and not v:
        return True
    if t == "Number":
        return float(v) == 0
    if t == "Text":
        try:
            return float(str(v)) == 0
        except ValueError:
            return False
    return False


def fixed_texts(x):
    """FIXED(x,1) of a number: ours its exact digits, Calc's its 15
    significant digits, then zeros."""
    exact = decimal.Decimal(x)
    fifteen = decimal.Decimal("%.14e" % x)
    return "{:,.1f}".format(exact), "{:,.1f}".format(fifteen)


def joined_number_texts(mine, theirs, numbers):
    """The reason two TEXTJOIN("|",..) results differ when each differing
    item is a number read, ours its text and Calc's one Calc writes; else
    None."""
    ours, calcs = mine[1].split("|"), theirs[1].split("|")
    if len(ours) != len(calcs):
        return None
    reason = None
    for a, b in zip(ours, calcs):
        if a == b:
            continue
        x = next((x for x in numbers if general_text(x) == a), None)
        if x is None:
            return None
        if b == wider_exponent(a):
            reason = reason or "three-digit exponent"
        elif b in calc_number_texts(x):
            reason = reason or "number text past 15 digits"
        elif b in twice_rounded_texts(x):
            reason = reason or "rounding of a number's text"
        else:
            return None
    return reason


def without_zeros(ours, calcs):
    """True when the items `calcs` are `ours` with some "0" items left out."""
    i = 0
    for item in ours:
        if i < len(calcs) and item == calcs[i]:
            i += 1
        elif item != "0":
            return False
    return i == len(calcs)


def known_of_widened(mine, theirs, formula, sheet, book):
    """Calc's known differences in the functions of the generator's wider
    forms (LN, RANK, CODE, FIXED, the directed roundings, COUNTIF's
    wildcard, TEXTJOIN, the lookups of a blank value), by the formula and
    the cells it reads."""
    bare = bare_formula(formula)
    cells = cell_values(formula, sheet, book)
    if not cells:
        return None
    first = cells[0][0]
    x = float(first["v"]) if first.get("t") == "Number" else None
    if first.get("t") == "Bool" and bare.startswith("RANK("):
        x = 1.0 if first.get("v") else 0.0
    if first.get("t") == "Text" and bare.startswith(("RANK(", "FIXED(")):
        # (a text that reads as a number is that number to both)
        try:
            x = float(str(first.get("v")).strip())
        except ValueError:
            pass
    if (re.fullmatch(r"(LN|LOG10)\(ABS\(%s\)\)" % CELL, bare) and mine == ("e", "#NUM!")
            and theirs == ("e", "#VALUE!") and as_zero(first)):
        return "logarithm of zero"
    if re.fullmatch(r"RANK\(%s,(%s)\)" % (CELL, RANGE), bare) and mine == ("e", "#N/A"):
        number = x if x is not None else 0.0 if first.get("t") in (None, "Empty") else None
        listed = [float(v["v"]) for v, _ in cells[1:] if v.get("t") == "Number"]
        if number is not None and number not in listed and (
                theirs == ("e", "#VALUE!") or theirs == ("n", 1.0 + sum(1 for y in listed if y > number))):
            return "rank of a missing number"
        if first.get("t") == "Text" and theirs == ("e", "#VALUE!"):
            return "rank of a missing number"
    if (re.fullmatch(r"RANK\(%s,(%s)\)" % (CELL, RANGE), bare) and mine[0] == "e" and theirs == ("e", "#VALUE!")
            and mine[1] in [ERROR_NAMES.get(v.get("v"), v.get("v")) for v, _ in cells if v.get("t") == "Error"]):
        return "rank of a missing number"
    if (re.fullmatch(r'MAXIFS\((%s),(%s),""\)' % (RANGE, RANGE), bare) and mine == ("n", -sys.float_info.max)
            and theirs == ("n", 0.0)):
        return "MAXIFS of the lowest double"
    if (re.fullmatch(r"CODE\(%s\)" % CELL, bare) and mine == ("e", "#VALUE!") and theirs == ("n", 0.0)
            and (first.get("t") in (None, "Empty") or first.get("t") == "Text" and first.get("v") == "")):
        return "code of an empty text"
    if re.fullmatch(r"FIXED\(%s,1\)" % CELL, bare) and x is not None:
        if abs(x) >= 1e300 and mine == ("e", "#NUM!") and theirs[0] == "s":
            return "fixed text of a huge number"
        if mine[0] == theirs[0] == "s" and (mine[1], theirs[1]) == fixed_texts(x):
            return "fixed text of a huge number"
    if (re.fullmatch(r"(ROUNDUP|ROUNDDOWN|TRUNC)\(%s,-?1\)" % CELL, bare) and x is not None and 0 < abs(x) < 1e-250
            and mine[0] == "n" and theirs == ("e", "#NUM!")):
        return "directed rounding of a tiny number"
    if (re.fullmatch(r'COUNTIF\((%s),""\)' % RANGE, bare) and '"*a*"' in formula and mine[0] == theirs[0] == "n"
            and theirs[1] - mine[1] == sum(1 for v, f in cells if v.get("t") == "Error"
                                          and "A" in ERROR_NAMES.get(v.get("v"), str(v.get("v"))).upper()
                                          or v.get("t") == "Number" and (f or "").startswith("TIME("))
            and theirs[1] > mine[1]):
        return "wildcard over an error"
    if re.fullmatch(r'TEXTJOIN\("",TRUE,(%s)\)' % RANGE, bare) and mine[0] == theirs[0] == "s":
        ours, calcs = mine[1].split("|"), theirs[1].split("|")
        zeros = sum(1 for v, f in cells if f and v.get("t") == "Number" and v.get("v") == 0)
        if 0 < len(ours) - len(calcs) <= zeros and without_zeros(ours, calcs):
            return "empty result of a formula"
        numbers = [float(v["v"]) for v, _ in cells if v.get("t") == "Number"]
        return joined_number_texts(mine, theirs, numbers)
    if (re.fullmatch(r"(VLOOKUP|HLOOKUP)\(%s,(%s),1,FALSE\)" % (CELL, RANGE), bare)
            and first.get("t") in (None, "Empty") and theirs == ("", None)):
        return "blank lookup value"
    return None


def compare_in_calc(doc, ours, where, report, shown=None):
    """What Calc finds in an open document against our reading of it."""
    from com.sun.star.table.CellContentType import FORMULA
    sheets = doc.Sheets
    calc_names = [sheets.getByIndex(i).Name for i in range(sheets.Count)]
    if calc_names != ours.sheets:
        report.fault(where, "sheets %r in Calc, %r in ours" % (calc_names, ours.sheets))
        return
    doc.calculateAll()
    report.scope = where
    formats = doc.NumberFormats
    for name in ours.sheets:
        sheet = sheets.getByName(name)
        cells = ours.cells(name)
        for r in range(ROWS + 2):
            for c in range(COLS + 2):
                cell = sheet.getCellByPosition(c, r)
                ours_cell = cells.get((r, c), {})
                mine, theirs = our_value(ours_cell), calc_value(cell)
                at = "%s %s!%s" % (where, name, a1(c, r))
                formula = (ours_cell.get("formula") or {}).get("text")
                if not same_value(mine, theirs):
                    report.fault(at, "Calc calculates %r, we %r (formula %r, Calc's %r)"
                                 % (theirs, mine, formula, cell.getFormula()),
                                 known_value(mine, theirs, formula, ours, name, report))
                    report.differs(name, r, c)
                else:
                    report.passes_on(mine, theirs, formula, name, ours, r, c)
                has_formula = bool(ours_cell.get("formula"))
                calc_formula = cell.getType() == FORMULA
                if has_formula != calc_formula and not (mine[0] == "e" and not has_formula):
                    known = "boolean as a formula" if cell.getFormula() in ("=TRUE()", "=FALSE()") else None
                    report.fault(at, "formula %r in ours, %r in Calc" % (formula, cell.getFormula()), known)
                if not ours_cell:
                    continue
                style = ours.style(ours_cell)
                font = style.get("font") or {}
                if font:
                    if font.get("name") != cell.CharFontName:
                        report.fault(at, "font %r in ours, %r in Calc" % (font.get("name"), cell.CharFontName))
                    if abs(font.get("size", 11) - cell.CharHeight) > 0.01:
                        report.fault(at, "size %r in ours, %r in Calc" % (font.get("size"), cell.CharHeight))
                    if bool(font.get("bold")) != (cell.CharWeight > 100):
                        report.fault(at, "bold %r in ours, weight %r in Calc" % (font.get("bold"), cell.CharWeight))
                fill = style.get("fill") or {}
                if fill.get("pattern") == "Solid" and isinstance(fill.get("fg"), dict) and "Rgb" in json.dumps(fill["fg"]):
                    want = rgb_of(fill["fg"])
                    if want is not None and want != cell.CellBackColor:
                        report.fault(at, "fill %06X in ours, %06X in Calc" % (want, cell.CellBackColor & 0xFFFFFF))
                code = style.get("num_fmt")
                if code and code != "General":
                    calc_code = formats.getByKey(cell.NumberFormat).FormatString
                    if normal_code(code) != normal_code(calc_code):
                        report.fault(at, "number format %r in ours, %r in Calc" % (code, calc_code))
                    text = (shown or {}).get(name, {}).get((r, c))
                    is_bool = (ours_cell.get("value") or {}).get("t") == "Bool"
                    if (text is not None and mine[0] == "n" and same_value(mine, theirs) and not formula and not is_bool
                            and text != cell.getString() and abs(mine[1]) < 1e15 and not text.startswith("#")):
                        report.fault(at, "%r shows as %r in ours, %r in Calc (format %r)"
                                     % (mine[1], text, cell.getString(), code), known_shown(code, mine[1], text, cell.getString()))
        for axis, lines in (("rows", sheet.Rows), ("cols", sheet.Columns)):
            mine = ours.lines(name, axis)
            for i in range((ROWS if axis == "rows" else COLS) + 2):
                line = lines.getByIndex(i)
                hidden, size = mine.get(i, (False, None))
                if hidden == line.IsVisible:
                    report.fault("%s %s %s %d" % (where, name, axis, i + 1),
                                 "hidden %r in ours, visible %r in Calc" % (hidden, line.IsVisible))
                if axis == "cols" and size is not None and not hidden and abs(px(line.Width) - size) > 1.5:
                    report.fault("%s %s column %s" % (where, name, col_name(i)),
                                 "width %r px in ours, %.1f px in Calc" % (size, px(line.Width)),
                                 calc_digit(size, px(line.Width)))
        for r1, c1, r2, c2 in ours.merges(name):
            if not sheet.getCellRangeByPosition(c1, r1, c2, r2).getIsMerged():
                report.fault("%s %s" % (where, name), "merge %s:%s not merged in Calc" % (a1(c1, r1), a1(c2, r2)))
        ours_rules = len(ours.sheet(name).get("cond_formats") or [])
        calc_rules = sheet.ConditionalFormats.getLength()
        if ours_rules and not calc_rules:
            report.fault("%s %s" % (where, name), "%d conditional formats in ours, none in Calc" % ours_rules)
        for rule in ours.sheet(name).get("validations") or []:
            first = validation_cell(rule)
            if first is not None and sheet.getCellByPosition(first[1], first[0]).Validation.Type.value == "ANY":
                report.fault("%s %s %s" % (where, name, a1(first[1], first[0])),
                             "validation %r in ours, none in Calc" % rule.get("kind", rule.get("type")))
    calc_names = sorted(n for n in doc.NamedRanges.ElementNames if not n.startswith("_"))
    if calc_names != ours.names():
        report.fault(where, "names %r in Calc, %r in ours" % (calc_names, ours.names()))


def known_shown(code, value, ours, calcs):
    """Which of Calc's known differences a number's shown text is, if any:
    by the format code, the number, and the two texts."""
    if "1900-01-00" in ours or "00/01/1900" in ours or "00 Jan 1900" in ours:
        return "date parts of serial 0"
    if 0 <= value < 1 and "1899" in calcs and "1900" in ours and re.search(r"[dy]", code.lower()):
        return "date parts of serial 0"
    if 0 < value < 61 and re.search(r"[dy]", code.lower()):
        return "first days of 1900"
    if "[h]" in code.lower() and abs(value) >= 1e6 and calcs == "#FMT":
        return "elapsed hours past a million days"
    sections = format_sections(code)
    if (len(sections) == 1 and bare_section(sections[0]).strip() == "@" and 0 < abs(value) < 1e15
            and calcs == calc_plain_text(value) and general_form_of(ours, value)):
        return "number in a text format"
    fraction = FRACTION.search(bare_section(sections[0]))
    if fraction and value >= 2.0 ** 32 and not CONDITION.search(sections[0]) and calcs == "#FMT":
        return "fraction past 32 bits"
    if fraction and len(sections) == 1 and not CONDITION.search(sections[0]):
        shown = calc_fraction_text(fraction, value, ours)
        if shown and shown[0] == calcs:
            return shown[1]
    return None


# A fraction's placeholders: the integer's (none in an improper fraction),
# what stands between them and the numerator's, the numerator's, and the
# denominator (its fixed digits or its placeholders).
FRACTION = re.compile(r"(?P<whole>[#0?]+)?(?P<gap>[^#0?/]*?)(?P<num>[#0?]+)\s*/\s*(?P<den>\d+|[#0?]+)")


def calc_fraction_text(fraction, value, ours):
    """(Calc's text of the number in a one-section fraction format, made
    from ours; the reason) when the two differ by Calc's blanking: a fixed
    denominator of a fraction that shows no numerator (blanked, in ours, to a
    space a character) leaves no space; a negative number whose fraction
    shows no digit but 0 loses its minus. None otherwise."""
    den = fraction.group("den")
    largest = int(den) if den.isdigit() else 10 ** min(len(den), 7) - 1
    magnitude = abs(value)
    part = magnitude - math.floor(magnitude) if fraction.group("whole") else magnitude
    text, reason = ours, None
    if den.isdigit() and fraction.group("whole") and math.floor(part * largest + 0.5) in (0, largest):
        m = re.fullmatch(r"(-?\d*)( +)(.*)", text)
        if m and len(m.group(2)) >= len(den):
            text, reason = m.group(1) + m.group(2)[len(den):] + m.group(3), "blank fixed denominator"
    if value < 0 and magnitude < 1.0 / (2 * largest) and text.startswith("-"):
        text, reason = text[1:], "negative fraction of zero"
    return (text, reason) if reason else None


def format_sections(code):
    """A format code's sections: split at its semicolons outside quotes,
    brackets and the characters after a backslash, "_" or "*"."""
    sections, current, i = [], "", 0
    while i < len(code):
        ch = code[i]
        end = i + 1
        if ch == '"':
            close = code.find('"', i + 1)
            end = len(code) if close < 0 else close + 1
        elif ch in "\\_*":
            end = min(len(code), i + 2)
        elif ch == "[" and "]" in code[i:]:
            end = code.index("]", i) + 1
        elif ch == ";":
            sections.append(current)
            current, i = "", i + 1
            continue
        current += code[i:end]
        i = end
    return sections + [current]


def bare_section(section):
    """A section without its quoted texts, escaped characters, paddings, fills and brackets."""
    return re.sub(r'"[^"]*"?|\\.|_.|\*.|\[[^\]]*\]', "", section)


# A section's condition: "[<1000]".
CONDITION = re.compile(r"\[\s*(<=|>=|<>|<|>|=)\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*\]")


def general_form_of(text, value):
    """True when the text is a General form of the number: at most 11
    characters, no trailing zero after the point, that read as it to the
    four significant digits 11 characters keep at the least."""
    return (len(text) <= 11 and bool(re.fullmatch(r"-?\d+(\.\d*[1-9])?(E[-+]\d{2,3})?", text))
            and math.isclose(float(text), value, rel_tol=1e-3))


def calc_digit(ours, calcs):
    return "column width by Calc's digit" if calcs is not None and ours < calcs <= ours * 1.06 + 1.5 else None


def rgb_of(colour):
    text = json.dumps(colour)
    for part in colour.values() if isinstance(colour, dict) else []:
        if isinstance(part, str) and len(part.lstrip("#")) in (6, 8):
            try:
                return int(part.lstrip("#")[-6:], 16)
            except ValueError:
                pass
        if isinstance(part, int):
            return part & 0xFFFFFF
    return None if "Rgb" not in text else None


def normal_code(code):
    return code.replace("\\", "").replace("\"", "").lower()


def validation_cell(rule):
    ranges = rule.get("ranges") or rule.get("sqref") or rule.get("range")
    if isinstance(ranges, list) and ranges:
        first = ranges[0]
        if isinstance(first, dict) and "start" in first:
            return first["start"]["row"], first["start"]["col"]
    return None


def compare_books(before, after, where, report, ods=False):
    """Our reading of a book Calc re-saved against our reading of what we
    wrote: nothing lost."""
    features = "ods formulas and features" if ods else None
    report.scope = where
    if before.sheets != after.sheets:
        report.fault(where, "sheets %r, after Calc %r" % (before.sheets, after.sheets))
        return
    if before.names() != after.names():
        report.fault(where, "names %r, after Calc %r" % (before.names(), after.names()), features)
    for name in before.sheets:
        old, new = before.cells(name), after.cells(name)
        for at in sorted(set(old) | set(new)):
            a, b = old.get(at, {}), new.get(at, {})
            here = "%s %s!%s" % (where, name, a1(at[1], at[0]))
            fa, fb = (a.get("formula") or {}).get("text"), (b.get("formula") or {}).get("text")
            if not same_value(our_value(a), our_value(b)):
                report.fault(here, "value %r, after Calc %r" % (our_value(a), our_value(b)),
                             known_value(our_value(a), our_value(b), fa, before, name, report, ods, after))
                report.differs(name, at[0], at[1])
            else:
                report.passes_on(our_value(a), our_value(b), fa, name, before, at[0], at[1])
            if fa != fb and (fa or our_value(a)[0] != "e"):
                known = (features if ods else "boolean as a formula"
                         if fb in ("TRUE()", "FALSE()") and not fa or truth_constants_called(fa, fb)
                         else "implied intersection" if fa and fb and "@" not in fa and fb.replace("@", "") == fa
                         else None)
                report.fault(here, "formula %r, after Calc %r" % (fa, fb), known)
            if not b and ods and not our_value(a)[0]:
                continue  # an empty result Calc saves as an empty cell
            covered = any(r1 <= at[0] <= r2 and c1 <= at[1] <= c2 and at != (r1, c1)
                          for r1, c1, r2, c2 in before.merges(name))
            # A cell that is not there has the book's default look.
            sa = before.style(a) if a else (before.styles[0] if before.styles else {})
            sb = after.style(b) if b else (after.styles[0] if after.styles else {})
            for key in ("font", "fill", "num_fmt"):
                x, y = sa.get(key), sb.get(key)
                known = None
                if key == "num_fmt" and x is not None and y is not None:
                    x, y = normal_code(x), normal_code(y)
                    if x == "general" and fa:
                        known = "formula result format"
                if key == "font" and x and y and MS_FONTS.get(x.get("name")) == y.get("name"):
                    known = "metric-compatible font"
                if key == "fill" and x and y and x.get("pattern") == "Solid" == y.get("pattern") and x.get("fg") == y.get("fg"):
                    known = "solid fill background"
                if covered:
                    known = "covered cell style"
                if x != y and (x or y):
                    report.fault(here, "%s %r, after Calc %r" % (key, x, y), known)
        for axis in ("rows", "cols"):
            x, y = before.lines(name, axis), after.lines(name, axis)
            hidden_x = sorted(i for i, (h, _) in x.items() if h)
            hidden_y = sorted(i for i, (h, _) in y.items() if h)
            if hidden_x != hidden_y:
                report.fault("%s %s" % (where, name), "hidden %s %r, after Calc %r" % (axis, hidden_x, hidden_y))
            if axis == "cols":
                for i, (h, size) in x.items():
                    if size is not None and not h:
                        got = y.get(i, (False, None))[1]
                        if got is None or abs(got - size) > 1.5:
                            report.fault("%s %s column %s" % (where, name, col_name(i)),
                                         "width %r, after Calc %r" % (size, got), calc_digit(size, got))
        if before.merges(name) != after.merges(name):
            report.fault("%s %s" % (where, name), "merges %r, after Calc %r" % (before.merges(name), after.merges(name)))
        for key in ("cond_formats", "validations"):
            x, y = len(before.sheet(name).get(key) or []), len(after.sheet(name).get(key) or [])
            if bool(x) != bool(y):
                report.fault("%s %s" % (where, name), "%d %s, after Calc %d" % (x, key, y), features)


def load(desktop, path):
    return bridge.open_document(desktop, path)


def store(doc, path, filter_name, options=None):
    bridge.store_document(doc, path, filter_name, (bridge.prop("FilterOptions", options),) if options else ())


def forward(tool, work, seed, cells, desktop, report):
    session = Session(seed, cells)
    session.draw()
    where = "seed %d" % seed
    script = os.path.join(work, "seed-%d.jsonl" % seed)
    with open(script, "w", encoding="utf-8") as f:
        for step in session.steps:
            f.write(json.dumps(step, ensure_ascii=False) + "\n")
    book = os.path.join(work, "seed-%d.xlsx" % seed)
    if os.path.exists(book):
        os.remove(book)
    run([tool, "new", book, "--sheets", str(len(session.sheets))], "kg-sheet new")
    done = subprocess.run([tool, "exec", book, "--script", script, "--out", book], capture_output=True, text=True)
    if done.returncode not in (0, 1) or "Sanitizer" in done.stderr:
        report.fault(where, "kg-sheet exec ended with %d:\n%s" % (done.returncode, done.stderr[-3000:]))
    for n, line in enumerate(done.stdout.splitlines()[:-1]):
        reply = json.loads(line)
        if "error" in reply:
            report.fault(where, "step %d %s refused: %s" % (n + 1, json.dumps(session.steps[n]), reply["error"]["message"]))
    if not os.path.exists(book):
        report.fault(where, "no book written: %s" % done.stderr[-1000:])
        return
    ours = Ours(tool, book, work)
    shown = shown_texts(tool, book, ours.sheets)
    doc = load(desktop, book)
    try:
        compare_in_calc(doc, ours, where + " xlsx in Calc", report, shown)
        store(doc, os.path.join(work, "seed-%d.calc.xlsx" % seed), "Calc Office Open XML")
        store(doc, os.path.join(work, "seed-%d.calc.ods" % seed), "calc8")
    finally:
        doc.close(True)
    for ext in ("xlsx", "ods"):
        try:
            again = Ours(tool, os.path.join(work, "seed-%d.calc.%s" % (seed, ext)), work)
        except RuntimeError as e:
            report.fault(where, "Calc's %s does not open in ours: %s" % (ext, e))
            continue
        compare_books(ours, again, "%s Calc's %s" % (where, ext), report, ods=ext == "ods")


def reverse(tool, work, seed, desktop, report):
    """A book Calc makes of random content, opened by us."""
    rng = random.Random(1000 + seed)
    where = "seed %d Calc-made" % seed
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (bridge.prop("Hidden", True),))
    try:
        names = rng.sample(ODD_NAMES, 2)
        sheets = doc.Sheets
        sheets.getByIndex(0).Name = names[0]
        sheets.insertNewByName(names[1], 1)
        for s, name in enumerate(names):
            sheet = sheets.getByName(name)
            for r in range(ROWS):
                for c in range(COLS):
                    cell = sheet.getCellByPosition(c, r)
                    roll = rng.random()
                    if roll < 0.35:
                        cell.setValue(float(rng.choice(NUMBERS)))
                    elif roll < 0.55:
                        cell.setString(rng.choice(TEXTS).lstrip("'"))
                    elif roll < 0.8 and r > 0:
                        ref = a1(rng.randrange(COLS), rng.randrange(r))
                        other = "$'%s'.%s" % (names[0].replace("'", "''"), a1(rng.randrange(COLS), rng.randrange(ROWS)))
                        cell.setFormula(rng.choice([
                            "=%s*2" % ref, "=SUM(A1:%s)" % ref, "=IF(%s>0;\"pos\";\"neg\")" % ref,
                            "=LEN(%s)" % ref, "=%s&\"!\"" % ref, "=ROUND(%s;3)" % ref, "=1/%s" % ref,
                            "=ISNUMBER(%s)" % ref, "=MAX(A1:F%d)" % r, "=COUNTIF(A1:F%d;\">1\")" % r]
                            + (["=%s+1" % other] if s > 0 else [])))
            sheet.getCellRangeByName("A%d:B%d" % (ROWS + 2, ROWS + 2)).merge(True)
            sheet.Columns.getByIndex(rng.randrange(COLS)).IsVisible = False
            sheet.getCellRangeByName("A1:C1").CharWeight = 150.0
        doc.calculateAll()
        expected = {name: {(r, c): calc_value(sheets.getByName(name).getCellByPosition(c, r))
                           for r in range(ROWS) for c in range(COLS)} for name in names}
        hidden = {name: sorted(i for i in range(COLS) if not sheets.getByName(name).Columns.getByIndex(i).IsVisible)
                  for name in names}
        base = os.path.join(work, "calc-made-%d" % seed)
        store(doc, base + ".xlsx", "Calc Office Open XML")
        store(doc, base + ".ods", "calc8")
        store(doc, base + ".csv", "Text - txt - csv (StarCalc)", "44,34,76,1,,0,false,true,false,false")
    finally:
        doc.close(True)
    for ext in ("xlsx", "ods"):
        try:
            ours = Ours(tool, base + "." + ext, work)
        except RuntimeError as e:
            report.fault(where, "%s does not open in ours: %s" % (ext, e))
            continue
        here = "%s %s" % (where, ext)
        report.scope = here
        if ours.sheets != names:
            report.fault(here, "sheets %r in ours, %r in Calc" % (ours.sheets, names))
            continue
        for name in names:
            cells = ours.cells(name)
            for at, want in expected[name].items():
                got = our_value(cells.get(at, {}))
                if not same_value(got, want):
                    formula = (cells.get(at, {}).get("formula") or {}).get("text")
                    report.fault("%s %s!%s" % (here, name, a1(at[1], at[0])),
                                 "we read %r, Calc had %r (formula %r)" % (got, want, formula),
                                 known_value(got, want, formula, ours, name, report, ext == "ods"))
                    report.differs(name, at[0], at[1])
            if ours.merges(name) != [(ROWS + 1, 0, ROWS + 1, 1)]:
                report.fault("%s %s" % (here, name), "merges %r in ours" % ours.merges(name))
            got_hidden = sorted(i for i, (h, _) in ours.lines(name, "cols").items() if h and i < COLS)
            if got_hidden != hidden[name]:
                report.fault("%s %s" % (here, name), "hidden columns %r in ours, %r in Calc" % (got_hidden, hidden[name]))
            for c in range(3):
                cell = cells.get((0, c))
                if cell and not (ours.style(cell).get("font") or {}).get("bold"):
                    report.fault("%s %s!%s" % (here, name, a1(c, 0)), "not bold in ours")
    # The csv holds the first sheet's texts as Calc shows them.
    try:
        ours = Ours(tool, base + ".csv", work)
    except RuntimeError as e:
        report.fault(where, "csv does not open in ours: %s" % e)
        return
    cells = ours.cells(ours.sheets[0])
    for at, want in expected[names[0]].items():
        got = our_value(cells.get(at, {}))
        if want[0] == "s" and not same_value(got, want):
            report.fault("%s csv %s" % (where, a1(at[1], at[0])), "we read %r, Calc wrote %r" % (got, want),
                         "unquoted csv text" if got[0] in ("n", "e") else None)
        if want[0] == "n" and not (same_value(got, want) or got[0] == "n" and math.isclose(got[1], want[1], rel_tol=1e-6)):
            report.fault("%s csv %s" % (where, a1(at[1], at[0])), "we read %r, Calc wrote %r" % (got, want),
                         "number shown as a truth value" if got == ("n", 1.0) and (cells.get(at) or {}).get("value", {}).get("t") == "Bool" else None)


class TableBook:
    """A book of a few cells for the reasons' table: {sheet: {"A1": value}}
    with the values as our books hold them ({"t": "Number", "v": 5.0})."""

    def __init__(self, sheets):
        self.sheets = list(sheets)
        self.by_sheet = {name: {cell_place(at): table_cell(value) for at, value in cells.items()}
                         for name, cells in sheets.items()}

    def cells(self, name):
        return self.by_sheet[name]


def table_cell(value):
    """A cell of the table's books: the value, and the formula it holds."""
    cell = {"value": {"t": value["t"], "v": value["v"]}}
    if value.get("formula"):
        cell["formula"] = {"text": value["formula"]}
    return cell


def cell_place(at):
    letters = at.rstrip("0123456789")
    return int(at[len(letters):]) - 1, col_index(letters)


N, T, B, E = ("Number", "Text", "Bool", "Error")


def cells_of(**cells):
    """{"A1": (kind, value)} or {"A1": (kind, value, formula)} as the table's cells."""
    return {at: {"t": cell[0], "v": cell[1], "formula": cell[2] if len(cell) > 2 else None}
            for at, cell in cells.items()}


# Each reason's claim checked against cells that make it true and cells
# that do not (where the difference would be a fault of ours): (ours,
# Calc's, formula, the first sheet's cells, the reason or None). Calc's
# answers are what Calc 7.4 gives for these cells.
REASON_TABLE = [
    # MEDIAN and LARGE of texts only: the empty list's #NUM!, Calc #VALUE!.
    (("e", "#NUM!"), ("e", "#VALUE!"), "MEDIAN(A1:B1)", cells_of(A1=(T, "x")), "aggregate of no numbers"),
    (("e", "#NUM!"), ("e", "#VALUE!"), "LARGE(A1:A2,1)", cells_of(A2=(T, "North")), "aggregate of no numbers"),
    (("e", "#NUM!"), ("e", "#VALUE!"), "MEDIAN(A1:B1)", cells_of(A1=(T, "x"), B1=(N, 5.0)), None),
    (("e", "#DIV/0!"), ("e", "#VALUE!"), "LARGE(A1:B1,1)", cells_of(A1=(T, "x")), None),
    # AVERAGE and STDEV of no number are #DIV/0! in Calc as well.
    (("e", "#DIV/0!"), ("e", "#VALUE!"), "STDEV(A1:B1)", cells_of(A1=(T, "x")), None),
    (("e", "#NUM!"), ("e", "#VALUE!"), "MEDIAN(A1:B1)*2", cells_of(A1=(T, "x")), None),
    # Two errors: ours the first row by row (B1), Calc's column by column (A2).
    (("e", "#DIV/0!"), ("e", "#N/A"), "MAX(A1:B2)", cells_of(B1=(E, "Div0"), A2=(E, "NA")), "first error of a range"),
    (("e", "#DIV/0!"), ("e", "#N/A"), "LARGE('It''s'!A1:B2,1)", {}, "first error of a range"),
    (("e", "#N/A"), ("e", "#DIV/0!"), "MAX(A1:B2)", cells_of(B1=(E, "Div0"), A2=(E, "NA")), None),
    (("e", "#DIV/0!"), ("e", "#N/A"), "MAX(A1:B1)", cells_of(B1=(E, "Div0")), None),
    # SUM: in Calc's first column with an error, the last run of adjacent
    # formula cells with one gives its first error (A2's run, then A4's).
    (("e", "#N/A"), ("e", "#DIV/0!"), "SUM(A1:A4)", cells_of(A2=(E, "NA", "NA()"), A4=(E, "Div0", "1/0")),
     "first error of a range"),
    (("e", "#N/A"), ("e", "#DIV/0!"), "SUM(A1:A4)",
     cells_of(A1=(N, 2.0), A2=(E, "NA", "NA()"), A3=(N, 5.0), A4=(E, "Div0")), "first error of a range"),
    (("e", "#N/A"), ("e", "#DIV/0!"), "SUM(A1:A4)", cells_of(A2=(E, "NA", "NA()"), A3=(E, "Div0", "1/0")), None),
    (("e", "#DIV/0!"), ("e", "#N/A"), "SUM(A1:B2)", cells_of(B1=(E, "Div0", "1/0"), A2=(E, "NA", "NA()")),
     "first error of a range"),
    (("e", "#DIV/0!"), ("e", "#NUM!"), "SUM(A1:B2)",
     cells_of(A1=(E, "Div0", "1/0"), B1=(E, "Num"), A2=(N, 1.0, "1+0"), B2=(E, "Num")), None),
    # MAX takes the first error column by column.
    (("e", "#N/A"), ("e", "#DIV/0!"), "MAX(A1:A4)", cells_of(A2=(E, "NA", "NA()"), A4=(E, "Div0", "1/0")), None),
    # A text is #VALUE! as an element of {=SUM(A1:B1*2)} and {=MAX(ABS(A1:B2))}.
    (("e", "#VALUE!"), ("e", "#DIV/0!"), "MAX(ABS(A1:B2))", cells_of(B1=(T, "x"), A2=(E, "Div0")),
     "first error of a range"),
    (("e", "#VALUE!"), ("e", "#DIV/0!"), "MAX(A1:B2)", cells_of(B1=(T, "x"), A2=(E, "Div0")), None),
    # 1E+308*2 is #NUM! where it stands in ours, no error in Calc.
    (("e", "#NUM!"), ("e", "#VALUE!"), "SUM(A1:B1*2)", cells_of(A1=(N, 1e308), B1=(T, "x")), "first error of a range"),
    (("e", "#NUM!"), ("e", "#VALUE!"), "SUM(A1:B1*2)", cells_of(A1=(N, 1e300), B1=(T, "x")), None),
    # Calc's sum with the infinity of -1.79E+308*2 in it: #NUM!.
    (("e", "#VALUE!"), ("e", "#NUM!"), "SUM(E3:F4*2)",
     cells_of(E3=(T, "12.50"), F3=(T, "=not a formula"), E4=(N, -1.7976931348623157e308), F4=(B, False)),
     "first error of a range"),
    (("e", "#VALUE!"), ("e", "#NUM!"), "SUM(E3:F4*2)",
     cells_of(E3=(T, "12.50"), F3=(T, "=not a formula"), E4=(N, -5.0), F4=(B, False)), None),
    (("e", "#VALUE!"), ("e", "#N/A"), "SUM(E3:F4*2)",
     cells_of(E3=(T, "12.50"), F3=(T, "=not a formula"), E4=(N, -1.7976931348623157e308), F4=(B, False)), None),
    # SUMPRODUCT: Calc's overflow of the squares before the range's error.
    (("e", "#DIV/0!"), ("e", "#NUM!"), "SUMPRODUCT(A1:B1,A1:B1)", cells_of(A1=(N, 1e308), B1=(E, "Div0")),
     "first error of a range"),
    (("e", "#DIV/0!"), ("e", "#NUM!"), "SUMPRODUCT(A1:B1,A1:B1)", cells_of(A1=(N, 1e150), B1=(E, "Div0")), None),
    # An error column by column before the overflowing square: that error in Calc.
    (("e", "#VALUE!"), ("e", "#DIV/0!"), "SUMPRODUCT(A1:B2,A1:B2)",
     cells_of(B1=(E, "Value"), A2=(E, "Div0"), B2=(N, 1.7976931348623157e308)), "first error of a range"),
    (("e", "#VALUE!"), ("e", "#NUM!"), "SUMPRODUCT(A1:B2,A1:B2)",
     cells_of(B1=(E, "Value"), A2=(E, "Div0"), B2=(N, 1.7976931348623157e308)), None),
    # SUMIF: Calc's last error column by column (A1, A2, B1: B1's #NUM!).
    (("e", "#DIV/0!"), ("e", "#NUM!"), 'SUMIF(A1:B2,"<>0")',
     cells_of(A1=(E, "Div0"), B1=(E, "Num"), A2=(E, "NA"), B2=(N, 3.0)), "last error of SUMIF"),
    (("e", "#DIV/0!"), ("e", "#N/A"), 'SUMIF(A1:B2,"<>0")',
     cells_of(A1=(E, "Div0"), B1=(E, "Num"), A2=(E, "NA"), B2=(N, 3.0)), None),
    # NOT of a number's text; of another text the difference is ours.
    (("e", "#VALUE!"), ("n", 1.0), "NOT(A1)", cells_of(A1=(T, "-0")), "NOT of a number's text"),
    (("e", "#VALUE!"), ("n", 0.0), "NOT(A1)", cells_of(A1=(T, "0012")), "NOT of a number's text"),
    (("e", "#VALUE!"), ("n", 1.0), "NOT(A1)", cells_of(A1=(T, "0012")), None),
    (("e", "#VALUE!"), ("n", 0.0), "NOT(A1)", cells_of(A1=(T, "North")), None),
    (("e", "#VALUE!"), ("n", 0.0), "NOT(A1)", cells_of(A1=(T, "00:30")), "NOT of a number's text"),
    # Row by row 46054 times 0 comes first, then 0 times 1E+308; column by
    # column 46054 times 1E+308 overflows, and times 0 stays no number.
    (("n", 0.0), ("e", "#NUM!"), "PRODUCT(A1:B2)", cells_of(A1=(N, 46054.0), B1=(N, 0.0), A2=(N, 1e308)),
     "order of a sum or product"),
    (("n", 0.0), ("e", "#NUM!"), "PRODUCT(A1:B2)", cells_of(A1=(N, 0.0), B1=(N, 46054.0), A2=(N, 1e308)), None),
    # Row by row the sum stays below the largest double; A1 and A2 first overflow.
    (("n", 1e308 - 1.7976931348623157e308 + 1e308 + 1e308), ("e", "#NUM!"), "SUM(A1:B2)", cells_of(A1=(N, 1e308), B1=(N, -1.7976931348623157e308),
                                                          A2=(N, 1e308), B2=(N, 1e308)), "order of a sum or product"),
    # STDEV of one number and two truth values: ours #DIV/0!, Calc's three
    # numbers, whose squares overflow.
    (("e", "#DIV/0!"), ("e", "#NUM!"), "STDEV(A1:A3)", cells_of(A1=(B, True), A2=(N, -1.7976931348623157e308),
                                                            A3=(B, True)), "booleans are numbers"),
    (("e", "#DIV/0!"), ("e", "#NUM!"), "STDEV(A1:A3)", cells_of(A1=(B, True), A2=(N, 5.0), A3=(B, True)), None),
    # A number's text is a number to arithmetic: "1e5"*2 is no error.
    (("e", "#VALUE!"), ("e", "#DIV/0!"), "SUM(A1:B3*2)",
     cells_of(A1=(T, "1e5"), B2=(T, "x"), A3=(E, "Div0")), "first error of a range"),
    (("e", "#VALUE!"), ("e", "#DIV/0!"), "SUM(A1:B3*2)",
     cells_of(A1=(T, "North"), B2=(T, "x"), A3=(E, "Div0")), None),
    # The two middle numbers' sum overflows: ours halves them first.
    (("n", 1e308), ("e", "#NUM!"), "MEDIAN(A1:B1)", cells_of(A1=(N, 1e308), B1=(N, 1e308)),
     "median near the largest double"),
    (("n", 1e308), ("e", "#NUM!"), "MEDIAN(A1:C1)", cells_of(A1=(N, 1e308), B1=(N, 1e308), C1=(N, 1.0)), None),
    # A square below the smallest double.
    (("n", 0.0), ("e", "#NUM!"), "-A1^2", cells_of(A1=(N, 2.2250738585072014e-308)), "underflow"),
    (("n", 0.0), ("e", "#NUM!"), "POWER(A1,2)", cells_of(A1=(N, 1e-100)), None),
    (("n", 0.0), ("e", "#NUM!"), "-F2^2", cells_of(F2=(T, "1E-300", "TRIM(A1)")), "underflow"),
    (("n", 0.0), ("e", "#NUM!"), "-F2^2", cells_of(F2=(T, "1E-100", "TRIM(A1)")), None),
    # 9007199254740992 in ours, 9007199254740990 in Calc's xlsx: MOD 4 and 2.
    (("n", 4.0), ("n", 2.0), "MOD(A1,7)", cells_of(A1=(N, 9007199254740992.0)), "Calc's 15-digit xlsx numbers"),
    (("n", 4.0), ("n", 5.0), "MOD(A1,7)", cells_of(A1=(N, 9007199254740992.0)), None),
    # Calc's 9007199254740985 read back as its 15 digits.
    (("s", "9.00719925474098E+15!"), ("s", "9007199254740985!"), 'A1&"!"', cells_of(A1=(N, 9007199254740980.0)),
     "Calc's 15-digit xlsx numbers"),
    (("s", "9.00719925474098E+15!"), ("s", "9007199254740995!"), 'A1&"!"', cells_of(A1=(N, 9007199254740980.0)), None),
    # A truth value read apart over a sheet whose quoted name holds brackets.
    (("n", 23048.0), ("n", 42.0), "MEDIAN('(a)'!A1:C1)", {}, "booleans are numbers"),
    # Calc's SUM of 9007199254740993 (its double ...992) and -7.25 is ...985;
    # ours adds the 15 digits it wrote (...990): ...983. Its text in Calc's
    # 15 digits misses by less than the digits dropped.
    (("s", "9.00719925474098E+15!"), ("s", "9007199254740985!"), 'A2&"!"',
     cells_of(A1=(N, 9007199254740990.0), B1=(N, -7.25), A2=(N, 9007199254740983.0, "SUM(A1:B1)")),
     "sum of Calc's 15-digit xlsx numbers"),
    (("s", "9.00729925474107E+15!"), ("s", "9.00729925474108E+015!"), 'A2&"!"',
     cells_of(A1=(N, 99999999999.0), B1=(N, 84.0), C1=(N, 9007199254740990.0),
              A2=(N, 9007299254741072.0, "SUM(A1:C1)")), "sum of Calc's 15-digit xlsx numbers"),
    # Off by more than the dropped digits, or not a SUM: ours.
    (("s", "9.00719925474098E+15!"), ("s", "9007199254740995!"), 'A2&"!"',
     cells_of(A1=(N, 9007199254740990.0), B1=(N, -7.25), A2=(N, 9007199254740983.0, "SUM(A1:B1)")), None),
    (("s", "9.00719925474098E+15!"), ("s", "9007199254740985!"), 'A2&"!"',
     cells_of(A1=(N, 9007199254740990.0), B1=(N, -7.25), A2=(N, 9007199254740983.0, "A1+B1")), None),
    (("s", "9.00719925474098E+15!"), ("s", "9007199254740985!"), 'A2&"!"',
     cells_of(A1=(N, 9007199254740983.0), A2=(N, 9007199254740983.0, "SUM(A1:A1)")), None),
    # 1/99999999999 joined: Calc's twenty decimals, ours 15 digits.
    (("s", "1.00000000001E-11!"), ("s", "0.00000000001!"), 'A2&"!"',
     cells_of(A1=(N, 99999999999.0), A2=(N, 1.00000000001e-11, "1/A1")), "plain text of a small number"),
    (("s", "1.23456789E-10!"), ("s", "0.000000000123456789!"), 'A1&"!"', cells_of(A1=(N, 1.23456789e-10)),
     "plain text of a small number"),
    (("s", "1E-11!"), ("s", "0.0000000001!"), 'A1&"!"', cells_of(A1=(N, 1e-11)), None),
    (("s", "0.0000000105367121277235"), ("s", "0.00000001053671212772"), 'SUBSTITUTE(E3,"a","b")',
     cells_of(E3=(N, 1.05367121277235e-08)), "plain text of a small number"),
    (("s", "0.0000000105367121277235"), ("s", "0.0000000105367121277"), 'SUBSTITUTE(E3,"a","b")',
     cells_of(E3=(N, 1.05367121277235e-08)), None),
    # Below 1E-14 Calc writes the scientific form too.
    (("s", "8.1E-15!"), ("s", "0.0000000000000081!"), 'A1&"!"', cells_of(A1=(N, 8.1e-15)), None),
    # 707106.7811865475 (the double ...747959...) rounded twice to 15 digits in Calc.
    (("s", "707106.781186547-"), ("s", "707106.781186548-"), 'D3&"-"', cells_of(D3=(N, 707106.7811865475)),
     "rounding of a number's text"),
    (("s", "707106.781186547-"), ("s", "707106.781186548-"), 'D3&"-"', cells_of(D3=(N, 707106.7811865472)), None),
    (("s", "707106.781186547-"), ("s", "707106.781186546-"), 'D3&"-"', cells_of(D3=(N, 707106.7811865475)), None),
    (("s", "text 2.97261596580297E+29"), ("s", "text 2.97261596580298E+029"), '"text "&E5',
     cells_of(E5=(N, 2.972615965802975e+29)), "rounding of a number's text"),
    (("s", "text 2.97261596580297E+29"), ("s", "text 2.97261596580298E+029"), '"text "&E5',
     cells_of(E5=(N, 2.972615965802972e+29)), None),
    # A subnormal number's shortest digits in Calc.
    (("s", "1.11022301544646E-316"), ("s", "1.110223E-316"), "UPPER(A2)", cells_of(A2=(N, 1.110223e-316)),
     "text of a subnormal number"),
    (("s", "1.11022301544646E-316"), ("s", "1.110224E-316"), "UPPER(A2)", cells_of(A2=(N, 1.110223e-316)), None),
    # MOD of a text that reads as a huge number; of a small one's the difference is ours.
    (("n", 3.0), ("n", 0.0), "MOD(A1,7)", cells_of(A1=(T, "1E+308")), "MOD of a huge number"),
    (("n", 3.0), ("n", 0.0), "MOD(A1,7)", cells_of(A1=(T, "10")), None),
    # "12.5-2" is 12/5/2002 to our date reader, no number to Calc; "12.5" is a number to both.
    (("n", 2002.0), ("e", "#VALUE!"), "YEAR(A1)", cells_of(A1=(T, "12.5-2")), "date-looking text"),
    (("n", 2002.0), ("e", "#VALUE!"), "YEAR(A1)", cells_of(A1=(T, "1-1")), "date-looking text"),
    (("n", 1900.0), ("e", "#VALUE!"), "YEAR(A1)", cells_of(A1=(T, "12.5")), None),
    (("n", 1900.0), ("e", "#VALUE!"), "YEAR(A1)", cells_of(A1=(N, 12.5)), None),
    # A year before day 0 in Calc's calendar; after 9999 or a fraction ours.
    (("e", "#NUM!"), ("n", -6315.0), "YEAR(D9)", cells_of(D9=(N, -3000000.0)), "date parts of serial 0"),
    (("e", "#NUM!"), ("n", 10000.0), "YEAR(D9)", cells_of(D9=(N, 2958466.0)), None),
    # The wider forms: a logarithm of 0, a rank not found, the code of
    # nothing, FIXED's exact digits, tiny numbers rounded to a place, a
    # wildcard over an error's text, a formula's empty result joined, a
    # blank looked up; each beside cells where the difference would be ours.
    (("e", "#NUM!"), ("e", "#VALUE!"), "LN(ABS(C2))", {}, "logarithm of zero"),
    (("e", "#NUM!"), ("e", "#VALUE!"), "LOG10(ABS(C2))", cells_of(C2=(N, 5.0)), None),
    (("e", "#N/A"), ("e", "#VALUE!"), "RANK(A1,B1:B3)", cells_of(A1=(N, 4.0), B1=(N, 5.0)), "rank of a missing number"),
    (("e", "#N/A"), ("e", "#VALUE!"), "RANK(A1,B1:B3)", cells_of(A1=(N, 5.0), B1=(N, 5.0)), None),
    (("e", "#VALUE!"), ("n", 0.0), "CODE(A1)", {}, "code of an empty text"),
    (("e", "#VALUE!"), ("n", 0.0), "CODE(A1)", cells_of(A1=(N, 0.0)), None),
    (("e", "#NUM!"), ("s", "IN.F"), "FIXED(A1,1)", cells_of(A1=(N, 1e308)), "fixed text of a huge number"),
    (("s", "602,214,075,999,999,987,023,872.0"), ("s", "602,214,076,000,000,000,000,000.0"), "FIXED(A1,1)",
     cells_of(A1=(N, 6.02214076e23)), "fixed text of a huge number"),
    (("s", "42.0"), ("s", "42.1"), "FIXED(A1,1)", cells_of(A1=(N, 42.0)), None),
    (("n", 0.1), ("e", "#NUM!"), "ROUNDUP(A1,1)", cells_of(A1=(N, 1e-300)), "directed rounding of a tiny number"),
    (("n", 0.1), ("e", "#NUM!"), "ROUNDUP(A1,1)", cells_of(A1=(N, 0.05)), None),
    (("n", 0.0), ("n", 1.0), 'COUNTIF(A1:B1,"*a*")', cells_of(A1=(E, "Value")), "wildcard over an error"),
    (("n", 0.0), ("n", 1.0), 'COUNTIF(A1:B1,"*a*")', cells_of(A1=(E, "Div0")), None),
    (("s", "0.1|0"), ("s", "0.1"), 'TEXTJOIN("|",TRUE,A1:B1)', cells_of(A1=(N, 0.1), B1=(N, 0.0, "CHOOSE(2,C1,D1)")),
     "empty result of a formula"),
    (("s", "0.1|0"), ("s", "0.1"), 'TEXTJOIN("|",TRUE,A1:B1)', cells_of(A1=(N, 0.1), B1=(N, 0.0)), None),
    (("s", "1E+15|42"), ("s", "1000000000000000|42"), 'TEXTJOIN("|",TRUE,A1:B1)',
     cells_of(A1=(N, 1e15), B1=(N, 42.0)), "number text past 15 digits"),
    (("e", "#N/A"), ("", None), "HLOOKUP(D9,A1:B2,1,FALSE)", cells_of(A1=(T, "", "T(C1)")), "blank lookup value"),
    (("e", "#N/A"), ("", None), "HLOOKUP(A1,A1:B2,1,FALSE)", cells_of(A1=(N, 3.0)), None),
    (("e", "#DIV/0!"), ("e", "#VALUE!"), "RANK(A1,B1:B3)", cells_of(A1=(E, "Div0")), "rank of a missing number"),
    (("e", "#N/A"), ("n", 2.0), "RANK(A1,B1:B3)", cells_of(A1=(N, 0.5), B1=(N, 1e30), B2=(N, 0.0)),
     "rank of a missing number"),
    (("e", "#N/A"), ("n", 1.0), "RANK(A1,B1:B3)", cells_of(A1=(N, 0.5), B1=(N, 1e30), B2=(N, 0.0)), None),
    (("n", 1.0), ("n", 12.0), "MONTH(A1)", cells_of(A1=(T, "00:30")), "date parts of serial 0"),
    (("n", 0.0), ("n", 30.0), "DAY(A1)", cells_of(A1=(B, False)), "date parts of serial 0"),
    (("n", 1.0), ("n", 12.0), "MONTH(A1)", cells_of(A1=(T, "-0")), "date parts of serial 0"),
    (("e", "#N/A"), ("n", 2.0), "RANK(A1,B1:B3)", cells_of(A1=(T, "12.50"), B1=(N, 1234.5), B2=(N, -1.0)),
     "rank of a missing number"),
    (("e", "#NUM!"), ("s", "IN.F"), "FIXED(A1,1)", cells_of(A1=(T, "1E+308")), "fixed text of a huge number"),
    (("e", "#N/A"), ("e", "#VALUE!"), "RANK(A1,B1:B3)", cells_of(A1=(B, False), B1=(N, 2.0)), "rank of a missing number"),
    (("e", "#DIV/0!"), ("e", "#VALUE!"), "RANK(A1,B1:B3)", cells_of(A1=(N, 1.0), B2=(E, "Div0")),
     "rank of a missing number"),
    (("e", "#DIV/0!"), ("e", "#VALUE!"), "RANK(A1,B1:B3)", cells_of(A1=(N, 1.0), B2=(E, "NA")), None),
    (("n", 1.0), ("n", 12.0), "MONTH(A1)", cells_of(A1=(T, "1/2/2026")), None),
    (("n", -1.7976931348623157e308), ("n", 0.0), 'MAXIFS(A1:B1,A1:B1,"<100")',
     cells_of(A1=(N, -1.7976931348623157e308)), "MAXIFS of the lowest double"),
    (("n", -5.0), ("n", 0.0), 'MAXIFS(A1:B1,A1:B1,"<100")', cells_of(A1=(N, -5.0)), None),
    (("s", "E+1"), ("s", "000"), "MID(A1,2,3)", cells_of(A1=(N, 1e15)), "number text past 15 digits"),
    (("s", "15"), ("s", "00"), "RIGHT(A1,2)", cells_of(A1=(N, 1e15)), "number text past 15 digits"),
    (("s", "1_5"), ("s", "1_000000000000"), 'REPLACE(A1,2,3,"_")', cells_of(A1=(N, 1e15)),
     "number text past 15 digits"),
    (("s", "1_5"), ("s", "1_00000000000"), 'REPLACE(A1,2,3,"_")', cells_of(A1=(N, 1e15)), None),
    (("s", "-1.79769313486232e+308"), ("s", "-1.7976931348623157e+308"), "LOWER(A1)",
     cells_of(A1=(N, -1.7976931348623157e308)), "number text past 15 digits"),
    (("e", "#NUM!"), ("e", "#VALUE!"), "WEEKDAY(A1)", cells_of(A1=(T, "1" + "0" * 308 + ".00")), "date parts of serial 0"),
    (("e", "#NUM!"), ("e", "#VALUE!"), "WEEKDAY(A1)", cells_of(A1=(T, "45000")), None),
    (("e", "#N/A"), ("e", "#DIV/0!"), "VAR(B3:C9)", cells_of(C3=(E, "NA", "STDEV(A2:F2)"), B5=(E, "Div0")),
     "first error of a range"),
    # Truth values read by the wider forms' functions.
    (("s", "True"), ("s", "1"), "PROPER(A1)", cells_of(A1=(B, True)), "booleans are numbers"),
    (("n", 0.0), ("n", 1.0), 'SUMIFS(A1:B1,A1:B1,">=1")', cells_of(A1=(B, True)), "booleans are numbers"),
    (("n", 0.0), ("n", 1.0), 'SUMIFS(A1:B1,A1:B1,">=1")', cells_of(A1=(N, 1.0)), None),
    # Day 0's month and day; a weekday or an hour outside the calendar.
    (("n", 1.0), ("n", 12.0), "MONTH('It''s'!C1)", {}, "date parts of serial 0"),
    (("n", 0.0), ("n", 30.0), "DAY(C1)", cells_of(C1=(N, 0.5)), "date parts of serial 0"),
    (("e", "#NUM!"), ("n", 6.0), "WEEKDAY(C1)", cells_of(C1=(N, -1.0)), "date parts of serial 0"),
    (("e", "#NUM!"), ("n", 12.0), "HOUR(C1)", cells_of(C1=(N, 1e308)), "date parts of serial 0"),
    (("n", 1.0), ("n", 12.0), "MONTH(C1)", cells_of(C1=(N, 1.0)), "date parts of serial 0"),
    (("n", 1.0), ("n", 12.0), "MONTH(C1)", cells_of(C1=(N, 45000.0)), None),
    (("n", 0.0), ("n", 30.0), "DAY(C1)", {}, "date parts of serial 0"),
    (("n", 1.0), ("n", 11.0), "MONTH(C1)", {}, "date parts of serial 0"),
    (("n", 1.0), ("n", 31.0), "DAY(C1)", cells_of(C1=(N, 1.0)), "date parts of serial 0"),
    (("n", 2.0), ("n", 1.0), "DAY(C1)", cells_of(C1=(N, 2.5)), "date parts of serial 0"),
    (("n", 3.0), ("n", 1.0), "DAY(C1)", cells_of(C1=(N, 3.0)), None),
    (("s", "6.02214076e+23"), ("s", "6.02214076e+023"), "LOWER(C1)", cells_of(C1=(N, 6.02214076e23)),
     "three-digit exponent"),
    (("n", 1.0), ("n", 2.0), 'COUNTIF(A1:B1,"*a*")', cells_of(A1=(T, "a"), B1=(N, 0.04, "TIME(25,61,0)")),
     "wildcard over an error"),
    (("n", 1.0), ("n", 10.0), "MONTH(C1)", {}, None),
    (("e", "#NUM!"), ("e", "#VALUE!"), "LN(ABS(C2))", cells_of(C2=(B, False)), "logarithm of zero"),
    (("e", "#NUM!"), ("n", 6.0), "WEEKDAY(C1)", cells_of(C1=(N, 45000.0)), None),
    (("n", 0.0), ("n", 31.0), "DAY(C1)", cells_of(C1=(N, 0.0)), None),
    # 15 significant digits shown in ours, all of them in Calc.
    (("s", "1000000000000040.00"), ("s", "1000000000000042.00"), 'TEXT(B2,"0.00")',
     cells_of(B2=(N, 1000000000000042.0)), "digits past the fifteenth"),
    (("s", "1000000000000040.00"), ("s", "1000000000000052.00"), 'TEXT(B2,"0.00")',
     cells_of(B2=(N, 1000000000000042.0)), None),
    (("s", "100000000000.00"), ("s", "100000000002.00"), 'TEXT(B2,"0.00")', cells_of(B2=(N, 100000000002.0)), None),
    # TEXT of such a text: its date formatted in ours, the text itself in Calc.
    (("s", "46388.00"), ("s", "1-1"), 'TEXT(E6,"0.00")', cells_of(E6=(T, "1-1")), "date-looking text"),
    (("s", "46388.00"), ("s", "1-2"), 'TEXT(E6,"0.00")', cells_of(E6=(T, "1-1")), None),
    # A negative date in Calc's short form; a positive number shown so is ours.
    (("n", -46044.25), ("s", "12/05/73"), "F1-A3", {}, "negative date"),
    (("n", 46044.25), ("s", "12/05/73"), "F1-A3", {}, None),
    (("n", -46036.479166666664), ("s", "12/13/73 12:30 PM"), "F1-A3", {}, "negative date"),
    (("n", -953963.0), ("s", "02/26/-13"), "F1-A3", {}, "negative date"),
    # A time with an empty last part is a number to Calc, no number to ours.
    (("e", "#VALUE!"), ("n", 0.1), "A7+B7", cells_of(A7=(N, 0.1), B7=(T, "00:")), "texts as numbers"),
    (("e", "#VALUE!"), ("n", 0.1), "A7+B7", cells_of(A7=(N, 0.1), B7=(T, "00")), None),
    # "1e5" > "=not a formula": FALSE by code point, TRUE by Calc's collation.
    (("s", "down"), ("s", "up"), 'IF(A6>A5,"up","down")', cells_of(A5=(T, "=not a formula"), A6=(T, "1e5")),
     "collated text order"),
    (("s", "up"), ("s", "down"), "IF('It''s'!A5>E1,\"up\",\"down\")", cells_of(E1=(T, "0.00", 'TEXT(A8,"0.00")')),
     None),
    (("s", "down"), ("s", "up"), 'IF(A6>A5,"up","down")', cells_of(A5=(T, "North"), A6=(T, "line one")), None),
    (("s", "down"), ("s", "up"), 'IF(A6>A5,"up","down")', cells_of(A5=(T, "=not a formula"), A6=(N, 5.0)), None),
    # Calc's 0 of MOD of a huge number shown as its day 0.
    (("n", 4.0), ("s", "1899-12-30"), "MOD(E2,7)", cells_of(E2=(N, 9007199254740992.0)), "MOD of a huge number"),
    (("n", 4.0), ("s", "1899-12-30"), "MOD(E2,7)", cells_of(E2=(N, 11.0)), None),
    # Two errors among a function's cells: ours the first, Calc's the last.
    (("e", "#VALUE!"), ("e", "#DIV/0!"), "EXACT(F4,D1)", cells_of(F4=(E, "Value"), D1=(E, "Div0")),
     "error of the last argument"),
    (("e", "#DIV/0!"), ("e", "#VALUE!"), "EXACT(F4,D1)", cells_of(F4=(E, "Value"), D1=(E, "Div0")), None),
    (("e", "#VALUE!"), ("e", "#DIV/0!"), "EXACT(F4,D1)", cells_of(F4=(E, "Value"), D1=(T, "x")), None),
]
# Each claim on a number Calc's saved book changes: (ours, Calc's, formula,
# the first sheet's cells in ours, in our reading of Calc's book, the reason
# or None).
AFTER_TABLE = [
    # SUMPRODUCT of squares of 9007199254740992 and 1000: Calc's 15 digits
    # of the first make the sum a few units smaller; its text rounds down.
    (("s", "8.11296384146067E+310.3"), ("s", "8.11296384146066E+310.3"), "CONCATENATE(D4,A4)",
     cells_of(D4=(N, 8.112963841460668e+31), A4=(T, "0.3")), cells_of(D4=(N, 8.112963841460665e+31), A4=(T, "0.3")),
     "last digits of a number read"),
    (("s", "8.11296384146067E+310.3"), ("s", "8.11296384146066E+310.3"), "CONCATENATE(D4,A4)",
     cells_of(D4=(N, 8.112963841460668e+31), A4=(T, "0.3")), cells_of(D4=(N, 8.112963841460668e+31), A4=(T, "0.3")),
     None),
    (("s", "8.11296384146067E+310.3"), ("s", "8.11296384146066E+310.4"), "CONCATENATE(D4,A4)",
     cells_of(D4=(N, 8.112963841460668e+31), A4=(T, "0.3")), cells_of(D4=(N, 8.112963841460665e+31), A4=(T, "0.3")),
     None),
    # MOD keeps the change of the last digits whole.
    (("n", 6.62425155937672), ("n", 6.62425154447556), "MOD(D6,7)", cells_of(D6=(N, 94906265.62425156)),
     cells_of(D6=(N, 94906265.62425154)), "last digits of a number read"),
    (("n", 6.62425155937672), ("n", 6.6242515), "MOD(D6,7)", cells_of(D6=(N, 94906265.62425156)),
     cells_of(D6=(N, 94906265.62425154)), None),
]
# Each ods reason's claim: (ours, Calc's, whether Calc's is read from its
# ods, the reason or None).
ODS_TABLE = [
    # 2.54469007230996E-14 cut at the twentieth decimal, either way round.
    (("n", 2.544690072309957e-14), ("n", 2.54469e-14), True, "small number in Calc's ods"),
    (("n", 2.54469e-14), ("n", 2.544690072309957e-14), True, "small number in Calc's ods"),
    (("n", 2.544690072309957e-14), ("n", 2.5447e-14), True, None),
    (("n", 2.544690072309957e-14), ("n", 2.54469e-14), False, None),
    # Below 1E-14 Calc writes 15 digits in scientific form.
    (("n", 8.100000072900054e-15), ("n", 0.0), True, None),
]
# Each shown-text reason's claim: (format code, number, our text, Calc's,
# the reason or None); Calc's texts are Calc 7.4's for that number.
SHOWN_TABLE = [
    # Elapsed hours of a million days: Calc's #FMT.
    ("[h]:mm:ss", 1e6, "24000000:00:00", "#FMT", "elapsed hours past a million days"),
    ("[h]:mm:ss", 2.0, "48:00:00", "#FMT", None),
    # A text format: Calc's plain twenty decimals, ours General.
    ("@", 1e-300, "1E-300", "0", "number in a text format"),
    ("@", 2.2250738585072014e-308, "2.2251E-308", "0", "number in a text format"),
    ("@", 123456789012345.0, "1.23457E+14", "123456789012345", "number in a text format"),
    ("@", 1.2345678901234568e-05, "1.23457E-05", "0.0000123456789012346", "number in a text format"),
    ("@", 1e-300, "0", "1E-300", None),
    ("@", 0.5, "0.50", "0.5", None),
    ('0.00;@', 1e-300, "0.00", "0", None),
    # A fraction from 2^32 up: Calc's #FMT.
    ("# ?/8", 99999999999.0, "99999999999    ", "#FMT", "fraction past 32 bits"),
    ("# ??/??", 4294967296.0, "4294967296      ", "#FMT", "fraction past 32 bits"),
    ("# ?/8", 4294967295.0, "4294967295    ", "#FMT", None),
    ("0.00", 99999999999.0, "99999999999.00", "#FMT", None),
    # A negative fraction showing no digit but 0: Calc's without the minus.
    ("# ?/?", -0.05, "-0    ", "0    ", "negative fraction of zero"),
    ("?/?", -0.01, "-0/1", "0/1", "negative fraction of zero"),
    ("# ?/8", -0.06, "-0    ", "0   ", "negative fraction of zero"),
    ("# ?/8", -0.07, "- 1/8", " 1/8", None),
    ("# ?/?", -1.04, "-1    ", "1    ", None),
    ("0.00", -0.001, "-0.00", "0.00", None),
    # A fixed denominator blanked: Calc leaves its digits out.
    ("# ?/8", 42.0, "42    ", "42   ", "blank fixed denominator"),
    ("# ?/100", 42.0, "42      ", "42   ", "blank fixed denominator"),
    ('# ?/8" x"', 42.0, "42     x", "42    x", "blank fixed denominator"),
    ("# ?/8", -1.01, "-1    ", "-1   ", "blank fixed denominator"),
    ("# ?/8", 41.97, "42    ", "42   ", "blank fixed denominator"),
    ("# ?/8", 42.125, "42 1/8", "42    ", None),
    ("# ?/?", 42.0, "42    ", "42   ", None),
    ("?/8", 0.0, "0/8", "0/ ", None),
    # Day 0 is in 1900 in ours, 1899-12-30 in Calc.
    ("mmmm yyyy", 0.0, "January 1900", "December 1899", "date parts of serial 0"),
    ("mmmm yyyy", 366.0, "January 1901", "December 1899", None),
]
# The sheets a formula of the table names, with their cells.
TABLE_SHEETS = {"It's": cells_of(B1=(E, "Div0"), A2=(E, "NA"), C1=(N, 0.0)),
                "(a)": cells_of(A1=(N, 42.0), B1=(N, 46054.0), C1=(B, False))}


def check_reasons():
    """The reasons' table: each row's reason is the one known_value finds."""
    wrong = []
    for mine, theirs, formula, cells, want in REASON_TABLE:
        book = TableBook(dict([("Data", cells)] + list(TABLE_SHEETS.items())))
        got = known_value(mine, theirs, formula, book, "Data")
        if got != want:
            wrong.append("%s with %r, ours %r, Calc's %r: %r, not %r" % (formula, cells, mine, theirs, got, want))
    for mine, theirs, formula, cells, after_cells, want in AFTER_TABLE:
        book = TableBook({"Data": cells})
        got = known_value(mine, theirs, formula, book, "Data", after=TableBook({"Data": after_cells}))
        if got != want:
            wrong.append("%s with %r, after Calc %r: %r, not %r" % (formula, cells, after_cells, got, want))
    for mine, theirs, ods, want in ODS_TABLE:
        got = known_value(mine, theirs, None, ods=ods)
        if got != want:
            wrong.append("%r in ours, %r in Calc's %s: %r, not %r"
                         % (mine, theirs, "ods" if ods else "xlsx", got, want))
    for code, value, mine, theirs, want in SHOWN_TABLE:
        got = known_shown(code, value, mine, theirs)
        if got != want:
            wrong.append("%r in %r shown %r in ours, %r in Calc: %r, not %r" % (value, code, mine, theirs, got, want))
    for line in wrong:
        print(line)
    return 1 if wrong else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check-reasons", action="store_true",
                        help="check each known difference's claim against a table of cells, without Calc")
    parser.add_argument("--tool")
    parser.add_argument("--work")
    parser.add_argument("--seeds", default="1 2")
    parser.add_argument("--cells", type=int, default=int(os.environ.get("KG_RANDOM_BOOKS_CELLS", "24")))
    parser.add_argument("--every-known", action="store_true", help="print every known difference, not three of each")
    options = parser.parse_args()
    if options.check_reasons:
        return check_reasons()
    if not options.tool or not options.work:
        parser.error("--tool and --work are required")
    seeds = [int(s) for s in options.seeds.split()]
    if os.environ.get("KG_RANDOM_BOOKS_SEEDS"):
        seeds = list(range(1, int(os.environ["KG_RANDOM_BOOKS_SEEDS"]) + 1))
    os.makedirs(options.work, exist_ok=True)
    report = Report()
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        for seed in seeds:
            before = len(report.faults)
            forward(options.tool, options.work, seed, options.cells, desktop, report)
            reverse(options.tool, options.work, seed, desktop, report)
            print("seed %d: %d mismatches" % (seed, len(report.faults) - before))
    finally:
        bridge.end_office(office)
    for known, found in sorted(report.known.items()):
        print("known (%d): %s: %s" % (len(found), known, KNOWN[known]))
        for line in found if options.every_known else found[:3]:
            print("  " + line)
    for fault in report.faults:
        print(fault)
    return 1 if report.faults else 0


if __name__ == "__main__":
    sys.exit(main())
