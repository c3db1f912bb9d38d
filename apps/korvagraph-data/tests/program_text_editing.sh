#!/usr/bin/env bash
# Text that is not plain ASCII edited in the real program's cell editor
# under SDL's dummy video driver, through its control channel: the cursor,
# Backspace and Delete over a letter with three combining acutes, a flag, a
# family joined by ZWJ, a skin-toned emoji, Hangul jamo and CR LF in a cell
# of several lines; word jumps over a number with separators and Japanese
# text; Shift+arrows across a cluster; a NUL typed into the editor; a text
# of only line feeds pasted into the name box, a one-line field. Each
# edit starts with its text (the cursor at its end), takes its keys, shows
# where the cursor stood by a typed "|" where that tells, and is read back
# from the cell once Enter committed it.
set -euo pipefail
program=$1 client=$2
. "$(dirname "$0")/control_session.sh"

# The edit's text (or the cell's input) equals the JSON string given.
edit_text_is() {
    ask '{"method":"ui.inspect"}' | /usr/bin/python3 -c '
import json, sys
edit = json.load(sys.stdin)["result"].get("edit")
sys.exit(0 if edit and edit["text"] == json.loads(sys.argv[1]) else 1)' "$1"
}
input_is() {
    ask "{\"method\":\"cell.get\",\"params\":{\"cell\":\"$1\"}}" | /usr/bin/python3 -c '
import json, sys
sys.exit(0 if json.load(sys.stdin)["result"].get("input") == json.loads(sys.argv[1]) else 1)' "$2"
}
key() { ask "{\"method\":\"ui.key\",\"params\":{\"key\":\"$1\"${2:+,$2}}}" >/dev/null || fail "key $1 $2"; }
# A key list: names, each optionally with modifiers after a colon
# ("ArrowLeft:ctrl,shift"), or "=TEXT" for typed text.
keys() {
    local k mods m
    for k in "$@"; do
        case $k in
            =*) ask "{\"method\":\"ui.text\",\"params\":{\"text\":\"${k#=}\"}}" >/dev/null || fail "type ${k#=}" ;;
            *:*) mods=
                 m=${k#*:}
                 for m in ${m//,/ }; do mods="${mods:+$mods,}\"$m\":true"; done
                 key "${k%%:*}" "$mods" ;;
            *) key "$k" ;;
        esac
    done
}

# Puts the text into the cell, then opens it again with F2 (Edit mode: the
# arrows move in the text; the cursor at its end).
open_in_edit_mode() {
    ask "{\"method\":\"ui.edit.begin\",\"params\":{\"text\":\"$2\"}}" >/dev/null || fail "$1: no edit"
    eventually edit_text_is "\"$2\"" || fail "$1: the editor does not hold its text"
    ask '{"method":"ui.edit.commit","params":{"move":"none"}}' >/dev/null || fail "$1: not committed"
    eventually input_is "$1" "\"$2\"" || fail "$1: $(ask "{\"method\":\"cell.get\",\"params\":{\"cell\":\"$1\"}}")"
    key F2
    eventually edit_text_is "\"$2\"" || fail "$1: F2 opened no edit"
}

start_program
until_reply '{"method":"ui.inspect"}' '"grid":\[' "no grid"

# Each row: cell (one column each: a column's AutoComplete would finish a
# text that starts another's) | the edit's first text | keys (spaces between, modifiers
# after ":" joined by ",") | the cell's text after Enter. Texts are JSON
# strings' insides.
e3='e\u0301\u0301\u0301'
flag='\ud83c\uddeb\ud83c\uddf7'
family='\ud83d\udc68\u200d\ud83d\udc69\u200d\ud83d\udc67'
thumb='\ud83d\udc4d\ud83c\udffd'
jamo='\u1112\u1161\u11ab'
cases=(
    "A1|${e3}x|ArrowLeft =\\u007c|${e3}|x"
    "B1|${e3}x|ArrowLeft ArrowLeft Delete|x"
    "C1|${e3}x|ArrowLeft Backspace|e\\u0301\\u0301x"
    "D1|a${flag}b|ArrowLeft ArrowLeft =\\u007c|a|${flag}b"
    "E1|a${flag}b|ArrowLeft Backspace|ab"
    "F1|${family}z|ArrowLeft Backspace|z"
    "G1|${family}z|Home Delete|z"
    "H1|a${thumb}|Backspace|a"
    "I1|a${thumb}|ArrowLeft =\\u007c|a|${thumb}"
    "J1|${jamo}b|ArrowLeft =\\u007c|${jamo}|b"
    "K1|${jamo}|Backspace|\\u1112\\u1161"
    "L1|${jamo}b|Home Delete|b"
    "M1|x 1,234.5 kg|ArrowLeft:ctrl ArrowLeft:ctrl ArrowRight:ctrl,shift =Z|x Zkg"
    "N1|\\u65e5\\u672c\\u8a9e\\u306e\\u30c6\\u30ad\\u30b9\\u30c8|Backspace:ctrl|\\u65e5\\u672c\\u8a9e\\u306e"
    "O1|a${flag}|ArrowLeft:shift =X|aX"
    "P1|${e3}|ArrowLeft:shift =o|o"
    "Q1|ab|ArrowLeft =\\u0000q|aqb"
)
for row in "${cases[@]}"; do
    IFS='|' read -r cell first keys_text want want2 <<<"$row"
    # A "|" typed as \u007c splits the row's last field: put it back.
    [ -n "${want2:-}" ] && want="$want|$want2"
    ask "{\"method\":\"ui.cell.click\",\"params\":{\"cell\":\"$cell\"}}" >/dev/null
    until_reply '{"method":"document.inspect"}' "\"activeCell\":\"$cell\"" "$cell not selected"
    open_in_edit_mode "$cell" "$first"
    # shellcheck disable=SC2086
    keys $keys_text
    eventually edit_text_is "\"$want\"" || fail "$cell ($keys_text): $(ask '{"method":"ui.inspect"}' | grep -o '"edit":{[^}]*}')"
    key Enter
    eventually input_is "$cell" "\"$want\"" || fail "$cell: $(ask "{\"method\":\"cell.get\",\"params\":{\"cell\":\"$cell\"}}")"
done

# CR LF inside a cell of several lines is one step and one deletion.
ask '{"method":"ui.cell.click","params":{"cell":"Z1"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"Z1"' "Z1 not selected"
open_in_edit_mode Z1 'a\r\nb'
keys ArrowLeft ArrowLeft =\\u007c
eventually edit_text_is '"a|\r\nb"' || fail "Z1: Left split CR LF: $(ask '{"method":"ui.inspect"}' | grep -o '"edit":{[^}]*}')"
keys Delete
eventually edit_text_is '"a|b"' || fail "Z1: Delete split CR LF: $(ask '{"method":"ui.inspect"}' | grep -o '"edit":{[^}]*}')"
key Enter
eventually input_is Z1 '"a|b"' || fail "Z1: $(ask '{"method":"cell.get","params":{"cell":"Z1"}}')"

# A text of only line feeds copied from a cell and pasted into the name box,
# a one-line field: the breaks become spaces, nothing breaks.
ask '{"method":"ui.cell.click","params":{"cell":"Y1"}}' >/dev/null
until_reply '{"method":"document.inspect"}' '"activeCell":"Y1"' "Y1 not selected"
open_in_edit_mode Y1 '\n\n\n'
keys A:ctrl C:ctrl Escape
eventually not edit_text_is '"\n\n\n"' || fail "Escape left the edit open"
click_widget "Name box"
until_reply '{"method":"ui.widgets","params":{"name":"Name box"}}' '"focused":true' "the name box took no focus"
keys A:ctrl V:ctrl
until_reply '{"method":"ui.widgets","params":{"name":"Name box"}}' '"value":"   "' "the name box's paste"
key Escape

quit_program
