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
boxes' lists, drop-downs, the grid's cell and header menus, the formula
editor's function list) are opened on purpose and found through
`ui.inspect`'s "popups": a random entry of the innermost chosen (it runs no
command twice), Escape (it closes that pop-up) or a click outside them all
(it closes every one). A dialog, menu or message open too long is closed
with Escape (Enter for a message); one that does not close fails the
session.
At the end every edit is undone with Ctrl+Z until the undo list is empty,
and the book is saved: the caller compares that file with the book as
opened, and opens it again.

usage: random_sessions.py CLIENT PORT SEED EVENTS LOG SAVE_AS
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
import time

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
# Widgets a random click leaves alone: the ones that leave the workbook or
# the window (the File view and its ways in, the title bar's buttons).
SKIPPED = ("File", "Save", "drag_title", "title_bar", "AutoSave", "Close", "Minimize", "Maximize", "Restore")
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

    def frame(self):
        return self.result("ui.frame")["frame"]

    def settle(self, frames=2):
        # The input queued by the last event is handled in the next frames.
        until = self.frame() + frames
        end = time.monotonic() + WAIT_LIMIT
        while self.frame() < until:
            if time.monotonic() > end:
                raise Failure("the window drew no frames")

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
        return "popup", popups[-1].get("cell") and "cell menu" or popups[-1]["kind"]
    if state.get("dialog"):
        d = state["dialog"]
        return "dialog", d.get("title") or d.get("name") if isinstance(d, dict) else str(d)
    if state.get("backstage"):
        return "backstage", "File view"
    if state.get("keyTips"):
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


def act_on_popup(s, rng, state):
    """A random entry of the innermost pop-up chosen (by a click, or the
    keys' walk and Enter), Escape, or a click outside them all; then what
    each must leave: a chosen entry runs at most one command, Escape closes
    the innermost pop-up, a click outside closes every one."""
    popups = open_popups(state)
    innermost = popups[-1]
    entries = popup_entries(state, innermost)
    choice = rng.random()
    if entries and choice < 0.5:
        entry = rng.choice(entries)
        before = journal_length(s)
        x, y = centre(entry["rect"])
        s.ask("ui.click", {"x": x, "y": y})
        s.settle(3)
        # (An entry may run a few commands, "Filter by Selected Cell's
        # Value" the filter's and its own, but never one twice.)
        journal = s.result("engine.journal", {})
        ran = [json.dumps(e, sort_keys=True) for e in journal[before:]]
        if len(set(ran)) < len(ran):
            raise Failure("the entry %r of a %s ran a command twice: %s" % (entry["name"], innermost["kind"], ran))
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
        key(s, rng.choice(["H", "N", "A", "W", "Escape", "M", "R"]))
    elif kind == "popup":
        act_on_popup(s, rng, state)
    elif kind == "dialog" and rng.random() < 0.6:
        top = [w for w in top_layer_widgets(state) if not any(w["name"].startswith(p) for p in ("Browse", "Save", "Open"))]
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


# The window's ways into the toolkit's pop-ups besides the drop-down
# buttons (a name ending "▾") and boxes: the ribbon's menu buttons.
MENU_BUTTONS = ("Conditional Formatting", "Format as Table", "Cell Styles", "Insert", "Delete", "Format", "Clear",
                "Sort & Filter", "Find & Select", "Fill", "Orientation", "Undo list", "Defined names")


def open_a_popup(s, rng, state):
    """A ribbon menu, a box's list, a drop-down of the ribbon or the name
    box, or the grid's cell menu (a right-click on a cell or a header)."""
    openers = [w for w in state.get("widgets", []) if w["state"]["enabled"] and w["layer"].startswith("background")
               and w["rect"][1] >= 38 and (w["role"] == "combo_box" or w["name"].endswith("▾") or w["name"] in MENU_BUTTONS)]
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
                   and w["state"]["enabled"] and w["rect"][1] >= 38 and not w["name"].startswith(SKIPPED)
                   and w["layer"].startswith("background")]
        if buttons:
            w = rng.choice(buttons)
            x, y = centre(w["rect"])
            s.ask("ui.click", {"x": x, "y": y, "button": "right" if rng.random() < 0.1 else "left"})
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
        if not covered and not state.get("edit") and not state.get("textBox") and not state.get("tabRename"):
            return state
        key(s, "Enter" if covered and covered[0] == "message" else "Escape")
        s.settle()
        state = s.result("ui.inspect")
    raise Failure("%s: %s does not close with Escape" % (why, overlay_of(state) or "an edit"))


def where_keys_go(state):
    focused = [w["name"] + " " + w["role"] for w in state.get("widgets", []) if w["state"]["focused"]]
    return "mode %s, focus %s, overlay %s, edit %s" % (state.get("mode"), focused or "none", overlay_of(state),
                                                    json.dumps(state.get("edit")))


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
    replaying = seed.startswith("replay=")
    rng = random.Random(0 if replaying else int(seed))
    with open(log_path, "w", encoding="utf-8") as log:
        s = Session(client, port, log)
        try:
            state = s.result("ui.inspect")
            covered_for = 0
            seen = {}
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
                elif rng.random() < 0.15:
                    open_a_popup(s, rng, state)
                else:
                    random_event(s, rng, state)
                s.settle()
                state = s.result("ui.inspect")
            state = close_everything(s, s.result("ui.inspect"), "at the end")
            log.write("# end\n")
            # Every edit undone: the undo list empties.
            undone = 0
            for undone in range(400):
                doc = s.result("document.inspect")
                if not doc["undo"]:
                    break
                key(s, "Z", {"ctrl": True})
                s.settle()
                state = close_everything(s, s.result("ui.inspect"), "after an undo")
            else:
                raise Failure("400 undos left the undo list at %s (%s)" % (json.dumps(doc["undo"][-3:]), where_keys_go(state)))
            reply = s.ask("app.save", {"path": save_as, "replace": True})
            if not reply.get("ok"):
                raise Failure("saving the undone book: " + json.dumps(reply))
            print("seed %s: %s events, %d undone at the end; opened: %s" % (
                seed, events, undone, "; ".join("%s ×%d" % kv for kv in sorted(seen.items())) or "nothing"))
        except Failure as f:
            print(f)
            return 1
        finally:
            s.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
