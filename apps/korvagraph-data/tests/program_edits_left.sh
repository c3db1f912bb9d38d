#!/usr/bin/env bash
# Every way a user leaves an edit that holds typed text, for one editor of
# the real program (SDL's dummy video driver, driven through its control
# channel), one start of the program for its whole table: EDITOR is "cell"
# (the cell editor and the formula bar), "text_box", "header_footer" (the
# page layout view's pages), "tab_rename" or "dialog" (a dialog's text
# field, Rename Sheet's). Each row opens a fresh edit, types a text of its
# own, leaves the edit its way and checks what the workbook then holds (a
# cell's input, the command that wrote the text, the sheet's name, the file
# a save wrote), not only the screen: "entered" (the text is in the
# workbook), "dropped" (Escape and the like: the workbook is as before),
# "open" (the edit goes on with the text; what is typed next joins it, and
# the edit's own way out then enters the whole) or "undone" (Ctrl+Z took
# the typing back inside the field, the edit still open). The last row
# closes the window: the edit is written first, so the save-changes prompt
# asks about it and its Save writes it. The table these rows follow is in
# components/ui-desktop/README.md ("Leaving an edit").
set -euo pipefail
program=$1 client=$2 editor=$3
. "$(dirname "$0")/control_session.sh"

inspect() { look py '{"method":"ui.inspect"}' "$1"; }
key() { ask "{\"method\":\"ui.key\",\"params\":{\"key\":\"$1\"${2:+,$2}}}" >/dev/null; }
typed() { ask "{\"method\":\"ui.text\",\"params\":{\"text\":\"$1\"}}" >/dev/null; }
click_at() { ask "{\"method\":\"ui.click\",\"params\":{$1${2:+,$2}}}" >/dev/null; }
input_of() { look py "{\"method\":\"cell.get\",\"params\":{\"cell\":\"$1\"}}" "r['input']"; }
input_is() { [ "$(input_of "$1")" = "$2" ]; }
until_input() { eventually input_is "$1" "$2" || fail "$3: $1 holds \"$(input_of "$1")\", not \"$2\""; }
# The centre of the text field of the last frame named NAME (a label may
# carry the same name).
field_at() { look role_centre '{"method":"ui.widgets"}' "$1" text_edit || { echo "no field $1" >&2; return 1; }; }
# The last command of the journal with that id, as JSON of its params ("" for none).
define_looks <<'PY'
@look
def last_params(r, command):
    hits = [e["params"] for e in r if e["command"] == command]
    return json.dumps(hits[-1], sort_keys=True) if hits else ""
# A point of page ROW, COLUMN of the page view: its header's or footer's
# section SECTION (ZONE "header" or "footer"), or its cells ("cells").
@look
def page_point(p, row, column, zone, section):
    p = p["pageView"]
    r, c, section = int(row), int(column), int(section)
    (vx, vy, _, _), s, gap, (ml, mr, mt, mb, _, _), (pw, ph) = p["rect"], p["scale"], p["gap"], p["margins"], p["page"]
    left, top = gap + c * (pw + gap), gap + r * (ph + gap)
    x = left + ml + (pw - ml - mr) * (section + 0.5) / 3
    y = top + {"header": mt / 2, "footer": ph - mb / 2, "cells": mt + 40}[zone]
    return "\"x\":%s,\"y\":%s" % (vx + x * s, vy + y * s)
PY
last_params() { look last_params '{"method":"engine.journal","params":{}}' "$1"; }
journal_count() { ask '{"method":"engine.journal","params":{}}' | grep -o "\"command\":\"$1\"" | wc -l; }
# Whether a part of a saved book holds the text.
file_holds() { unzip -p "$1" | holds -F "$2"; }
# The File view a row opened is closed again.
back_from_file_view() {
    until_reply '{"method":"ui.inspect"}' '"backstage":"[a-zA-Z]' "no File view"
    run ui.backstage '{"page":"close"}'
    until_reply '{"method":"ui.inspect"}' '"backstage":null' "the File view stayed"
}
# The save-changes prompt a close raised, answered with BUTTON.
prompt_answered() {
    until_reply '{"method":"ui.inspect"}' '"name":"saveChanges"' "no save-changes prompt after $2"
    settle
    ask "{\"method\":\"ui.dialog.click\",\"params\":{\"name\":\"$1\"}}" >/dev/null || fail "no $1 in the prompt"
}
# The window given up for another program and back.
focus_away_and_back() {
    ask '{"method":"ui.focus","params":{"focused":false}}' >/dev/null || fail "ui.focus"
    settle
    ask '{"method":"ui.focus"}' >/dev/null || fail "ui.focus"
    settle
}

# The first sheet's name as the book holds it.
name_now() { look py '{"method":"document.inspect"}' "r['sheets'][0]['name']"; }
# The centre of sheet tab I as the last frame drew it (with "arrow", the
# next-sheet arrow left of the tabs).
tab_centre() { look tab_centre '{"method":"ui.inspect"}' "$@"; }

# The ways of leaving that every editor shares (a table's own ways come
# first in its `row`).
leave() {
    case $1 in
        Tab | Enter | Escape) key "$1" ;;
        Ctrl+Z) key Z '"ctrl":true' ;;
        Ctrl+S) key S '"ctrl":true' ;;
        Ctrl+P) key P '"ctrl":true' ;;
        "a ribbon tab") click_widget "tab Insert" ;;
        "a sheet tab") click_at "$(tab_centre 1)" ;;
        "the File tab") click_widget File ;;
        "focus leaves the window") focus_away_and_back ;;
        "close the workbook") run file.close '{}' ;;
        "close the window") ask '{"method":"app.quit"}' >/dev/null ;;
        *) fail "no way $1" ;;
    esac
}
# Rows of the table's `row`, the editor's book saved once at $book and
# `in_file` the text as its file holds it: the WAYS that save write the
# text into the file.
saving_rows() {
    local way
    for way in "$@"; do
        row "$way" entered
        until_reply '{"method":"ui.inspect"}' '"dirty":false' "$way did not save"
        file_holds "$book" "$(in_file)" || fail "$way saved without $text"
    done
}
# The WAYS into the File view (Ctrl+P: its Print page) enter the text; the
# view is closed again.
file_view_rows() {
    local way
    for way in "$@"; do
        row "$way" entered
        back_from_file_view
    done
}
# The last rows: the workbook's close enters the text and asks (Cancel
# keeps the book), the window's close too, and the prompt's Save writes it.
closing_rows() {
    row "close the workbook" entered
    prompt_answered Cancel "the workbook's close"
    until_reply '{"method":"ui.inspect"}' '"dialog":null' "Cancel left the prompt"
    row "close the window" entered
    prompt_answered Save "the window's close"
    program_ends "Save in the prompt"
    file_holds "$book" "$(in_file)" || fail "Save in the prompt wrote no $text"
}
in_file() { printf '%s' "$text"; }

start_program
until_reply '{"method":"ui.inspect"}' '"grid":\[' "no grid"

case $editor in
cell)
    # The book is saved once, so that the keys and buttons that save write
    # its file (a new book would ask for a name first); a second sheet.
    run home.insertSheet '{}'
    run sheet.activate '{"sheet":0}'
    book=$work/cells.xlsx
    ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$book\"}}" >/dev/null || fail "save"
    n=0
    # The text typed into a fresh cell of column B (on the first sheet,
    # shown), the editor open with it.
    begin() {
        n=$((n + 1)) cell=Sheet1!B$n text=typed$n
        run sheet.activate '{"sheet":0}'
        ask "{\"method\":\"ui.cell.click\",\"params\":{\"cell\":\"B$n\"}}" >/dev/null
        until_reply '{"method":"document.inspect"}' "\"activeCell\":\"B$n\"" "B$n not selected"
        typed "$text"
        until_reply '{"method":"ui.inspect"}' "\"edit\":\\{[^}]*\"text\":\"$text\"" "typing opened no editor in B$n"
    }
    row() {
        local way=$1 want=$2
        begin
        case $way in
            "another cell") ask "{\"method\":\"ui.cell.click\",\"params\":{\"cell\":\"D$n\"}}" >/dev/null ;;
            "the formula bar") click_at "$(widget_centre 'Formula bar' 100 0)" ;;
            "the Save button") click_widget "Save (Ctrl+S)" ;;
            "save") ask '{"method":"app.save","params":{}}' >/dev/null || fail "save" ;;
            "the next sheet arrow") click_at "$(tab_centre 0 arrow)" ;;
            "another workbook") run window.activate '{"index":1}' ;;
            *) leave "$way" ;;
        esac
        case $want in
            none) ;;
            entered) until_input "$cell" "$text" "$way" ;;
            dropped)
                until_reply '{"method":"ui.inspect"}' '"edit":null' "$way left the editor open"
                [ "$(input_of "$cell")" = "" ] || fail "$way entered $cell: $(input_of "$cell")" ;;
            open)
                until_reply '{"method":"ui.inspect"}' "\"edit\":\\{[^}]*\"text\":\"$text\"" "$way closed the edit"
                [ "$(input_of "$cell")" = "" ] || fail "$way entered $cell while it stays open"
                typed "+"
                until_reply '{"method":"ui.inspect"}' "\"edit\":\\{[^}]*\"text\":\"$text\\+\"" "typing after $way went elsewhere"
                key Enter
                until_input "$cell" "$text+" "Enter after $way" ;;
            *) fail "no outcome $want" ;;
        esac
    }
    for r in "another cell:entered" "Tab:entered" "Enter:entered" "Escape:dropped" "the formula bar:open" \
             "a ribbon tab:open" "Ctrl+Z:open" "focus leaves the window:entered"; do
        row "${r%%:*}" "${r#*:}"
    done
    # The keys, the button and the command that save; the ways into the
    # File view; the switches.
    saving_rows Ctrl+S "the Save button" save
    file_view_rows Ctrl+P "the File tab"
    row "a sheet tab" entered
    until_reply '{"method":"document.inspect"}' '"activeSheet":1,' "the sheet tab did not show its sheet"
    row "the next sheet arrow" entered
    until_reply '{"method":"document.inspect"}' '"activeSheet":1,' "the arrow did not show the next sheet"
    # A switch to another workbook enters the text into its own.
    run file.new '{}'
    run window.activate '{"index":0}'
    row "another workbook" none
    run window.activate '{"index":0}'
    until_input "$cell" "$text" "another workbook"
    run window.activate '{"index":1}'
    run file.close '{"force":true}'
    # A formula that points at a cell of the other sheet is entered into
    # its own cell, on its own sheet, which shows again.
    run sheet.activate '{"sheet":0}'
    ask "{\"method\":\"ui.cell.click\",\"params\":{\"cell\":\"C1\"}}" >/dev/null
    typed "=1+"
    until_reply '{"method":"ui.inspect"}' '"point":true' "=1+ invites no reference"
    click_at "$(tab_centre 1)"
    until_reply '{"method":"document.inspect"}' '"activeSheet":1,' "the tab of the other sheet"
    ask '{"method":"ui.cell.click","params":{"cell":"A1"}}' >/dev/null
    until_reply '{"method":"ui.inspect"}' '"text":"=1\+Sheet2!A1"' "the pointed reference"
    key Enter
    until_input C1 "=1+Sheet2!A1" "Enter after pointing at the other sheet"
    until_reply '{"method":"document.inspect"}' '"activeSheet":0,' "the formula's own sheet did not show again"
    [ "$(input_of "Sheet2!C1")" = "" ] || fail "the formula went into the other sheet"
    closing_rows
    ;;
header_footer)
    # Sixty rows make two pages down; the book saved once; a second sheet.
    run cell.set '{"cell":"A60","input":"end"}'
    run home.insertSheet '{}'
    run sheet.activate '{"sheet":0}'
    book=$work/pages.xlsx
    in_file() { printf '&amp;C%s' "$text"; }
    ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$book\"}}" >/dev/null || fail "save"
    page_layout() {
        click_widget "Page Layout"
        until_reply '{"method":"ui.inspect"}' '"pageView":\{' "no pages"
    }
    page_layout
    run view.zoom '{"percent":50}'
    until_reply '{"method":"ui.inspect"}' '"scale":0.4,' "the pages at 50 %"
    # A point of page R, C at 50 % (the view unscrolled): its header's or
    # footer's section S, or its cells.
    page_point() { look page_point '{"method":"ui.inspect"}' "$@"; }
    edit_shows() { until_reply '{"method":"ui.inspect"}' "\"edit\":\\{\"kind\":\"$1\",\"page\":\\[$2\\],\"section\":$3,\"texts\":$4" "$5"; }
    stored() { last_params pageLayout.headerFooter; }
    n=0
    # The first page's header, its centre section holding a text of the
    # row's own (the text before selected and typed over).
    begin() {
        n=$((n + 1)) text=typed$n
        click_at "$(page_point 0 0 header 1)"
        edit_shows header 0,0 1 '\[' "no header edit on the first page"
        key A '"ctrl":true'
        typed "$text"
        edit_shows header 0,0 1 "\\[\"\",\"$text\"," "the typed header"
    }
    row() {
        local way=$1 want=$2 before
        begin
        before=$(stored)
        case $way in
            "a click in the cells") click_at "$(page_point 0 0 cells 1)" ;;
            "another section") click_at "$(page_point 0 0 header 2)" ;;
            "the footer") click_at "$(page_point 0 0 footer 1)" ;;
            "another page") click_at "$(page_point 1 0 header 1)" ;;
            "Go to Footer") click_widget "Go to Footer" ;;
            "the Normal view") click_widget Normal ;;
            *) leave "$way" ;;
        esac
        case $want in
            entered) until_reply '{"method":"engine.journal","params":{}}' "\"header\":\"&C$text(&R\\++)?\",\"sheet\":0" "$way did not store the header" ;;
            undone)
                # The field's own undo: the typing taken back, the edit open,
                # nothing stored.
                until_reply '{"method":"ui.inspect"}' '"pageView":\{"edit":\{"kind":"header"' "$way closed the edit"
                ask '{"method":"ui.inspect"}' | holds -F "\"$text\"" && fail "$way left the typing"
                [ "$(stored)" = "$before" ] || fail "$way stored $(stored)"
                key Escape ;;
            dropped)
                until_reply '{"method":"ui.inspect"}' '"pageView":\{[^}]*"edit":null' "$way left the edit open"
                [ "$(stored)" = "$before" ] || fail "$way stored $(stored)" ;;
            open:*)
                # Open on section S: what is typed next joins it, Enter
                # stores the whole.
                local section=${want#open:}
                edit_shows header 0,0 "$section" "\\[\"\",\"$text\"," "$way closed the edit"
                [ "$(stored)" = "$before" ] || fail "$way stored $(stored) while the edit stays open"
                typed "+"
                if [ "$section" = 1 ]; then
                    edit_shows header 0,0 1 "\\[\"\",\"$text\\+\"," "typing after $way went elsewhere"
                    key Enter
                    until_reply '{"method":"engine.journal","params":{}}' "\"header\":\"&C$text\\+(&R\\++)?\",\"sheet\":0" "Enter after $way"
                else
                    edit_shows header 0,0 2 "\\[\"\",\"$text\",\"\\++\"\\]" "typing after $way went elsewhere"
                    key Enter
                    until_reply '{"method":"engine.journal","params":{}}' "\"header\":\"&C$text&R\\++\",\"sheet\":0" "Enter after $way"
                fi ;;
            *) fail "no outcome $want" ;;
        esac
    }
    for r in "a click in the cells:entered" "Enter:entered" "Escape:dropped" "Tab:open:2" "another section:open:2" \
             "Ctrl+Z:undone" "a ribbon tab:open:1" "focus leaves the window:open:1" "Go to Footer:entered"; do
        row "${r%%:*}" "${r#*:}"
    done
    # The footer the button opened is left with Escape.
    edit_shows footer 0,0 1 '\[' "Go to Footer opened no footer"
    key Escape
    # Another zone or page stores the text and opens there.
    row "the footer" entered
    edit_shows footer 0,0 1 '\[' "the click opened no footer"
    key Escape
    row "another page" entered
    edit_shows header 1,0 1 '\[' "the click opened no header on the second page"
    key Escape
    saving_rows Ctrl+S
    file_view_rows Ctrl+P "the File tab"
    row "the Normal view" entered
    page_layout
    row "a sheet tab" entered
    until_reply '{"method":"document.inspect"}' '"activeSheet":1,' "the sheet tab did not show its sheet"
    run sheet.activate '{"sheet":0}'
    page_layout
    closing_rows
    ;;
text_box)
    # A text box on the first sheet; the book saved once; a second sheet.
    run insert.textBox '{"at":"E3","width":160,"height":60,"text":"Draft"}'
    run home.insertSheet '{}'
    run sheet.activate '{"sheet":0}'
    book=$work/shapes.xlsx
    ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$book\"}}" >/dev/null || fail "save"
    until_reply '{"method":"ui.inspect"}' '"kind":"shape"' "no text box on the grid"
    shape_at=$(inspect "'\"x\":%s,\"y\":%s' % next((o['rect'][0] + o['rect'][2] / 2, o['rect'][1] + o['rect'][3] / 2) for o in r['objects'] if o['kind'] == 'shape')")
    edit_holds() { until_reply '{"method":"ui.inspect"}' "\"textBox\":\\{\"id\":[0-9]+,\"text\":\"$1\"\\}" "$2"; }
    stored() { last_params shape.setText; }
    n=0
    # The box's text selected and typed over with a text of the row's own.
    begin() {
        n=$((n + 1)) text=typed$n
        run sheet.activate '{"sheet":0}'
        click_at "$shape_at" '"count":2'
        edit_holds '[^"]*' "a double click did not edit the text box"
        key A '"ctrl":true'
        typed "$text"
        edit_holds "$text" "typing into the text box"
    }
    row() {
        local way=$1 want=$2 before
        begin
        before=$(stored)
        case $way in
            "a click in the cells") ask '{"method":"ui.cell.click","params":{"cell":"B12"}}' >/dev/null ;;
            *) leave "$way" ;;
        esac
        case $want in
            entered) until_reply '{"method":"engine.journal","params":{}}' "\"command\":\"shape.setText\",\"params\":\\{\"id\":[0-9]+,\"text\":\"$text\"\\}" "$way did not store the text" ;;
            dropped)
                until_reply '{"method":"ui.inspect"}' '"textBox":null' "$way left the edit open"
                [ "$(stored)" = "$before" ] || fail "$way stored $(stored)" ;;
            undone)
                until_reply '{"method":"ui.inspect"}' '"textBox":\{' "$way closed the edit"
                ask '{"method":"ui.inspect"}' | holds -F "\"$text\"" && fail "$way left the typing"
                [ "$(stored)" = "$before" ] || fail "$way stored $(stored)"
                key Escape ;;
            open:*)
                # Open with TEXT (the row's text and what the way typed):
                # what is typed next joins it, a click in the cells stores it.
                local shown=${want#open:}
                shown=${shown//@/$text}
                edit_holds "$shown" "$way closed the edit"
                [ "$(stored)" = "$before" ] || fail "$way stored $(stored) while the edit stays open"
                typed "+"
                edit_holds "$shown\\+" "typing after $way went elsewhere"
                ask '{"method":"ui.cell.click","params":{"cell":"B12"}}' >/dev/null
                until_reply '{"method":"engine.journal","params":{}}' "\"text\":\"$shown\\+\"\\}" "the click after $way" ;;
            *) fail "no outcome $want" ;;
        esac
    }
    for r in "a click in the cells:entered" "Escape:dropped" "Enter:open:@\\\\n" "Tab:open:@\\\\t" "Ctrl+Z:undone" \
             "a ribbon tab:entered" "focus leaves the window:open:@"; do
        row "${r%%:*}" "${r#*:}"
    done
    saving_rows Ctrl+S
    file_view_rows Ctrl+P "the File tab"
    row "a sheet tab" entered
    until_reply '{"method":"document.inspect"}' '"activeSheet":1,' "the sheet tab did not show its sheet"
    closing_rows
    ;;
tab_rename)
    # Two sheets; the book saved once.
    run home.insertSheet '{}'
    run sheet.activate '{"sheet":0}'
    book=$work/tabs.xlsx
    in_file() { printf '"%s"' "$text"; }
    ask "{\"method\":\"app.save\",\"params\":{\"path\":\"$book\"}}" >/dev/null || fail "save"
    n=0
    # The first tab's menu: Rename, the name selected and typed over. (A
    # double click so soon after the last row's would be read as a third
    # and fourth click.)
    begin() {
        n=$((n + 1)) text=Typed$n
        run sheet.activate '{"sheet":0}'
        click_at "$(tab_centre 0)" '"button":"right"'
        local entry
        # The menu is drawn, then placed.
        settle
        rename_entry() {
            entry=$(look role_centre '{"method":"ui.widgets"}' Rename menu_item) || true
            [ -n "$entry" ]
        }
        eventually rename_entry || fail "the tab menu has no Rename"
        click_at "$entry"
        until_reply '{"method":"ui.inspect"}' '"tabRename":"' "Rename did not rename the tab"
        key A '"ctrl":true'
        typed "$text"
        until_reply '{"method":"ui.inspect"}' "\"tabRename\":\"$text\"" "typing into the tab"
    }
    row() {
        local way=$1 want=$2 before
        begin
        before=$(name_now)
        case $way in
            "a click in the cells") ask '{"method":"ui.cell.click","params":{"cell":"C5"}}' >/dev/null ;;
            "another tab") click_at "$(tab_centre 1)" ;;
            *) leave "$way" ;;
        esac
        case $want in
            entered)
                until_reply '{"method":"ui.inspect"}' '"tabRename":null' "$way left the rename open"
                [ "$(name_now)" = "$text" ] || fail "$way: the sheet is named $(name_now), not $text" ;;
            dropped)
                until_reply '{"method":"ui.inspect"}' '"tabRename":null' "$way left the rename open"
                [ "$(name_now)" = "$before" ] || fail "$way renamed the sheet $(name_now)" ;;
            *) fail "no outcome $want" ;;
        esac
    }
    for r in "Enter:entered" "Tab:entered" "Escape:dropped" "a click in the cells:entered" "a ribbon tab:entered" \
             "focus leaves the window:entered"; do
        row "${r%%:*}" "${r#*:}"
    done
    row "another tab" entered
    until_reply '{"method":"document.inspect"}' '"activeSheet":1,' "the other tab did not show its sheet"
    saving_rows Ctrl+S
    file_view_rows "the File tab"
    closing_rows
    ;;
dialog)
    # The Rename Sheet dialog's one text field.
    dialog_name() { inspect "(r['dialog'] or {}).get('values', {}).get('name')"; }
    n=0
    begin() {
        n=$((n + 1)) text=Typed$n
        dialog '{"name":"renameSheet"}'
        settle
        click_at "$(field_at "Name:")"
        key A '"ctrl":true'
        typed "$text"
        until_reply '{"method":"ui.inspect"}' "\"values\":\\{\"name\":\"$text\"\\}" "typing into the dialog's field"
    }
    row() {
        local way=$1 want=$2 before
        begin
        before=$(name_now)
        case $way in
            OK | Cancel | ✕)
                local label=$way
                [ "$way" = OK ] && label="   OK   "
                [ "$way" = Cancel ] && label=" Cancel "
                ask "{\"method\":\"ui.dialog.click\",\"params\":{\"name\":\"$label\"}}" >/dev/null || fail "no $way" ;;
            "a click on its label") ask '{"method":"ui.dialog.click","params":{"name":"Rename Sheet"}}' >/dev/null ;;
            *) leave "$way" ;;
        esac
        case $want in
            entered)
                until_reply '{"method":"ui.inspect"}' '"dialog":null' "$way left the dialog open"
                [ "$(name_now)" = "$text" ] || fail "$way: the sheet is named $(name_now), not $text" ;;
            dropped)
                until_reply '{"method":"ui.inspect"}' '"dialog":null' "$way left the dialog open"
                [ "$(name_now)" = "$before" ] || fail "$way renamed the sheet $(name_now)" ;;
            open)
                # The dialog stays with the text; its OK then renames.
                settle
                [ "$(dialog_name)" = "$text" ] || fail "$way: the field holds $(dialog_name), not $text"
                [ "$(name_now)" = "$before" ] || fail "$way renamed the sheet while the dialog stays"
                ask '{"method":"ui.dialog.click","params":{"name":"   OK   "}}' >/dev/null || fail "no OK after $way"
                until_reply '{"method":"ui.inspect"}' '"dialog":null' "OK after $way"
                [ "$(name_now)" = "$text" ] || fail "OK after $way: the sheet is named $(name_now)" ;;
            *) fail "no outcome $want" ;;
        esac
    }
    for r in OK:entered Enter:entered Escape:dropped Cancel:dropped ✕:dropped Tab:open "a click on its label:open" \
             Ctrl+S:open "focus leaves the window:open"; do
        row "${r%%:*}" "${r#*:}"
    done
    quit_program
    ;;
*) fail "no editor $editor" ;;
esac
echo "leaving the $editor edit: passed"
