#!/usr/bin/env bash
# The Data Validation dialog on date and time rules in the real program
# (SDL's dummy video driver, driven through the control channel): a package
# kg-sheet made holds a date rule and a time rule with their criteria as
# numbers; the dialog opens on each with the criteria as the dates and times
# a user types, as its reviewed picture shows; a date typed anew is kept as
# that date's number, and a time left as shown as the number it was, though
# the time shown reads back a hair off it. The
# window is compared with the reviewed picture; KG_UPDATE_GOLDEN=1 writes the
# screenshot over it instead (review it before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 golden=$4
. "$(dirname "$0")/control_session.sh"

cat >"$work/rules.jsonl" <<'JSONL'
{"command": "data.validation", "args": {"range": "B2:B9", "type": "date", "formula1": "2023-01-01", "formula2": "12/31/2023"}}
{"command": "data.validation", "args": {"range": "C2:C9", "type": "time", "formula1": "=0.3333333333", "formula2": "6:30 PM"}}
JSONL
"$client" new "$work/book.json" >/dev/null || fail "kg-sheet new"
"$client" exec "$work/book.json" --script "$work/rules.jsonl" --out "$work/rules.xlsx" >"$work/exec.txt" ||
    fail "kg-sheet exec: $(cat "$work/exec.txt")"

# The rules of a book file as "f1|f2" lines, one a rule.
rules_of() {
    /usr/bin/python3 -c '
import json, sys
for v in json.load(open(sys.argv[1]))["sheets"][0]["validations"]:
    print("%s|%s" % (v["f1"], v["f2"] if v["f2"] is not None else ""))' "$1"
}
"$client" convert "$work/rules.xlsx" "$work/start.json" >/dev/null || fail "kg-sheet convert"
[ "$(rules_of "$work/start.json")" = $'44927|45291\n0.3333333333|0.7708333333333334' ] || fail "the book's rules: $(rules_of "$work/start.json")"
start_program "$work/rules.xlsx"

# The date rule: its bounds as dates; the end typed anew.
run selection.set '{"range":"B3"}'
dialog '{"name":"dataValidation"}'
wait_for '{"method":"ui.inspect"}' '"formula1":"1/1/2023","formula2":"12/31/2023"' ||
    fail "the date rule's bounds: $(ask '{"method":"ui.inspect"}' | head -c 600)"
settle
shot dialog_validation_dates "$golden"
set_field formula2 '"6/30/2023"'
ask '{"method":"ui.dialog.confirm"}' | holds '"dialog":null' || fail "OK on the date rule"

# The time rule: its bounds as times, left as they are; the start, a hair
# off 8:00 AM, is kept as the number it was.
run selection.set '{"range":"C3"}'
dialog '{"name":"dataValidation"}'
wait_for '{"method":"ui.inspect"}' '"formula1":"8:00 AM","formula2":"6:30 PM"' ||
    fail "the time rule's bound: $(ask '{"method":"ui.inspect"}' | head -c 600)"
ask '{"method":"ui.dialog.confirm"}' | holds '"dialog":null' || fail "OK on the time rule"

# OK replaces the rule of the selection (appended anew): the date rule keeps
# B2 and B4:B9 as they were, B3 has the new end; the time rule its numbers.
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/edited.json\"}}" | holds '"ok":true' || fail "save"
[ "$(rules_of "$work/edited.json")" = $'44927|45291\n0.3333333333|0.7708333333333334\n44927|45107\n0.3333333333|0.7708333333333334' ] ||
    fail "the edited rules: $(rules_of "$work/edited.json")"
run selection.set '{"range":"B3"}'
dialog '{"name":"dataValidation"}'
wait_for '{"method":"ui.inspect"}' '"formula1":"1/1/2023","formula2":"6/30/2023"' || fail "the new end does not show as typed"
ask '{"method":"ui.dialog.cancel"}' >/dev/null

quit_program
echo "validation dates: ok"
