#!/usr/bin/env bash
# The Open and Save dialogs in the real program (SDL's dummy video driver,
# driven through its control channel). Without a desktop the window draws
# its own chooser: a folder of our own with fixed sizes and times against
# its reviewed picture, the columns sorted, the types, a double click that
# opens, the last folder used, a save typed with another type's extension.
# Then the desktop's road: a stand-in portal on a private session bus
# answers Open (the workbook opens), Save As (the type chosen in the dialog
# gives the extension) and a cancel; with the portal gone the window draws
# its own again.
# KG_UPDATE_GOLDEN=1 writes the screenshot over the golden picture instead
# of comparing (review it before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 portal=$4 source=$5 golden=$6
. "$(dirname "$0")/control_session.sh"
export TZ=UTC

# The dialog's state and its widgets' labels in the order drawn (its table's
# rows top to bottom).
inspect_dialog() {
    ask '{"method":"ui.inspect"}' | /usr/bin/python3 -c '
import json, sys
d = json.load(sys.stdin)["result"]["dialog"]
if d is None: print("none"); sys.exit()
print(d["name"], d["values"].get("folder", ""))
print("|".join(w for w in d["widgets"] if w != "/" and not w.startswith("~") and (w.endswith("/") or "." in w)))'
}
rows() { inspect_dialog | sed -n 2p; }

home=$work/home
books=$home/books
mkdir -p "$books/Archive" "$books/Drafts"
cp "$source/components/engine/tests/data/xlsx/calc_book.xlsx" "$books/Q1 report.xlsx"
head -c 1536 /dev/zero | tr '\0' 'x' >"$books/budget.csv"
printf 'a note\n' >"$books/notes.txt"
truncate -s 2500000 "$books/big archive.xlsb"
: >"$books/photo.png"
: >"$books/.hidden.xlsx"
touch -d "2024-03-05 14:07" "$books/Q1 report.xlsx"
touch -d "2023-11-20 09:30" "$books/budget.csv"
touch -d "2024-01-02 18:45" "$books/notes.txt"
touch -d "2022-07-14 08:00" "$books/big archive.xlsb"
touch -d "2024-02-29 12:00" "$books/Archive"
touch -d "2021-06-01 07:15" "$books/Drafts"

# 1. The window's own chooser: it starts at home (nothing used yet), a
# folder typed opens, and it lists the spreadsheets with their sizes and
# times, folders first.
HOME=$home start_program
ask '{"method":"ui.dialog","params":{"name":"open"}}' | holds '"dialog":"fileChooser"' || fail "no own chooser for Open"
[ "$(inspect_dialog | head -1)" = "fileChooser $home" ] || fail "the chooser did not start at home: $(inspect_dialog)"
ask '{"method":"ui.text","params":{"text":"~/books"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' "\"folder\":\"$books\"" "the typed folder did not open"
ask '{"method":"ui.move","params":{"x":1300,"y":850}}' >/dev/null
settle
[ "$(rows)" = "Archive/|Drafts/|big archive.xlsb|budget.csv|notes.txt|Q1 report.xlsx" ] || fail "listed: $(rows)"
shot file_chooser_open "$golden/file_chooser_open.png"

# Its columns sort: Size, then Size again the other way; Modified.
click_widget Size
until_reply '{"method":"ui.inspect"}' '"sort":1' "Size did not sort"
[ "$(rows)" = "Archive/|Drafts/|notes.txt|budget.csv|Q1 report.xlsx|big archive.xlsb" ] || fail "by size: $(rows)"
click_widget Size
until_reply '{"method":"ui.inspect"}' '"descending":true' "a second click kept the order"
[ "$(rows)" = "Archive/|Drafts/|big archive.xlsb|Q1 report.xlsx|budget.csv|notes.txt" ] || fail "by size, largest first: $(rows)"
click_widget Modified
until_reply '{"method":"ui.inspect"}' '"sort":2' "Modified did not sort"
[ "$(rows)" = "Drafts/|Archive/|big archive.xlsb|budget.csv|notes.txt|Q1 report.xlsx" ] || fail "by time: $(rows)"

# The types are the program's: CSV alone lists the CSV file.
set_field filter 5
until_reply '{"method":"ui.inspect"}' '"filter":5' "the type did not change"
settle
[ "$(rows)" = "Drafts/|Archive/|budget.csv" ] || fail "CSV only: $(rows)"
set_field filter 0
settle

# A double click on a workbook opens it.
at=$(widget_centre "Q1 report.xlsx") || fail "no row Q1 report.xlsx"
ask "{\"method\":\"ui.click\",\"params\":{$at,\"count\":2}}" >/dev/null
until_reply '{"method":"ui.inspect"}' '"title":"Q1 report.xlsx"' "the double click opened nothing"
ask '{"method":"ui.inspect"}' | holds '"dialog":null' || fail "the chooser stayed"

# The next dialog starts in the folder used last.
ask '{"method":"ui.dialog","params":{"name":"open"}}' >/dev/null
[ "$(inspect_dialog | head -1)" = "fileChooser $books" ] || fail "not in the last folder: $(inspect_dialog)"
ask '{"method":"ui.key","params":{"key":"Escape"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"dialog":null' "Escape left the chooser"

# Save As: a name with the extension of another of its types is saved as
# that type.
ask '{"method":"ui.dialog","params":{"name":"saveAs"}}' | holds '"dialog":"fileChooser"' || fail "no own chooser for Save As"
ask '{"method":"ui.text","params":{"text":"copy.csv"}}' >/dev/null
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"dialog":null' "the save chooser stayed"
[ -s "$books/copy.csv" ] && ! unzip -tq "$books/copy.csv" >/dev/null 2>&1 || fail "copy.csv is no CSV file"
quit_program

# 2. The desktop portal: the stand-in answers Open with the workbook, Save
# As with a name and the CSV type, then a cancel.
cat >"$work/answers.jsonl" <<EOF
{"response": 0, "uris": ["file://$(printf '%s' "$books" | sed 's/ /%20/g')/Q1%20report.xlsx"]}
{"response": 0, "uris": ["file://$(printf '%s' "$books" | sed 's/ /%20/g')/from%20portal"], "current_filter": "CSV UTF-8 (.csv)"}
{"response": 1}
EOF
"$portal" "$work/answers.jsonl" "$work/calls.jsonl" >"$work/portal_out" 2>&1 &
portal_pid=$!
session_children=$portal_pid
eventually grep -q '^bus ' "$work/portal_out" || true
bus=$(sed -n 's/^bus //p' "$work/portal_out")
[ -n "$bus" ] || fail "the stand-in portal did not start: $(cat "$work/portal_out")"
DBUS_SESSION_BUS_ADDRESS=$bus HOME=$home start_program
ask '{"method":"ui.dialog","params":{"name":"open"}}' | holds '"dialog":null' || fail "the portal's Open left a dialog"
until_reply '{"method":"ui.inspect"}' '"title":"Q1 report.xlsx"' "the portal's choice did not open"
# The save runs within the request: its file is there when the reply comes.
ask '{"method":"ui.dialog","params":{"name":"saveAs"}}' | holds '"dialog":null' || fail "the portal's Save As left a dialog"
[ -s "$books/from portal.csv" ] || fail "the portal's save did not take the chosen type: $(ls "$books")"
ask '{"method":"ui.dialog","params":{"name":"open"}}' | holds '"dialog":null' || fail "a cancel in the portal left a dialog"
ask '{"method":"ui.inspect"}' | holds '"title":"Q1 report.xlsx"' || fail "a cancel changed the workbook"
/usr/bin/python3 - "$work/calls.jsonl" <<'PY' || fail "the portal was asked: $(cat "$work/calls.jsonl")"
import json, sys
calls = [json.loads(line) for line in open(sys.argv[1])]
assert [c["method"] for c in calls] == ["OpenFile", "SaveFile", "OpenFile"], calls
labels = [f[0] for f in calls[0]["options"]["filters"]]
assert labels == ["Spreadsheets", "Excel Workbook", "Excel 97-2003 Workbook (import)",
                  "Excel Binary Workbook (data import)", "OpenDocument Spreadsheet (data import)", "CSV"], labels
assert calls[1]["options"]["current_name"] == "Q1 report.xlsx", calls[1]
assert calls[1]["options"]["current_filter"][0] == "Excel Workbook (.xlsx)", calls[1]
PY

# The portal gone: Open draws the window's own chooser.
kill -TERM "$portal_pid"
wait "$portal_pid" || fail "the stand-in portal ended badly: $(cat "$work/portal_out")"
session_children=
ask '{"method":"ui.dialog","params":{"name":"open"}}' | holds '"dialog":"fileChooser"' || fail "no own chooser without the portal"
grep -q "file dialog: .*the window shows its own" "$work/err.txt" || fail "the log does not say why"
quit_program
echo "file dialogs session passed"
