#!/usr/bin/env bash
# Hostile input against the real program under SDL's dummy video driver:
# peers of the control channel that do not know its secret, saves that meet
# a size limit, damaged files, pastes and cells past the sheet's limits.
set -euo pipefail
program=$1 client=$2 source=$3
. "$(dirname "$0")/control_session.sh"

# Raw connections to the control channel, for peers without the secret.
# `flood N SECONDS`: N idle connections held for SECONDS; `long_line BYTES`:
# one line of BYTES without the secret, answering how the connection ended.
peer() {
    /usr/bin/python3 - "$port" "$@" <<'PY'
import socket, sys, time
port, what = int(sys.argv[1]), sys.argv[2]
def conn():
    s = socket.create_connection(("127.0.0.1", port), timeout=2)
    s.settimeout(15)
    return s
if what == "flood":
    held = []
    for _ in range(int(sys.argv[3])):
        try: held.append(conn())
        except OSError: pass
    print(len(held), flush=True)
    time.sleep(float(sys.argv[4]))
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
peer flood 400 8 >"$work/flood.txt" &
flood_pid=$!
until [ -s "$work/flood.txt" ]; do sleep 0.1; done
reply=$(printf '%s\n' '{"method":"cell.get","params":{"cell":"A1"}}' | timeout 20 "$client" control "$port" 2>&1) ||
    fail "the owner's client during a flood: $reply"
run cell.set '{"cell":"A1","input":"kept"}'
ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$work/flooded.xlsx\"}}" | holds '"ok":true' || fail "save during a flood"
kill "$flood_pid" 2>/dev/null || true
wait "$flood_pid" 2>/dev/null || true
grep -q "accept failed" "$work/err.txt" && ! grep -q "Too many open files" "$work/err.txt" && fail "no reason given"

quit_program
echo "hostile input: ok"
