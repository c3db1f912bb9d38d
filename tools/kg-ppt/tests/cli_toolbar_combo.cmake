# kg-ppt script with an editable combo of the module toolbar: a scatter
# chart's data label shows its toolbar, whose size list ("10 pt ▾") opens
# as a combo: its field over the item, holding the item's title all
# selected, the list of sizes under it. A typed size and Enter write that
# size; a second time Down highlights the first row and Enter picks it; a
# third time a text that is no number writes nothing, and Escape closes
# the combo without a change. The snapshot shows the field and the list.
expect_run(ARGS new deck.pptx --slides 1 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type scatter --at 100,50,600,337.5 EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} annotations.dataLabels.visible.0=true EXIT 0)
file(REMOVE combo.png)
# The first point's label (dataLabel-0-0) is centred at 312.7, 224.9.
file(WRITE combo.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 312.7, "y": 224.9}
{"action": "wait", "ms": 50, "state": true}
{"action": "toolbar", "control": "scatterDataLabel.fontSize"}
{"action": "snapshot", "file": "combo.png", "state": true}
{"action": "type", "text": "12.5"}
{"action": "key", "key": "Enter"}
{"action": "wait", "ms": 50, "state": true}
{"action": "toolbar", "control": "scatterDataLabel.fontSize"}
{"action": "key", "key": "Down"}
{"action": "key", "key": "Enter"}
{"action": "wait", "ms": 50, "state": true}
{"action": "toolbar", "control": "scatterDataLabel.fontSize"}
{"action": "type", "text": "big"}
{"action": "key", "key": "Enter"}
{"action": "wait", "ms": 50, "state": true}
{"action": "toolbar", "control": "scatterDataLabel.fontSize"}
{"action": "key", "key": "Escape"}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx combo.jsonl --out after.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "combo script failed (${rc}):\n${out}\n${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
index_replies("${out}")

# The field covers the size item (as wide as it), the list is open.
set(_item "")
string(JSON _boxes GET "${_reply_4}" state overlay module_toolbar controls_px)
string(JSON _count LENGTH "${_boxes}")
math(EXPR _last "${_count} - 1")
foreach(_i RANGE ${_last})
  string(JSON _id GET "${_boxes}" ${_i} id)
  if(_id STREQUAL "scatterDataLabel.fontSize")
    string(JSON _item_left GET "${_boxes}" ${_i} left)
    string(JSON _item_right GET "${_boxes}" ${_i} right)
  endif()
endforeach()
expect_json(6 "ON" state overlay module_toolbar editing combo)
expect_json(6 "10 pt" state overlay module_toolbar editing selected_text)
expect_json(6 "${_item_left}" state overlay module_toolbar editing rect_px left)
expect_json(6 "${_item_right}" state overlay module_toolbar editing rect_px right)
expect_json(6 "KorvagraphKitMenu" state overlay module_toolbar choosing class)
expect_json(6 "4 pt" state overlay module_toolbar choosing items 0 label)
# Typed, then picked, then refused; Escape leaves nothing open.
expect_json(9 "12.5" state overlay module_toolbar last_press typed)
expect_json(9 "2" state overlay module_toolbar last_press writes)
expect_json(9 "" state overlay module_toolbar editing)
expect_json(13 "0" state overlay module_toolbar last_press option)
expect_json(17 "no command for this selection" state overlay module_toolbar last_press error)
expect_json(17 "big" state overlay module_toolbar last_press typed)
expect_json(20 "" state overlay module_toolbar editing)
expect_json(20 "" state overlay module_toolbar choosing)
if(NOT EXISTS combo.png)
  message(FATAL_ERROR "no snapshot combo.png")
endif()

# The saved label holds the picked size (4 pt), after the typed one.
execute_process(COMMAND ${KG_TOOL} charts after.pptx OUTPUT_VARIABLE _after RESULT_VARIABLE rc)
string(JSON _size GET "${_after}" charts 0 document scatter dataLabels overrides 0 fontSize)
if(NOT _size EQUAL 4)
  message(FATAL_ERROR "the saved label has font size ${_size}")
endif()
