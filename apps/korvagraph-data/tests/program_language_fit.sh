#!/usr/bin/env bash
# The full ribbon's View tab in Portuguese, the language whose texts run
# longest there (the real program under SDL's dummy video driver, driven
# through its control channel): the interface captions, wider than their
# boxes, keep apart instead of reading as one line, and the language box
# shows "Português (…" inside its face rather than a name cut mid-word.
# Compared with its reviewed picture; KG_UPDATE_GOLDEN=1 writes the
# screenshot over it instead (look at it before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 golden=$4
. "$(dirname "$0")/control_session.sh"

start_program --lang pt
ask '{"method":"ui.resize","params":{"width":1440,"height":900}}' >/dev/null
wait_for '{"method":"ui.inspect"}' '"window":\[1440\(\.0\)\?,900' || fail "the window is not 1440 x 900"
ask '{"method":"ui.ribbon","params":{"tab":"View"}}' >/dev/null || fail "the View tab"
wait_for '{"method":"ui.inspect"}' '"ribbonTab":"View"' || fail "View is not selected"
# The language box holds the whole name; only its face cuts it.
wait_for '{"method":"ui.widgets","params":{"name":"Idioma da interface"}}' '"value":"Português (Brasil)"' ||
    fail "the language box does not hold Portuguese"
ask '{"method":"ui.move","params":{"x":600,"y":500}}' >/dev/null
settle
shot lang_pt_view_tab "$golden/lang_pt_view_tab.png"
quit_program
