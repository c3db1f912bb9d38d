# shellcheck shell=bash
# Sourced after control_session.sh by the ribbon sessions: commands run
# with their arguments (`select_range`; `run ID PARAMS` comes from the
# control session), screenshots at any
# window size (`shot NAME GOLDEN`), `resize W H`, clicks on the widget
# `ui.inspect` names (`click NAME [last]`), keys and typed text, and
# `expect_ran WHAT JSON`, which waits until the engine's journal ends with
# that command and those arguments, and `check_saved_formats [READER]`.
select_range() { run selection.set "{\"range\":\"$1\"}"; }
shot() {
    ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/$1.png\"}}" | holds '"path"' || fail "screenshot $1"
    if [ "${KG_UPDATE_GOLDEN:-}" = 1 ]; then cp "$work/$1.png" "$2"; fi
    "$compare" "$work/$1.png" "$2" || { fail "$1 differs from $2 (kept as $(keep_failed "$work/$1.png" "$1.got.png"))"; }
}
resize() {
    ask "{\"method\":\"ui.resize\",\"params\":{\"width\":$1,\"height\":$2}}" >/dev/null
    wait_for '{"method":"ui.inspect"}' "\"window\":\[$1\(\.0\)\?,$2" || fail "the window is not $1 x $2"
}

# The centre of the named widget of the last frame: the first of that name
# (a ribbon control) or, with "last", the last (an entry of an open menu).
# Asks again while the widget is not there yet (input waits for its
# frame), and until two frames give it the same place (a menu opened is
# sized on its first frame and placed on the next).
centre_of() {
    local at last=
    centre_kept() {
        at=$(centre_now "$@" 2>/dev/null) || return 1
        [ "$at" = "$last" ] && return 0
        last=$at
        return 1
    }
    if PAUSE=0.03 eventually centre_kept "$@"; then echo "$at"; else centre_now "$@"; fi
}
centre_now() {
    local name=${1//\\/\\\\}
    name=${name//\"/\\\"}
    # The widgets of that name (few): their rectangles read by awk, which
    # starts in a few milliseconds where Python takes tens.
    ask "{\"method\":\"ui.widgets\",\"params\":{\"name\":\"$name\"}}" | awk -v which="${2:-first}" -v name="$1" '
{
    n = split($0, records, /\{"id":/)
    for (i = 2; i <= n; i++) {
        if (records[i] !~ /"enabled":true/ || !match(records[i], /"rect":\[[^]]*\]/)) continue
        split(substr(records[i], RSTART + 8, RLENGTH - 9), r, ",")
        at = sprintf("\"x\":%.10g,\"y\":%.10g", (r[1] + r[3]) / 2, (r[2] + r[4]) / 2)
        if (!hits++ || which == "last") hit = at
    }
}
END {
    if (!hits) { print "no widget " name > "/dev/stderr"; exit 1 }
    print hit
}'
}
click() {
    local at
    at=$(centre_of "$1" "${2:-first}") || fail "no control \"$1\" on screen"
    ask "{\"method\":\"ui.click\",\"params\":{$at}}" >/dev/null
}
key() { ask "{\"method\":\"ui.key\",\"params\":{\"key\":\"$1\"}}" >/dev/null; }
text() { ask "{\"method\":\"ui.text\",\"params\":{\"text\":\"$1\"}}" >/dev/null; }

# Whether the journal's last command is this one (id and arguments), read
# by the session's parser.
define_looks <<'PY'
@look
def journal_ends_with(r, wanted):
    want = json.loads(wanted)
    last = r[-1] if r else {}
    # Without "params" only the id counts (copy and cut log the clipboard form).
    return last.get("command") == want["command"] and ("params" not in want or last.get("params") == want["params"])
PY
journal_ends_with() { look journal_ends_with '{"method":"engine.journal"}' "$1"; }
expect_ran() {
    local what=$1 expected=$2
    PAUSE=0.03 eventually journal_ends_with "$expected" ||
        fail "$what: the last command is $(look py '{"method":"engine.journal"}' 'r[-1:]'), not $expected"
}

# Saves the book, ends the program and has LibreOffice Calc read the saved
# cells' formats (its bridge on a pipe of its own; the reader is
# scripts/calc_cell_formats.py or READER, which gives at least as much); the
# Python checks on standard input then run with `book`, `cells` and
# check(cell, **want).
check_saved_formats() {
    ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/book.xlsx\"}}" >/dev/null || fail "save"
    quit_program
    /usr/bin/python3 "$root/scripts/${1:-calc_cell_formats.py}" "$work/book.xlsx" "$work/calc.json" \
        >/dev/null 2>&1 || fail "Calc's bridge could not open the saved book"
    {
        cat <<'PY'
import json, sys
book = json.load(open(sys.argv[1]))
cells = book["cells"]
def check(cell, **want):
    got = cells.get(cell, {})
    for k, v in want.items():
        if got.get(k) != v:
            sys.exit("%s %s: %r, not %r" % (cell, k, got.get(k), v))
PY
        cat
    } >"$work/check.py"
    /usr/bin/python3 "$work/check.py" "$work/calc.json" 2>"$work/check.txt" ||
        fail "Calc reads other formats: $(cat "$work/check.txt")"
}

# Runs a table of clicks from standard input, a row each: the range to
# select, the control, the menu entries it opens one after another ("a>b",
# "_" for a space; "typed:TEXT" types TEXT and Enter; "-" none) and the
# command with the arguments it must run.
click_table() {
    local range control entry expected step
    while IFS='|' read -r range control entry expected; do
        [ -z "$range" ] && continue
        select_range "$range"
        click "$control"
        if [[ $entry == typed:* ]]; then
            text "${entry#typed:}"
            key Enter
        elif [ "$entry" != - ]; then
            for step in ${entry//>/ }; do click "${step//_/ }" last; done
        fi
        expect_ran "$control $entry" "$expected"
    done
}
