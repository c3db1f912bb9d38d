#!/usr/bin/env bash
# The window follows the desktop's colour scheme in the real program (SDL's
# dummy video driver, driven through its control channel): with the
# system-theme preference on, a stand-in desktop portal on a private
# session bus says dark and the window opens dark; the desktop turns light
# while the program runs and the window turns light with it. The strip
# above the vertical scroll bar's track takes the theme's colours; a
# comment's card keeps its light colours in the dark window.
set -euo pipefail
program=$1 client=$2 portal=$3 pixels=$4
. "$(dirname "$0")/control_session.sh"
unset GTK_THEME || true

# The colours of a screenshot's pixels (X Y pairs), one line each as RRGGBB.
pixel() { "$pixels" "$@" || fail "the pixels of $1"; }
# The title bar's fill, beside the title: #292929 in the dark theme,
# #F3F3F3 in the light one.
title_bar_is() {
    ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/now.png\"}}" | holds '"width":1440' || return 1
    [ "$(pixel "$work/now.png" 1100 12)" = "$1" ]
}

mkdir -p -m 700 "$XDG_CONFIG_HOME" "$XDG_CONFIG_HOME/CellForge"
printf '{"systemTheme": true}\n' >"$XDG_CONFIG_HOME/CellForge/ui.json"
printf '1\n' >"$work/scheme"
: >"$work/answers.jsonl"
"$portal" "$work/answers.jsonl" "$work/calls.jsonl" "$work/scheme" >"$work/portal_out" 2>&1 &
session_children=$!
eventually grep -q '^bus ' "$work/portal_out" || true
bus=$(sed -n 's/^bus //p' "$work/portal_out")
[ -n "$bus" ] || fail "the stand-in portal did not start: $(cat "$work/portal_out")"

# The strip above the vertical scroll bar's track, in the last
# screenshot: beside the column headers in the header band's colour, beside
# the frozen rows in the track's (left unpainted, it showed white).
strip_is() {
    local header frozen
    { read -r header && read -r frozen; } < <(pixel "$work/now.png" 1433 "$strip_header_y" 1433 "$strip_frozen_y")
    [ "$header" = "$1" ] && [ "$frozen" = "$2" ] ||
        fail "$3: the scroll bar's strip is $header beside the headers, $frozen beside the frozen rows"
}

DBUS_SESSION_BUS_ADDRESS=$bus start_program
until_reply '{"method":"ui.inspect"}' '"systemTheme":true' "the system-theme preference was not read"
eventually title_bar_is 292929 || fail "the desktop's dark scheme left the window $(pixel "$work/now.png" 1100 12)"
# Three rows frozen. The strip's rows: just under the grid's top (the
# column header band) and just above the track's top (the last frozen row).
run view.freezePanes '{"cell":"A4"}'
settle
define_looks <<'PY'
@look
def top_of(r, name):
    hits = [w["rect"] for w in r["widgets"] if w.get("name") == name]
    return str(int(max(hits, key=lambda x: x[3] - x[1])[1])) if hits else None
@look
def field_spot(r):
    hits = [w["rect"] for w in r if w["name"] == "Reply\u2026"]
    if not hits:
        return None
    l, t, right, b = hits[0]
    return "%s %s" % (int(right) - 6, int((t + b) / 2))
@look
def widget_rect(r, name, role):
    hits = [w["rect"] for w in r if w["name"] == name and w["role"] == role]
    return " ".join(str(v) for v in hits[0]) if hits else None
PY
top_of() {
    # (the tallest of that name: the grid, not its sheet's tab)
    look top_of '{"method":"ui.inspect"}' "$1"
}
grid_top=$(top_of Sheet1) || fail "no grid"
track_top=$(top_of "Vertical scroll bar") || fail "no vertical scroll bar"
[ $((track_top - grid_top)) -gt 40 ] || fail "the frozen rows are not beside the strip ($grid_top, $track_top)"
strip_header_y=$((grid_top + 8)) strip_frozen_y=$((track_top - 8))
title_bar_is 292929 || fail "the dark window turned"
strip_is 303030 292929 "dark"
# A comment's card in the Comments pane stays white in the dark window, and
# its reply field and buttons with it (the field was dark, its text near
# white on the white card).
run review.newComment '{"cell":"B3","text":"Where does fig stand?","author":"Ann"}'
run review.showComments '{}'
field_spot() { look field_spot '{"method":"ui.widgets"}'; }
eventually field_spot >/dev/null || fail "the Comments pane shows no card"
# shellcheck disable=SC2046  # the spot is two numbers, split into $1 and $2
set -- $(field_spot)
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/now.png\"}}" | holds '"width":1440' || fail "screenshot"
[ "$(pixel "$work/now.png" "$1" "$2")" = FFFFFF ] ||
    fail "the comment card's reply field is $(pixel "$work/now.png" "$1" "$2") in the dark window"
run review.showComments '{}'
settle
# An unchecked check box's box and a radio button's ring stand out from the
# dialog behind them, 3:1 at least in either theme (the controls' outline,
# #505050 on #303030 and #D1D1D1 on white, was 1.5:1 to 1.6:1): across the
# box's left edge, the pixel furthest from the dialog's fill beside it.
# The rectangle of the first widget named NAME in the role ROLE.
widget_rect() { look widget_rect '{"method":"ui.widgets"}' "$1" "$2"; }
ring_contrast() {
    local rect
    rect=$(widget_rect "$1" "$2") || return 1
    ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/box.png\"}}" | holds '"width":1440' || return 1
    local x y; read -r x y < <(calc "(lambda l, t, r, b: printed(int(l), int((t + b) / 2)))(*map(float, '$rect'.split()))")
    # The dialog's fill beside the box, then the pixels across its edge.
    pixel "$work/box.png" $((x - 4)) "$y" $((x - 1)) "$y" "$x" "$y" $((x + 1)) "$y" $((x + 2)) "$y" | /usr/bin/python3 -c "
import sys
def lum(h):
    v = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    v = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in v]
    return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2]
def contrast(p, q):
    a, b = sorted((lum(p), lum(q)))
    return int((b + 0.05) / (a + 0.05) * 100)
fill, *edge = sys.stdin.read().split()
print(max(contrast(fill, c) for c in edge))"
}
rings_stand_out() {
    local theme=$1 contrast
    ask '{"method":"ui.dialog","params":{"name":"insertCells"}}' >/dev/null || fail "open Insert"
    # Measured once the dialog shows and the next frames have placed it.
    eventually widget_rect "Shift cells right" radio_button >/dev/null || fail "Insert shows no radio button"
    settle
    contrast=$(ring_contrast "Shift cells right" radio_button) || fail "Insert's radio button: $contrast"
    [ "$contrast" -ge 300 ] || fail "an unchosen radio button's ring on the $theme dialog: contrast $contrast/100"
    ask '{"method":"ui.dialog","params":{"name":"formatCells","tab":"Protection"}}' >/dev/null || fail "open Format Cells"
    eventually widget_rect Hidden checkbox >/dev/null || fail "Format Cells shows no Hidden check box"
    settle
    contrast=$(ring_contrast Hidden checkbox) || fail "Format Cells' Hidden check box: $contrast"
    [ "$contrast" -ge 300 ] || fail "an unchecked check box on the $theme dialog: contrast $contrast/100"
    ask '{"method":"ui.dialog.cancel"}' >/dev/null
}
rings_stand_out dark
# The desktop turns light while the program runs.
printf '2\n' >"$work/scheme"
eventually title_bar_is F3F3F3 || fail "the desktop's light scheme left the window $(pixel "$work/now.png" 1100 12)"
strip_is F8F8F8 F3F3F3 "light"
rings_stand_out light
quit_program
echo "PASS: the window follows the desktop portal's colour scheme"
