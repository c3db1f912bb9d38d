# kg-ppt script of a value axis' maximum dragged into the data of a line
# chart (data up to 25): the move is refused, and the refusal is reported
# with the drag and painted beside the pointer; dragged up again the bound
# is taken and the refusal is gone. The release writes the last bound taken.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type line --at 100,50,600,337.5 EXIT 0)

# The maximum's handle lies at 182.7, 62 pt; one slide point is one pixel
# here, and the pill stands 14 px right of and below the pointer.
file(WRITE bound.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "mouse_down", "x": 182.7, "y": 62}
{"action": "pointer", "x": 182.7, "y": 90}
{"action": "pointer", "x": 182.7, "y": 250, "state": true}
{"action": "snapshot", "colours_at": [[200, 273]]}
{"action": "pointer", "x": 182.7, "y": 30, "state": true}
{"action": "mouse_up", "x": 182.7, "y": 30}
{"action": "wait", "ms": 600}
]=])
run_drag(deck.pptx bound.jsonl dragged.pptx)
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
list(GET _replies 5 _refused)
string(JSON _refusal GET "${_refused}" state overlay drag refusal)
string(JSON _label GET "${_refused}" state overlay drag bound_label text)
if(NOT _refusal STREQUAL "max would clip data" OR NOT _label STREQUAL "25")
  message(FATAL_ERROR "the refused move is not reported (${_refusal}, the bound at ${_label}):\n${_refused}")
endif()
list(GET _replies 6 _shot)
string(JSON _pill GET "${_shot}" colours 0)
if(NOT _pill MATCHES "^#[0-4][0-9A-F][0-4][0-9A-F][0-4][0-9A-F]$")
  message(FATAL_ERROR "no refusal pill beside the pointer (${_pill}): ${_shot}")
endif()
list(GET _replies 7 _taken)
string(JSON _refusal TYPE "${_taken}" state overlay drag refusal)
if(NOT _refusal STREQUAL "NULL")
  message(FATAL_ERROR "a bound taken still shows the refusal:\n${_taken}")
endif()
deck_charts(_charts dragged.pptx)
string(JSON _max GET "${_charts}" charts 0 document axes left labels customMax)
if(NOT _max GREATER 25)
  message(FATAL_ERROR "the release did not write the bound taken: ${_max}")
endif()
