#!/usr/bin/env bash
# Hostile input against the real program under SDL's dummy video driver:
# peers of the control channel that do not know its secret, saves that meet
# a size limit, damaged files, pastes and cells past the sheet's limits.
set -euo pipefail
program=$1 client=$2 source=$3
. "$(dirname "$0")/control_session.sh"

# Raw connections to the control channel, for peers without the secret.
# `flood N FILE`: N idle connections held until FILE exists (at most
# wait_limit seconds); `long_line BYTES`: one line of BYTES without the
# secret, answering how the connection ended.
peer() {
    /usr/bin/python3 - "$port" "$wait_limit" "$@" <<'PY'
import os, socket, sys, time
port, limit, what = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
del sys.argv[2]  # the rest as the peer was given them
# A flood's connection that the full queue does not take in two seconds is
# left out; the long line's waits only guard against a hang.
def conn(connect_within=limit):
    s = socket.create_connection(("127.0.0.1", port), timeout=connect_within)
    s.settimeout(limit)
    return s
# The program's accept queue holds 16: a connection made while it is full
# has its SYN dropped, and the system sends it again only a second later.
# The flood tries again itself, a connection of its own every 20 ms, so it
# comes in as soon as the program has taken the queue (each within two
# seconds, as before).
def flood_conn():
    end = time.monotonic() + 2
    while True:
        try:
            return conn(min(0.02, max(0.001, end - time.monotonic())))
        except OSError:
            if time.monotonic() >= end:
                raise
if what == "flood":
    held = []
    for _ in range(int(sys.argv[3])):
        try: held.append(flood_conn())
        except OSError: pass
    print(len(held), flush=True)
    end = time.monotonic() + limit
    while not os.path.exists(sys.argv[4]) and time.monotonic() < end:
        time.sleep(0.05)
elif what == "long_line":
    s = conn()
    try:
        s.sendall(b"x" * int(sys.argv[3]))
        reply = s.recv(4096)
        print("closed" if not reply else reply.decode().strip())
    except (ConnectionResetError, BrokenPipeError):
        print("closed")
    except socket.timeout:
        print("still reading")
PY
}

# A few descriptors only: a flood of idle connections must not use them up.
hard=$(ulimit -H -n)
ulimit -S -n 256
start_program
ulimit -S -n "$hard"

# 1. A long line without the secret is answered from its first bytes: the
# connection ends before the line does.
ended=$(peer long_line 4000000)
case $ended in closed|*'missing or wrong `secret`'*) ;; *) fail "a long line without the secret: $ended" ;; esac

# 2. Hundreds of idle connections: the owner's client is still served, and
# the program still has descriptors for a save.
peer flood 400 "$work/flood.end" >"$work/flood.txt" &
flood_pid=$!
eventually test -s "$work/flood.txt" || fail "the flood did not start"
reply=$(printf '%s\n' '{"method":"cell.get","params":{"cell":"A1"}}' | timeout "$wait_limit" "$client" control "$port" 2>&1) ||
    fail "the owner's client during a flood: $reply"
run cell.set '{"cell":"A1","input":"kept"}'
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/flooded.xlsx\"}}" | holds '"ok":true' || fail "save during a flood"
touch "$work/flood.end"
wait "$flood_pid" 2>/dev/null || true

# A paste that reaches past the sheet's edge says what it left out, and a
# text longer than a cell holds is cut, and said so.
ask '{"method":"command","params":{"command":"edit.paste","params":{"at":"XFC1048575","text":"a\tb\tc\nd\te\tf\ng\th\ti"}}}' >"$work/reply.txt" || fail "the paste: $(cat "$work/reply.txt")"
holds '"leftOut":{"cols":1,"rows":1}' "$work/reply.txt" || fail "the paste past the edge: $(cat "$work/reply.txt")"
holds '"cols":2' "$work/reply.txt" || fail "the paste past the edge: $(cat "$work/reply.txt")"
long=$(head -c 40000 /dev/zero | tr '\0' x)
ask "{\"method\":\"command\",\"params\":{\"command\":\"edit.paste\",\"params\":{\"at\":\"C3\",\"text\":\"$long\"}}}" | holds '"cutCells":1' || fail "a long paste"
ask '{"method":"cell.get","params":{"cell":"C3"}}' | holds "\"input\":\"${long:0:32767}\"" || fail "the long paste was not cut to 32,767"
grep -q "accept failed" "$work/err.txt" && ! grep -q "Too many open files" "$work/err.txt" && fail "no reason given"

# A resize past what a frame can hold is kept within it (8K's area, its
# shape kept): the window answers and paints, and goes back.
window_size() { ask '{"method":"ui.inspect"}' | /usr/bin/python3 -c 'import json, sys; w, h = json.load(sys.stdin)["result"]["window"]; print(int(w), int(h))'; }
ask '{"method":"ui.resize","params":{"width":60000,"height":60000}}' | holds '"ok":true' || fail "the huge resize was refused"
read -r w h <<<"$(window_size)"
[ "$w" = "$h" ] && [ $((w * h)) -le $((7680 * 4320)) ] && [ "$w" -gt 1440 ] || fail "the huge resize gave $w x $h"
kill -0 "$pid" 2>/dev/null || fail "the program ended on the huge resize"
ask '{"method":"ui.resize","params":{"width":1440,"height":900}}' >/dev/null
[ "$(window_size)" = "1440 900" ] || fail "back from the huge resize: $(window_size)"
ask '{"method":"ui.frame","params":{"frames":1}}' | holds '"frame":[0-9]' || fail "no frame after the resize"
# Parameters of the wrong kind, or unknown, get their own error and change nothing.
while IFS='|' read -r request error; do
    reply=$(ask "$request") && fail "accepted: $request -> $reply"
    case $reply in *"$error"*) ;; *) fail "$request -> $reply" ;; esac
done <<'REQUESTS'
{"method":"ui.click","params":{"x":"NaN","y":5}}|`x` must be a number
{"method":"ui.click","params":{"x":10,"y":5,"clicks":2}}|unknown parameter `clicks` of ui.click
{"method":"ui.resize","params":{"width":"60000","height":900}}|`width` must be a number
{"method":"ui.dialog","params":{"name":["format"]}}|`name` must be a text
{"method":"ui.set","params":{"dark":1}}|`dark` must be true or false
{"method":"command","params":{"command":"app.language.set","params":{"language":"xx"}}}|\"ko\", \"ru\", \"pt\", \"de\", \"cs\", \"fr\" or \"sr\"
REQUESTS
[ "$(window_size)" = "1440 900" ] || fail "a refused resize changed the window"
ask '{"method":"ui.inspect"}' | holds '"dialog":null' || fail "a refused dialog request opened one"

# A formula whose text grows to gigabytes ends in #CALC! under the
# evaluation's budget; the program and its work stay.
run cell.set '{"cell":"E2","input":"=ROWS(REPT(\"a\",32767)&SEQUENCE(1000000))"}'
holds '"value":"#CALC!"' "$work/reply.txt" || fail "the gigabyte text formula: $(cat "$work/reply.txt")"
kill -0 "$pid" 2>/dev/null || fail "the program ended on the gigabyte text formula"

# A PDF past the page limit is written cut, and the answer and the notice
# bar say so and where: 1,100 rows and three columns, a page each.
run pageLayout.pageSetup "{\"rowBreaks\":[$(seq -s, 1 1099)],\"colBreaks\":[1,2]}"
run cell.set '{"cell":"A1","input":"first"}'
run cell.set '{"cell":"C1100","input":"last"}'
ask "{\"method\":\"command\",\"params\":{\"command\":\"file.exportPdf\",\"params\":{\"path\":\"$work/cut.pdf\"}}}" |
    holds '"cut":{"atPage":2000' || fail "the cut PDF's answer"
[ -s "$work/cut.pdf" ] || fail "the cut PDF was not written"
ask '{"method":"command","params":{"command":"ui.notice","params":{}}}' |
    holds '"text":"The output was cut at page 2000' || fail "the notice bar does not say the PDF was cut"

quit_program

# 3. A file-size limit fails the save, which says why; the program, its
# work and the old file stay, and nothing is left beside it.
cp "$source/components/engine/tests/data/xlsx/calc_sheet_features.xlsx" "$work/book.xlsx"
ulimit -S -f 8
start_program "$work/book.xlsx"
ulimit -S -f unlimited
run cell.set '{"cell":"A1","input":"unsaved work"}'
reply=$(ask '{"method":"app.save"}') && fail "a save past the size limit: $reply"
case $reply in *'File too large'*) ;; *) fail "a save past the size limit: $reply" ;; esac
kill -0 "$pid" 2>/dev/null || fail "the program ended on the size limit"
cmp -s "$work/book.xlsx" "$source/components/engine/tests/data/xlsx/calc_sheet_features.xlsx" || fail "the old file changed"
ls -a "$work" | grep -q '\.tmp$' && fail "a temporary file is left: $(ls -a "$work")"
ask '{"method":"cell.get","params":{"cell":"A1"}}' | holds '"input":"unsaved work"' || fail "the work was lost"
quit_program

# 4. A damaged workbook opens with the reader's warnings (the open answers
# ok and names them), and a plain Save does not write the lesser book over
# it; Save As elsewhere does.
/usr/bin/python3 - "$source/components/engine/tests/data/xlsx/calc_book.xlsx" "$work/damaged.xlsx" <<'PY'
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
parts = {n: z.read(n) for n in z.namelist()}
sheet = "xl/worksheets/sheet2.xml"
parts[sheet] = parts[sheet][: len(parts[sheet]) // 2]
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as out:
    for name, data in parts.items():
        out.writestr(name, data)
PY
cp "$work/damaged.xlsx" "$work/damaged.orig"
start_program
reply=$(ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$work/damaged.xlsx\"}}") || fail "the damaged book's open: $reply"
case $reply in *'"warnings":['*) ;; *) fail "the open names no warnings: $reply" ;; esac
reply=$(ask '{"method":"app.save"}') && fail "a plain Save over a damaged book: $reply"
case $reply in *'was not read whole'*) ;; *) fail "a plain Save over a damaged book: $reply" ;; esac
cmp -s "$work/damaged.xlsx" "$work/damaged.orig" || fail "the damaged book was saved over"
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/repaired.xlsx\"}}" | holds '"ok":true' || fail "Save As"
ask '{"method":"app.save"}' | holds '"ok":true' || fail "a plain Save of the book saved elsewhere"

# A FIFO named as a workbook is refused at once (its open does not wait for
# a writer), and the book open stays.
mkfifo "$work/pipe.xlsx"
reply=$(ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$work/pipe.xlsx\"}}") && fail "a FIFO opened as a workbook: $reply"
case $reply in *'not a regular file'*) ;; *) fail "the FIFO's open: $reply" ;; esac
ask '{"method":"app.save"}' | holds '"ok":true' || fail "the book open before the FIFO went"

# A CSV field longer than a cell holds opens cut, and the open says so.
printf 'head,%s\n' "$(head -c 100000 /dev/zero | tr '\0' y)" >"$work/long.csv"
ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$work/long.csv\"}}" | holds 'each was cut to 32,767' || fail "the long CSV field"
ask '{"method":"cell.get","params":{"cell":"B1"}}' | holds "\"input\":\"$(head -c 32767 /dev/zero | tr '\0' y)\"" || fail "the CSV field was not cut"
ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$work/repaired.xlsx\"}}" >/dev/null || fail "back to the repaired book"

# An xlsx cell longer than a cell holds opens cut, and the open says so.
/usr/bin/python3 - "$source/components/engine/tests/data/xlsx/calc_book.xlsx" "$work/long.xlsx" <<'PY'
import re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
parts = {n: z.read(n) for n in z.namelist()}
sheet = "xl/worksheets/sheet1.xml"
long_cell = '<c r="A1" t="inlineStr"><is><t>' + "z" * 40000 + "</t></is></c>"
parts[sheet] = re.sub(r'<c r="A1"[^>]*>.*?</c>', long_cell, parts[sheet].decode(), count=1).encode()
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as out:
    for name, data in parts.items():
        out.writestr(name, data)
PY
ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$work/long.xlsx\"}}" | holds 'each was cut to 32,767' || fail "the long xlsx cell"
ask '{"method":"cell.get","params":{"cell":"A1"}}' | holds "\"input\":\"$(head -c 32767 /dev/zero | tr '\0' z)\"" || fail "the xlsx cell was not cut"
# Typed (or sent) text is cut too, and the answer says so.
ask "{\"method\":\"command\",\"params\":{\"command\":\"cell.set\",\"params\":{\"cell\":\"D4\",\"input\":\"$(head -c 40000 /dev/zero | tr '\0' q)\"}}}" |
    holds '"cutCells":1' || fail "a long typed text"
ask "{\"method\":\"app.open\",\"params\":{\"path\":\"$work/repaired.xlsx\"}}" >/dev/null || fail "back to the repaired book"

# 5. A file changed on disk by another program since it was opened (or
# last saved) here is not overwritten by a plain Save.
cp "$work/damaged.orig" "$work/repaired.xlsx"
reply=$(ask '{"method":"app.save"}') && fail "a Save over a changed file: $reply"
case $reply in *'was changed on disk'*) ;; *) fail "a Save over a changed file: $reply" ;; esac
cmp -s "$work/repaired.xlsx" "$work/damaged.orig" || fail "the changed file was overwritten"
ask '{"method":"app.save","params":{"replace":true}}' | holds '"ok":true' || fail "a Save that replaces"
quit_program

# 6. A print job still spooling at quit is waited for (within its own time
# limit: a spooler that hangs past it is cancelled, which the print workers'
# unit tests show with a short limit), so the program does not end before
# the spooler, and its temporary PDF goes with it. The spooler runs until
# the program's log says the exit waits for it.
mkdir -p "$work/bin" "$work/tmp"
printf '#!/bin/sh\necho $$ >"%s/lp.pid"\nuntil grep -q "print job(s) still spooling before the exit" "%s/err.txt"; do sleep 0.05; done\n' \
    "$work" "$work" >"$work/bin/lp"
printf '#!/bin/sh\ncase "$1" in -e) echo Lab ;; -d) echo "system default destination: Lab" ;; esac\n' >"$work/bin/lpstat"
chmod +x "$work/bin/lp" "$work/bin/lpstat"
saved_path=$PATH
export PATH="$work/bin:$PATH" TMPDIR="$work/tmp"
start_program
export PATH="$saved_path"
unset TMPDIR
run ui.printSettings '{"refresh":true}'
until_reply '{"method":"command","params":{"command":"ui.printSettings","params":{}}}' '"printer":"Lab"' "the printers"
run ui.printSubmit '{"range":"A1:B2"}'
spooling() { [ -s "$work/lp.pid" ] || { kill -0 "$pid" 2>/dev/null || fail "the program ended"; false; }; }
eventually spooling || fail "the spooler did not start"
ls "$work/tmp" | grep -q '^forge-print-.*\.pdf$' || fail "no job file while the job spools: $(ls "$work/tmp")"
lp_pid=$(cat "$work/lp.pid")
quit_program
state=$(ps -o stat= -p "$lp_pid" 2>/dev/null || true)
case $state in ''|Z*) ;; *) kill "$lp_pid"; fail "the hung spooler outlived the program ($state)" ;; esac
[ -z "$(ls "$work/tmp")" ] || fail "the job's file is left: $(ls "$work/tmp")"

# 7. A ui.json the start refuses (a key given twice) is kept aside, not
# overwritten with the defaults at exit.
printf '{"dark": true, "dark": false, "recent": ["/x/kept.xlsx"]}\n' >"$XDG_CONFIG_HOME/CellForge/ui.json"
cp "$XDG_CONFIG_HOME/CellForge/ui.json" "$work/ui.orig"
start_program
quit_program
cmp -s "$XDG_CONFIG_HOME/CellForge/ui.json.refused" "$work/ui.orig" || fail "the refused ui.json was not kept aside"
grep -q "kept as $XDG_CONFIG_HOME/CellForge/ui.json.refused" "$work/err.txt" || fail "the log does not say where it went"

# 8. A settings folder of another user is neither read nor written: a
# ui.json link planted there is not written through, and no secret goes there.
if [ "$(id -u)" = 0 ]; then
    foreign=$work/foreign/CellForge
    mkdir -p "$foreign"
    printf 'the victim file\n' >"$work/victim.txt"
    ln -s "$work/victim.txt" "$foreign/ui.json"
    chown -h 65534:65534 "$foreign" "$foreign/ui.json"
    XDG_CONFIG_HOME=$work/foreign KORVAGRAPH_DATA_SCREENSHOT=$work/foreign.png timeout 60 "$program" --control 0 \
        >"$work/out.txt" 2>"$work/err.txt" || fail "the start with a foreign settings folder"
    [ "$(cat "$work/victim.txt")" = "the victim file" ] || fail "the planted link was written through"
    grep -q "belongs to another user; the settings are neither read nor saved" "$work/err.txt" || fail "no word of the foreign folder"
    grep -q "control channel on port 0: the settings folder $foreign belongs to another user" "$work/err.txt" ||
        fail "the control channel's refusal"
    ! ls "$foreign" | grep -q secret || fail "a secret was written to the foreign folder"
fi
echo "hostile input: ok"
