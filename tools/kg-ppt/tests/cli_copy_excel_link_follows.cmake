# A chart linked to a workbook range, copied with the host's copy and paste
# (the copy keeps the chart's id and its link), with a running (simulated)
# spreadsheet application: the selected copy is updated through the
# automation's ExcelLink, which gives it an id of its own, and the reply
# shows the data written into the copy, not the original's; the next value
# comes in with the ribbon's Update, into the copy again. The original
# keeps its data and its id.
get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/shared_id_copies.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
file(REMOVE deck.pptx updated.pptx book.xlsx)
file(COPY_FILE "${_root}/src-pptx-com-addin/excel-link/tests/data/calc_linked_book.xlsx" book.xlsx)
expect_run(ARGS new deck.pptx --slides 2 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,400,225 EXIT 0)
deck_charts(_charts deck.pptx)
string(JSON _ref GET "${_charts}" charts 0 chart_ref)
string(REPLACE "pptcom:" "" _id "${_ref}")
expect_run(ARGS link deck.pptx ${_ref} book.xlsx Data!A1:D4 EXIT 0)
chart_on(_linked deck.pptx 1)

string(CONFIGURE [=[
{"action": "excel", "do": "open", "file": "book.xlsx"}
{"action": "excel", "do": "type", "cell": "Data!B2", "value": 4321}
{"action": "call", "method": "ExcelLink", "request": {"chart_ref": "@_ref@", "command": "update"}}
{"action": "wait", "ms": 50}
{"action": "excel", "do": "type", "cell": "Data!B3", "value": 555}
{"action": "press", "control": "kgXlUpdate"}
{"action": "wait", "ms": 50}
]=] _updates @ONLY)
file(WRITE updated.jsonl "${_copied}${_updates}")
run_script(deck.pptx updated.jsonl updated.pptx _out)
index_replies("${_out}")
string(JSON _replied GET "${_reply_11}" reply seriesData)
string(JSON _replied_b2 GET "${_replied}" 1 1)
if(NOT _replied_b2 EQUAL 4321)
  message(FATAL_ERROR "ExcelLink's reply does not show the copy it updated: ${_replied}")
endif()
chart_on(_original updated.pptx 1)
chart_on(_copy updated.pptx 2)
string(JSON _copy_b2 GET "${_copy_data}" 1 1)
string(JSON _copy_b3 GET "${_copy_data}" 1 2)
if(NOT _original_id STREQUAL _id OR NOT _original_data STREQUAL _linked_data)
  message(FATAL_ERROR "the original changed: ${_original_id} ${_original_data}")
endif()
if(_copy_id STREQUAL _id OR NOT _copy_b2 EQUAL 4321 OR NOT _copy_b3 EQUAL 555)
  message(FATAL_ERROR "the copy did not take both updates under its own id: ${_copy_id} ${_copy_data}")
endif()
