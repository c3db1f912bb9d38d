# kg-ppt script with the module toolbar's in-place text field: on a
# waterfall the chart toolbar's column table makes the second column a
# total, and a press on its total row's label opens the label's text field
# in the toolbar's window (under the toolbar, the table's cell having no
# box of its own), its text all selected. Typing replaces it; Ctrl+Left
# goes back a word, Shift+End selects the word, typing replaces it; the
# snapshots show the field with its selection and its caret, the state its text, cursor and
# box; Enter writes the text, which the saved deck holds.
expect_run(ARGS new deck.pptx --slides 1 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type waterfall --at 100,50,600,337.5 EXIT 0)
file(REMOVE text_field.png text_field_selection.png)
file(WRITE text_field.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "generalChart.columnProperties.1.type.total"}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "generalChart.seriesVisibility.total.label"}
{"action": "wait", "ms": 50, "state": true}
{"action": "type", "text": "Net sum"}
{"action": "key", "key": "Left", "ctrl": true}
{"action": "key", "key": "End", "shift": true, "state": true}
{"action": "snapshot", "file": "text_field_selection.png"}
{"action": "type", "text": "total"}
{"action": "snapshot", "file": "text_field.png", "state": true}
{"action": "key", "key": "Enter"}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx text_field.jsonl --out after.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "text field script failed (${rc}):\n${out}\n${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
index_replies("${out}")

# Opened on the label's text, all of it selected, under the toolbar's left
# edge: 200 x 30 px, 2 px below the toolbar's body.
string(JSON _start GET "${_reply_6}" state overlay module_toolbar editing text)
string(LENGTH "${_start}" _start_length)
expect_json(6 "0" state overlay module_toolbar editing selection start)
expect_json(6 "${_start_length}" state overlay module_toolbar editing selection end)
string(JSON _body_left GET "${_reply_6}" state overlay module_toolbar shown rect_px left)
string(JSON _body_bottom GET "${_reply_6}" state overlay module_toolbar shown rect_px bottom)
math(EXPR _top "${_body_bottom} + 2")
math(EXPR _right "${_body_left} + 200")
math(EXPR _bottom "${_top} + 30")
expect_json(6 "${_body_left}" state overlay module_toolbar editing rect_px left)
expect_json(6 "${_top}" state overlay module_toolbar editing rect_px top)
expect_json(6 "${_right}" state overlay module_toolbar editing rect_px right)
expect_json(6 "${_bottom}" state overlay module_toolbar editing rect_px bottom)
# Ctrl+Left before "sum", Shift+End selects it.
expect_json(9 "Net sum" state overlay module_toolbar editing text)
expect_json(9 "sum" state overlay module_toolbar editing selected_text)
expect_json(9 "7" state overlay module_toolbar editing caret)
expect_json(12 "Net total" state overlay module_toolbar editing text)
expect_json(12 "9" state overlay module_toolbar editing caret)
expect_json(14 "" state overlay module_toolbar editing)
expect_json(14 "Net total" state overlay module_toolbar last_press typed)
foreach(_png text_field.png text_field_selection.png)
  if(NOT EXISTS ${_png})
    message(FATAL_ERROR "no snapshot ${_png}")
  endif()
endforeach()

execute_process(COMMAND ${KG_TOOL} charts after.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _label GET "${_charts}" charts 0 document waterfall totalLegendLabel)
if(NOT _label STREQUAL "Net total")
  message(FATAL_ERROR "the saved deck holds the total label '${_label}'")
endif()

# Typing into a control whose press opens no text field fails with
# no_text_field and changes nothing: a command cell of the column table
# (it would make column 1 a total) and a panel are not pressed, a list
# without a field is closed unchosen. The deck after them is the deck
# before, with no undo entry.
file(WRITE no_field.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "deck"}
{"action": "toolbar", "control": "generalChart.columnProperties.1.type.total", "type": "x"}
{"action": "toolbar", "control": "generalChart.seriesVisibility", "type": "x"}
{"action": "toolbar", "control": "generalChart.quickStyle.fontFamily", "type": "Arial"}
{"action": "wait", "ms": 50}
{"action": "deck"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx no_field.jsonl --out no_field.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# (The decks' documents hold semicolons: the replies are read one by one.)
foreach(_line 4 5 6)
  output_reply(${_line} _r)
  string(JSON _code ERROR_VARIABLE _none GET "${_r}" error code)
  if(NOT _code STREQUAL "no_text_field")
    message(FATAL_ERROR "line ${_line} did not fail with no_text_field:\n${_r}\n${err}")
  endif()
endforeach()
output_reply(3 _r)
string(JSON _before GET "${_r}" deck)
output_reply(8 _r)
string(JSON _after GET "${_r}" deck)
if(NOT _before STREQUAL _after)
  message(FATAL_ERROR "typing into no text field changed the deck:\n${_before}\n${_after}")
endif()
