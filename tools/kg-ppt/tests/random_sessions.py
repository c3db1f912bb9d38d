#!/usr/bin/env python3
"""Random user sessions on a small deck of charts, through `kg-ppt script`.

A deck of two slides holds six charts of different types (clustered bar,
line, pie, scatter, waterfall, bar Mekko). Each seed draws a session of
steps a user takes: clicks that select charts and their elements, drags
(of charts, handles, labels), module-toolbar commands with their options
(as the toolbar of the chart and element under the click offers them),
text edits of chart texts, data edits, copy and paste, Delete, undo and
redo. The steps run as one script in one `kg-ppt script` process, and
after every step the script asks for the host's whole model, presses Undo,
asks again, presses Redo and asks again. The checks, after each step:

- the process ends, on its own, within the time allowed (no crash, no hang);
- every stored chart document parses as a JSON object within the chart's
  bounds (1 MiB of text, at most 1,000 categories, 1,000 series and 2,000
  values);
- a step answered "ok": false changed nothing (it was refused, and told);
- a step whose last press went to bare slide (the slide's window, not a
  pop-up over it) leaves no pop-up of the add-in open (a panel, a list, the
  colour picker, a text field, a menu, the toolbar's keyboard mode): the
  sessions open the toolbar's pop-ups and press inside them or on bare
  slide;
- a step that changed the deck started an undo entry; Undo gives back the
  deck before the step exactly (every slide's shapes, with their tags and
  texts: the stored documents) and Redo the deck after it;
- at the end every distinct document stored builds with `kg-engine build`,
  and the deck saved as pptx reads back (`kg-ppt charts`) with the same
  charts: the same ids and documents.

With --data-sheet the data edits go through the real data-sheet program
(`korvagraph-data` under SDL's dummy video driver, as the add-in opens it
for a chart): the chart selected, its data opened, and either a value typed
into the grid's first value cell (B2, the document's seriesData[1][1]
whichever way the grid shows the data), the script waiting until the chart
stores it; or the user in the sheet's window: Delete (of cells, or of
whole rows or columns a header click selected), copy or cut and paste by
their keys, the cells' menu or the ribbon's buttons, the chart's whole grid
copied or moved over or past itself, the grid turned over (Transpose), or
an entry of the cells', the column or the row headers' menu or of a main
menu (the ribbon's Insert, Delete, Fill, Clear and Sort & Filter: the menu
opened must hold the data sheet's entries in their order, none whose
command is not for a data sheet; the entries chosen by the keys from their
place, since the labels follow the language; a dialog confirmed or left),
at times followed by the sheet's own Undo (and Redo); then the sheet
closed, which sends its last change, and the wait until the chart took
it. Then the chart's stored data must be the grid the program
shows for that chart (the chart follows the data; a line the sheet emptied
the chart leaves out, and a grid with no value left is refused, the chart
keeping its data). Typing in the data sheet joins the undo entry of the
change before it when nothing else started one in between: Undo after such
a step gives back the deck before the first change of that run. The
slide's steps that take charts away or give them new ids (Delete, the
menu, copy and paste of charts) are left out of these sessions, since the
sheet's chart must stay. The grid menus' tables, the keys and entries of
Delete, copy, cut and paste come from the window's own random sessions
(apps/korvagraph-data/tests/random_sessions.py); the main menus' table is
this script's own (MAIN_MENUS).

The suite runs a few fixed seeds. By hand:
  KG_RANDOM_SESSIONS_SEEDS=N     runs seeds 1..N instead
  KG_RANDOM_SESSIONS_STEPS=N     steps per session (default 30)
  KG_RANDOM_SESSIONS_REPLAY=FILE runs the script FILE (as a failure prints
                                 it: one action a line, each with its
                                 "step") with the same checks
  --prepare                      only makes the deck and finds what its
                                 charts offer (deck.pptx, catalogue.json)
  --prepared DIR                 plays on what --prepare left in DIR (the
                                 suite's two kinds of session share one)
A failure prints the session up to the failing step as a script, one
action a line, and writes it as seed-<N>.jsonl in the work folder.
"""
import argparse
import hashlib
import importlib.util
import json
import os
import random
import re
import subprocess
import sys

from same_slides import first_difference, merged


def window_sessions():
    """The window's own random sessions (korvagraph-data's tests): their
    grid menus' tables, the checked actions' keys and entries, cell names."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "apps", "korvagraph-data",
                        "tests", "random_sessions.py")
    spec = importlib.util.spec_from_file_location("window_random_sessions", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


WINDOW = window_sessions()

SLIDE_W, SLIDE_H = 960, 540
# (slide, type, left, top, width, height)
CHARTS = [
    (1, "clusteredBar", 30, 40, 430, 220),
    (1, "line", 500, 40, 430, 220),
    (1, "pie", 30, 290, 430, 220),
    (1, "scatter", 500, 290, 430, 220),
    (2, "waterfall", 30, 40, 430, 220),
    (2, "barMekko", 500, 40, 430, 220),
]
# Bare slide: between the charts of slide 1, below those of slide 2.
EMPTY_POINTS = {1: [(480, 275), (15, 20), (945, 525)], 2: [(480, 400), (200, 420), (800, 500)]}
# Bare slide on both slides, where no pop-up of the toolbar opens (they
# open at their controls, beside the charts).
BARE_CORNER = (15, 20)
CUT_AXIS_TITLE = "Months of the year in every market we serve, from the first to the last"
# The elements whose text a double-click edits in place.
EDITABLE_TEXTS = ("title", "subtitle", "footnote", "axisTitle-", "textBox-")
# The text bar's buttons an edit may press, alone or with typing.
FORMAT_BAR = ["Bold", "Italic", "Larger", "Smaller"]
TEXTS = ["Q3", "12.5", "Sales 2026", "x", "", "-4", "Ünïcode ✓", "1e9", "%", "a" * 80]
# Toolbar controls that open a text field, and what the user types there.
TEXT_FIELD = re.compile(r"(labelText|\.label$|[Ff]ormat$|[Tt]ext$|[Vv]alue$|[Nn]umber$|[Ww]idth$|[Gg]ap$)")
TYPED = ["0", "12", "-3.5", "1e6", "abc", "50%", "0.###", "#,##0.0", "", "99999999999"]
# Errors of the script's runner, not of the add-in: the line could not be
# carried out as written (no such control, option or menu row), and what it
# did before it found that out stands (a press on the text bar when the
# double-click began no edit: a chart dragged away from where the texts
# were found). Typing into a control that opens no text field
# ("no_text_field") presses nothing: it must change nothing.
RUNNER_ERRORS = {"no_control", "no_toolbar_control", "no_option", "no_choice", "no_menu", "no_menu_row",
                 "no_toolbar", "no_shape", "no_format_bar", "no_format_bar_button", "no_window"}
# The windows of the module toolbar's pop-ups: a press inside one is the
# pop-up's (a press at a point of the window not shown: no_window).
POPUP_WINDOWS = ["KorvagraphKitPanel", "KorvagraphKitMenu", "KorvagraphKitColour"]
SCRIPT_TIMEOUT_S = 900
MAX_DOC_BYTES = 1 << 20
MAX_CATEGORIES, MAX_SERIES, MAX_VALUES = 1000, 1000, 2000


class Failure(Exception):
    pass


def replies_by_line(stdout):
    """A script run's replies by the script line each answers (lines that are no JSON left out)."""
    replies = {}
    for text in stdout.splitlines():
        try:
            r = json.loads(text)
        except ValueError:
            continue
        replies[r.get("line")] = r
    return replies


def run(cmd, timeout=300, check=True):
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure("hung: %s did not end within %d s" % (" ".join(cmd), timeout))
    if check and p.returncode != 0:
        raise Failure("%s failed (%d):\n%s\n%s" % (" ".join(cmd), p.returncode, p.stdout[-4000:], p.stderr[-4000:]))
    return p


def make_deck(tool, path):
    if os.path.exists(path):
        os.remove(path)  # a run by hand again in the same folder
    run([tool, "new", path, "--slides", "2"])
    for slide, kind, left, top, width, height in CHARTS:
        run([tool, "insert", path, "--slide", str(slide), "--type", kind, "--at", "%d,%d,%d,%d" % (left, top, width, height)])
    # Titles shown: the texts a double-click edits in place. The line
    # chart's category axis has a title of one line too long for it, drawn
    # cut short: its edit shows the full text.
    for c in json.loads(run([tool, "charts", path]).stdout)["charts"]:
        run([tool, "set", path, c["chart_ref"], "title.visible=true"])
        if c["document"].get("chartType") == "line":
            run([tool, "set", path, c["chart_ref"], "axes.bottom.axisTitle.visible=true", "axes.bottom.axisTitle.maxLines=1",
                 "axes.bottom.axisTitle.text=" + json.dumps(CUT_AXIS_TITLE)])


def stored_charts(tool, path):
    """The charts a saved deck reads back with: id -> document text."""
    out = json.loads(run([tool, "charts", path]).stdout)
    return {c["document"]["id"]: c["document"] for c in out["charts"]}


def chart_groups(deck):
    """Every chart group of the model: (slide index, shape id, tags)."""
    found = []
    for p in deck["presentations"]:
        for si, slide in enumerate(p["slides"]):
            for shape in slide["shapes"]:
                if "KGNATIVEDOC" in shape.get("tags", {}):
                    found.append((si + 1, shape["id"], shape["tags"]))
    return found


def check_documents(deck, where):
    for slide, shape_id, tags in chart_groups(deck):
        text = tags["KGNATIVEDOC"]
        if len(text.encode()) > MAX_DOC_BYTES:
            raise Failure("%s: the chart %s on slide %d stores %d bytes" % (where, shape_id, slide, len(text.encode())))
        try:
            doc = json.loads(text)
        except ValueError as e:
            raise Failure("%s: the chart %s on slide %d stores a document that does not parse: %s" % (where, shape_id, slide, e))
        if not isinstance(doc, dict):
            raise Failure("%s: the chart %s on slide %d stores no object" % (where, shape_id, slide))
        data = doc.get("data", {}) if isinstance(doc.get("data"), dict) else {}
        cats = data.get("categories", [])
        series = data.get("series", [])
        values = sum(len(s.get("values", [])) for s in series if isinstance(s, dict))
        if len(cats) > MAX_CATEGORIES or len(series) > MAX_SERIES or values > MAX_VALUES:
            raise Failure("%s: the chart %s holds %d categories, %d series, %d values" % (where, shape_id, len(cats), len(series), values))


def deck_difference(a, b):
    """Where two decks first differ in what an undo must give back, or
    None: each presentation's tags and slides (their shapes in order, with
    places, texts and tags, neighbouring runs of one format merged), not the
    selection, the view or the saved flag. Slide by slide: a slide equal
    as it came is equal once merged too, and is passed over without
    merging (a step changes one slide or none)."""
    pa, pb = a["presentations"], b["presentations"]
    if [(p["tags"], p["slides"]) for p in pa] == [(p["tags"], p["slides"]) for p in pb]:
        return None
    if len(pa) != len(pb):
        return "deck: %d vs %d entries" % (len(pa), len(pb))
    for n, (x, y) in enumerate(zip(pa, pb)):
        where = "deck[%d]" % n
        # (Its slides first, then its tags: the order first_difference takes keys in.)
        if len(x["slides"]) != len(y["slides"]):
            return "%s.slides: %d vs %d entries" % (where, len(x["slides"]), len(y["slides"]))
        for i, (sx, sy) in enumerate(zip(x["slides"], y["slides"])):
            if sx != sy:
                d = first_difference(merged(sx), merged(sy), "%s.slides[%d]" % (where, i))
                if d:
                    return d
        d = first_difference(x["tags"], y["tags"], where + ".tags")
        if d:
            return d
    return None


def inside(chart, rng, margin=0.0):
    _, _, left, top, width, height = chart
    return (round(left + width * rng.uniform(margin, 1 - margin), 1), round(top + height * rng.uniform(margin, 1 - margin), 1))


def near_edge(chart, rng):
    """A point on or near the frame: corners and edge middles, where the
    handles lie."""
    _, _, left, top, width, height = chart
    fx, fy = rng.choice([(0, 0), (0.5, 0), (1, 0), (0, 0.5), (1, 0.5), (0, 1), (0.5, 1), (1, 1)])
    return (round(left + width * fx + rng.uniform(-4, 4), 1), round(top + height * fy + rng.uniform(-4, 4), 1))


class Catalogue:
    """What a first script found on each chart: at points of the chart, the
    module-toolbar controls a click there showed and the context menu's
    rows; and where the chart's texts lie."""

    def __init__(self):
        self.points = {}  # chart index -> [((x, y), [(control id, options)], [menu labels])]
        self.texts = {}  # chart index -> [(x, y)]: the middles of its texts edited in place

    def to_json(self):
        return {"points": {str(ci): [[list(p), [[c, list(o) if o is not None else None] for c, o in controls], labels]
                                     for p, controls, labels in found] for ci, found in self.points.items()},
                "texts": {str(ci): [list(p) for p in found] for ci, found in self.texts.items()}}

    @staticmethod
    def from_json(value):
        """The catalogue as to_json wrote it, with its tuples again: the
        sessions drawn from it are those drawn from the one found."""
        cat = Catalogue()
        cat.points = {int(ci): [(tuple(p), [(c, tuple(o) if o is not None else None) for c, o in controls], labels)
                                for p, controls, labels in found] for ci, found in value["points"].items()}
        cat.texts = {int(ci): [tuple(p) for p in found] for ci, found in value["texts"].items()}
        return cat


def select_at(chart, x, y):
    """The lines that select what lies at (x, y) of a chart: a first press
    selects the chart, a second one its element there."""
    _, _, left, top, width, height = chart
    return [{"action": "click", "x": left + width / 2, "y": top + height / 2}, {"action": "wait", "ms": 50},
            {"action": "click", "x": x, "y": y}, {"action": "wait", "ms": 50}]


def discover(tool, deck_path, work, rng_points=8):
    lines, where = [{"action": "deck"}], []
    rng = random.Random(0)
    for ci, chart in enumerate(CHARTS):
        lines.append({"action": "slide", "index": chart[0]})
        points = [inside(chart, rng, 0.45)] + [inside(chart, rng, 0.03) for _ in range(rng_points)]
        for x, y in points:
            lines += select_at(chart, x, y)
            lines.append({"action": "inspect"})
            inspect_line = len(lines)
            lines.append({"action": "menu", "x": x, "y": y})
            where.append((ci, (x, y), inspect_line, len(lines)))
            lines.append({"action": "key", "key": "Escape"})
            ex, ey = EMPTY_POINTS[chart[0]][0]
            lines.append({"action": "click", "x": ex, "y": ey})
    script = os.path.join(work, "discover.jsonl")
    with open(script, "w") as f:
        f.write("".join(json.dumps(l) + "\n" for l in lines))
    p = run([tool, "script", deck_path, script, "--out", os.path.join(work, "discover.pptx")], timeout=SCRIPT_TIMEOUT_S, check=False)
    replies = replies_by_line(p.stdout)
    cat = Catalogue()
    for ci, point, inspect_line, menu_line in where:
        controls = toolbar_controls(replies.get(inspect_line, {}))
        rows = replies.get(menu_line, {}).get("menu", {}).get("rows", [])
        labels = [row["label"] for row in (rows if isinstance(rows, list) else [])
                  if isinstance(row, dict) and row.get("enabled") and row.get("kind", "") != "separator" and
                  not row.get("header") and isinstance(row.get("label"), str)]
        cat.points.setdefault(ci, []).append((point, controls, labels))
    deck = replies.get(1, {}).get("deck", {"presentations": []})
    for p in deck["presentations"]:
        for si, slide in enumerate(p["slides"]):
            for group in slide["shapes"]:
                for ci, chart in enumerate(CHARTS):
                    if chart[0] != si + 1 or abs(group["left"] - chart[2]) > 1 or abs(group["top"] - chart[3]) > 1:
                        continue
                    for item in group.get("items", []):
                        runs = item.get("text", {}).get("runs", [])
                        element = item.get("tags", {}).get("KGNATIVEEL", "")
                        if any(r.get("text") for r in runs) and element.startswith(EDITABLE_TEXTS):
                            cat.texts.setdefault(ci, []).append(
                                (round(item["left"] + item["width"] / 2, 1), round(item["top"] + item["height"] / 2, 1)))
    return cat


def discover_sheet(tool, deck_path, work, refs):
    """Where the data sheet's window draws its grid, from a first script
    that opens the first chart's data."""
    lines = sheet_open(refs[0]) + [sheet_ask("ui.inspect")]
    script = os.path.join(work, "discover-sheet.jsonl")
    with open(script, "w") as f:
        f.write("".join(json.dumps(l) + "\n" for l in lines))
    try:
        p = subprocess.run([tool, "script", deck_path, script, "--out", os.path.join(work, "discover-sheet.pptx")],
                           capture_output=True, text=True, timeout=SCRIPT_TIMEOUT_S, env=sheet_environment(work))
    except subprocess.TimeoutExpired:
        raise Failure("the data sheet's first script did not end within %d s" % SCRIPT_TIMEOUT_S)
    reply = replies_by_line(p.stdout).get(len(lines), {})
    grid = reply.get("reply", {}).get("result", {}).get("grid")
    if not (isinstance(grid, list) and len(grid) == 4 and all(isinstance(v, (int, float)) for v in grid)):
        raise Failure("the data sheet showed no grid: %s %s" % (json.dumps(reply)[:500], p.stderr[-2000:]))
    buttons = {}
    for w in reply["reply"]["result"].get("widgets") or []:
        x0, y0, x1, y1 = w["rect"]
        # (Undo and Redo too, which the sheet just opened shows disabled.)
        if w["role"] == "button" and w["layer"].startswith("background") and y1 <= grid[1]:
            buttons.setdefault(w["name"], (round((x0 + x1) / 2, 1), round((y0 + y1) / 2, 1)))
    return SheetGeometry(grid, buttons)


def toolbar_controls(inspect_reply):
    out = []
    bar = inspect_reply.get("module_toolbar") or inspect_reply.get("toolbar") or []
    if isinstance(bar, dict):
        bar = bar.get("controls", [])
    for c in bar:
        if not isinstance(c, dict) or not isinstance(c.get("id"), str):
            continue
        options = c.get("options") or c.get("choices")
        opts = tuple(o if isinstance(o, str) else o.get("label") for o in options) if isinstance(options, list) else None
        opts = tuple(o for o in opts if isinstance(o, str)) if opts else None
        out.append((c["id"], opts))
    return out


# What the user types into the data sheet's first value cell.
SHEET_VALUES = [7, 42.5, -3, 0, 1000000, 12.25]
SHEET_SETTLE_MS = 60000


def sheet_lines(ci, value):
    """A data edit through the real data sheet: the chart's data opened, the
    program showing it, the value typed into B2, the wait until the chart
    stores it, and the program's state (its grid, the last write)."""
    ref = "$chart%d" % ci
    return sheet_open(ref, CHARTS[ci]) + [
            {"action": "data_sheet", "method": "command",
             "params": {"command": "cell.set", "params": {"cell": "B2", "input": repr(value)}}},
            {"action": "settle", "ms": SHEET_SETTLE_MS,
             "until": {"method": "GetChartDocument", "request": {"chart_ref": ref},
                       "holds": {"/document/seriesData/1/1": value}}},
            {"action": "call", "method": "GetDataSheetState"}]


def sheet_ask(method, params=None):
    line = {"action": "data_sheet", "method": method}
    if params is not None:
        line["params"] = params
    return line


def sheet_open(ref, chart=None):
    """The chart's data opened, as the user opens it from the chart selected
    (the sheet follows the selected chart), until the program shows it."""
    slide, _, left, top, width, height = chart or (0, "", 0, 0, 0, 0)
    # (Its slide viewed first: an undo may have shown another. Then a press
    # on bare slide: it closes a pop-up a click of the step before opened
    # on the module toolbar, and with nothing selected no toolbar lies over
    # the chart's middle, where the next press selects the chart: a press
    # there on another chart's toolbar would leave that chart selected,
    # which the sheet then follows.)
    select = [{"action": "slide", "index": slide}, {"action": "click", "x": BARE_CORNER[0], "y": BARE_CORNER[1]},
              {"action": "wait", "ms": 50},
              {"action": "click", "x": left + width / 2, "y": top + height / 2}, {"action": "wait", "ms": 50}]
    return (select if chart else []) + [
            {"action": "call", "method": "OpenDataSheet", "request": {"chart_ref": ref}},
            {"action": "settle", "ms": SHEET_SETTLE_MS,
             "until": {"method": "GetDataSheetState", "holds": {"/showing": ref, "/sheet/chart_ref": ref}}}]


def sheet_close():
    """The step's end in the data sheet: what it left open closed with
    Escape, a few frames (each request is served in a later frame than the
    one before, so the input sent is handled), then the sheet closed, which
    sends its last change before the window hides; the wait until the chart
    took it, and the program's state."""
    return ([sheet_ask("ui.frame"), sheet_ask("ui.key", {"key": "Escape"}), sheet_ask("ui.key", {"key": "Escape"})] +
            [sheet_ask("ui.frame") for _ in range(3)] +
            [{"action": "call", "method": "CloseDataSheet"},
             {"action": "settle", "ms": SHEET_SETTLE_MS,
              "until": {"method": "GetDataSheetState", "holds": {"/showing": None, "/change_waiting": False}}},
             {"action": "call", "method": "GetDataSheetState"}])


# The cells of the data sheets the sessions reach: the charts' grids and a
# little past them.
SHEET_ROWS, SHEET_COLS = 7, 6


def sheet_cell(rng):
    return WINDOW.a1(rng.randrange(SHEET_ROWS), rng.randrange(SHEET_COLS))


def sheet_select(rng):
    """A cell or a block of the sheet selected with the mouse."""
    top, left = rng.randrange(SHEET_ROWS), rng.randrange(SHEET_COLS)
    if rng.random() < 0.4:
        return WINDOW.a1(top, left), [sheet_ask("ui.cell.click", {"cell": WINDOW.a1(top, left)})]
    bottom, right = min(top + rng.randint(0, 2), SHEET_ROWS - 1), min(left + rng.randint(0, 2), SHEET_COLS - 1)
    return WINDOW.a1(top, left), [sheet_ask("ui.cell.drag", {"from": WINDOW.a1(top, left), "to": WINDOW.a1(bottom, right)})]


def menu_keys(kind, label):
    """The keys that choose the entry of a data sheet's grid menu by its
    place (the labels follow the language): Down from the top to an entry
    before the copy's optional one, End and Up from the bottom to one after."""
    table = [l for l, _ in WINDOW.grid_menu_table(kind, data_sheet=True)]
    at, optional = table.index(label), table.index(WINDOW.menu_delete_label(kind))
    keys = ["Down"] * (at + 1) if at < optional else ["End"] + ["Up"] * (len(table) - 1 - at)
    return [sheet_ask("ui.key", {"key": k}) for k in keys + ["Enter"]]


def sheet_action(rng, action, cell, geometry):
    """Delete, copy, cut or paste by its key, by the entry of the cells'
    menu opened on `cell`, or by the ribbon: its clipboard buttons, the
    Clear menu's "Clear Contents" (the entry Delete's command runs)."""
    (key, mods), label, _ = WINDOW.ACTIONS[action]
    how = rng.random()
    if how < 0.4:
        return [sheet_ask("ui.key", dict({"key": key}, **mods))]
    if how < 0.7:
        if action == "clear":
            return main_menu_lines(geometry, "Clear", "Clear Contents")
        return [sheet_ask("ui.click", geometry.button(label))]
    return [sheet_ask("ui.cell.click", {"cell": cell, "button": "right"})] + menu_look("cell") + menu_keys("cell", label)


# The data sheet's main menus (the ribbon's menu buttons its window shows),
# each entry in order with the command it runs, or the window's DIALOG.
MAIN_MENUS = {
    "Insert": [("Insert Cells\u2026", WINDOW.DIALOG), ("Insert Sheet Rows", "home.insertRows"),
               ("Insert Sheet Columns", "home.insertColumns")],
    "Delete": [("Delete Cells\u2026", WINDOW.DIALOG), ("Delete Sheet Rows", "home.deleteRows"),
               ("Delete Sheet Columns", "home.deleteColumns")],
    "Fill": [("Down", "edit.fillDown"), ("Right", "edit.fillRight"), ("Up", "edit.fillUp"), ("Left", "edit.fillLeft"),
             ("Series\u2026", WINDOW.DIALOG)],
    "Clear": [("Clear All", "edit.clearAll"), ("Clear Formats", "edit.clearFormats"),
              ("Clear Contents", "edit.clearContents")],
    "Sort & Filter": [("Sort A to Z", "data.sortAscending"), ("Sort Z to A", "data.sortDescending"),
                      ("Custom Sort\u2026", WINDOW.DIALOG), ("Filter", "data.filter"), ("Clear", "data.clearFilter"),
                      ("Reapply", "data.reapply")],
}


def main_menu_lines(geometry, menu, label):
    """The ribbon's menu button pressed, the menu looked at, and its entry
    chosen by the keys from the top (Down to it, Enter)."""
    at = [l for l, _ in MAIN_MENUS[menu]].index(label)
    return ([sheet_ask("ui.click", geometry.button(menu)), sheet_ask("ui.frame"), dict(sheet_ask("ui.inspect"), main_menu=menu)] +
            [sheet_ask("ui.key", {"key": k}) for k in ["Down"] * (at + 1) + ["Enter"]])


def menu_look(kind):
    """What the window shows once the right click's menu opened (each
    request is served a frame after the one before: the click's, the
    menu's opening): the step checks the menu's entries."""
    return [sheet_ask("ui.frame"), dict(sheet_ask("ui.inspect"), menu=kind)]


class SheetGeometry:
    """Where the data sheet's window draws its grid (x, y, width, height),
    for the clicks on the headers, and its ribbon's buttons, as a first
    script found them."""

    def __init__(self, grid=None, buttons=None):
        self.grid = grid or [0, 0, 800, 400]
        self.buttons = buttons or {}  # name -> the button's middle

    def header_point(self, rng, columns):
        x, y, _, _ = self.grid
        if columns:
            return round(x + 40 + 64 * rng.randrange(SHEET_COLS) + 30, 1), round(y + 10, 1)
        return round(x + 20, 1), round(y + 30 + 20 * rng.randrange(SHEET_ROWS), 1)

    def button(self, name):
        if name not in self.buttons:
            raise Failure("the data sheet's ribbon shows no button %r" % name)
        x, y = self.buttons[name]
        return {"x": x, "y": y}


def sheet_edit_lines(rng, ci, geometry):
    """A data-sheet step that is no typing: Delete (of cells, or of whole
    rows or columns a header click selected), copy or cut and paste, the
    chart's whole data moved or copied elsewhere in the sheet, or an entry
    of the cells', a header's or a main menu, chosen by its place."""
    ref = "$chart%d" % ci
    lines = sheet_open(ref, CHARTS[ci])
    kind = rng.choices(["clear", "copy", "move", "menu", "transpose"], [2, 2, 1, 4, 1])[0]
    if kind == "transpose":
        # The grid turned over (rows become columns): the chart keeps its data.
        lines.append(sheet_ask("ui.click", geometry.button("Transpose")))
    elif kind == "clear":
        if rng.random() < 0.3:
            x, y = geometry.header_point(rng, rng.random() < 0.5)
            lines.append(sheet_ask("ui.click", {"x": x, "y": y}))
            lines += ([sheet_ask("ui.key", {"key": "Delete"})] if rng.random() < 0.6 else
                      main_menu_lines(geometry, "Clear", "Clear Contents"))
        else:
            cell, select = sheet_select(rng)
            lines += select + sheet_action(rng, "clear", cell, geometry)
    elif kind in ("copy", "move"):
        if kind == "copy":
            cell, select = sheet_select(rng)
            target = sheet_cell(rng)
        else:
            # The whole grid the charts fill, to a place over or past it.
            cell, select = "A1", [sheet_ask("ui.cell.drag", {"from": "A1", "to": WINDOW.a1(SHEET_ROWS - 1, SHEET_COLS - 1)})]
            target = WINDOW.a1(rng.randrange(4), rng.randrange(4))
        lines += select + sheet_action(rng, "cut" if rng.random() < 0.35 else "copy", cell, geometry)
        # (A second click on the cell just clicked is a double click, which
        # begins its edit: the cell is selected already.)
        if select[-1] != sheet_ask("ui.cell.click", {"cell": target}):
            lines.append(sheet_ask("ui.cell.click", {"cell": target}))
        lines += sheet_action(rng, "paste", target, geometry)
    else:
        menu = rng.choice(["cell", "cell", "columns", "rows", "main", "main"])
        if menu == "main":
            cell, select = sheet_select(rng)
            name = rng.choice(sorted(MAIN_MENUS))
            label, command = rng.choice(MAIN_MENUS[name])
            lines += select + main_menu_lines(geometry, name, label)
        else:
            if menu == "cell":
                cell, select = sheet_select(rng)
                lines += select + [sheet_ask("ui.cell.click", {"cell": cell, "button": "right"})] + menu_look(menu)
            else:
                x, y = geometry.header_point(rng, menu == "columns")
                lines += [sheet_ask("ui.click", {"x": x, "y": y}),
                          sheet_ask("ui.click", {"x": x, "y": y, "button": "right"})] + menu_look(menu)
            label, command = rng.choice(WINDOW.grid_menu_table(menu, data_sheet=True))
            lines += menu_keys(menu, label)
        if command == WINDOW.DIALOG:
            # The dialog confirmed as it opened, or left.
            lines.append(sheet_ask("ui.key", {"key": rng.choice(["Enter", "Escape"])}))
    if rng.random() < 0.3:
        # The sheet's own Undo (its key or the ribbon's button), at times
        # Redo after it: the chart follows the sheet back and forth.
        for name, key in [("Undo", "Z")] + ([("Redo", "Y")] if rng.random() < 0.4 else []):
            lines.append(sheet_ask("ui.key", {"key": key, "ctrl": True}) if rng.random() < 0.5 else
                         sheet_ask("ui.click", geometry.button(name)))
    return lines + sheet_close()


class Session:
    """A session's steps, drawn from one seed; each step one or a few
    script lines. With `sheet`, data edits go through the data sheet."""

    def __init__(self, seed, catalogue, steps, sheet=None):
        self.sheet = sheet  # the data sheet's geometry, for sessions through it
        self.rng = random.Random(seed)
        self.cat = catalogue
        self.steps = []
        self.slide = 1
        self.chart = None  # the chart last clicked
        for _ in range(steps):
            self.steps.append(self.draw())

    def charts_here(self):
        return [i for i, c in enumerate(CHARTS) if c[0] == self.slide]

    def empty_point(self):
        return self.rng.choice(EMPTY_POINTS[self.slide])

    def draw(self):
        rng = self.rng
        kinds = [("click", 6), ("toolbar", 8), ("drag", 4), ("text", 3), ("data", 2), ("copy", 2),
                 ("delete", 1), ("undo", 2), ("redo", 1), ("slide", 1), ("deselect", 1), ("nudge", 1), ("menu", 2),
                 ("popup", 3)]
        if self.sheet:
            # The sheet's chart stays: nothing deletes charts or gives them new ids.
            kinds = [(k, 4 if k == "data" else w) for k, w in kinds if k not in ("delete", "menu", "copy")]
            kinds.append(("sheet_edit", 5))
        kind = rng.choices([k for k, _ in kinds], [w for _, w in kinds])[0]
        if kind == "slide":
            self.slide = 3 - self.slide
            self.chart = None
            return [{"action": "slide", "index": self.slide}]
        if kind == "deselect":
            self.chart = None
            x, y = self.empty_point()
            return [{"action": "click", "x": x, "y": y}]
        if kind == "undo":
            return [{"action": "undo"}]
        if kind == "redo":
            return [{"action": "redo"}]
        ci = rng.choice(self.charts_here())
        chart = CHARTS[ci]
        if kind == "click":
            self.chart = ci
            x, y = inside(chart, rng)
            return [{"action": "click", "x": x, "y": y}, {"action": "wait", "ms": 50}]
        if kind == "drag":
            x, y = near_edge(chart, rng) if rng.random() < 0.4 else inside(chart, rng, 0.05)
            dx, dy = rng.choice([-1, 1]) * rng.uniform(3, 70), rng.choice([-1, 1]) * rng.uniform(3, 70)
            self.chart = ci
            # The press of the drag comes after the double-click time: else
            # it is a double-click, which begins the edit of a text there.
            return [{"action": "click", "x": x, "y": y}, {"action": "wait", "ms": 600},
                    {"action": "drag", "x": x, "y": y, "to_x": round(x + dx, 1), "to_y": round(y + dy, 1), "steps": 4},
                    {"action": "wait", "ms": 50}]
        if kind == "text":
            texts = self.cat.texts.get(ci)
            x, y = rng.choice(texts) if texts else inside(chart, rng, 0.02)
            ex, ey = self.empty_point()
            text = rng.choice(TEXTS)
            # A press selects the text's element, the double-click begins
            # its edit once the overlay shows it.
            lines = select_at(chart, x, y) + [{"action": "double_click", "x": x, "y": y}, {"action": "wait", "ms": 400}]
            if rng.random() < 0.5:
                lines.append({"action": "key", "key": "End"})
            else:
                lines.append({"action": "key", "key": "A", "ctrl": True})
            # Typing, a press on the text bar alone (a change of style
            # only), or both.
            how = rng.choice(["type", "type", "style", "both"])
            if how in ("style", "both"):
                lines.append({"action": "format_bar", "button": rng.choice(FORMAT_BAR)})
            if how == "style":
                text = None
            elif text:
                lines.append({"action": "type", "text": text})
            else:
                lines.append({"action": "key", "key": "Backspace"})
            # Escape leaves the text and stores it; a press elsewhere does too.
            # The empty point may lie under the text bar, above a text that
            # an earlier drag took to the slide's edge: the press is then a
            # style of its own (an undo entry of its own inside the edit,
            # as in PowerPoint) and the edit goes on, so an Escape after it
            # ends the edit whatever the press hit.
            if rng.random() < 0.7:
                lines.append({"action": "key", "key": "Escape"})
            else:
                lines += [{"action": "click", "x": ex, "y": ey}, {"action": "key", "key": "Escape"}]
            lines.append({"action": "wait", "ms": 50})
            self.chart = None
            return lines
        if kind == "sheet_edit":
            return sheet_edit_lines(rng, ci, self.sheet)
        if kind == "data" and self.sheet:
            return sheet_lines(ci, rng.choice(SHEET_VALUES))
        if kind == "data":
            cats = rng.randint(1, 5)
            rows = [[""] + ["C%d" % (i + 1) for i in range(cats)]]
            for s in range(rng.randint(1, 3)):
                rows.append(["S%d" % (s + 1)] + [rng.choice([round(rng.uniform(-50, 200), 1), 0, None, 1e6]) for _ in range(cats)])
            return [{"action": "call", "method": "SetChartData",
                     "request": {"chart_ref": "$chart%d" % ci, "series_data": rows}}]
        if kind == "copy":
            x, y = inside(chart, rng, 0.3)
            self.chart = ci
            return [{"action": "click", "x": x, "y": y}, {"action": "wait", "ms": 50},
                    {"action": "copy"}, {"action": "paste"}, {"action": "wait", "ms": 50}]
        if kind == "delete":
            x, y = inside(chart, rng)
            self.chart = None
            return [{"action": "click", "x": x, "y": y}, {"action": "wait", "ms": 50},
                    {"action": "key", "key": "Delete"}, {"action": "wait", "ms": 50}]
        if kind == "nudge":
            # Arrow keys at most 600 ms apart are one undo entry: a step's
            # key comes later than that after the last one.
            return [{"action": "wait", "ms": 700},
                    {"action": "key", "key": rng.choice(["Left", "Right", "Up", "Down"]), "shift": rng.random() < 0.3},
                    {"action": "wait", "ms": 50}]
        point, controls, labels = rng.choice(self.cat.points.get(ci) or [(inside(chart, rng), [], [])])
        x, y = point
        self.chart = ci
        if kind == "menu":
            return [{"action": "menu", "x": x, "y": y, "choose": rng.choice(labels or ["Delete"])},
                    {"action": "wait", "ms": 50}, {"action": "key", "key": "Escape"}]
        if kind == "popup":
            # A control of the toolbar pressed with nothing chosen (a list,
            # the colour picker, a panel, a text field stays open; a command
            # is carried out), then a press inside its pop-up, which the
            # pop-up takes (a panel's cell, a list's row), waits there a
            # little, or a press on bare slide, which closes it; Escape
            # closes what is left.
            lines = select_at(chart, x, y)
            if not controls:
                return lines
            lines += [{"action": "toolbar", "control": rng.choice(controls)[0]}, {"action": "wait", "ms": 50}]
            how = rng.choice(["inside", "inside", "bare", "wait"])
            if how == "inside":
                lines += [{"action": "window_click", "window": rng.choice(POPUP_WINDOWS),
                           "x": rng.randint(5, 250), "y": rng.randint(5, 200)}, {"action": "wait", "ms": 50}]
            elif how == "wait":
                lines.append({"action": "wait", "ms": rng.choice([150, 400])})
            else:
                lines += [{"action": "click", "x": BARE_CORNER[0], "y": BARE_CORNER[1]}, {"action": "wait", "ms": 50}]
                return lines
            lines.append({"action": "key", "key": "Escape"})
            return lines
        # toolbar: a control of the toolbar a click at that point showed
        lines = select_at(chart, x, y)
        if not controls:
            return lines
        control, options = rng.choice(controls)
        line = {"action": "toolbar", "control": control}
        if options:
            line["choose"] = rng.choice(options)
        elif TEXT_FIELD.search(control) and rng.random() < 0.7:
            line["type"] = rng.choice(TYPED)
        lines += [line, {"action": "wait", "ms": 50}, {"action": "key", "key": "Escape"}]
        return lines


PROBE = [{"action": "deck"}, {"action": "undo"}, {"action": "deck"}, {"action": "redo"}, {"action": "deck"}]


def script_of(steps, refs):
    """The script lines: the first model, then each step's lines (with
    their "step") and the probes after it; `refs` names the chart refs
    the data edits take."""
    lines = [{"action": "deck", "probe": True}]
    for n, step in enumerate(steps, 1):
        for l in step:
            l = named_charts(json.loads(json.dumps(l)), refs)
            l["step"] = n
            lines.append(l)
        lines.append({"action": "wait", "ms": 300, "step": n, "probe": True, "state": True})
        for p in PROBE:
            lines.append(dict(p, step=n, probe=True))
    lines.append({"action": "save", "probe": True})
    return lines


def named_charts(value, refs):
    """`value` with every text "$chartN" (a JSON pointer's key too) the Nth
    chart's ref."""
    if isinstance(value, dict):
        return {named_charts(k, refs): named_charts(v, refs) for k, v in value.items()}
    if isinstance(value, list):
        return [named_charts(v, refs) for v in value]
    if isinstance(value, str) and re.fullmatch(r"\$chart\d+", value):
        return refs[int(value[6:])]
    return value


def sheet_grid_data(cells):
    """The program's grid turned over (rows become columns), an empty corner
    and empty cells as the document's ""."""
    rows = [[("" if c is None else c) for c in row] for row in cells]
    width = max((len(r) for r in rows), default=0)
    rows = [r + [""] * (width - len(r)) for r in rows]
    return [list(col) for col in zip(*rows)] if rows else []


def without_empty_lines(table):
    """A table without its empty rows and columns: the chart leaves out a
    line the sheet emptied (the sheet keeps it, empty)."""
    def empty(v):
        return v is None or v == ""
    rows = [r for r in table if isinstance(r, list) and not all(empty(v) for v in r)]
    width = max((len(r) for r in rows), default=0)
    keep = [c for c in range(width) if not all(empty(r[c]) if c < len(r) else True for r in rows)]
    return [[r[c] if c < len(r) else "" for c in keep] for r in rows]


def same_data(a, b):
    """The same data, an empty cell stored as null or "" alike, and a number
    in a name's cell (a category's, a series') as the name's text."""
    if a is None or b is None:
        return (a if b is None else b) in (None, "")
    for text, number in ((a, b), (b, a)):
        if isinstance(text, str) and isinstance(number, (int, float)) and not isinstance(number, bool):
            try:
                return float(text) == float(number)
            except ValueError:
                return False
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same_data(x, y) for x, y in zip(a, b))
    if isinstance(a, (int, float)) and isinstance(b, (int, float)) and not isinstance(a, bool) and not isinstance(b, bool):
        return float(a) == float(b)
    return a == b


def check_sheet_menu(kind, state):
    """The right click opened the grid's menu of its kind, with the data
    sheet's entries in their order: none whose command is not for a data
    sheet."""
    if state.get("message"):
        # A message still open (the answer of a paste's clipboard read can
        # come after the step's Escape) takes the click.
        return
    menus = [p for p in WINDOW.open_popups(state) if p["kind"] == kind]
    if not menus:
        raise Failure("a right click in the data sheet opened no %s menu: %s" %
                      (kind, json.dumps(WINDOW.open_popups(state))[:300]))
    try:
        WINDOW.grid_menu_items(state, menus[-1], data_sheet=True)
    except WINDOW.Failure as f:
        raise Failure("the data sheet's %s" % f)


def check_main_menu(name, state):
    """The ribbon's menu button opened its menu, with the data sheet's
    entries in their order (by their English labels: the sessions' window
    speaks English)."""
    if state.get("message") or state.get("dialog"):
        return  # (as for the grid's menus: what is still open takes the click)
    menus = [p for p in WINDOW.open_popups(state) if p["kind"] == "menu"]
    if not menus:
        raise Failure("the data sheet's %s button opened no menu: %s" % (name, json.dumps(WINDOW.open_popups(state))[:300]))
    entries = [w["name"] for w in WINDOW.popup_entries(state, menus[-1]) if w["role"] == "menu_item"]
    if entries != [l for l, _ in MAIN_MENUS[name]]:
        raise Failure("the data sheet's %s menu holds %s" % (name, entries))


def check_sheet_step(actions, reply, before, after):
    """A data-sheet step: the program showed the chart, the chart came to
    store the typed value (or took the sheet's last change as it closed),
    and its stored data is the program's grid for that chart. Whether the
    write joined the change before it (the joined run's Undo)."""
    # (A closed sheet names no chart; its grid is the last it sent.)
    opening = [(i, l) for i, l in actions if l.get("method") == "OpenDataSheet"][0]
    ref = opening[1]["request"]["chart_ref"]
    if reply(opening[0]).get("error", {}).get("code") == "not_found":
        # The session took the chart away (a key on it selected): its data
        # opens no more, and the sheet left showing it has nothing to follow.
        return False, False
    for i, l in actions:
        if l.get("menu") and reply(i - 2).get("ok"):
            check_sheet_menu(l["menu"], reply(i).get("reply", {}).get("result") or {})
        if l.get("main_menu") and reply(i - 2).get("ok"):
            check_main_menu(l["main_menu"], reply(i).get("reply", {}).get("result") or {})
    state_line = [i for i, l in actions if l.get("method") == "GetDataSheetState" and l["action"] == "call"][-1]
    state = reply(state_line).get("reply", {})
    sheet = state.get("sheet") or {}
    # The last write is this step's unless the value typed was there already
    # (then the program sends no change, and it is an earlier one's).
    write = state.get("last_write") or {}
    shown = [i for i, l in actions if l["action"] == "settle" and l["until"]["method"] == "GetDataSheetState"][0]
    sent = (state.get("changes") or 0) - (reply(shown).get("reply", {}).get("changes") or 0)
    # A typed value the chart cannot draw is refused (a pie whose grid was
    # turned over has one slice: typed below 0 it has nothing to draw), so
    # the chart never comes to store it; the refusal is checked below.
    refused = sent > 0 and write.get("chart_ref") == ref and write.get("error") is not None
    settles = [(i, l) for i, l in actions if l["action"] == "settle"]
    for i, l in settles:
        if not reply(i).get("held") and not (refused and l["until"]["method"] == "GetChartDocument"):
            raise Failure("the data sheet step did not reach %s: %s" % (json.dumps(l["until"]),
                                                                        json.dumps(reply(i).get("reply"))[:2000]))
    docs = {"pptcom:" + tags.get("KGNATIVEID"): json.loads(tags["KGNATIVEDOC"]) for _, _, tags in chart_groups(after)}
    if ref not in docs:
        raise Failure("the data sheet's chart %s is not on the deck" % ref)
    if write.get("chart_ref") == ref and write.get("error") is not None:
        # A grid the chart cannot draw (every value emptied) is refused, and
        # the sheet is told: the chart keeps the data it had.
        kept = {"pptcom:" + tags.get("KGNATIVEID"): json.loads(tags["KGNATIVEDOC"]) for _, _, tags in chart_groups(before)}
        if write["error"].get("code") != "unsupported_chart" or kept.get(ref) != docs[ref]:
            raise Failure("the data sheet's write to its chart failed: %s" % json.dumps(write))
        return False, False
    # The grid shows the data one way or the other, by the chart's type
    # (a scatter's points are its rows).
    data = without_empty_lines(docs[ref].get("seriesData") or [])
    grid = without_empty_lines(sheet_grid_data(sheet.get("cells") or []))
    if not same_data(data, grid) and not same_data(data, sheet_grid_data(grid)):
        raise Failure("the chart does not follow the data sheet: it stores %s, the program shows %s" %
                      (json.dumps(data)[:1500], json.dumps(grid)[:1500]))
    # The changes the program sent in this step: after more than one, the
    # last joined the step's first, which may have joined an earlier run.
    several = sent > 1
    return write.get("chart_ref") == ref and bool(write.get("joined")), several


def printable(steps, upto):
    """The session's steps up to `upto` as a script, one action a line, each
    with its "step" (a data edit names its chart as "$chartN", the Nth chart
    of the deck the run made)."""
    return "".join(json.dumps(dict(l, step=n)) + "\n" for n, step in enumerate(steps, 1) if n <= upto for l in step)


def sheet_environment(work):
    """The real data-sheet program's environment: SDL's dummy video driver,
    a control port the system picks, this run's settings folder (where the
    channel's secret is written), kg-ppt's default program."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", CELLFORGE_CONTROL_PORT="0",
               XDG_CONFIG_HOME=os.path.join(work, "config"))
    env.pop("KG_PPT_DATA_SHEET", None)
    return env


def open_popup(state):
    """The add-in's pop-up a state reply shows open, or None."""
    overlay = state.get("overlay") if isinstance(state, dict) else None
    if not isinstance(overlay, dict):
        return None
    bar = overlay.get("module_toolbar") or {}
    for key, name in (("panel", "panel"), ("choosing", "list"), ("picking", "colour picker"),
                      ("editing", "text field"), ("text_field", "text field")):
        if bar.get(key):
            return "the module toolbar's " + name
    if bar.get("keyboard_focus") is not None:
        return "the module toolbar's keyboard mode"
    if overlay.get("context_menu") or overlay.get("popup_menu"):
        return "a menu"
    return None


def check_popups(actions, reply, after_state):
    """A press on bare slide closes the add-in's pop-up: after a step whose
    last press (a click, a toolbar press: the lines whose reply names the
    window pressed) went to the slide's window, none is open."""
    pressed = [reply(i).get("window") for i, _ in actions if isinstance(reply(i).get("window"), str)]
    popup = open_popup(after_state)
    if popup and pressed and pressed[-1] == "paneClassDC":
        raise Failure("a press on bare slide left %s open" % popup)


def check_session(tool, engine, deck_path, lines, work, name, sheet=False):
    script = os.path.join(work, name + ".script.jsonl")
    with open(script, "w") as f:
        f.write("".join(json.dumps(l) + "\n" for l in lines))
    out_deck = os.path.join(work, name + ".pptx")
    if os.path.exists(out_deck):
        os.remove(out_deck)
    try:
        p = subprocess.run([tool, "script", deck_path, script, "--out", out_deck], capture_output=True, text=True,
                           timeout=SCRIPT_TIMEOUT_S, env=sheet_environment(work) if sheet else None)
    except subprocess.TimeoutExpired:
        raise Failure("the session did not end within %d s" % SCRIPT_TIMEOUT_S, 0)
    replies = replies_by_line(p.stdout)
    last_step = max([l.get("step", 0) for l in lines] + [0])
    # Reply i answers script line i (from 1).
    by_step = {}
    for i, l in enumerate(lines, 1):
        by_step.setdefault(l.get("step", 0), []).append((i, l))
    if len(lines) + 1 not in replies:
        answered = [i for i in replies if isinstance(i, int) and 0 < i <= len(lines)]
        step = lines[max(answered) - 1].get("step", 0) if answered else 0
        raise Failure("the session ended early (exit %d) after line %s:\n%s" %
                      (p.returncode, max(answered) if answered else 0, p.stderr[-6000:]), step)

    def reply(i):
        if i not in replies:
            raise Failure("no reply for line %d" % i)
        return replies[i]

    stats = {"changed": 0, "unchanged": 0, "refused": 0, "sheet": 0}
    before = reply(1)["deck"]
    sheet_run_before = None  # the deck before the first data-sheet change of a joined run
    check_documents(before, "at the start")
    for n in range(1, last_step + 1):
        try:
            entries = by_step[n]
            actions = [(i, l) for i, l in entries if not l.get("probe")]
            probes = [(i, l) for i, l in entries if l.get("probe") and l["action"] in ("deck", "undo", "redo")]
            after, undo_r, undone, redo_r, redone = [reply(i) for i, _ in probes]
            waited = [reply(i) for i, l in entries if l.get("probe") and l["action"] == "wait"]
            check_popups(actions, reply, waited[0].get("state") if waited else None)
            after, undone_deck, redone_deck = after["deck"], undone["deck"], redone["deck"]
            check_documents(after, "after the step")
            check_documents(undone_deck, "after its undo")
            check_documents(redone_deck, "after its redo")
            changed = deck_difference(before, after)
            # The data sheet's input refused (a cell not in view) is the
            # runner's: the program was not asked to change anything.
            refused = [reply(i) for i, l in actions if reply(i).get("ok") is False and
                       reply(i).get("error", {}).get("code") not in RUNNER_ERRORS and
                       not (l["action"] == "data_sheet" and l["method"].startswith("ui."))]
            new_entries = after["undoEntries"] - before["undoEntries"]
            # The user's own Undo or Redo changes the deck without an entry.
            history = all(l["action"] in ("undo", "redo") for _, l in actions)
            undo_gives = before
            if any(l["action"] == "data_sheet" for _, l in actions):
                joined, several = check_sheet_step(actions, reply, before, after)
                stats["sheet"] += 1
                if joined and sheet_run_before is not None:
                    # (After several changes the step's first may have
                    # started the entry the others joined.)
                    undo_gives = sheet_run_before
                    if several and not deck_difference(before, undone_deck):
                        undo_gives = before
                if undo_gives is before:
                    sheet_run_before = before
            if refused and changed:
                raise Failure("a refused action changed the deck (%s): %s" % (json.dumps(refused[0].get("error")), changed))
            if changed and new_entries == 0 and not history:
                raise Failure("the step changed the deck without an undo entry: %s" % changed)
            if changed and new_entries > 0 and not history:
                if not undo_r.get("undone"):
                    raise Failure("Undo after the step had nothing to undo")
                d = deck_difference(undo_gives, undone_deck)
                if d:
                    raise Failure("Undo after the step did not give back the deck before it%s: %s" %
                                  ("" if undo_gives is before else " (and the data-sheet changes it joined)", d))
                if not redo_r.get("redone"):
                    raise Failure("Redo after the undo had nothing to redo")
            if undo_r.get("undone"):
                d = deck_difference(after, redone_deck)
                if d:
                    raise Failure("Redo did not give back the deck after the step: %s" % d)
            stats["changed" if changed else "unchanged"] += 1
            if refused:
                stats["refused"] += 1
            if os.environ.get("KG_RANDOM_SESSIONS_VERBOSE"):
                print("step %d: %s%s%s" % (n, " | ".join(json.dumps(l) for _, l in actions),
                                          " -> changed" if changed else "",
                                          " -> refused %s" % json.dumps([r.get("error") for r in refused]) if refused else ""))
            before = redone_deck
        except Failure as f:
            raise Failure(str(f), n)
    # The deck as saved reads back with the charts of the last model.
    saved_docs = stored_charts(tool, out_deck)
    last_docs = {}
    for _, _, tags in chart_groups(before):
        last_docs[tags.get("KGNATIVEID")] = json.loads(tags["KGNATIVEDOC"])
    if sorted(saved_docs) != sorted(last_docs):
        raise Failure("the saved deck reads back with charts %s, the session ended with %s" %
                      (sorted(saved_docs), sorted(last_docs)), last_step)
    for cid, doc in last_docs.items():
        if saved_docs[cid] != doc:
            raise Failure("the chart %s reads back with another document: %s" %
                          (cid, first_difference(doc, saved_docs[cid], "document")), last_step)
    # Every distinct document the session stored builds: one engine process
    # builds them all (`kg-engine batch`, a line of exit code and streams
    # for each), since under the sanitizers most of a build's run is the
    # process's start.
    seen, builds = set(), []  # builds: (document file, the step that stored it first)
    for i, r in sorted((i, r) for i, r in replies.items() if isinstance(i, int)):
        if not isinstance(r, dict) or "deck" not in r:
            continue
        for _, _, tags in chart_groups(r["deck"]):
            text = tags["KGNATIVEDOC"]
            key = hashlib.sha1(text.encode()).hexdigest()
            if key in seen:
                continue
            seen.add(key)
            path = os.path.join(work, "doc-%s.json" % key[:12])
            with open(path, "w") as f:
                f.write(text)
            builds.append((path, lines[i - 1].get("step", 0) if 0 < i <= len(lines) else last_step))
    batch = os.path.join(work, name + ".builds.jsonl")
    with open(batch, "w") as f:
        f.write("".join(json.dumps(["build", path, "--svg", path + ".svg"]) + "\n" for path, _ in builds))
    b = run([engine, "batch", batch], timeout=120 + 10 * len(builds), check=False)
    results = [json.loads(t) for t in b.stdout.splitlines() if t.strip()]
    for n, (path, step) in enumerate(builds):
        if n >= len(results):
            raise Failure("the engine ended (exit %d) building a stored document (%s): %s" %
                          (b.returncode, path, b.stderr[-2000:]), step)
        if results[n].get("exit") != 0:
            raise Failure("a stored document does not build (%s): %s %s" %
                          (path, results[n].get("stdout", "")[-2000:], results[n].get("stderr", "")[-2000:]), step)
        os.remove(path + ".svg")
        os.remove(path)
    os.remove(batch)
    return stats


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--engine", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--seeds", default="1 2 3")
    ap.add_argument("--steps", type=int, default=int(os.environ.get("KG_RANDOM_SESSIONS_STEPS", "30")))
    ap.add_argument("--data-sheet", action="store_true",
                    help="data edits through the real data-sheet program (korvagraph-data)")
    ap.add_argument("--prepare", action="store_true",
                    help="only make the deck and find what its charts offer (deck.pptx and catalogue.json in --work)")
    ap.add_argument("--prepared", metavar="DIR",
                    help="the deck and catalogue a run with --prepare left in DIR, instead of making them anew")
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    if a.prepare:
        deck = os.path.join(a.work, "deck.pptx")
        make_deck(a.tool, deck)
        with open(os.path.join(a.work, "catalogue.json"), "w") as f:
            json.dump(discover(a.tool, deck, a.work).to_json(), f)
        return 0
    deck = os.path.join(a.prepared or a.work, "deck.pptx")
    if not a.prepared:
        make_deck(a.tool, deck)
    charts = json.loads(run([a.tool, "charts", deck]).stdout)["charts"]
    refs = [c["chart_ref"] if "chart_ref" in c else "pptcom:" + c["document"]["id"] for c in charts]
    replay = os.environ.get("KG_RANDOM_SESSIONS_REPLAY")
    if replay:
        with open(replay) as f:
            lines = [json.loads(t) for t in f if t.strip()]
        steps = {}
        for l in lines:
            steps.setdefault(l.pop("step", len(steps) + 1), []).append(l)
        sessions = [("replay", [steps[k] for k in sorted(steps)])]
    else:
        n = os.environ.get("KG_RANDOM_SESSIONS_SEEDS")
        seeds = range(1, int(n) + 1) if n else [int(s) for s in a.seeds.split()]
        if a.prepared:
            with open(os.path.join(a.prepared, "catalogue.json")) as f:
                cat = Catalogue.from_json(json.load(f))
        else:
            cat = discover(a.tool, deck, a.work)
        geometry = discover_sheet(a.tool, deck, a.work, refs) if a.data_sheet else None
        sessions = [("seed-%d" % s, Session(s, cat, a.steps, geometry).steps) for s in seeds]
    failed = 0
    for name, steps in sessions:
        lines = script_of(steps, refs)
        try:
            stats = check_session(a.tool, a.engine, deck, lines, a.work, name, a.data_sheet)
            print("%s: %d steps passed (%d changed the deck, %d had a refused action, %d through the data sheet)" %
                  (name, len(steps), stats["changed"], stats["refused"], stats["sheet"]))
        except Failure as f:
            (reason, step) = f.args if len(f.args) == 2 else (f.args[0], len(steps))
            failed += 1
            text = printable(steps, step)
            with open(os.path.join(a.work, name + ".jsonl"), "w") as out:
                out.write(text)
            print("%s: step %d failed: %s\nThe session up to it (%s.jsonl; KG_RANDOM_SESSIONS_REPLAY=FILE runs it):\n%s" %
                  (name, step, reason, name, text))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
