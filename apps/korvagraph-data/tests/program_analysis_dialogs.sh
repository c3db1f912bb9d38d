#!/usr/bin/env bash
# The analysis and chart dialogs in the real program (SDL's dummy video
# driver, driven through the control channel): Data Analysis runs a
# regression and descriptive statistics, the Solver dialog solves a linear
# model and keeps the solution, Goal Seek reaches a value; the commands
# those dialogs ran are run again by `kg-sheet exec` on the book as it was
# before, and both books must read alike. Select Data Source widens a
# chart's range and LibreOffice Calc finds the new series in the saved
# book; the command search finds a command by part of its name and runs
# it; Insert Picture places the program's logo and Save a Copy writes a
# CSV. About shows the models' credits; Insert Chart inserts a line chart
# that Calc reads back; Spelling changes a word; a long solve is stopped
# and its best solution kept. Each dialog is compared with a reviewed picture; KG_UPDATE_GOLDEN=1
# writes the screenshots over them instead (review them before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 root=$4 golden=$5
. "$(dirname "$0")/control_session.sh"
# The full name of the open dialog's first widget whose name starts so,
# once the last frame shows it.
define_looks <<'PY'
@look
def widget_named(r, start):
    d = r["dialog"]
    names = [w for w in (d["widgets"] if d else []) if w.startswith(start)]
    return names[0] if names else None
PY
widget_named_now() { look widget_named '{"method":"ui.inspect"}' "$1"; }
widget_named() { PAUSE=0.1 eventually widget_named_now "$1"; }
click() {
    local name quoted
    name=$(widget_named "$1") || fail "the dialog shows no '$1'"
    quoted=${name//\\/\\\\}
    quoted=${quoted//\"/\\\"}
    ask "{\"method\":\"ui.dialog.click\",\"params\":{\"name\":\"$quoted\",\"count\":${2:-1}}}" >/dev/null ||
        fail "click $name"
}
dialog_is() { wait_for '{"method":"ui.inspect"}' "\"dialog\":{[^}]*\"name\":\"$1\"" || wait_for '{"method":"ui.inspect"}' "\"name\":\"$1\",\"query\""; }
closed() { wait_for '{"method":"ui.inspect"}' '"dialog":null' || fail "$1 did not close"; }
shot() {
    ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/$1.png\"}}" | holds '"width":1440' || fail "screenshot $1"
    if [ "${KG_UPDATE_GOLDEN:-}" = 1 ]; then cp "$work/$1.png" "$golden/$1.png"; fi
    "$compare" "$work/$1.png" "$golden/$1.png" || { fail "$1 differs from its picture (kept as $(keep_failed "$work/$1.png" "$1.got.png"))"; }
}
cells() {
    local cell
    for cell in "$@"; do
        run cell.set "{\"cell\":\"${cell%%=*}\",\"input\":\"${cell#*=}\"}"
    done
}

start_program
# The data: x and y for the statistics, a linear model for the Solver, a
# square for Goal Seek, a small table for the chart.
cells A1=x B1=y A2=1 B2=2.1 A3=2 B3=3.9 A4=3 B4=6.2 A5=4 B5=7.8 A6=5 B6=10.1 A7=6 B7=12.2
cells A40=0 B40=0 'C40==3*A40+2*B40' 'C41==A40+B40' 'C42==A40+3*B40'
cells A30=1 'B30==A30^2'
cells H30=Month I30=North J30=South K30=East H31=Jan I31=4 J31=5 K31=6 H32=Feb I32=6 J32=7 K32=8 H33=Mar I33=5 J33=9 K33=7
run selection.set '{"range":"H30:J33"}'
run insert.chart '{"type":"column"}'
chart=$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["result"]["chart"])' "$work/reply.txt")
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/before.json\"}}" | holds '"ok":true' || fail "save the starting book"
journal_start=$(look py '{"method":"engine.journal"}' "len(r)")

# 1. Data Analysis: the picker, then a regression of y on x with labels into D1.
run selection.set '{"range":"B1:B7"}'
dialog '{"name":"analysisToolPak"}'
click "Anova: Single Factor"
shot dialog_data_analysis_picker
click Regression 2
wait_for '{"method":"ui.inspect"}' '"tool":"regression"' || fail "a double click on Regression did not open its page"
ask '{"method":"ui.inspect"}' | holds '"inputY":"B1:B7"' || fail "the regression's Y range is not the selection"
set_field inputX '"A1:A7"'
set_field labels true
click "Output Range:"
set_field output '"D1"'
wait_shows_title() { wait_for '{"method":"ui.inspect"}' '"title":"Regression"' || fail "the page is not titled Regression"; }
wait_shows_title
shot dialog_data_analysis_regression
click '   OK   '
closed "Data Analysis (regression)"
# Descriptive statistics of both columns into N1; a second run over the
# filled range asks before replacing it.
run selection.set '{"range":"A1:B7"}'
dialog '{"name":"analysisToolPak","tool":"descriptive"}'
set_field labels true
set_field outputTo '"range"'
set_field output '"N1"'
click '   OK   '
closed "Data Analysis (descriptive)"
dialog '{"name":"analysisToolPak","tool":"descriptive"}'
set_field labels true
set_field outputTo '"range"'
set_field output '"N1"'
click '   OK   '
widget_named "The output range already holds data" >/dev/null || fail "no overwrite prompt"
click Replace
closed "Data Analysis (replace)"

# 2. Solver: maximise 3a + 2b with a + b <= 4 and a + 3b <= 6 by Simplex LP; keep the solution.
run selection.set '{"range":"C40"}'
dialog '{"name":"solver"}'
set_field variables '"A40:B40"'
set_field newLhs '"C41"'
set_field newRhs '"4"'
click Add
wait_for '{"method":"ui.inspect"}' '"constraints":\["C41 <= 4"\]' || fail "the first constraint was not added: $(ask '{"method":"ui.inspect"}')"
set_field newLhs '"C42"'
set_field newRhs '"6"'
click Add
wait_for '{"method":"ui.inspect"}' '"constraints":\["C41 <= 4","C42 <= 6"\]' || fail "the constraints were not added"
set_field method '"simplex"'
widget_named "Simplex LP: for linear models" >/dev/null || fail "the method's description"
shot dialog_solver
click '  Solve  '
dialog_is solverResults || fail "Solve did not show the results"
widget_named "Keep Solver Solution" >/dev/null || fail "no Keep choice"
shot dialog_solver_results
click '   OK   '
closed "Solver Results"
ask '{"method":"cell.get","params":{"cell":"C40"}}' | holds '"value":12' || fail "the solution was not kept: $(ask '{"method":"cell.get","params":{"cell":"C40"}}')"

# 3. Goal Seek: B30 = A30^2 to 9 by changing A30.
run selection.set '{"range":"B30"}'
dialog '{"name":"goalSeek"}'
set_field to '"9"'
set_field changing '"A30"'
shot dialog_goal_seek
click '   OK   '
closed "Goal Seek"
wait_for '{"method":"ui.inspect"}' 'Goal Seeking found a solution: ' || fail "no notice of the solution"
ask '{"method":"cell.get","params":{"cell":"B30"}}' | holds '"value":8.99' || fail "Goal Seek did not reach 9: $(ask '{"method":"cell.get","params":{"cell":"B30"}}')"

# The commands the dialogs ran, run again by kg-sheet exec on the book as it
# was: both books read alike.
ask '{"method":"engine.journal"}' >"$work/journal.json" || fail "the journal: $(head -c 300 "$work/journal.json")"
/usr/bin/python3 - "$work/journal.json" "$journal_start" "$work/replay.jsonl" <<'PY' || fail "the dialogs ran other commands"
import json, sys
entries = json.load(open(sys.argv[1]))["result"][int(sys.argv[2]):]
ran = [e for e in entries if e["command"] in ("data.analysisToolPak", "data.solver", "data.goalSeek")]
ids = [e["command"] for e in ran]
assert ids == ["data.analysisToolPak"] * 3 + ["data.solver", "data.goalSeek"], ids
assert ran[0]["params"]["tool"] == "regression" and ran[0]["params"]["inputY"] == "B1:B7", ran[0]
assert ran[2]["params"].get("overwrite") is True, ran[2]
assert ran[3]["params"]["method"] == "simplex" and ran[3]["params"]["objective"] == "C40", ran[3]
assert ran[4]["params"] == {"changing": "A30", "set": "B30", "to": 9.0}, ran[4]
with open(sys.argv[3], "w") as f:
    for e in ran:
        f.write(json.dumps({"command": e["command"], "args": e["params"]}) + "\n")
    f.write(json.dumps({"command": "sheet.read", "args": {"range": "A1:T45"}}) + "\n")
PY
"$client" exec "$work/before.json" --script "$work/replay.jsonl" --out "$work/replayed.json" >"$work/exec.txt" 2>&1 || fail "kg-sheet exec: $(tail -3 "$work/exec.txt")"
run sheet.read '{"range":"A1:T45"}'
/usr/bin/python3 - "$work/exec.txt" "$work/reply.txt" <<'PY' || fail "the window's results differ from kg-sheet exec's"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
reads = [l for l in lines if isinstance(l.get("result"), (list, dict)) and "saved" not in l]
exec_read = reads[-1]["result"]
window_read = json.load(open(sys.argv[2]))["result"]
assert exec_read == window_read, (exec_read, window_read)
flat = json.dumps(window_read)
assert "Regression Statistics" in flat and "Mean" in flat, flat[:400]
PY

# 4. Select Data Source: the chart's range widened to the East column
# (the toast of the goal seek taken away first).
run ui.toast.dismiss '{}'
[ -n "$chart" ] || fail "no chart id"
dialog "{\"name\":\"selectData\",\"chart\":$chart}"
dialog_is selectData || fail "Select Data Source did not open"
ask '{"method":"ui.inspect"}' | holds '"names":\["North","South"\]' || fail "the series names: $(ask '{"method":"ui.inspect"}')"
click Remove
wait_for '{"method":"ui.inspect"}' '"remove":\[0\]' || fail "Remove did not mark the series"
shot dialog_select_data
click Keep
wait_for '{"method":"ui.inspect"}' '"remove":\[\]' || fail "Keep did not take the mark away"
set_field range '"=Sheet1!H30:K33"'
click '   OK   '
closed "Select Data Source"

# 5. The command search: part of a name finds the command; a click runs it.
dialog '{"name":"commandSearch"}'
# Taken at once: the search box's caret shows for half a second after its text changed.
set_field search '"freeze p"'
shot dialog_command_search
widget_named "Freeze Panes" >/dev/null || fail "the search found no Freeze Panes"
run selection.set '{"range":"B2"}'
click "Freeze Panes"
closed "Search Commands"
ask '{"method":"engine.journal"}' | holds '"command":"view.freezePanes"' || fail "the search did not run Freeze Panes"

# 6. Insert Picture by path, refused once the sheet changed; Save a Copy as CSV.
cp "$root/components/ui-desktop/icons/data/app_logo.png" "$work/logo.png"
run selection.set '{"range":"T30"}'
dialog '{"name":"insertPicture"}'
set_field alt '"Logo"'
widget_named "Description (optional):" >/dev/null || fail "Insert Picture shows no description"
# Taken before the path is typed: the work folder's name changes from run to run.
shot dialog_insert_picture
set_field path "\"$work/logo.png\""
run home.insertSheet '{}'
rc=0; ask '{"method":"ui.dialog.confirm"}' >"$work/reply.txt" || rc=$?
[ $rc -eq 1 ] || fail "the picture went onto another sheet: $(cat "$work/reply.txt")"
ask '{"method":"ui.inspect"}' | holds 'Return to the original worksheet to insert this picture' || fail "no message about the sheet"
ask '{"method":"ui.message.dismiss"}' >/dev/null
run sheet.activate '{"sheet":"Sheet1"}'
ask '{"method":"ui.dialog.confirm"}' | holds '"dialog":null' || fail "Insert Picture did not close"
run home.deleteSheet '{"sheet":"Sheet2"}'
dialog '{"name":"saveCopy","format":"csv"}'
widget_named "Save a copy as .csv" >/dev/null || fail "Save a Copy shows no format"
shot dialog_save_copy
set_field path "\"$work/copy.csv\""
click '   OK   '
closed "Save a Copy"
eventually test -s "$work/copy.csv" || true
head -1 "$work/copy.csv" | holds '^x,y' || fail "the copy: $(head -2 "$work/copy.csv" 2>/dev/null)"

# The workbook's statistics as the query answered; the pick list of the
# texts above a cell enters one.
dialog '{"name":"statistics"}'
widget_named '{' >/dev/null || fail "the statistics show no answer"
shot dialog_statistics
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
closed "Workbook Statistics"
run selection.set '{"range":"H34"}'
dialog '{"name":"pickList"}'
widget_named Month >/dev/null || fail "the pick list does not offer Month"
shot dialog_pick_list
click Feb
closed "Pick From List"
ask '{"method":"cell.get","params":{"cell":"H34"}}' | holds '"input":"Feb"' || fail "the pick list did not enter Feb"

# About: the program's name and version; the models' credits; no
# contributor rows were built into this copy.
dialog '{"name":"about"}'
widget_named "Version 0.10.0" >/dev/null || fail "About shows no version"
shot dialog_about
click Models
wait_for '{"method":"ui.inspect"}' '"tab":"Models"' || fail "Models is not the tab"
widget_named "Claude Opus" >/dev/null || fail "the Models tab lists no model"
widget_named "39%" >/dev/null || fail "the Models tab shows no share"
shot dialog_about_models
click Contributors
widget_named "0 contributors" >/dev/null || fail "the Contributors tab has no caption"
widget_named "No contributor data was built into this copy." >/dev/null || fail "the Contributors tab"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
closed "About"

# The agents dialog: how to drive the program, with the count of commands.
dialog '{"name":"agents"}'
widget_named "Spreadsheet editor is fully drivable by agents" >/dev/null || fail "the agents dialog"
count=$(look py '{"method":"engine.commands"}' "sum(1 for c in r if not c.get('ui'))")
widget_named "$count engine commands are available." >/dev/null || fail "the agents dialog does not count $count commands"
shot dialog_agents
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
closed "Agent Control"

# Insert Chart: the preview of the recommended chart, then a double click
# on Line in the full list inserts a line chart of the table.
run selection.set '{"range":"H30:K33"}'
dialog '{"name":"recommendedCharts"}'
dialog_is recommendedCharts || fail "Insert Chart did not open"
shot dialog_insert_chart
click "All Charts"
wait_for '{"method":"ui.inspect"}' '"type":"column"' || fail "All Charts did not choose Clustered Column"
click Line 2
closed "Insert Chart"
ask '{"method":"ui.inspect"}' | holds '"selectedChart":[0-9]' || fail "the new chart is not selected: $(ask '{"method":"ui.inspect"}' | head -c 400)"

# Spelling on a sheet of its own: a suggestion picked and changed.
run home.insertSheet '{}'
cells A1='helo world'
run selection.set '{"range":"C3"}'
dialog '{"name":"spelling"}'
widget_named "Not in Dictionary (A1):" >/dev/null || fail "Spelling found no issue in A1"
click hello
shot dialog_spelling
click Change
widget_named "The spelling check is complete for the entire sheet." >/dev/null || fail "Spelling did not end"
click '   OK   '
closed "Spelling"
ask '{"method":"cell.get","params":{"cell":"A1"}}' | holds '"input":"hello world"' || fail "Spelling did not change the word"
run home.deleteSheet '{"sheet":"Sheet2"}'

# A long solve: the window keeps answering while it counts its trials; Stop
# ends it with the best found so far, which is kept. The model converges
# after some 19,000 trials; each trial also works out D50, a constraint that
# always holds but takes a million-cell sum, so no build solves it before
# Stop comes, however loaded the machine (it would take minutes, past the
# session's own time limit). Stop comes once ten trials are counted, so a
# better solution than the start has been found.
cells A50=1 B50=1 'C50==3*A50+5*B50' 'D50==0*SUM(SEQUENCE(1000000,1,A50))'
run selection.set '{"range":"C50"}'
dialog '{"name":"solver"}'
set_field objective '"C50"'
set_field variables '"A50:B50"'
set_field constraints '["A50:B50 <= 10", "D50 <= 1"]'
set_field method '"evolutionary"'
set_field maxEvaluations 200000
set_field generationsWithoutImprovement 100000
click '  Solve  '
widget_named "Solving" >/dev/null || fail "the solve shows no progress"
wait_for '{"method":"ui.inspect"}' '"Solving… [1-9][0-9][0-9]* trial solutions"' || fail "the trials are not counted: $(ask '{"method":"ui.inspect"}' | head -c 600)"
click ' Stop '
dialog_is solverResults || fail "Stop did not show the results"
widget_named "Solver stopped at your request" >/dev/null || fail "the results do not say the run was stopped"
shot dialog_solver_stopped
click '   OK   '
closed "Solver Results (stopped)"
[ "$(look py '{"method":"cell.get","params":{"cell":"C50"}}' "r['value'] > 8")" = True ] || fail "the best solution was not kept: $(ask '{"method":"cell.get","params":{"cell":"C50"}}')"

# 7. Saved; LibreOffice Calc finds three series in the chart and the picture.
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/analysis.xlsx\"}}" | holds '"ok":true' || fail "save"
quit_program
/usr/bin/python3 "$root/scripts/calc_sheet_charts.py" "$work/analysis.xlsx" "$work/charts.json" \
    >"$work/calc.txt" 2>&1 || fail "Calc's bridge could not open the saved book: $(tail -5 "$work/calc.txt")"
/usr/bin/python3 - "$work/charts.json" <<'PY' || fail "Calc finds another chart: $(cat "$work/charts.json")"
import json, sys
charts = json.load(open(sys.argv[1]))
series = [s for t in charts["Sheet1"][0]["types"] for s in t["series"]]
assert len(series) == 3, series
assert "K31:K33" in series[2]["values-y"].replace("$", ""), series
# The chart Insert Chart made: a line chart of the three columns.
assert len(charts["Sheet1"]) == 2, charts
line = charts["Sheet1"][1]["types"]
assert [t["type"] for t in line] == ["com.sun.star.chart2.LineChartType"], line
assert len(line[0]["series"]) == 3, line
PY
unzip -l "$work/analysis.xlsx" | holds 'xl/media/' || fail "the saved book holds no picture"
echo "analysis dialog session passed"
