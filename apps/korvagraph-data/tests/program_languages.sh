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
# screenshots over them instead (look at them before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 golden=$4
. "$(dirname "$0")/control_session.sh"
resize() {
    ask "{\"method\":\"ui.resize\",\"params\":{\"width\":$1,\"height\":$2}}" >/dev/null
    wait_for '{"method":"ui.inspect"}' "\"window\":\[$1\(\.0\)\?,$2" || fail "the window is not $1 x $2"
}
# The texts of this session that show in English; German holds the cell
# menu's "Cut" and "Copy" as well.
english='Align Left;Align Right;Average;Border;Bottom Align;Cancel;Category:;Chart data;Copy;Count;Cut;Find;Find & Replace;Font Size;Format Cells;Format Cells|Fill;Middle Align;Number Format;OK;Paste (Ctrl+V);Protection;Redo;Redo (Ctrl+Y);Sample;Sort & Filter;Sum;Top Align;Type (custom format code):;Undo;Undo (Ctrl+Z)'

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
