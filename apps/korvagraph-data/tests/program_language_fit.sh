#!/usr/bin/env bash
# The window in Portuguese, the language whose texts run longest (the real
# program under SDL's dummy video driver, driven through its control
# channel). The full ribbon's View tab: the interface captions, wider than
# their boxes, keep apart instead of reading as one line, and the language
# box widens to show "Português (Brasil)" whole.
# Then the dialogs whose bodies draw their own texts (Solver, Insert
# Function, Select Data, Insert Chart, Data Analysis and two of its tools,
# Go To Special, Goal Seek, the Rules Manager, Sort), each opened in
# Portuguese and in English: a text a dialog shows alike in both must be
# one the Portuguese table holds as it stands, one it lacks (noted by the
# window, and exactly the list below) or the sheet's own, so a label drawn
# past the lookup is seen; Sort's "Sort on" box grows to its longest
# caption. The View tab and Sort are compared with their reviewed pictures;
# KG_UPDATE_GOLDEN=1 writes the screenshots over them instead (look at
# them before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 golden=$4
. "$(dirname "$0")/control_session.sh"

start_program --lang pt
ask '{"method":"ui.resize","params":{"width":1440,"height":900}}' >/dev/null
wait_for '{"method":"ui.inspect"}' '"window":\[1440\(\.0\)\?,900' || fail "the window is not 1440 x 900"
ask '{"method":"ui.ribbon","params":{"tab":"View"}}' >/dev/null || fail "the View tab"
wait_for '{"method":"ui.inspect"}' '"ribbonTab":"View"' || fail "View is not selected"
# The language box holds the whole name (its picture shows it whole).
wait_for '{"method":"ui.widgets","params":{"name":"Idioma da interface"}}' '"value":"Português (Brasil)"' ||
    fail "the language box does not hold Portuguese"
ask '{"method":"ui.move","params":{"x":600,"y":500}}' >/dev/null
settle
shot lang_pt_view_tab "$golden/lang_pt_view_tab.png"

# The dialogs: a sheet with a chart and a rule for those that show them.
for cell in A1=Month B1=Sales A2=1 B2=10 A3=2 B3=14 A4=3 B4=9 A5=4 B5=17; do
    run cell.set "{\"cell\":\"${cell%%=*}\",\"input\":\"${cell#*=}\"}"
done
run selection.set '{"range":"A1:B5"}'
run insert.chart '{"type":"column"}'
chart=$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["result"]["chart"])' "$work/reply.txt")
run selection.set '{"range":"B2:B5"}'
run home.conditionalFormat '{"rule":{"type":"cellIs","operator":"greaterThan","value":"5","preset":"redText"}}'
run selection.set '{"range":"A1:B5"}'
dialogs=('{"name":"solver"}' '{"name":"insertFunction"}' "{\"name\":\"selectData\",\"chart\":$chart}"
         '{"name":"recommendedCharts"}' '{"name":"recommendedCharts","tab":"All Charts"}' '{"name":"analysisToolPak"}'
         '{"name":"analysisToolPak","tool":"descriptive"}' '{"name":"analysisToolPak","tool":"regression"}'
         '{"name":"goToSpecial"}' '{"name":"goalSeek"}' '{"name":"manageRules"}' '{"name":"sort"}')
# Each dialog's names (its texts, and what its boxes are called) as the last
# frame drew them, one JSON line per dialog, and the width of Sort's box.
dialog_texts() {
    : >"$work/texts-$1.txt"
    for d in "${dialogs[@]}"; do
        dialog "$d"
        wait_for '{"method":"ui.inspect"}' '"dialog":{' || fail "$1: $d does not show"
        settle 2
        ask '{"method":"ui.inspect"}' >"$work/inspect.json"
        /usr/bin/python3 - "$work/inspect.json" "$d" >>"$work/texts-$1.txt" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["result"]
combos = [w["rect"][2] - w["rect"][0] for w in r["widgets"] if w["role"] == "combo_box" and w["name"] == "Sort on"]
print(json.dumps({"dialog": sys.argv[2], "texts": [t.strip() for t in r["dialog"]["widgets"]], "sortOn": combos}))
PY
        if [ "$1" = pt ] && [ "$d" = '{"name":"sort"}' ]; then
            ask '{"method":"ui.move","params":{"x":1300,"y":850}}' >/dev/null
            settle
            shot lang_pt_sort "$golden/lang_pt_sort.png"
        fi
        ask '{"method":"ui.dialog.cancel"}' >/dev/null
    done
}
# What the window notes before the dialogs open is its own (the ribbon's).
ask '{"method":"ui.untranslated","params":{"record":true}}' | holds '"result":null' || fail "recording"
settle 3
ask '{"method":"ui.untranslated"}' >"$work/before.json"
dialog_texts pt
ask '{"method":"ui.untranslated"}' >"$work/after.json"
run app.language.set '{"language":"en"}'
dialog_texts en
/usr/bin/python3 - "$work" "$golden/../../language/data/translations.tsv" <<'PY' || fail "the dialogs in Portuguese"
import json, re, sys
work, tsv = sys.argv[1], sys.argv[2]
# The texts that show in English in Portuguese: the keys the table lacks.
lacking = sorted(
    "Cell Reference;Constraint;Delete Level;Evolutionary;GRG Nonlinear: a local optimum of a smooth model, from the current "
    "values.;Relation;Select a Solving Method;Simplex LP;Solver|Add;Sort on".split(";"))
before = set(json.load(open(work + "/before.json"))["result"])
noted = sorted(k.split("\t", 1)[1] for k in json.load(open(work + "/after.json"))["result"] if k not in before)
wrong = []
if noted != lacking:
    wrong.append("keys noted now: %s; no longer: %s" % (sorted(set(noted) - set(lacking)), sorted(set(lacking) - set(noted))))
# The keys whose Portuguese text is the key itself ("OK", "Radar").
alike = set()
codes = []
for line in open(tsv, encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("## "):
        codes = line[3:].split(":", 1)[0].split()
    elif line and not line.startswith("#") and "pt" in codes:
        cells = line.split("\t")
        if cells[1 + codes.index("pt")] == cells[0]:
            alike.add(cells[0])
# The sheet's own texts, the names of the lists, the symbols, and the first
# function's signature and description (the catalogue's, in English but in
# Spanish).
own = {"Month", "Sales", "A", "✕", "▲", "▼", "constraints", "series", "chart_choices", "tools", "column", "functions",
       "ABS(number)", "Absolute value of a number.", ""}
shown_english = {k.rsplit("|", 1)[-1] for k in lacking}
# A list row is its columns (a function's name and its category), each of
# which may be the same in both.
def unexplained(text):
    return any(part not in alike | own | shown_english for part in re.split(r"\s{2,}", text) if not re.fullmatch(r"[A-Z0-9.]+", part))
read = lambda code: [json.loads(l) for l in open("%s/texts-%s.txt" % (work, code))]
for pt, en in zip(read("pt"), read("en")):
    same = {t for t in set(pt["texts"]) & set(en["texts"]) if unexplained(t)}
    if same:
        wrong.append("%s shows in English: %s" % (pt["dialog"], sorted(same)))
    if pt["dialog"] == '{"name":"sort"}' and not (pt["sortOn"] and en["sortOn"] and pt["sortOn"][0] > en["sortOn"][0]):
        wrong.append("the Sort on box keeps its English width in Portuguese: %s, %s" % (pt["sortOn"], en["sortOn"]))
if wrong:
    print("\n".join(wrong))
    sys.exit(1)
PY
quit_program
