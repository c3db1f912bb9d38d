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
program=$1 client=$2 root=$3 pixels=$4
. "$(dirname "$0")/control_session.sh"
. "$(dirname "$0")/ribbon_session.sh"

# A screenshot of the window as it is now, under NAME.
picture() {
    settle
    ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/$1.png\"}}" | holds '"path"' || fail "screenshot $1"
}
# The program writes a picture's file byte for byte alike: the same bytes
# are the same pixels (a control's selected fill is too few pixels for
# png_compare's tolerance).
same() { cmp -s "$work/$1.png" "$work/$2.png" || fail "$2 is not the picture $1 was ($3; kept as $(keep_failed "$work/$2.png" "$2.got.png"))"; }
differs() { cmp -s "$work/$1.png" "$work/$2.png" && fail "$2 shows what $1 showed ($3)"; return 0; }

# The pixels of the control NAME (its rectangle in the last frame) in the
# picture PICTURE.
pixels_of() {
    local rect
    rect=$(ask "{\"method\":\"ui.widgets\",\"params\":{\"name\":\"$1\"}}" | grep -o '"rect":\[[^]]*\]' | head -1 |
        tr -d '"rect:[]' | awk -F, '{ printf "%d %d %d %d", $1, $2, $3 + 0.999, $4 + 0.999 }')
    [ -n "$rect" ] || fail "no control $1"
    "$pixels" "$work/$2.png" --rect $rect || fail "the pixels of $1 in $2"
}

start_program
select_range A1
picture fresh
undo_fresh=$(pixels_of "Undo (Ctrl+Z)" fresh) redo_fresh=$(pixels_of "Redo (Ctrl+Y)" fresh)
run home.bold '{}'
picture bold
differs fresh bold "Bold turned on and Undo available"
undo_on=$(pixels_of "Undo (Ctrl+Z)" bold)
[ "$undo_on" != "$undo_fresh" ] || fail "Undo's icon still shows nothing to undo"
[ "$(pixels_of "Redo (Ctrl+Y)" bold)" = "$redo_fresh" ] || fail "Redo's icon changed with nothing to redo"
run edit.undo '{}'
picture undone
differs bold undone "undone: Bold off, Undo faint, Redo available"
[ "$(pixels_of "Undo (Ctrl+Z)" undone)" = "$undo_fresh" ] || fail "Undo's icon does not show nothing to undo again"
[ "$(pixels_of "Redo (Ctrl+Y)" undone)" != "$redo_fresh" ] || fail "Redo's icon still shows nothing to redo"
run edit.redo '{}'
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
