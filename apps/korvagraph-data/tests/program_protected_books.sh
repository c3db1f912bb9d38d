#!/usr/bin/env bash
# Protected books in the real program (SDL's dummy video driver, driven
# through the control channel):
# 1. Opened from the command line, a book encrypted with a password asks
#    for it (the Password dialog), and so does one encrypted with Excel's
#    default password whose header asks more key-derivation rounds than
#    Excel writes (decided from the header, at once); one that asks no more
#    (only write-protected) opens without asking.
# 2. A book whose structure is protected with a password keeps the
#    password when the window saves it as .xlsx: read back, the protection
#    is not lifted without the password and is with it.
set -euo pipefail
program=$1 client=$2 root=$3
. "$(dirname "$0")/control_session.sh"
data=$root/tools/kg-sheet/tests/data

# 1.
for book in "$root/components/engine/tests/data/xlsx/calc_locked.xlsx" "$data/write_protected_slow.xlsx"; do
    start_program "$book"
    until_reply '{"method":"ui.inspect"}' '"openPassword"' "no password asked for $(basename "$book")"
    ask '{"method":"command","params":{"command":"cell.get","params":{"cell":"A1"}}}' | holds "write-protected" &&
        fail "$(basename "$book") opened without its password"
    quit_program
done
start_program "$data/write_protected.xlsx"
until_reply '{"method":"command","params":{"command":"cell.get","params":{"cell":"A1"}}}' '"write-protected"' \
    "the write-protected book did not open"
ask '{"method":"ui.inspect"}' | holds '"openPassword"' && fail "a password was asked for the write-protected book"
quit_program

# 2.
start_program
run cell.set '{"cell":"A1","input":"kept"}'
run review.protectWorkbook '{"password":"kg-structure"}'
run file.saveAs "{\"path\":\"$work/protected.xlsx\"}"
quit_program
printf '%s\n' '{"command": "review.protectWorkbook", "args": {"on": false}}' >"$work/lift.jsonl"
printf '%s\n' '{"command": "review.protectWorkbook", "args": {"on": false, "password": "kg-structure"}}' >"$work/unlock.jsonl"
cp "$work/protected.xlsx" "$work/try.xlsx"
reply=$("$client" exec "$work/try.xlsx" --script "$work/lift.jsonl" 2>&1 || true)
[[ $reply == *"The password you supplied is not correct."* ]] || fail "lifted without the password: $reply"
reply=$("$client" exec "$work/try.xlsx" --script "$work/unlock.jsonl" 2>&1) || fail "not lifted with the password: $reply"
[[ $reply == *'"on":false'* ]] || fail "not lifted with the password: $reply"
echo "protected books: passed"
