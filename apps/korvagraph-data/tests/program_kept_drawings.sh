#!/usr/bin/env bash
# What an idle window keeps from frame to frame (the icons' shapes) follows
# every state they show, in the real program (SDL's dummy video driver,
# driven through the control channel): each change of state that a kept
# drawing depends on changes the picture, and going back to a state gives
# back its picture exactly. The states: a command that turns on (Bold, its
# button selected) and makes Undo available (its icon no longer faint), an
# undo that turns Undo off and Redo on, the language, the window's width
# (the ribbon's groups fold), and the theme.
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4
. "$(dirname "$0")/control_session.sh"
. "$(dirname "$0")/ribbon_session.sh"

# A screenshot of the window as it is now, under NAME.
picture() {
    settle
    ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/$1.png\"}}" | holds '"path"' || fail "screenshot $1"
}
same() { "$compare" "$work/$1.png" "$work/$2.png" >/dev/null || fail "$2 is not the picture $1 was ($3)"; }
differs() { "$compare" "$work/$1.png" "$work/$2.png" >/dev/null 2>&1 && fail "$2 shows what $1 showed ($3)"; return 0; }
bold_selected() {
    ask '{"method":"ui.widgets","params":{"name":"Bold (Ctrl+B)"}}' | holds "\"selected\":$1"
}

start_program
select_range A1
picture fresh
run home.bold '{}'
wait_for '{"method":"ui.widgets","params":{"name":"Bold (Ctrl+B)"}}' '"selected":true' || fail "Bold is not selected"
picture bold
differs fresh bold "Bold turned on and Undo available"
run edit.undo '{}'
wait_for '{"method":"ui.widgets","params":{"name":"Bold (Ctrl+B)"}}' '"selected":false' || fail "Bold is still selected"
picture undone
differs bold undone "undone: Bold off, Undo faint, Redo available"
run edit.redo '{}'
wait_for '{"method":"ui.widgets","params":{"name":"Bold (Ctrl+B)"}}' '"selected":true' || fail "Bold is not selected again"
picture redone
same bold redone "Bold on and Undo available again"

run app.language.set '{"language":"de"}'
picture german
differs redone german "the language"
run app.language.set '{"language":"en"}'
picture english
same redone english "English again"

resize 800 900
resize 1440 900
picture wide_again
same redone wide_again "the width it had"

ask '{"method":"ui.set","params":{"dark":true}}' >/dev/null || fail "dark theme"
picture dark
differs redone dark "the dark theme"
ask '{"method":"ui.set","params":{"dark":false}}' >/dev/null || fail "light theme"
picture light
same redone light "the light theme again"
quit_program
echo "the kept drawings follow every state they show"
