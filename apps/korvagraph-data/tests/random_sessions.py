#!/usr/bin/env python3
"""Random user sessions on the real program's window.

Drives a running korvagraph-data through its control channel (one
`kg-sheet control PORT` client on pipes) with seeded random user input,
weighted toward what a user does: typing into cells and leaving with Enter,
Tab or Escape, arrows with Shift and Ctrl, undo and redo, the clipboard
keys, Delete, clicks and drags on the grid, ribbon tabs and buttons, dialogs
opened and left with Escape or Enter, right-click menus, sheet tabs, zoom.
Each choice is made from the window's state after the last event (what is
open), so a seed replays the same session.

After every event the program must answer the channel and draw new frames
(no hang, no crash). The toolkit's pop-ups (ribbon menus and submenus, the
boxes' lists, drop-downs, the grid's cell and header menus, an
AutoFilter's menu, the formula editor's function list) are opened on purpose and found through
`ui.inspect`'s "popups": a random entry of the innermost chosen (it runs no
command twice), Escape (it closes that pop-up) or a click outside them all
(it closes every one). An entry of the grid's context menus (the cells',
the column and row headers') is known by its place in the menu: it closes
the menu and runs its command once, or opens its dialog; a refusal (a
message) changes nothing, and the undo step an entry made one Ctrl+Z
takes away whole.
Checked actions, by their keys or the cells' menu, read the cells of the
sheet's corner before and after: Delete ("Clear Contents") empties the
selection's cells and no other; a block copied (or cut) and pasted at a
cell lands there with the copied cells' contents (a cut's source empty
after), the pasted block selected; and one Ctrl+Z gives back the cells
and the undo list, Ctrl+Y the cells after.
A dialog, menu or message open too long is closed
with Escape (Enter for a message); one that does not close fails the
session.
At the end every edit is undone with Ctrl+Z until the undo list is empty,
and the book is saved: the caller compares that file with the book as
opened, and opens it again. A long session does the same on the way
whenever the undo list nears its bound (100 steps, past which the oldest
is dropped), so the end's undoing still reaches the book as opened.

usage: random_sessions.py CLIENT PORT SEED EVENTS LOG SAVE_AS [LANGUAGE]
With LANGUAGE (a code: fr, ru, ...) the window is switched to it first:
what the session chooses goes by kinds and commands, never by a label.
Every request sent is written to LOG, one a line (the events to replay),
the end's undoing after a line "# end". With SEED "replay=FILE" the
requests of a LOG are sent again (those before its "# end"), then the
end's checks run.
Exit status 1 with the reason on standard output on a failure.
"""
import json
import queue
import random
import subprocess
import sys
import threading

WAIT_LIMIT = 90.0  # ends a session whose program hangs; never decides a pass

# Texts a user types into a cell: numbers, words, dates, formulas (some
# wrong), long and odd texts.
TEXTS = ["42", "-3.5", "1e3", "hello", "North", "=A1", "=B2+C2", "=SUM(B2:C4)", "=1/0", "=A1&\"x\"",
         "=SUM(", "2026-01-02", "12%", "$1,200", "=Rates!A2*2", "'007", "TRUE", "=NOW()", "x" * 40,
         "à é 中文", "=IF(B2>100,\"big\",\"small\")", "=VLOOKUP(A2,A1:D4,2,FALSE)", "  spaced  ", "=B2:B3"]
# Keys with the modifiers they come with. The keys that leave the book
# (open, new, save, print, quit, close) are never sent: the session keeps
# to one workbook, whose end state it checks.
KEYS = [("Enter", {}), ("Tab", {}), ("Escape", {}), ("Delete", {}), ("Backspace", {}), ("F2", {}),
        ("Up", {}), ("Down", {}), ("Left", {}), ("Right", {}),
        ("Up", {"shift": True}), ("Down", {"shift": True}), ("Left", {"shift": True}), ("Right", {"shift": True}),
        ("Down", {"ctrl": True}), ("Right", {"ctrl": True}), ("Home", {"ctrl": True}), ("End", {"ctrl": True}),
        ("Right", {"ctrl": True, "shift": True}), ("Home", {}), ("End", {}), ("PageDown", {}), ("PageUp", {}),
        ("Enter", {"shift": True}), ("Tab", {"shift": True}), ("Enter", {"alt": True}),
        ("B", {"ctrl": True}), ("I", {"ctrl": True}), ("U", {"ctrl": True}), ("D", {"ctrl": True}),
        ("R", {"ctrl": True}), ("A", {"ctrl": True}), ("Space", {"ctrl": True}), ("Space", {"shift": True}),
        ("PageDown", {"ctrl": True}), ("PageUp", {"ctrl": True}), ("F4", {}), ("F9", {}),
        ("Down", {"alt": True}), ("Semicolon", {"ctrl": True})]
DIALOG_KEYS = [("F5", {}), ("F", {"ctrl": True}), ("H", {"ctrl": True}), ("1", {"ctrl": True}),
               ("F3", {"shift": True}), ("K", {"ctrl": True}), ("T", {"ctrl": True}), ("AltLeft", {}),
               ("F3", {"ctrl": True}), ("F10", {"shift": True}), ("F11", {"shift": True})]
# Widgets a random click leaves alone: the ones whose command (as
# `ui.inspect` gives it, the same in every language) leaves the workbook or
# the window: the File view and its pages, the file commands (save, new,
# print) and Save As, a second window on the book. (Get Data's file dialog
# stays: a dialog, closed with Escape.) The title bar (its buttons,
# AutoSave, the band that drags the window) is left alone by its place: the
# top 38 points.
TITLE_BAR_BOTTOM = 38
LEAVING = ("ui.backstage", "dialog:backstage", "dialog:options", "dialog:saveAs", "view.newWindow")
# The dialogs whose buttons open or save a file (the window's own file
# dialog, the start page's recent books, the save-changes prompt, Save a
# Copy), by their kind as `ui.inspect` names it.
FILE_DIALOGS = ("fileChooser", "start", "saveChanges", "saveCopy")


def leaves_the_book(widget):
    command = widget.get("command") or ""
    return command in LEAVING or command.startswith(("file.", "app."))


COLUMNS = "ABCDEFGH"


class Failure(Exception):
    pass


class Session:
    def __init__(self, client, port, log):
        self.proc = subprocess.Popen([client, "control", port], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.replies = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.log = log

    def _read(self):
        for line in self.proc.stdout:
            self.replies.put(line)
        self.replies.put(None)

    def ask(self, method, params=None, logged=True):
        request = {"method": method}
        if params is not None:
            request["params"] = params
        line = json.dumps(request, ensure_ascii=False)
        if logged:
            self.log.write(line + "\n")
            self.log.flush()
        try:
            self.proc.stdin.write(line + "\n")
            self.proc.stdin.flush()
            reply = self.replies.get(timeout=WAIT_LIMIT)
        except (BrokenPipeError, queue.Empty):
            reply = None
        if reply is None:
            raise Failure("no answer to " + line)
        return json.loads(reply)

    def result(self, method, params=None):
        reply = self.ask(method, params, logged=False)
        if not reply.get("ok"):
            raise Failure(method + ": " + json.dumps(reply))
        return reply["result"]

    def settle(self, frames=2):
        # The input queued by the last event is handled in the next frames:
        # one request, answered once that many frames have run.
        self.result("ui.frame", {"frames": frames})

    def close(self):
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        self.proc.wait()


def key(s, name, mods=None):
    reply = s.ask("ui.key", dict({"key": name}, **(mods or {})))
    if not reply.get("ok") and "unknown" in reply.get("error", ""):
        raise Failure("the session's key %s: %s" % (name, reply["error"]))


def centre(rect):
    return (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2


def open_popups(state):
    """The toolkit's open pop-ups, outermost first (the tooltip left out)."""
    return [p for p in state.get("popups") or [] if p["kind"] != "tooltip"]


def overlay_of(state):
    """What covers the grid and takes the keys: a kind and its name."""
    if state.get("message"):
        return "message", json.dumps(state["message"])[:80]
    # A pop-up (a ribbon menu, a box's list, the grid's cell menu, one of a
    # dialog's drop-downs) takes the keys before what it opened over.
    popups = open_popups(state)
    if popups:
        return "popup", "cell menu" if popups[-1]["kind"] == "cell" else popups[-1]["kind"]
    if state.get("dialog"):
        d = state["dialog"]
        return "dialog", d.get("title") or d.get("name") if isinstance(d, dict) else str(d)
    if state.get("backstage"):
        return "backstage", "File view"
    # (Key tips shown with nothing typed yet are "".)
    if state.get("keyTips") is not None:
        return "keyTips", "key tips"
    return None


def top_layer_widgets(state):
    widgets = [w for w in state.get("widgets", []) if w["state"]["enabled"] and w["role"] not in ("panel", "other")]
    top = [w for w in widgets if not w["layer"].startswith(("background", "tooltip"))]
    return top or []


def inside(rect, x, y):
    return rect is not None and rect[0] <= x <= rect[2] and rect[1] <= y <= rect[3]


def popup_entries(state, popup):
    """The enabled widgets on a pop-up's layer that show inside it (a long
    list scrolls the rest out of sight)."""
    return [w for w in state.get("widgets", []) if w["layer"] == popup["layer"] and w["state"]["enabled"]
            and w["role"] not in ("panel", "other", "label") and inside(popup["rect"], *centre(w["rect"]))]


def journal_length(s):
    return len(s.result("engine.journal", {}))


# The cells the checked actions below watch: the active sheet's corner
# that the session's clicks, drags and typing mostly reach.
WINDOW_ROWS, WINDOW_COLS = 40, 12
WINDOW = "A1:L40"
LAST_ROW, LAST_COL = 1048575, 16383


def cells(s):
    """The window's cells as stored: a formula's text ("=..."), else the
    value (null for an empty cell)."""
    return s.result("sheet.read", {"range": WINDOW, "formulas": True})["values"]


def a1(r, c):
    letters = ""
    c += 1
    while c:
        c, rem = divmod(c - 1, 26)
        letters = chr(65 + rem) + letters
    return "%s%d" % (letters, r + 1)


def parse_range(text):
    """An A1 range ("B2", "B2:C4", "A:C", "3:5") as (top, left, bottom,
    right), zero-based; whole rows or columns reach the sheet's edges."""
    def corner(part):
        letters = "".join(ch for ch in part if ch.isalpha())
        digits = "".join(ch for ch in part if ch.isdigit())
        col = 0
        for ch in letters.upper():
            col = col * 26 + ord(ch) - 64
        return (int(digits) - 1 if digits else None), (col - 1 if letters else None)
    text = text.split("!")[-1].replace("$", "")
    first, _, last = text.partition(":")
    (r0, c0), (r1, c1) = corner(first), corner(last or first)
    return (0 if r0 is None else r0, 0 if c0 is None else c0,
            LAST_ROW if r1 is None else r1, LAST_COL if c1 is None else c1)


def selection_of(doc):
    return [parse_range(t) for t in doc["selection"].split(",") if t]


def within(rects, r, c):
    return any(t <= r <= b and l <= c <= rr for t, l, b, rr in rects)


def is_formula(v):
    return isinstance(v, str) and v.startswith("=")


def spill_areas(s, grid):
    """Where the window's formulas spill (a formula over a range, "=B2:B3",
    fills the cells beside it with values no cell stores)."""
    areas = []
    for r, row in enumerate(grid):
        for c, v in enumerate(row):
            if is_formula(v) and ":" in v:
                spill = s.result("cell.get", {"cell": a1(r, c)}).get("spill")
                if spill:
                    areas.append(parse_range(spill))
    return areas


def table_headers(s):
    """The header rows of the active sheet's tables: a header cell always
    holds a text, the column's name (one emptied is named again)."""
    doc = s.result("document.inspect")
    sheet = doc["sheets"][doc["activeSheet"]]
    return [parse_range(t["range"]) for t in sheet.get("tables") or []]


def differences(expected, got, spills, headers=()):
    """The window's cells whose content is not what was expected; a cell
    in a spill (before or after) is left out, its value follows the
    formula that spills, and so is a table's header cell that holds a
    text."""
    out = []
    headers = [(t, l, t, r) for t, l, _, r in headers]
    for r in range(WINDOW_ROWS):
        for c in range(WINDOW_COLS):
            want, have = expected[r][c], got[r][c]
            ok = want(have) if callable(want) else want == have
            ok = ok or (isinstance(have, str) and have != "" and within(headers, r, c))
            if not ok and not within(spills, r, c):
                out.append("%s: %s, expected %s" % (a1(r, c), json.dumps(have),
                                                    "a formula" if callable(want) else json.dumps(want)))
    return out


def editing(state):
    """A text edited: a cell's, a text box's, a sheet tab's name, or a
    header or footer on the pages (its keys, Ctrl+Z among them, are the
    edit's; Escape leaves it)."""
    return bool(state.get("edit") or state.get("textBox") or state.get("tabRename")
                or (state.get("pageView") or {}).get("edit"))


def grid_takes_keys(state):
    """Keys reach the cells: nothing covers them, no cell or box is edited,
    no object is selected (Delete would take it away) and no widget but
    the cells' holds the focus."""
    return (not overlay_of(state) and not editing(state)
            and not any(o.get("selected") for o in state.get("objects") or [])
            and not any(w["state"]["focused"] and w["role"] != "grid" for w in state.get("widgets", [])))


# The actions checked through the keys or the cells' context menu: the key,
# the menu's entry and the command both run.
ACTIONS = {"clear": (("Delete", {}), "Clear Contents", "edit.clearContents"),
           "copy": (("C", {"ctrl": True}), "Copy", "edit.copy"),
           "cut": (("X", {"ctrl": True}), "Cut", "edit.cut"),
           "paste": (("V", {"ctrl": True}), "Paste", "edit.paste")}


def new_commands(s, before):
    return [e["command"] for e in s.result("engine.journal", {})[before:]]


def run_action(s, rng, action, cell):
    """The action by its key, or by its entry in the context menu of `cell`
    (a cell of the selection, which a right click there keeps, or the
    paste's target, which it selects). Either way the action's command runs
    once; the menu closes."""
    (name, mods), label, command = ACTIONS[action]
    before = journal_length(s)
    how = "the key %s" % name
    reply = s.ask("ui.cell.click", {"cell": cell, "button": "right"}) if rng.random() < 0.5 else None
    if reply and reply.get("ok"):
        s.settle(3)
        state = s.result("ui.inspect")
        menus = [p for p in open_popups(state) if p["kind"] == "cell"]
        if not menus:
            raise Failure("a right click on %s opened no cell menu: %s" % (cell, json.dumps(open_popups(state))[:300]))
        menu = menus[-1]
        entry = [w for w, english, _ in grid_menu_items(state, menu) if english == label][0]
        before = journal_length(s)
        s.ask("ui.click", dict(zip(("x", "y"), centre(entry["rect"]))))
        s.settle(3)
        if any(p["id"] == menu["id"] for p in open_popups(s.result("ui.inspect"))):
            raise Failure("the cell menu stayed open after its entry %r" % label)
        how = "the menu entry %r" % label
    else:
        key(s, name, mods)
        s.settle()
    ran = new_commands(s, before)
    # A refused command is not journalled; it answers with a message.
    if ran.count(command) != 1 and not (ran.count(command) == 0 and s.result("ui.inspect").get("message")):
        raise Failure("%s ran %s %d times: %s" % (how, command, ran.count(command), ran))
    return how


def refused(s, state, why, before, grid):
    """A message in answer (a protected sheet, part of an array): it
    closes, and the cells and the undo list are as they were."""
    if not state.get("message"):
        return False
    close_everything(s, state, why)
    if cells(s) != grid or s.result("document.inspect")["undo"] != before["undo"]:
        raise Failure("%s was refused (%s) but changed the book" % (why, json.dumps(state["message"])[:120]))
    return True


def undo_gives_back(s, rng, what, before, grid, after):
    """Ctrl+Z gives back the cells and the undo list as they were before
    the action (its one undo step), and Ctrl+Y the cells after it."""
    key(s, "Z", {"ctrl": True})
    s.settle()
    back = cells(s)
    if back != grid:
        raise Failure("one undo after %s left: %s" % (what, differences(grid, back, [])[:6]))
    if s.result("document.inspect")["undo"] != before["undo"]:
        raise Failure("one undo after %s did not take its step away: %s, before %s" % (
            what, s.result("document.inspect")["undo"][:4], before["undo"][:4]))
    if rng.random() < 0.5:
        key(s, "Y", {"ctrl": True})
        s.settle()
        again = cells(s)
        if again != after:
            raise Failure("redo after %s gave: %s" % (what, differences(after, again, [])[:6]))


def check_clear(s, rng, state):
    """Delete (or the cell menu's "Clear Contents") empties the selection's
    cells, keeps every other cell, and is one undo step."""
    doc = s.result("document.inspect")
    selection = selection_of(doc)
    if not selection:
        return
    grid = cells(s)
    spills = spill_areas(s, grid)
    # A right click on a selected cell keeps the selection (the active cell
    # may lie outside it: Shift and an arrow move the corner away from it).
    how = run_action(s, rng, "clear", a1(*selection[0][:2]))
    state = s.result("ui.inspect")
    if refused(s, state, "clearing %s by %s" % (doc["selection"], how), doc, grid):
        return
    after = cells(s)
    spills += spill_areas(s, after)
    # A check box of the selection is unchecked first (FALSE), emptied next.
    expected = [[(lambda v: v is None or v is False) if within(selection, r, c) and isinstance(grid[r][c], bool)
                 else None if within(selection, r, c) else grid[r][c]
                 for c in range(WINDOW_COLS)] for r in range(WINDOW_ROWS)]
    wrong = differences(expected, after, spills, table_headers(s))
    if wrong:
        raise Failure("clearing %s by %s left: %s" % (doc["selection"], how, wrong[:6]))
    if after == grid and s.result("document.inspect")["undo"] == doc["undo"]:
        return
    undo_gives_back(s, rng, "clearing %s" % doc["selection"], doc, grid, after)


def clicked_only(s):
    """Whether the click just sent only selected: a second click on a cell
    soon after the first is a double click, which edits it (left with
    Escape, and the check given up)."""
    s.settle()
    state = s.result("ui.inspect")
    if grid_takes_keys(state):
        return True
    close_everything(s, state, "a click of a checked action")
    return False


def check_copy_paste(s, rng, state, cut):
    """A block copied (or cut) and pasted at a cell: the target holds the
    copied cells' contents (a formula stays a formula, its references
    following), a cut's source cells outside the target are empty, the
    pasted block is selected, and one undo gives back the cells."""
    top, left = rng.randint(0, 11), rng.randint(0, 6)
    bottom, right = top + rng.choice([0, 0, 1, 2]), left + rng.choice([0, 0, 1, 2])
    if (top, left) == (bottom, right):
        reply = s.ask("ui.cell.click", {"cell": a1(top, left)})
    else:
        reply = s.ask("ui.cell.drag", {"from": a1(top, left), "to": a1(bottom, right)})
    if not reply.get("ok") or not clicked_only(s):
        return
    doc = s.result("document.inspect")
    source = selection_of(doc)
    # A merge the block touched widens it; one that reaches outside the
    # window is not followed here.
    if len(source) != 1 or source[0][2] >= WINDOW_ROWS or source[0][3] >= WINDOW_COLS:
        return
    st, sl, sb, sr = source[0]
    grid = cells(s)
    spills = spill_areas(s, grid)
    what = "%s of %s" % ("a cut" if cut else "a copy", doc["selection"])
    how = run_action(s, rng, "cut" if cut else "copy", a1(st, sl))
    if cells(s) != grid or s.result("document.inspect")["undo"] != doc["undo"]:
        raise Failure("%s by %s changed the book" % (what, how))
    state = s.result("ui.inspect")
    if state.get("message"):
        close_everything(s, state, what)
        return
    # The target: the cell clicked (or the merge it lies in); a right click
    # there for the menu's Paste keeps that selection.
    target = a1(rng.randint(0, 13), rng.randint(0, 7))
    if not s.ask("ui.cell.click", {"cell": target}).get("ok") or not clicked_only(s):
        return
    before = s.result("document.inspect")
    pre = cells(s)
    at = selection_of(before)
    if len(at) != 1 or at[0][2] >= WINDOW_ROWS or at[0][3] >= WINDOW_COLS:
        return
    how = run_action(s, rng, "paste", target)
    state = s.result("ui.inspect")
    what += " pasted at %s by %s" % (before["selection"], how)
    if refused(s, state, what, before, pre):
        return
    after = cells(s)
    spills += spill_areas(s, after)
    # The block is repeated over a selected merge that its size divides.
    pt, pl, pb, pr = at[0]
    height, width = sb - st + 1, sr - sl + 1
    down, across = 1, 1
    if (pt, pl) != (pb, pr) and (pb - pt + 1) % height == 0 and (pr - pl + 1) % width == 0:
        down, across = (pb - pt + 1) // height, (pr - pl + 1) // width
    block = "%s:%s" % (a1(pt, pl), a1(pt + height * down - 1, pl + width * across - 1))
    if selection_of(s.result("document.inspect")) != [parse_range(block)]:
        raise Failure("%s selected %s, not the pasted %s" % (what, s.result("document.inspect")["selection"], block))
    expected = [row[:] for row in pre]
    for r in range(WINDOW_ROWS):
        for c in range(WINDOW_COLS):
            if cut and st <= r <= sb and sl <= c <= sr:
                expected[r][c] = None
            elif cut and is_formula(pre[r][c]):
                # References to the moved cells follow them.
                expected[r][c] = is_formula
    for d in range(height * down):
        for e in range(width * across):
            r, c = pt + d, pl + e
            if r < WINDOW_ROWS and c < WINDOW_COLS:
                v = grid[st + d % height][sl + e % width]
                expected[r][c] = is_formula if is_formula(v) else v
    # A value a spill shows is stored in no cell, and a paste brings what
    # the cells store: a block reaching into a spill is not followed here.
    if not any(a[0] <= sb and st <= a[2] and a[1] <= sr and sl <= a[3] for a in spills):
        wrong = differences(expected, after, spills, table_headers(s))
        if wrong:
            raise Failure("%s left: %s" % (what, wrong[:6]))
    undo_gives_back(s, rng, what, before, pre, after)


CHECKED = {}


def checked_action(s, rng, state):
    roll = rng.random()
    name = "clear" if roll < 0.4 else "cut" if roll < 0.65 else "copy"
    CHECKED[name] = CHECKED.get(name, 0) + 1
    if name == "clear":
        check_clear(s, rng, state)
    else:
        check_copy_paste(s, rng, state, cut=name == "cut")


# The entries of the grid's context menus in their order (those of the
# cells, the column headers and the row headers; the separators left out),
# each with the command it runs, or DIALOG for one that opens a dialog.
# The entries are found by their place: their labels follow the language.
DIALOG = "dialog"
GRID_MENUS = {
    "cell": [("Cut", "edit.cut"), ("Copy", "edit.copy"), ("Paste", "edit.paste"), ("Paste Special\u2026", DIALOG),
             ("Insert\u2026", DIALOG), ("Delete\u2026", DIALOG), ("Clear Contents", "edit.clearContents"),
             ("Filter by Selected Cell's Value", "data.filterBy"), ("Sort A to Z", "data.sortAscending"),
             ("Sort Z to A", "data.sortDescending"), ("New Comment", DIALOG), ("New Note", DIALOG),
             ("Format Cells\u2026", DIALOG), ("Pick From Drop-down List\u2026", DIALOG), ("Define Name\u2026", DIALOG),
             ("Link\u2026", DIALOG)],
    "columns": [("Cut", "edit.cut"), ("Copy", "edit.copy"), ("Paste", "edit.paste"), ("Insert", "home.insertColumns"),
                ("Delete", "home.deleteColumns"), ("Clear Contents", "edit.clearContents"),
                ("Column Width\u2026", DIALOG), ("AutoFit Column Width", "home.autofitColumnWidth"),
                ("Hide", "home.hideColumns"), ("Unhide", "home.unhideColumns"), ("Sort A to Z", "data.sortAscending"),
                ("Group", "data.group")],
    "rows": [("Cut", "edit.cut"), ("Copy", "edit.copy"), ("Paste", "edit.paste"), ("Insert", "home.insertRows"),
             ("Delete", "home.deleteRows"), ("Clear Contents", "edit.clearContents"), ("Row Height\u2026", DIALOG),
             ("AutoFit Row Height", "home.autofitRowHeight"), ("Hide", "home.hideRows"), ("Unhide", "home.unhideRows"),
             ("Group", "data.group")],
}
# The entry a copy adds directly before the menu's Delete: inserting the
# copied or cut cells (a command for whole lines, else a dialog).
INSERT_COPIED = ("Insert Copied Cells", "home.insertCopiedCells")
# The entries a chart's data sheet leaves out of these menus: their commands
# are not for a data sheet (comments, notes, names, links, hiding, groups).
NOT_IN_DATA_SHEET = {"Paste Special\u2026", "New Comment", "New Note", "Pick From Drop-down List\u2026",
                     "Define Name\u2026", "Link\u2026", "Hide", "Unhide", "Group"}


def grid_menu_table(kind, data_sheet=False):
    """A grid menu's entries in order, (English label, command), as the
    window shows them, or a chart's data sheet (without the optional entry
    of a copy, which comes directly before the entry `menu_delete_label`)."""
    return [e for e in GRID_MENUS[kind] if not (data_sheet and e[0] in NOT_IN_DATA_SHEET)]


def menu_delete_label(kind):
    return "Delete\u2026" if kind == "cell" else "Delete"


def grid_menu_items(state, menu, data_sheet=False):
    """The menu's entries (its menu items, in order) paired with the
    table's (a chart's data sheet's with `data_sheet`): (widget, English
    label, command)."""
    table = grid_menu_table(menu["kind"], data_sheet)
    items = [w for w in popup_entries(state, menu) if w["role"] == "menu_item"]
    if len(items) == len(table) + 1:
        at = [label for label, _ in table].index(menu_delete_label(menu["kind"]))
        table.insert(at, INSERT_COPIED if items[at].get("command") == INSERT_COPIED[1]
                     else ("Insert Copied Cells\u2026", DIALOG))
    if len(items) != len(table):
        raise Failure("the %s menu's entries %s are not its table's %s" % (
            menu["kind"], [w["name"] for w in items], [label for label, _ in table]))
    return [(w, label, command) for w, (label, command) in zip(items, table)]


def check_grid_menu_entry(s, rng, menu, command, what, ran, before, grid):
    """A grid menu's entry chosen: the menu closes; a command entry runs
    its command once (a refusal shows a message and changes nothing), a
    dialog's entry opens its dialog; an undo step it made is taken away
    whole by one Ctrl+Z."""
    state = s.result("ui.inspect")
    if any(p["id"] == menu["id"] for p in open_popups(state)):
        raise Failure("%s left the menu open" % what)
    if command == DIALOG:
        if not state.get("dialog") and not state.get("message"):
            raise Failure("%s opened no dialog (ran %s)" % (what, ran))
        return
    count = ran.count(command)
    if count > 1 or (count == 0 and not state.get("message")):
        raise Failure("%s ran %s %d times: %s" % (what, command, count, ran))
    if count == 0:
        # Refused: the message says why, and nothing changed.
        refused(s, state, what, before, grid)
        return
    if state.get("message"):
        state = close_everything(s, state, what)
    # (Over a cell edit, which takes the focus back, Ctrl+Z is the edit's.)
    if s.result("document.inspect")["undo"] != before["undo"] and grid_takes_keys(state):
        # (Filtering by the cell's value turns the sheet's AutoFilter on in
        # the same step when it has none.)
        undo_gives_back(s, rng, what, before, grid, cells(s))


def act_on_popup(s, rng, state):
    """A random entry of the innermost pop-up chosen (by a click, or the
    keys' walk and Enter), Escape, or a click outside them all; then what
    each must leave: a chosen entry runs at most one command, Escape closes
    the innermost pop-up, a click outside closes every one."""
    popups = open_popups(state)
    innermost = popups[-1]
    entries = [w for w in popup_entries(state, innermost) if not leaves_the_book(w)]
    choice = rng.random()
    if entries and choice < 0.5:
        entry = rng.choice(entries)
        undo_from = ()
        if innermost["kind"] in GRID_MENUS:
            for w, label, command in grid_menu_items(state, innermost):
                if w["id"] == entry["id"]:
                    what = "the %s menu's entry %r (%r)" % (innermost["kind"], label, w["name"])
                    undo_from = (s.result("document.inspect"), cells(s), command, what)
        before = journal_length(s)
        x, y = centre(entry["rect"])
        s.ask("ui.click", {"x": x, "y": y})
        s.settle(3)
        # (An entry may run a few commands, but never one twice.)
        journal = s.result("engine.journal", {})
        ran = [json.dumps(e, sort_keys=True) for e in journal[before:]]
        if len(set(ran)) < len(ran):
            raise Failure("the entry %r of a %s ran a command twice: %s" % (entry["name"], innermost["kind"], ran))
        if undo_from:
            command, what = undo_from[2:]
            check_grid_menu_entry(s, rng, innermost, command, what, [e["command"] for e in journal[before:]], *undo_from[:2])
        return
    if choice < 0.6:
        key(s, rng.choice(["Down", "Up", "Down", "End", "Home"]))
        return
    if choice < 0.85 or state.get("dialog") or not state.get("grid"):
        key(s, "Escape")
        s.settle(3)
        after = s.result("ui.inspect")
        if any(p["id"] == innermost["id"] for p in open_popups(after)):
            raise Failure("Escape left the %s open: %s" % (innermost["kind"], json.dumps(open_popups(after))[:300]))
        return
    # Outside every pop-up and the widget it opened from, on a cell of the
    # grid that opens nothing of its own (a filter button would).
    g = state["grid"]
    avoid = [p["rect"] for p in popups]
    for b in state.get("filterButtons") or []:
        x, y, w, h = b["rect"]
        avoid.append([x, y, x + w, y + h])
    openers = {p["opener"] for p in popups if p["opener"]}
    avoid += [w["rect"] for w in state.get("widgets", []) if w["id"] in openers]
    for _ in range(20):
        x, y = rng.uniform(g[0] + 60, g[0] + g[2] - 20), rng.uniform(g[1] + 30, g[1] + g[3] - 20)
        if not any(inside(r, x, y) for r in avoid if r):
            break
    else:
        key(s, "Escape")
        return
    s.ask("ui.click", {"x": x, "y": y})
    s.settle(3)
    after = s.result("ui.inspect")
    if open_popups(after):
        raise Failure("a click outside left pop-ups open: %s" % json.dumps(open_popups(after))[:300])


def act_on_overlay(s, rng, state, kind):
    if kind == "message":
        key(s, rng.choice(["Enter", "Escape", "Enter"]))
    elif kind == "keyTips":
        # (W then N would open the book in a second window, another
        # workbook with its own undo list.)
        key(s, rng.choice(["H", "N", "A", "W", "Escape", "M", "R"] if state.get("keyTips") != "W" else ["H", "Escape", "Z"]))
    elif kind == "popup":
        act_on_popup(s, rng, state)
    elif kind == "dialog" and rng.random() < 0.6:
        # (No clicks in the dialogs that open or save files, by their kind:
        # their buttons would leave the book.)
        d = state.get("dialog")
        top = [] if isinstance(d, dict) and d.get("name") in FILE_DIALOGS else top_layer_widgets(state)
        choice = rng.random()
        if top and choice < 0.4:
            x, y = centre(rng.choice(top)["rect"])
            s.ask("ui.click", {"x": x, "y": y})
        elif choice < 0.55:
            key(s, rng.choice(["Tab", "Down", "Up", "Space", "Right", "Left"]))
        elif choice < 0.7:
            key(s, "Enter")
        else:
            s.ask("ui.text", {"text": rng.choice(["2", "x", "10", "A1", "North"])})
    else:
        key(s, "Escape")


def open_a_popup(s, rng, state):
    """A ribbon menu, a box's list, a drop-down of the ribbon or the name
    box, the grid's cell menu (a right-click on a cell or a header), or an
    AutoFilter's menu (its button on a header cell, where the sheet has
    one: a book without drawing nothing for it)."""
    buttons = state.get("filterButtons") or []
    if buttons and rng.random() < 0.25:
        x, y, w, h = rng.choice(buttons)["rect"]
        s.ask("ui.click", {"x": x + w / 2, "y": y + h / 2})
        return
    # (The ribbon's menu and drop-down buttons, the boxes, the Name box's
    # arrow: the widgets `ui.inspect` says open a pop-up. A click on a text
    # field whose list opens below it edits the field.)
    openers = [w for w in state.get("widgets", []) if w["state"]["enabled"] and w["layer"].startswith("background")
               and w["rect"][1] >= TITLE_BAR_BOTTOM and w["role"] != "text_edit"
               and (w["role"] == "combo_box" or w.get("hasPopup"))]
    if openers and rng.random() < 0.75:
        x, y = centre(rng.choice(openers)["rect"])
        s.ask("ui.click", {"x": x, "y": y})
        return
    grid = state.get("grid")
    if grid and rng.random() < 0.3:
        on_column = rng.random() < 0.5
        x = grid[0] + 40 + 64 * rng.randint(0, 5) + 30 if on_column else grid[0] + 20
        y = grid[1] + 10 if on_column else grid[1] + 30 + 20 * rng.randint(0, 8)
        s.ask("ui.click", {"x": x, "y": y, "button": "right"})
        return
    reply = s.ask("ui.cell.click", {"cell": visible_cell(rng), "button": "right"})
    if not reply.get("ok") and not any(why in json.dumps(reply) for why in ("not in view", "no grid")):
        raise Failure("ui.cell.click refused: " + json.dumps(reply))


def visible_cell(rng):
    return rng.choice(COLUMNS) + str(rng.randint(1, 14))


def random_event(s, rng, state):
    roll = rng.random()
    if roll < 0.22:
        s.ask("ui.text", {"text": rng.choice(TEXTS)})
        key(s, *rng.choice([("Enter", {}), ("Tab", {}), ("Escape", {}), ("Enter", {}), ("Down", {})]))
    elif roll < 0.45:
        key(s, *rng.choice(KEYS))
    elif roll < 0.55:
        key(s, *rng.choice([("Z", {"ctrl": True}), ("Z", {"ctrl": True}), ("Y", {"ctrl": True})]))
    elif roll < 0.63:
        key(s, *rng.choice([("C", {"ctrl": True}), ("X", {"ctrl": True}), ("V", {"ctrl": True}),
                            ("V", {"ctrl": True}), ("V", {"ctrl": True, "alt": True})]))
    elif roll < 0.73:
        params = {"cell": visible_cell(rng)}
        extra = rng.random()
        if extra < 0.15:
            params["count"] = 2
        elif extra < 0.3:
            params["shift"] = True
        elif extra < 0.4:
            params["button"] = "right"
        reply = s.ask("ui.cell.click", params)
        if not reply.get("ok") and not any(why in json.dumps(reply) for why in ("not in view", "no grid")):
            raise Failure("ui.cell.click refused: " + json.dumps(reply))
    elif roll < 0.77:
        reply = s.ask("ui.cell.drag", {"from": visible_cell(rng), "to": visible_cell(rng)})
        if not reply.get("ok") and not any(why in json.dumps(reply) for why in ("not in view", "no grid")):
            raise Failure("ui.cell.drag refused: " + json.dumps(reply))
    elif roll < 0.87:
        buttons = [w for w in state.get("widgets", []) if w["role"] in ("button", "tab", "combo_box", "checkbox", "slider")
                   and w["state"]["enabled"] and w["rect"][1] >= TITLE_BAR_BOTTOM and not leaves_the_book(w)
                   and w["layer"].startswith("background")]
        if buttons:
            w = rng.choice(buttons)
            x, y = centre(w["rect"])
            s.ask("ui.click", {"x": x, "y": y, "button": "right" if rng.random() < 0.1 else "left"})
            # None of them opens the File view, in any language.
            s.settle()
            if s.result("ui.inspect").get("backstage"):
                raise Failure("a click on %r (%s, command %s) opened the File view" % (
                    w["name"], w["id"], w.get("command")))
    elif roll < 0.92:
        key(s, *rng.choice(DIALOG_KEYS))
    elif roll < 0.95:
        tabs = state.get("sheetTabs") or []
        if tabs:
            r = rng.choice(tabs)["rect"]
            s.ask("ui.click", {"x": r[0] + r[2] / 2, "y": r[1] + r[3] / 2,
                               "button": "right" if rng.random() < 0.25 else "left",
                               "count": 2 if rng.random() < 0.1 else 1})
    elif roll < 0.975:
        # The headers (a click selects a row or column, a drag on a
        # border resizes it), the sheet tabs dragged, the formula bar
        # and the Name box typed into.
        grid = state.get("grid")
        tabs = state.get("sheetTabs") or []
        pick = rng.random()
        if grid and pick < 0.35:
            x = rng.choice([grid[0] + 20, grid[0] + 40 + 64 * rng.randint(1, 6)])
            y = grid[1] + 10 if x > grid[0] + 30 else grid[1] + 20 + 20 * rng.randint(1, 8)
            s.ask("ui.drag", {"x": x, "y": y, "toX": x + rng.uniform(-60, 60), "toY": y + rng.uniform(-40, 40), "steps": 3})
        elif grid and pick < 0.55:
            y = grid[1] + 10
            s.ask("ui.click", {"x": grid[0] + 40 + rng.uniform(0, 500), "y": y, "count": rng.choice([1, 1, 2])})
        elif tabs and pick < 0.7:
            r = rng.choice(tabs)["rect"]
            s.ask("ui.drag", {"x": r[0] + r[2] / 2, "y": r[1] + r[3] / 2, "toX": r[0] + rng.uniform(-100, 200),
                              "toY": r[1] + r[3] / 2, "steps": 5})
        else:
            boxes = [w for w in state.get("widgets", []) if w["role"] == "text_edit" and w["layer"].startswith("background")]
            if boxes:
                x, y = centre(rng.choice(boxes)["rect"])
                s.ask("ui.click", {"x": x, "y": y})
                s.settle()
                s.ask("ui.text", {"text": rng.choice(TEXTS + ["B3", "Rates!A1", "A1:C3"])})
                key(s, rng.choice(["Enter", "Escape", "Tab"]))
    else:
        grid = state.get("grid")
        if grid:
            x = rng.uniform(grid[0] + 40, grid[2] - 20)
            y = rng.uniform(grid[1] + 20, grid[3] - 20)
            s.ask("ui.drag", {"x": x, "y": y, "toX": rng.uniform(grid[0] + 40, grid[2] - 20),
                              "toY": rng.uniform(grid[1] + 20, grid[3] - 20), "steps": 4})


def close_everything(s, state, why):
    """Escape (Enter on a message) until nothing covers the grid."""
    for _ in range(8):
        covered = overlay_of(state)
        if not covered and not editing(state):
            return state
        key(s, "Enter" if covered and covered[0] == "message" else "Escape")
        s.settle()
        state = s.result("ui.inspect")
    raise Failure("%s: %s does not close with Escape" % (why, overlay_of(state) or "an edit"))


def where_keys_go(state):
    focused = [w["name"] + " " + w["role"] for w in state.get("widgets", []) if w["state"]["focused"]]
    # (And whatever else the window shows that may take the keys.)
    shown = {k: state[k] for k in ("taskPane", "pageView", "outputWait", "textBox", "tabRename", "selectedChart")
             if state.get(k)}
    return "mode %s, focus %s, overlay %s, edit %s, %d books, %s" % (
        state.get("mode"), focused or "none", overlay_of(state), json.dumps(state.get("edit")),
        len(state.get("documents") or []), json.dumps(shown)[:300])


# The undo steps a book keeps: past them the oldest is dropped.
UNDO_BOUND = 100


def keys_to_the_grid(s, why, state=None):
    """Closes what covers the grid and leaves a text box that holds the
    focus (the Name box: Ctrl+Z there is the box's text's) by Escape, else
    by a click on the grid, so that the keys reach the book. `state`: the
    window as last inspected, when nothing was sent since."""
    def box_focused(state):
        return any(w["state"]["focused"] and w["role"] == "text_edit" for w in state.get("widgets", []))
    state = close_everything(s, state or s.result("ui.inspect"), why)
    for way in ("Escape", "Escape", "click"):
        if not box_focused(state):
            return state
        g = state.get("grid")
        if way == "click" and g:
            s.ask("ui.click", {"x": g[0] + g[2] / 2, "y": g[1] + g[3] / 2})
        else:
            key(s, "Escape")
        s.settle()
        state = close_everything(s, s.result("ui.inspect"), why)
    if box_focused(state):
        raise Failure("%s: a text box keeps the focus (%s)" % (why, where_keys_go(state)))
    return state


def undo_everything(s, when):
    """Ctrl+Z until the undo list is empty; how many it took."""
    state = None
    doc = s.result("document.inspect")
    for undone in range(4 * UNDO_BOUND):
        if not doc["undo"]:
            return undone
        state = keys_to_the_grid(s, "before an undo " + when, state)
        key(s, "Z", {"ctrl": True})
        # The undo list read after the key, in the first of the frames
        # given to the window to settle (a Ctrl+Z is taken in the frame
        # its request is served in).
        doc = s.result("document.inspect")
        s.settle(1)
        state = close_everything(s, s.result("ui.inspect"), "after an undo")
    # (The list shown is the newest entries, newest first; the journal's
    # end names what ran meanwhile.)
    raise Failure("%d undos %s left the undo list at %s; the last commands run %s (%s)" % (
        4 * UNDO_BOUND, when, json.dumps(doc["undo"][:6]), new_commands(s, max(0, journal_length(s) - 8)),
        where_keys_go(state)))


def replay(s, path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("# end"):
                break
            request = json.loads(line)
            s.ask(request["method"], request.get("params"))
            s.settle()


def main():
    client, port, seed, events, log_path, save_as = sys.argv[1:7]
    language = sys.argv[7] if len(sys.argv) > 7 else ""
    replaying = seed.startswith("replay=")
    rng = random.Random(0 if replaying else int(seed))
    with open(log_path, "w", encoding="utf-8") as log:
        s = Session(client, port, log)
        try:
            if language and not replaying:
                reply = s.ask("command", {"command": "app.language.set", "params": {"language": language}})
                if not reply.get("ok"):
                    raise Failure("the language %s: %s" % (language, json.dumps(reply)))
                s.settle()
            state = s.result("ui.inspect")
            # The clicks leave the File view's button alone by its command:
            # the window must name it.
            if not any(w.get("command") == "ui.backstage" for w in state.get("widgets", [])):
                raise Failure("no widget runs ui.backstage: the File view's button is not known by its command")
            covered_for = 0
            seen = {}
            rounds = 0
            if replaying:
                replay(s, seed[len("replay="):])
                events = "0"
            for n in range(int(events)):
                covered = overlay_of(state)
                if covered and covered_for == 0:
                    seen[covered[1]] = seen.get(covered[1], 0) + 1
                covered_for = covered_for + 1 if covered else 0
                if covered and covered_for > 4:
                    state = close_everything(s, state, "after event %d" % n)
                    covered_for = 0
                elif covered:
                    act_on_overlay(s, rng, state, covered[0])
                elif grid_takes_keys(state) and rng.random() < 0.1:
                    checked_action(s, rng, state)
                elif rng.random() < 0.15:
                    open_a_popup(s, rng, state)
                else:
                    random_event(s, rng, state)
                # The undo list's length is read first: its request is one
                # of the frames the window is given to settle in (each
                # request is served in a frame after the one before).
                undo_steps = len(s.result("history.list", {})["undo"])
                s.settle(1)
                state = s.result("ui.inspect")
                # Near the undo list's bound every edit so far is undone,
                # before the oldest would fall off the list: the book as
                # opened stays within reach of the end's undoing.
                if undo_steps >= UNDO_BOUND - 10:
                    close_everything(s, state, "after event %d" % n)
                    undo_everything(s, "after event %d" % n)
                    rounds += 1
                    state = s.result("ui.inspect")
            state = close_everything(s, s.result("ui.inspect"), "at the end")
            log.write("# end\n")
            undone = undo_everything(s, "at the end")
            reply = s.ask("app.save", {"path": save_as, "replace": True})
            if not reply.get("ok"):
                raise Failure("saving the undone book: " + json.dumps(reply))
            print("seed %s: %s events, %d undone at the end%s; checked: %s; opened: %s" % (
                seed, events, undone, " (and everything before %s times on the way)" % rounds if rounds else "",
                ", ".join("%s ×%d" % kv for kv in sorted(CHECKED.items())) or "nothing",
                "; ".join("%s ×%d" % kv for kv in sorted(seen.items())) or "nothing"))
        except Failure as f:
            print(f)
            return 1
        finally:
            s.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
