#!/usr/bin/env bash
# A close signal while the real program is busy in a long command, under
# SDL's dummy video driver, driven through its control channel: a script of
# twenty thousand steps, each recalculating formulas over a whole column
# (hours of work), runs from the channel; once the program is seen
# working on it (its processor time grows), SIGTERM ends the program: the
# script stops at its next step, the calculation at its next formula, and
# the program closes as after any close request (exit code 0, its settings
# written, its control secret gone).
set -euo pipefail
program=$1 client=$2
. "$(dirname "$0")/control_session.sh"

# The processor time (clock ticks) the program has spent, all its threads
# (a calculation shares its formulas out over several).
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat"; }

start_program
run cell.set '{"cell":"A1","input":"1"}'
for cell in B1 B2 B3 B4; do
    run cell.set "{\"cell\":\"$cell\",\"input\":\"=SUMPRODUCT(ROW(\$1:\$1048576)*A1)\"}"
done
/usr/bin/python3 -c '
import json
steps = [{"command": "cell.set", "params": {"cell": "A1", "input": str(i % 7 + 2)}} for i in range(20000)]
print(json.dumps({"method": "command", "params": {"command": "automate.newScript",
                                                  "params": {"name": "Long", "commands": steps}}}))' >"$work/script.json"
ask "$(cat "$work/script.json")" >/dev/null || fail "the script was not saved"
secret=$(ls "$work/config/CellForge/" | grep -v '\.json$' | head -1 || true)

before=$(cpu_ticks)
# The run's reply never comes: it is asked on a client of its own, which
# ends when the program does.
printf '%s\n' '{"method":"command","params":{"command":"automate.runScript","params":{"name":"Long"}}}' |
    "$client" control "$port" >"$work/run_reply.txt" 2>>"$work/client.txt" &
run_client=$!
# A second of processor time past what the program had spent: the run is
# being carried out (an idle window spends next to none).
busy() { (($(cpu_ticks) - before >= $(getconf CLK_TCK))); }
eventually busy || fail "the script never started"
[ ! -s "$work/run_reply.txt" ] || fail "the script ended by itself: $(cat "$work/run_reply.txt")"

kill -TERM "$pid"
program_ends "SIGTERM while a script runs"
# Its connection closed with the program: the run's client has ended.
wait "$run_client" || true
[ -s "$work/config/CellForge/ui.json" ] || fail "the settings were not written at the end"
if [ -n "$secret" ] && [ -e "$work/config/CellForge/$secret" ]; then fail "the control secret was left behind"; fi
grep -q "Sanitizer" "$work/err.txt" && fail "a sanitizer report"
echo "ok: SIGTERM ends the program in a long command"
