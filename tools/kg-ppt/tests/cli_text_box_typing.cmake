# kg-ppt script typing into a chart's free text box: after a pause the box
# is laid out again for the typed text (its shape grows to the lines the
# chart wraps it into) while the edit goes on; Escape leaves the text and
# stores it: the document holds the typed text and the chart is drawn from
# it, the box at the height of its four lines.
include(${CMAKE_CURRENT_LIST_DIR}/text_box_deck.cmake)
write_text_box_deck()

# The box is drawn at (439.9, 100.7) pt, 90 x 15; the long text wraps into
# four lines of it.
file(WRITE typing.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 450, "y": 105}
{"action": "double_click", "x": 450, "y": 105, "state": true}
{"action": "wait", "ms": 400}
{"action": "key", "key": "A", "ctrl": true}
{"action": "type", "text": "A much longer note that has to wrap over several lines", "state": true}
{"action": "wait", "ms": 400, "state": true}
{"action": "key", "key": "Escape", "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx typing.jsonl --out typed.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "typing script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")

list(GET _replies 4 _begun)
string(JSON _h GET "${_begun}" state text_edit session box_pt 3)
if(NOT _h EQUAL 15 OR NOT _begun MATCHES "text edit: textBox-n1 follows its typing for the layout")
  message(FATAL_ERROR "the edit of the text box did not begin its layout: ${_begun}")
endif()
# Typed, not yet paused: no layout.
list(GET _replies 7 _typed)
string(JSON _h GET "${_typed}" state text_edit session box_pt 3)
if(NOT _h EQUAL 15 OR _typed MATCHES "laid out again")
  message(FATAL_ERROR "the box was laid out before the pause: ${_typed}")
endif()
list(GET _replies 8 _paused)
string(JSON _h GET "${_paused}" state text_edit session box_pt 3)
string(JSON _w GET "${_paused}" state text_edit session box_pt 2)
if(NOT _h EQUAL 60 OR NOT _w EQUAL 90
   OR NOT _paused MATCHES "textBox-n1 laid out at [0-9.]+, [0-9.]+, 90.00 x 60.00 \\(was [0-9.]+, [0-9.]+, 90.00 x 15.00\\)"
   OR NOT _paused MATCHES "laid out again while typing \\([0-9]+ ms, 0 shapes beside it until the edit ends\\)")
  message(FATAL_ERROR "the pause did not lay the box out for the typed text: ${_paused}")
endif()
list(GET _replies 9 _escape)
if(NOT _escape MATCHES "textBox-n1 of pptcom:[0-9a-f-]+ stored \\([0-9]+ writes; the text was left\\)")
  message(FATAL_ERROR "leaving the text did not store it: ${_escape}")
endif()

execute_process(COMMAND ${KG_TOOL} charts typed.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _text GET "${_charts}" charts 0 document multilines 0 text)
if(NOT _text STREQUAL "A much longer note that has to wrap over several lines")
  message(FATAL_ERROR "the stored text box holds: ${_text}")
endif()
# The box's shape has the height the document draws for its four lines.
execute_process(COMMAND ${KG_TOOL} dump typed.pptx OUTPUT_VARIABLE _dump RESULT_VARIABLE rc)
string(FIND "${_dump}" "\"name\": \"textBox-n1\"" _at)
math(EXPR _from "${_at} - 1200")
string(SUBSTRING "${_dump}" ${_from} 1200 _before)
string(REGEX MATCHALL "\"height\": [0-9.]+" _heights "${_before}")
list(GET _heights -1 _height)
if(_at LESS 0 OR NOT _height STREQUAL "\"height\": 60.0")
  message(FATAL_ERROR "the text box's shape after the store: ${_height}")
endif()
