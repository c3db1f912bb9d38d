#!/usr/bin/env bash
# A large workbook in the real program (SDL's dummy video driver, driven
# through its control channel): its first screen is painted while the whole
# file is still to be read, an edit typed then is kept in the whole
# workbook, which then shows every row and what follows the rows (a merged
# range); a large file the whole read refuses is refused as a whole open is,
# and leaves no part of it open.
set -euo pipefail
program=$1 client=$2
. "$(dirname "$0")/control_session.sh"

/usr/bin/python3 "$(dirname "$0")/large_list_books.py" "$work"
inspect_documents() {
    ask '{"method":"ui.inspect"}' | /usr/bin/python3 -c '
import json, sys
for d in json.load(sys.stdin)["result"]["documents"]:
    print(d["title"], d["cells"], str(d["reading"]).lower())'
}

# 1. The first screen, the whole read held back by the first open's worker
# until a line comes through the FIFO.
mkfifo "$work/hold"
KORVAGRAPH_DATA_HOLD_OPEN=$work/hold start_program "$work/large.xlsx"
read -r title cells reading <<<"$(inspect_documents)"
[ "$title" = large.xlsx ] && [ "$reading" = true ] || fail "not reading its first screen: $title $cells $reading"
# A screen's rows of three cells, not the 90,000 of the whole list.
[ "$cells" -gt 60 ] && [ "$cells" -lt 1000 ] || fail "the first screen holds $cells cells"
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/first.png\"}}" | holds '"width":1440' || fail "first screenshot"
[ -z "${KG_KEEP_SHOTS:-}" ] || cp "$work/first.png" "$KG_KEEP_SHOTS/first-screen.png"

# 2. An edit typed while the file is read: the click, the text and Enter
# are all sent before the whole read may start; what they run waits for
# it (a command first waits for the open's worker), then changes the whole
# workbook. Their replies are read once the read is let go.
for request in '{"method":"ui.cell.click","params":{"cell":"B2"}}' '{"method":"ui.text","params":{"text":"typed meanwhile"}}' \
    '{"method":"ui.key","params":{"key":"Enter"}}'; do
    printf '%s\n' "$request" >&"$client_in"
done
printf 'go\n' >"$work/hold"
for step in click typing Enter; do
    IFS= read -r reply <&"$client_out" || fail "no reply to the $step"
    [[ $reply == *'"ok":true'* ]] || fail "$step: $reply"
done
wait_for '{"method":"ui.inspect"}' '"reading":false' || fail "the whole read did not end: $(inspect_documents)"
read -r title cells reading <<<"$(inspect_documents)"
[ "$cells" = 90000 ] || fail "the whole workbook holds $cells cells"
ask '{"method":"cell.get","params":{"cell":"B2"}}' | holds '"input":"typed meanwhile"' || fail "the edit was lost: $(ask '{"method":"cell.get","params":{"cell":"B2"}}')"
ask '{"method":"cell.get","params":{"cell":"C30000"}}' | holds '"value":60000' || fail "C30000: $(ask '{"method":"cell.get","params":{"cell":"C30000"}}')"
ask '{"method":"document.inspect"}' | holds '"merges":\["E29000:F29001"\]' || fail "no merge: $(ask '{"method":"document.inspect"}')"
ask '{"method":"ui.inspect"}' | holds '"dirty":true' || fail "the typed edit left the book unchanged"
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/whole.png\"}}" | holds '"width":1440' || fail "whole screenshot"
[ -z "${KG_KEEP_SHOTS:-}" ] || cp "$work/whole.png" "$KG_KEEP_SHOTS/whole-read.png"

# 3. A damaged large file through app.open: the reply is the refusal a
# whole open gives, and nothing of it stays open.
reply=$(ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$work/damaged.xlsx\"}}") && fail "the damaged file opened: $reply"
echo "$reply" | holds "We can't open 'damaged.xlsx'.*CRC" || fail "refusal: $reply"
inspect_documents | holds damaged && fail "the damaged file's first screen stayed: $(inspect_documents)"
ask '{"method":"ui.inspect"}' | holds '"message":null' || fail "the refusal also showed a message box"
quit_program

# 4. The same from the command line: the window shows the refusal in its
# message box, over a fresh book.
start_program "$work/damaged.xlsx"
until_reply '{"method":"ui.inspect"}' "\"message\":\\{\"text\":\"We can't open 'damaged.xlsx'" "no refusal shown"
read -r title cells reading <<<"$(inspect_documents)"
[ "$title" = Book1 ] && [ "$cells" = 0 ] || fail "after the refusal: $(inspect_documents)"
quit_program

# 5. Text typed into the first screen of a file the whole read then
# refuses goes with it: after the refusal no editor stays open over the
# fresh book, and nothing of what was typed lands in it.
KORVAGRAPH_DATA_HOLD_OPEN=$work/hold start_program "$work/damaged.xlsx"
read -r title cells reading <<<"$(inspect_documents)"
[ "$title" = damaged.xlsx ] && [ "$reading" = true ] || fail "the damaged file's first screen: $title $cells $reading"
for request in '{"method":"ui.cell.click","params":{"cell":"B2"}}' '{"method":"ui.text","params":{"text":"typed into a refused file"}}'; do
    printf '%s\n' "$request" >&"$client_in"
done
printf 'go\n' >"$work/hold"
for step in click typing; do
    IFS= read -r reply <&"$client_out" || fail "no reply to the $step"
done
until_reply '{"method":"ui.inspect"}' "\"message\":\\{\"text\":\"We can't open 'damaged.xlsx'" "no refusal shown"
ask '{"method":"ui.inspect"}' | holds '"edit":null' || fail "an editor stayed open after the refusal: $(ask '{"method":"ui.inspect"}')"
read -r title cells reading <<<"$(inspect_documents)"
[ "$title" = Book1 ] && [ "$cells" = 0 ] || fail "after the refused edit: $(inspect_documents)"
quit_program

# 6. An Enter typed while a refused file is still being read does not
# dismiss the refusal unseen: the box takes only keys typed after it
# showed. The Enter waits behind a long drag along the status bar (which
# does nothing there) while the file is read, so the refusal shows while
# it is still to come. Meanwhile the title says the file is being read (in
# English: no table holds the mark).
KORVAGRAPH_DATA_HOLD_OPEN=$work/hold start_program --lang de "$work/damaged.xlsx"
read -r title cells reading <<<"$(inspect_documents)"
[ "$title" = damaged.xlsx ] && [ "$reading" = true ] || fail "the damaged file's first screen: $title $cells $reading"
ask '{"method":"ui.inspect"}' | holds '"windowTitle":"damaged.xlsx — Opening…"' ||
    fail "the title while the file is read: $(ask '{"method":"ui.inspect"}' | grep -o '"windowTitle":"[^"]*"')"
ask '{"method":"ui.drag","params":{"x":700,"y":888,"toX":760,"toY":888,"steps":1000,"hold":true}}' >/dev/null || fail "the drag"
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null || fail "the Enter"
printf 'go\n' >"$work/hold"
# Asked once the input before it has been taken: the Enter among it.
ask '{"method":"ui.release","params":{"x":760,"y":888}}' >/dev/null
ask '{"method":"ui.inspect"}' | holds "\"message\":{\"text\":\"We can't open 'damaged.xlsx'" ||
    fail "the refusal was dismissed by an Enter typed before it showed: $(ask '{"method":"ui.inspect"}' | grep -o '"message":[^}]*')"
ask '{"method":"ui.key","params":{"key":"Enter"}}' >/dev/null
until_reply '{"method":"ui.inspect"}' '"message":null' "an Enter typed after the refusal showed left it"
quit_program
echo "first screen session passed"
