#!/usr/bin/env bash
# The window in German, Japanese, Korean and Russian (the real program under
# SDL's dummy video driver, driven through its control channel): the data
# sheet's compact ribbon with the status bar's statistics, and Format Cells,
# while the program keeps every text drawn that the language's table lacks.
# Those texts show in English by the tables' design (the ribbon's and the
# dialogs' keys only Portuguese and Czech hold, and the window's own texts
# no table holds); they must be exactly the list below, so that a new text
# no table knows is seen here. The ribbon and the dialog are compared with
# reviewed pictures, one pair per language; KG_UPDATE_GOLDEN=1 writes the
# screenshots over them instead (look at them before committing). Last, the
# program's own window in French: the title bar's controls by the names
# they show there (Home in French, the keys the French table lacks in
# English, AutoSave in English in every language), each naming the command
# it runs (or the menu it opens), the same commands as in English, and its
# picture.
set -euo pipefail
program=$1 client=$2 compare=$3 golden=$4
. "$(dirname "$0")/control_session.sh"
resize() {
    ask "{\"method\":\"ui.resize\",\"params\":{\"width\":$1,\"height\":$2}}" >/dev/null
    wait_for '{"method":"ui.inspect"}' "\"window\":\[$1\(\.0\)\?,$2" || fail "the window is not $1 x $2"
}
# The texts of this session that show in English; German holds the cell
# menu's "Cut" and "Copy" as well.
english='Align Left;Align Right;Alignment;Average;Border;Bottom Align;Cancel;Category:;Cells;Chart data;Clipboard;Copy;Count;Cut;Editing;Find;Find & Replace;Font;Font Size;Format Cells;Format Cells|Fill;Middle Align;Number Format;OK;Paste (Ctrl+V);Protection;Redo;Redo (Ctrl+Y);Sample;Sort & Filter;Sum;Top Align;Type (custom format code):;Undo;Undo (Ctrl+Z);Zoom In;Zoom Out'

for lang in de ja ko ru; do
    start_program --data-sheet --lang "$lang"
    ask '{"method":"ui.untranslated","params":{"record":true}}' | holds '"result":null' || fail "$lang: recording"
    resize 1440 900
    run cell.set '{"cell":"A1","input":"1234.5"}'
    run selection.set '{"range":"A1:B2"}'
    ask '{"method":"ui.move","params":{"x":600,"y":500}}' >/dev/null
    settle
    shot "lang_${lang}_ribbon" "$golden/lang_${lang}_ribbon.png"
    ask '{"method":"ui.dialog","params":{"name":"formatCells"}}' >/dev/null || fail "$lang: Format Cells"
    wait_for '{"method":"ui.inspect"}' '"dialog":{' || fail "$lang: Format Cells does not show"
    shot "lang_${lang}_format_cells" "$golden/lang_${lang}_format_cells.png"
    ask '{"method":"ui.untranslated"}' >"$work/missing.json"
    /usr/bin/python3 - "$work/missing.json" "$lang" "$english" <<'PY' || fail "$lang: texts without a translation differ"
import json, sys
got = [k.split("\t", 1) for k in json.load(open(sys.argv[1]))["result"]]
lang = sys.argv[2]
want = sorted(w for w in sys.argv[3].split(";") if not (lang == "de" and w in ("Cut", "Copy")))
have = sorted(k for code, k in got if code == lang)
if any(code != lang for code, _ in got) or have != want:
    print("missing now:", sorted(set(have) - set(want)), "no longer:", sorted(set(want) - set(have)))
    sys.exit(1)
PY
    kill -TERM $pid; wait $pid || true; pid=
done

# The title bar in French: a click target's name is the text it shows in
# French, and its command is what a client chooses or skips it by, in every
# language.
start_program --lang fr
resize 1440 900
run cell.set '{"cell":"A1","input":"1"}'
ask '{"method":"ui.move","params":{"x":600,"y":500}}' >/dev/null
settle
ask '{"method":"ui.inspect"}' >"$work/inspect.json"
/usr/bin/python3 - "$work/inspect.json" <<'PY' || fail "fr: the title bar's names and commands"
import json, sys
widgets = json.load(open(sys.argv[1]))["result"]["widgets"]
bar = {w["name"]: w for w in widgets if w["rect"][3] <= 38 and w["name"] not in ("drag_title", "title_bar")}
want = {
    "AutoSave": "app.autosave", "Accueil": "dialog:start", "Save (Ctrl+S)": "file.save",
    "Undo (Ctrl+Z)": "edit.undo", "Redo (Ctrl+Y)": "edit.redo", "Undo list": None, "More commands": None,
}
# The caption buttons are drawn where the window system lets the window
# keep no frame of its own.
if any(w.get("command") == "app.quit" for w in bar.values()):
    want.update({"Close window": "app.quit", "Maximize window": "app.maximize", "Minimize window": "app.minimize"})
wrong = []
for name, command in want.items():
    w = bar.get(name)
    if w is None:
        wrong.append("no %r" % name)
    elif command is None and not w.get("hasPopup"):
        wrong.append("%r opens no menu" % name)
    elif command is not None and w.get("command") != command:
        wrong.append("%r runs %r, not %r" % (name, w.get("command"), command))
wrong += ["%r is not a known control of the title bar" % n for n in bar if n not in want]
if wrong:
    print("; ".join(wrong), "in", sorted(bar))
    sys.exit(1)
PY
shot lang_fr_title_bar "$golden/lang_fr_title_bar.png"
kill -TERM $pid; wait $pid || true; pid=
