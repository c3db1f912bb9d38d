# shellcheck shell=bash
# Sourced by the scripts that drive the real program through its control
# channel. Needs `program` and `client` (kg-sheet) set; gives a work folder
# taken away on exit with the program, settings and logs inside it, `fail`,
# `ask` (one request line, its reply line on stdout; status 0 for a reply
# that is "ok"), `ask_once` (the same through a client of its own, its exit
# code kept), `eventually COMMAND...` (runs the command until it succeeds;
# `not COMMAND...` turns its status round),
# `wait_for REQUEST PATTERN` (asks until the reply matches),
# `until_reply REQUEST PATTERN WHAT` (the same, failing with WHAT), `shot
# NAME GOLDEN` (a screenshot compared with its reviewed picture, written
# over it with KG_UPDATE_GOLDEN=1), `keep_failed FILE NAME` (a file kept
# for a look after a failure) and `start_program ARGS...`, which starts the
# program on a port the system picks and sets `pid` and `port`,
# and `quit_program` (asks it to quit without the save-changes prompt and
# waits, failing unless it ends with 0); `run ID PARAMS` (an engine command,
# failing with its reply), `dialog ARGS` (opens a dialog), `set_field FIELD
# JSON` (a field of the open dialog), `widget_centre NAME [DX DY]` (the centre
# of the first widget of the last frame with that name) and `click_widget
# NAME` (a click there), `settle [N]` (waits N frames), `look FUNCTION
# REQUEST [ARGS...]` (a request's reply read by a function of the session's
# one Python parser; `define_looks` adds a script's own functions) and
# `calc EXPR` (a Python expression worked out by that parser). Needs
# `compare` (png_compare) set for `shot`.
. "$(dirname "${BASH_SOURCE[0]}")/work_folder.sh"
pid=
client_pid='' client_port='' client_in='' client_out=''
# The program is waited for before its folder goes: it writes its settings
# as it ends, and a folder taken away under it fails the script that passed.
# The processes a script adds to `session_children` (stand-ins it started)
# are ended too.
session_children=
parser_pid=
trap 'close_client quiet; [ -n "$pid" ] && { kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null || true; }
      for c in $parser_pid $session_children; do kill -TERM $c 2>/dev/null; wait $c 2>/dev/null || true; done; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state CELLFORGE_LOG=info LANG=C.UTF-8
# No display and no session bus: the window draws its own file dialog, never
# the desktop's (a session that wants the desktop portal starts its own bus).
unset APPDATA CELLFORGE_NO_PREFS CELLFORGE_CONTROL_PORT LANGUAGE LC_ALL LC_MESSAGES DISPLAY WAYLAND_DISPLAY \
    DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR || true
# The last lines of the program's standard error are shown; the whole of it
# (a sanitizer's report runs longer) is kept beside, for a failure seen once.
fail() {
    echo "FAIL: $*"
    sed 's/^/  err: /' "$work/err.txt" | tail -20
    [ -s "$work/err.txt" ] && echo "  (the program's whole standard error: $(keep_failed "$work/err.txt" err.txt))"
    exit 1
}
# Copies FILE out of the work folder for a look after a failed session, to
# the kept folder (beside the tests' work folders in the build tree, or the
# temporary folder) under a name of its own made from NAME ("top.got.png" →
# "top.got.XXXXXX.png": two runs side by side never write over each
# other's), and prints where it went.
keep_failed() {
    local kept
    mkdir -p "$kept_folder" &&
        kept=$(mktemp --suffix=".${2##*.}" "$kept_folder/${2%.*}.XXXXXX") && cp "$1" "$kept" && printf '%s\n' "$kept"
}
# Every wait on the program's state is a wait on that state, asked again
# and again; the time limit only ends a session whose program hangs. It is
# long: under a loaded machine the sanitized program takes many seconds for
# what takes a frame, and a wait's time never decides a pass.
wait_limit=${KG_WAIT_LIMIT_SECONDS:-90}
# Runs the command (with its arguments) until it succeeds, PAUSE seconds
# (0.05 unless set) between tries; false once wait_limit seconds have passed.
eventually() {
    local end=$((SECONDS + wait_limit))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep "${PAUSE:-0.05}"
    done
}
# The command's status turned round (`eventually not CMD` waits for CMD to fail).
not() { ! "$@"; }
ask_once() { printf '%s\n' "$1" | "$client" control "$port" 2>>"$work/client.txt"; }
# One client for each run of the program: `kg-sheet control` reads the
# request lines from a pipe and writes each reply line to another, on one
# connection, so a request costs no start of the (sanitized) client. Opened
# once the program listens; closed when it ends.
open_client() {
    close_client
    rm -f "$work/to_client" "$work/from_client"
    mkfifo "$work/to_client" "$work/from_client"
    "$client" control "$port" <"$work/to_client" >"$work/from_client" 2>>"$work/client.txt" &
    client_pid=$!
    # In the order the client opens them (its standard input first).
    exec {client_in}>"$work/to_client" {client_out}<"$work/from_client"
    client_port=$port
}
# The client reads the end of its input and ends (its leak check runs), or
# is ended after 5 s: a process started while it was open may hold the pipe
# open too. A sanitizer report of the client fails the session (unless
# QUIET, on the way out).
close_client() {
    [ -n "$client_pid" ] || return 0
    exec {client_in}>&- {client_out}<&-
    for _ in $(seq 1 250); do
        kill -0 "$client_pid" 2>/dev/null || break
        sleep 0.02
    done
    kill -TERM "$client_pid" 2>/dev/null || true
    wait "$client_pid" 2>/dev/null || true
    client_pid='' client_port=''
    if [ -z "${1:-}" ] && grep -q "Sanitizer" "$work/client.txt" 2>/dev/null; then
        fail "the client's sanitizer report: $(grep -m3 "Sanitizer" "$work/client.txt")"
    fi
}
# A reply is "ok" when its own "ok" is true: the program writes its keys
# sorted ("error", "id", "ok", "result"), so an error reply starts with
# "error" and a success with its id and then "ok":true. Without the run's
# client (a program started otherwise, or after its end), and for a blank
# line or several, a client of its own.
ask() {
    if [ -z "$client_pid" ] || [ "$client_port" != "$port" ] || ! kill -0 "$client_pid" 2>/dev/null ||
        [[ $1 != *[^[:space:]]* || $1 == *$'\n'* ]]; then
        ask_once "$1"
        return
    fi
    local reply
    printf '%s\n' "$1" >&"$client_in"
    # Bash reads a pipe a byte at a time: a window's inspection (tens of
    # kilobytes) took it 30 to 50 ms. Those long replies are read by `head`,
    # in blocks (it may read past its line, but nothing follows this
    # request's reply: one request is out at a time); a short one costs
    # `head` more than bash (its start).
    case $1 in
    *'"ui.inspect"'* | *'"ui.widgets"'* | *'"engine.commands"'* | *'"engine.journal"'* | *'"sheet.read"'*)
        reply=$(head -n 1 <&"$client_out")
        [ -n "$reply" ] || return 1
        ;;
    *) IFS= read -r reply <&"$client_out" || return 1 ;;
    esac
    printf '%s\n' "$reply"
    [[ $reply == '{"id":'*'"ok":true'* ]]
}
# Whether the input holds the pattern (grep's options and pattern), read to its
# end: `grep -q` leaves at the first match, and the writer's SIGPIPE then fails
# the whole pipeline under pipefail (unzip -l writes line by line).
holds() { grep -c "$@" >/dev/null; }
quit_program() {
    # Forced: a changed workbook is not asked about (that prompt has its own session).
    ask '{"method":"app.quit","params":{"force":true}}' >/dev/null || true
    program_ends "quit"
}
# Waits for the program to end; fails unless it ends with 0.
gone() { ! kill -0 "$1" 2>/dev/null; }
program_ends() {
    eventually gone "$pid" || fail "the program did not end after $1"
    local rc=0
    wait "$pid" || rc=$?
    pid=
    close_client
    [ $rc -eq 0 ] || fail "exit code $rc after $1"
}

# Asks again until the reply holds the pattern; false if it never does.
# A request on the run's client costs a frame or so: the asks come close.
reply_holds() { ask "$1" | holds "${@:2}"; }
wait_for() { PAUSE=0.03 eventually reply_holds "$1" "$2"; }

# Waits until the window has drawn N more frames (3 unless given): what a
# request started (a page shown, a menu opened) is drawn, then placed where
# the next frame keeps it. One request, answered by the program once those
# frames have run: a few frames, not a fixed sleep.
settle() {
    local reply
    reply=$(ask "{\"method\":\"ui.frame\",\"params\":{\"frames\":${1:-3}}}") || fail "the window drew no frames: $reply"
}

# Waits until the reply to the request matches (synthetic input takes a
# frame or more, many seconds on a loaded machine).
until_reply() { eventually reply_holds "$1" -E "$2" || fail "$3: $(ask "$1")"; }

shot() {
    # Taken once no open's first calculation runs: until then the status
    # bar says so, and the cells may show the values their file holds.
    eventually not reply_holds '{"method":"ui.inspect"}' '"recalculating":true' ||
        fail "screenshot $1: a first calculation did not end"
    ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/$1.png\"}}" | holds '"width":1440' || fail "screenshot $1"
    if [ "${KG_UPDATE_GOLDEN:-}" = 1 ]; then cp "$work/$1.png" "$2"; fi
    "$compare" "$work/$1.png" "$2" || { fail "$1 differs from $2 (kept as $(keep_failed "$work/$1.png" "$1.got.png"))"; }
}

# An engine command with its arguments; fails with the reply when refused.
run() { ask "{\"method\":\"command\",\"params\":{\"command\":\"$1\",\"params\":$2}}" >"$work/reply.txt" || fail "$1 $2: $(cat "$work/reply.txt")"; }
# Opens a dialog (ui.dialog's arguments) and sets a field of the open one.
dialog() { ask "{\"method\":\"ui.dialog\",\"params\":$1}" >/dev/null || fail "open $1"; }
set_field() { ask "{\"method\":\"ui.dialog.set\",\"params\":{\"field\":\"$1\",\"value\":$2}}" >/dev/null || fail "set $1"; }

# The session's replies are read by one Python parser, started as the
# session starts (a start of Python for each look at a reply cost a session
# seconds). `look FUNCTION REQUEST [ARGS...]` asks the request and hands its
# reply's "result" and the arguments (strings, no tab or line break in
# them) to the parser's FUNCTION; its answer (a string, lines and all) is
# printed, and the status is 1 when the function returns None or False or
# raises (an error reply, no reply, the thing looked for not there); True
# prints nothing. `look py REQUEST EXPRESSION` prints what the Python
# expression gives of the result `r` (as `print` would; "*X" the items of X
# with spaces between). `define_looks` (Python on its
# standard input) adds a script's own functions; `@look` registers one.
# Over a line a call: "call FUNCTION<tab>ARGS...", then the reply line;
# "define N" and N lines of code. The answer: "no", or "ok N" and N lines.
mkfifo "$work/to_parser" "$work/from_parser"
/usr/bin/python3 -u -c '
import json, sys
looks = {}
def look(f):
    looks[f.__name__] = f
    return f
@look
def widget_centre(r, name, dx="0", dy="0"):
    hits = [w for w in r["widgets"] if w.get("name") == name]
    if not hits:
        return None
    l, t, right, b = hits[0]["rect"]
    return "\"x\":%s,\"y\":%s" % ((l + right) / 2 + float(dx), (t + b) / 2 + float(dy))
# The widget that holds the keyboard focus in a ui.widgets list: its name,
# "Name role" with ROLE given as "role", or nothing.
@look
def focused(r, with_role=""):
    return next((w["name"] + (" " + w["role"] if with_role else "") for w in r if w["state"]["focused"]), "")
# The centre of the widget named NAME in the role ROLE ("*" any role) of
# ui.inspect or ui.widgets, the first one or, WHICH "last", the last one.
@look
def role_centre(r, name, role, which="first"):
    hits = [w for w in (r["widgets"] if isinstance(r, dict) else r) if w.get("name") == name and role in ("*", w.get("role"))]
    if not hits:
        return None
    l, t, right, b = hits[-1 if which == "last" else 0]["rect"]
    return "\"x\":%s,\"y\":%s" % ((l + right) / 2, (t + b) / 2)
# The centre of the sheet tab INDEX as `"x":X,"y":Y`; with ARROW "arrow",
# of the next-sheet arrow (44 points left of the edge of the first tab).
@look
def tab_centre(r, index, arrow=""):
    l, t, w, h = r["sheetTabs"][int(index)]["rect"]
    x = l - 44 if arrow == "arrow" else l + w / 2
    return "\"x\":%s,\"y\":%s" % (x, t + h / 2)
# The line `print(ARGS...)` would write.
def printed(*args):
    return " ".join(str(a) for a in args)
@look
def py(r, expression):
    if expression.startswith("*"):
        return " ".join(str(v) for v in eval(expression[1:], globals(), {"r": r}))
    return str(eval(expression, globals(), {"r": r}))
for line in sys.stdin:
    kind, _, rest = line.rstrip("\n").partition(" ")
    if kind == "define":
        exec("".join(sys.stdin.readline() for _ in range(int(rest))), globals())
        print("ok 0", flush=True)
        continue
    name, *args = rest.split("\t")
    reply = sys.stdin.readline()
    try:
        answer = looks[name](json.loads(reply)["result"], *args)
    except Exception as e:
        print("no", type(e).__name__, str(e).replace("\n", " "), file=sys.stderr, flush=True)
        answer = None
    if answer is None or answer is False:
        print("no", flush=True)
    elif answer is True:
        print("ok 0", flush=True)
    else:
        text = str(answer)
        print("ok", text.count("\n") + 1, flush=True)
        print(text, flush=True)
' <"$work/to_parser" >"$work/from_parser" 2>>"$work/parser.txt" &
parser_pid=$!
exec {parser_in}>"$work/to_parser" {parser_out}<"$work/from_parser"
parser_answer() {
    local head line n
    IFS= read -r head <&"$parser_out" || fail "the reply parser ended"
    [[ $head == "ok "* ]] || return 1
    for ((n = ${head#ok }; n > 0; n--)); do
        IFS= read -r line <&"$parser_out" || fail "the reply parser ended"
        printf '%s\n' "$line"
    done
}
define_looks() {
    local code
    code=$(cat)
    printf 'define %s\n%s\n' "$(printf '%s\n' "$code" | wc -l)" "$code" >&"$parser_in"
    parser_answer >/dev/null || fail "the reply parser took no functions"
}
look() {
    local fn=$1 request=$2 reply
    shift 2
    reply=$(ask "$request") || true
    if (($#)); then
        local IFS=$'\t'
        fn+=$'\t'"$*"
    fi
    printf 'call %s\n%s\n' "$fn" "${reply:-null}" >&"$parser_in"
    parser_answer
}
# What the Python expression EXPR gives (as `print` would), worked out by
# the parser with no request.
calc() {
    printf 'call py\t%s\n{"result":null}\n' "$1" >&"$parser_in"
    parser_answer
}
# The centre of the first widget of the last frame named NAME, as `"x":X,"y":Y` moved by DX, DY.
widget_centre() { look widget_centre '{"method":"ui.inspect"}' "$1" "${2:-0}" "${3:-0}"; }
# Clicks the first widget of the last frame named NAME (at its centre).
click_widget() {
    local at
    at=$(widget_centre "$1") || fail "no widget $1"
    ask "{\"method\":\"ui.click\",\"params\":{$at}}" >/dev/null
}

# Whether the program has painted its first frame; fails the session once it has ended.
started() {
    grep -q "first frame painted" "$work/err.txt" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    return 1
}
# Port 0: the system picks a free port, which the log names.
start_program() {
    # The last run's client goes before the program starts (which would
    # inherit its pipes).
    close_client
    # Emptied here, before the start: the program's own redirection happens in
    # the background, and the wait below must not read the last run's lines.
    : >"$work/err.txt"
    "$program" --control 0 "$@" >"$work/out.txt" 2>"$work/err.txt" &
    pid=$!
    eventually started || fail "the program painted no first frame"
    port=$(grep -o "control channel listening on 127.0.0.1:[0-9]*" "$work/err.txt" | grep -o "[0-9]*$") || fail "no listening line"
    open_client
    # The session's client is trusted before a test goes on: a connection
    # still waiting to show its secret is the first the program ends when
    # idle peers crowd in (the hostile-input flood), and on a loaded machine
    # the client may not have connected yet.
    ask '{"method":"ui.frame"}' >/dev/null || fail "the session's client was not served"
}
