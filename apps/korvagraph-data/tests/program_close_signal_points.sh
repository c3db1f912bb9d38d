#!/usr/bin/env bash
# A close signal at the budget points of the real program's long work (SDL's
# dummy video driver, driven through its control channel): the program
# sends itself SIGTERM at the first budget point of one kind
# (KORVAGRAPH_DATA_STOP_AT), so the signal comes while that work is under
# way, whatever the machine's speed. A large file's whole read (on the
# open's worker) and a large text, OpenDocument or binary workbook's read
# (in the frame) stop there and open nothing; a paste, a sort, one long formula, a fill (of cells, or of
# whole rows' formats) and a replace stop there and their commands answer
# that nothing was changed; each time the program closes as after any close
# signal (exit code 0, its settings written). Without a
# budget point in that work no signal comes and the program never ends.
# Last, a second signal while the first one's close is held ends the
# process at once (exit code 128 + 15).
set -euo pipefail
program=$1 client=$2
. "$(dirname "$0")/control_session.sh"

/usr/bin/python3 "$(dirname "$0")/large_list_books.py" "$work"
/usr/bin/python3 "$(dirname "$0")/other_list_books.py" "$work"
/usr/bin/python3 -c '
import sys
with open(sys.argv[1], "w") as f:
    for r in range(60000, 0, -1): f.write("%d,item %d\n" % (r, r))' "$work/large.csv"
settings=$work/config/CellForge/ui.json

# The log line the hook writes as it sends the signal.
signalled_at() { grep -q "a close signal at the first budget point of $1" "$work/err.txt"; }
# The program ended by the signal: exit code 0, the signal sent where asked,
# its settings written, no sanitizer report.
ends_at() {
    program_ends "SIGTERM at a budget point of $1"
    signalled_at "$1" || fail "no signal at a budget point of $1"
    [ -s "$settings" ] || fail "the settings were not written after the signal at $1"
    grep -q "Sanitizer" "$work/err.txt" && fail "a sanitizer report after the signal at $1"
    rm -f "$settings"
}

# 1. Reads of a file given at the start: nothing of it opens, and it is not
# among the recent files. A read in the frame (text, OpenDocument, binary)
# is told as stopped.
for file in large.xlsx large.csv large.ods large.xlsb; do
    : >"$work/err.txt"
    KORVAGRAPH_DATA_STOP_AT=file-read "$program" "$work/$file" >"$work/out.txt" 2>"$work/err.txt" &
    pid=$!
    program_ends "SIGTERM in the read of $file"
    signalled_at file-read || fail "$file: no signal at a budget point of its read"
    [ -s "$settings" ] || fail "$file: the settings were not written"
    grep -q "$file" "$settings" && fail "$file is among the recent files: $(cat "$settings")"
    rm -f "$settings"
    [ "$file" = large.xlsx ] || grep -q "open $work/$file: The file was not read: the program is closing." "$work/err.txt" ||
        fail "the read of $file was not told as stopped: $(tail -c 600 "$work/err.txt")"
done

# 2. Commands from the control channel, each on a book of its own: the
# answer says nothing was changed.
stopped_reply() {
    local reply
    reply=$(ask "$1") && fail "$2 went through: $reply"
    echo "$reply" | holds "Nothing was changed: the program is closing." || fail "$2: $reply"
}
paste=$(/usr/bin/python3 -c '
import json
text = "".join("%d\t%d\n" % (r, 2 * r) for r in range(3000, 0, -1))
print(json.dumps({"method": "command", "params": {"command": "edit.paste", "params": {"text": text, "at": "A1"}}}))')
KORVAGRAPH_DATA_STOP_AT='paste' start_program
stopped_reply "$paste" "the paste"
ends_at paste

KORVAGRAPH_DATA_STOP_AT='sort' start_program "$work/large.csv"
ask '{"method":"ui.inspect"}' | holds '"title":"large.csv"' || fail "the list did not open"
stopped_reply '{"method":"command","params":{"command":"data.sort","params":{"range":"A1:B60000","header":false,"keys":[{"column":"A"}]}}}' "the sort"
ends_at sort

doubling='LAMBDA(f,n,IF(n=0,0,f(f,n-1)+f(f,n-1)))'
KORVAGRAPH_DATA_STOP_AT=formula start_program
stopped_reply "{\"method\":\"command\",\"params\":{\"command\":\"cell.set\",\"params\":{\"cell\":\"B2\",\"input\":\"=LET(f,$doubling,f(f,40))\"}}}" "the formula"
ends_at formula

KORVAGRAPH_DATA_STOP_AT=fill start_program "$work/large.csv"
ask '{"method":"ui.inspect"}' | holds '"title":"large.csv"' || fail "the list did not open for the fill"
stopped_reply '{"method":"command","params":{"command":"edit.fillDown","params":{"range":"A1:B60000"}}}' "the fill"
ends_at fill

# Whole rows filled down past the used cells write no cell: each row takes
# row 1's format, and that carry stops at its budget points too.
KORVAGRAPH_DATA_STOP_AT=fill start_program
run home.bold '{"range":"1:1"}'
stopped_reply '{"method":"command","params":{"command":"edit.fillDown","params":{"range":"1:200000"}}}' "the fill of whole rows"
ends_at fill

KORVAGRAPH_DATA_STOP_AT=replace start_program "$work/large.csv"
ask '{"method":"ui.inspect"}' | holds '"title":"large.csv"' || fail "the list did not open for the replace"
stopped_reply '{"method":"command","params":{"command":"edit.replace","params":{"what":"item","with":"thing","within":"workbook"}}}' "the replace"
ends_at replace

# 3. The second signal. The whole read of a large file is held back by the
# open's worker until a line comes through the FIFO (none does), and an edit
# typed meanwhile waits for it: the first signal's close waits for that
# worker (in the edit, or in the exit that joins it). Once the first signal
# has been taken (no SIGTERM left pending), the second ends the process.
mkfifo "$work/hold"
KORVAGRAPH_DATA_HOLD_OPEN=$work/hold start_program "$work/large.xlsx"
printf '%s\n' '{"method":"command","params":{"command":"cell.set","params":{"cell":"B2","input":"typed"}}}' >&"$client_in"
# SIGTERM (15) is bit 14 of the process's shared pending signals.
taken() {
    local pending
    pending=$(awk '/^ShdPnd:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 0
    (((16#${pending:-0} & 0x4000) == 0))
}
kill -TERM "$pid"
eventually taken || fail "the first signal was never taken"
kill -TERM "$pid" || fail "the program ended after the first signal while its close was held"
eventually gone "$pid" || fail "the second signal did not end the program"
rc=0
wait "$pid" || rc=$?
pid=
close_client quiet
[ "$rc" -eq 143 ] || fail "exit code $rc after the second signal"
grep -q "Sanitizer" "$work/err.txt" && fail "a sanitizer report"
echo "ok: a close signal stops reads, pastes, sorts, a formula, fills and replaces at their budget points; a second one ends the program"
