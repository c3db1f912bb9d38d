# The data sheet of a pasted copy that shares its chart's id (the real
# program in PowerPoint-host mode, under SDL's dummy video driver): a value
# is being typed there when a toolbar edit of the selected copy gives the
# copy an id of its own. The data sheet stays on the copy (no switch, which
# would send the typed value with the shared id to the original), and that
# value and the next one both land in the copy; the original keeps its data.
unset(ENV{KG_PPT_DATA_SHEET})
include(${CMAKE_CURRENT_LIST_DIR}/data_sheet_script.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/shared_id_copies.cmake)
file(REMOVE_RECURSE deck.pptx followed.pptx config)
set(_env SDL_VIDEODRIVER=dummy CELLFORGE_CONTROL_PORT=0 XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/config)
expect_run(ARGS new deck.pptx --slides 2 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,400,225 EXIT 0)
deck_charts(_charts deck.pptx)
string(JSON _ref GET "${_charts}" charts 0 chart_ref)
string(REPLACE "pptcom:" "" _id "${_ref}")

# The copy on slide 2 stays selected after the paste. Cell C2 is the second
# series' first value, C3 its second.
string(CONFIGURE [=[
{"action": "call", "method": "OpenDataSheet", "request": {"chart_ref": "@_ref@"}}
{"action": "settle", "ms": 120000, "until": {"method": "GetDataSheetState", "holds": {"/showing": "@_ref@", "/sheet/chart_ref": "@_ref@", "/visible": true}}}
{"action": "data_sheet", "method": "ui.cell.click", "params": {"cell": "C2"}}
{"action": "data_sheet", "method": "ui.text", "params": {"text": "41"}}
{"action": "toolbar", "control": "generalChart.chartType", "choose": "Line"}
{"action": "wait", "ms": 50}
{"action": "data_sheet", "method": "ui.key", "params": {"key": "Enter"}}
{"action": "data_sheet", "method": "ui.cell.click", "params": {"cell": "C3"}}
{"action": "data_sheet", "method": "ui.text", "params": {"text": "42"}}
{"action": "data_sheet", "method": "ui.key", "params": {"key": "Enter"}}
{"action": "settle", "ms": 120000, "until": {"method": "GetDataSheetState", "holds": {"/change_waiting": false, "/sheet/cells/2/2": 42.0}}}
]=] _edits @ONLY)
file(WRITE followed.jsonl "${_copied}${_edits}")
run_data_sheet_script(deck.pptx followed.jsonl followed.pptx ENV ${_env})
chart_on(_original followed.pptx 1)
chart_on(_copy followed.pptx 2)
string(JSON _original_c2 GET "${_original_data}" 2 1)
string(JSON _original_c3 GET "${_original_data}" 2 2)
string(JSON _copy_c2 GET "${_copy_data}" 2 1)
string(JSON _copy_c3 GET "${_copy_data}" 2 2)
if(NOT _original_id STREQUAL _id OR NOT _original_type STREQUAL "stackedBar" OR NOT _original_c2 EQUAL 15 OR
   NOT _original_c3 EQUAL 10)
  message(FATAL_ERROR "the original changed: ${_original_id} ${_original_type} ${_original_data}")
endif()
if(_copy_id STREQUAL _id OR NOT _copy_type STREQUAL "line" OR NOT _copy_c2 EQUAL 41 OR NOT _copy_c3 EQUAL 42)
  message(FATAL_ERROR "the copy did not take both values under its own id: ${_copy_id} ${_copy_type} ${_copy_data}")
endif()
if(out MATCHES "data sheet: switch to")
  message(FATAL_ERROR "the data sheet switched to the copy it shows as if to another chart:\n${out}")
endif()
