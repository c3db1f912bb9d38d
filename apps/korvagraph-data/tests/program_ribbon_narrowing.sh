#!/usr/bin/env bash
# The full ribbon as the window narrows, in the real program (SDL's dummy
# video driver, driven through the control channel): the Home tab at 1440,
# 1024 and 800 points wide in English and in German, each against its
# reviewed picture, groups folded to their buttons and nothing cut off; a
# folded group opens whole under its button and its controls run their
# commands (Editing's Sort & Filter in German at 800, Calculation's
# Calculate Now on the Formulas tab at 1440); narrowed further, the Insert
# tab's row scrolls by the card's arrows to its last button. One program
# start for all of it. KG_UPDATE_GOLDEN=1 writes the screenshots over the
# golden pictures.
set -euo pipefail
program=$1 client=$2 root=$3 compare=$4 golden=$5
. "$(dirname "$0")/control_session.sh"
. "$(dirname "$0")/ribbon_session.sh"

# The widgets named NAME that the last frame drew wholly inside the window
# of WIDTH (0 when none).
on_screen() {
    ask "{\"method\":\"ui.widgets\",\"params\":{\"name\":\"$1\"}}" |
        /usr/bin/python3 -c 'import json,sys; w=float(sys.argv[1]); print(sum(1 for x in json.load(sys.stdin)["result"] if x["rect"][0] >= 0 and x["rect"][2] <= w))' "$2"
}
# Asks until a widget NAME shows wholly inside the window of WIDTH.
shown_within() { [ "$(on_screen "$1" "$2")" != 0 ]; }
until_on_screen() { PAUSE=0.03 eventually shown_within "$1" "$2" || fail "${3:-$1 is not on screen at $2}"; }

start_program
select_range A1
for lang in en de; do
    run app.language.set "{\"language\":\"$lang\"}"
    for width in 1440 1024 800; do
        resize "$width" 700
        ask '{"method":"ui.move","params":{"x":400,"y":500}}' >/dev/null
        settle
        # The last group shows whole: as itself, or as its button.
        case $lang in en) editing=Editing ;; de) editing=Editing ;; esac
        [ "$(on_screen "$editing" "$width")" != 0 ] || [ "$(on_screen "Find & Select" "$width")" != 0 ] ||
            fail "$lang at $width: neither Find & Select nor the Editing group's button is on screen"
        ask '{"method":"ui.widgets","params":{"name":"Scroll ribbon right"}}' | holds '"rect"' &&
            fail "$lang at $width: the Home tab scrolls though its groups fold"
        shot "ribbon_narrowing_${lang}_${width}" "$golden/ribbon_narrowing_${lang}_${width}.png"
    done
done

# German at 800: the folded Editing group opens under its button; its Sort &
# Filter menu sorts.
click Editing
until_on_screen "Sort & Filter" 800 "the Editing group did not open under its button"
settle
shot ribbon_narrowing_de_800_editing "$golden/ribbon_narrowing_de_800_editing.png"
click "Sort & Filter"
click "Von A bis Z sortieren" last
expect_ran "Sort A to Z from the folded group" '{"command":"data.sortAscending"}'
key Escape

# The Formulas tab at 1440 in English: Calculation folds, and Calculate Now
# runs from its pop-up.
run app.language.set '{"language":"en"}'
resize 1440 700
click "tab Formulas"
until_on_screen Calculation 1440 "the Formulas tab shows no Calculation button at 1440"
click Calculation
until_on_screen "Calculate Now (F9)" 1440 "the Calculation group did not open"
click "Calculate Now (F9)"
expect_ran "Calculate Now from the folded group" '{"command":"formulas.calculateNow","params":{}}'
key Escape

# Narrowed to the smallest window in German, the Insert tab does not fit
# even folded: the arrows show and scroll it to its last button.
run app.language.set '{"language":"de"}'
resize 640 600
click "tab Insert"
until_on_screen "Scroll ribbon right" 640 "no scroll arrow on the narrow Insert tab"
ask '{"method":"ui.move","params":{"x":300,"y":500}}' >/dev/null
settle
shot ribbon_narrowing_de_640_insert "$golden/ribbon_narrowing_de_640_insert.png"
# Right until the arrow goes inert at the end.
for _ in $(seq 1 8); do
    ask '{"method":"ui.widgets","params":{"name":"Scroll ribbon right"}}' | holds '"enabled":true' || break
    click "Scroll ribbon right"
    settle
done
ask '{"method":"ui.widgets","params":{"name":"Scroll ribbon right"}}' | holds '"enabled":false' ||
    fail "the right arrow is still live after eight clicks"
ask '{"method":"ui.widgets","params":{"name":"Scroll ribbon left"}}' | holds '"enabled":true' ||
    fail "the left arrow is inert at the row's end"
ask '{"method":"ui.move","params":{"x":300,"y":500}}' >/dev/null
settle
shot ribbon_narrowing_de_640_insert_end "$golden/ribbon_narrowing_de_640_insert_end.png"
quit_program
