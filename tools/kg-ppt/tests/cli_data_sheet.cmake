# The data sheet as a user works it, with the add-in loaded and the
# simulated data-sheet program in place of korvagraph-data (the test mode's
# settings name it): a chart's data is opened there, the user's edit comes
# back into the chart with its sheet cells, one undo restores the data; the
# data sheet is closed and toggled open again; a program whose pipe breaks
# is replaced at the next opening. Each state call asks the program and
# waits for its answer, which arrives after the lines it sent before, so the
# script depends on no timing; a wait of 0 ms lets the edit be written.
include(${CMAKE_CURRENT_LIST_DIR}/data_sheet_script.cmake)
# The simulated program, chosen: kg-ppt starts the real one unless told.
set(ENV{KG_PPT_DATA_SHEET} sim)
file(REMOVE_RECURSE ds.pptx ds_out.pptx ds_broken.pptx helper.log home)
expect_run(ARGS new ds.pptx --slides 1 EXIT 0)
execute_process(COMMAND ${KG_TOOL} insert ds.pptx --slide 1 --type stackedBar
                RESULT_VARIABLE rc OUTPUT_VARIABLE _inserted)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "insert failed: exit ${rc}")
endif()
string(JSON _ref GET "${_inserted}" chart_ref)
set(_plan "${CMAKE_CURRENT_BINARY_DIR}/plan.json")
file(WRITE plan.json "{\"edits\": [{\"seriesData\": [[\"\", \"North\", \"South\"], [\"Sales\", 7, 9]], \"sheet\": {\"version\": 1, \"cells\": {\"B2\": {\"formula\": \"=3+4\", \"value\": 7}}}}]}")

file(WRITE edit.jsonl "{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref}\"}}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
{\"action\": \"wait\", \"ms\": 0}
{\"action\": \"call\", \"method\": \"GetGridSheetState\"}
{\"action\": \"call\", \"method\": \"GetChartDocument\", \"request\": {\"chart_ref\": \"${_ref}\"}}
{\"action\": \"save\"}
{\"action\": \"undo\"}
{\"action\": \"call\", \"method\": \"GetChartDocument\", \"request\": {\"chart_ref\": \"${_ref}\"}}
{\"action\": \"call\", \"method\": \"CloseGridSheet\"}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
{\"action\": \"call\", \"method\": \"ToggleGridSheet\", \"request\": {\"chart_ref\": \"${_ref}\"}}
")
run_data_sheet_script(ds.pptx edit.jsonl ds_out.pptx ENV KG_SIM_DATA_SHEET_PLAN=${CMAKE_CURRENT_BINARY_DIR}/plan.json
                      KG_SIM_DATA_SHEET_LOG=${CMAKE_CURRENT_BINARY_DIR}/helper.log)
# Lines the link's threads log land in the reply of whichever action ran
# then: out_has(<regex>) looks for them in the whole output.
function(out_has regex)
  if(NOT out MATCHES "${regex}")
    message(FATAL_ERROR "the output has no ${regex}:\n${out}\n${err}")
  endif()
endfunction()
# A cold start with the first place, the open logged.
line_is(1 "\"cold\":true.*\"open\":true.*\"place\":\\[[0-9]+,[0-9]+,1280,820\\].*\"switch\":false")
line_is(1 "data sheet helper started: .*kg-sim-data-sheet \\(pid [0-9]+, opengl\\)")
line_is(1 "data sheet: open of pptcom:[^ ]+ sent \\(cold true, place first\\)")
# The program is ready, shows the chart and answers with its grid; the
# edit it sent waits.
out_has("data sheet helper ready: pid [0-9]+, window 0x[0-9a-f]+")
line_is(2 "\"change_waiting\":true,\"changes\":1")
line_is(2 "\"sheet\":\\{\"cells\":\\[\\[\"\",\"North\",\"South\"\\]")
line_is(2 "\"showing\":\"pptcom:")
# Written: one undo entry of its own, the session counts it.
line_is(4 "\"change_waiting\":false")
line_is(4 "\"last_write\":\\{\"chart_ref\":\"pptcom:[^\"]+\",[^}]*\"error\":null,[^}]*\"joined\":false,[^}]*\"seq\":1")
line_is(4 "\"session\":\\{\"chart_ref\":\"pptcom:[^\"]+\",\"epoch\":[0-9]+,\"helper_ref\":\"pptcom:[^\"]+\",\"writes\":1\\}")
line_is(5 "\"seriesData\":\\[\\[\"\",\"North\",\"South\"\\],\\[\"Sales\",7,9\\]\\]")
line_is(5 "\"sheetCells\":\\{\"cells\":\\{\"B2\":\\{\"formula\":\"=3\\+4\",\"value\":7\\}\\},\"version\":1\\}")
line_is(7 "\"undone\":true")
line_is(8 "\"seriesData\":\\[\\[\"\",\"Q1\",\"Q2\",\"Q3\"\\],\\[\"Series 1\",10,20,15\\]")
line_is(9 "\"closed\":true")
line_is(9 "data sheet: close sent")
out_has("data sheet: window hidden \\(pptcom:[^ ]+, close\\)")
line_is(10 "\"last_closed\":\\{\"at_ms\":[0-9.e+]+,\"chart_ref\":\"pptcom:[^\"]+\",\"why\":\"close\"\\}")
line_is(10 "\"showing\":null")
# The toggle opens the hidden window again in the running program.
line_is(11 "\"cold\":false.*\"open\":true.*\"switch\":false")

# A request without a chart is refused; the aliases answer as their names.
expect_run(ARGS call ds.pptx OpenGridSheet "{}" EXIT 1 STDOUT "chart_ref is required")
expect_run(ARGS call ds.pptx ToggleGridSheet "{\"chart_ref\": 5}" EXIT 1 STDOUT "invalid_args")
expect_run(ARGS call ds.pptx CloseDataSheet EXIT 0 STDOUT "\"closed\": false")
expect_run(ARGS call ds.pptx GetGridSheetState EXIT 0 STDOUT "\"exists\": false")

# The saved deck holds the data as the undo left it.
execute_process(COMMAND ${KG_TOOL} call ds_out.pptx GetChartDocument "{\"chart_ref\": \"${_ref}\"}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE _doc)
if(NOT _doc MATCHES "\"Series 1\",[\n ]*10,[\n ]*20,[\n ]*15")
  message(FATAL_ERROR "the deck after undo: ${_doc}")
endif()
# The program received the owner, the open with the chart and its title,
# the queries, the close, a second open.
file(READ helper.log _helper)
foreach(_want "\"type\":\"owner\"" "\"title\":\"[^\"]* - Data\",\"type\":\"open\"" "\"type\":\"query\"" "\"type\":\"close\"")
  if(NOT _helper MATCHES "${_want}")
    message(FATAL_ERROR "the program did not receive ${_want}:\n${_helper}")
  endif()
endforeach()

# Without undo the saved deck has the edit and its sheet cells.
file(WRITE keep.jsonl "{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref}\"}}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
{\"action\": \"wait\", \"ms\": 0}
{\"action\": \"save\"}
")
run_data_sheet_script(ds.pptx keep.jsonl ds_kept.pptx ENV KG_SIM_DATA_SHEET_PLAN=${CMAKE_CURRENT_BINARY_DIR}/plan.json)
execute_process(COMMAND ${KG_TOOL} call ds_kept.pptx GetChartDocument "{\"chart_ref\": \"${_ref}\"}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE _doc)
if(NOT _doc MATCHES "\"Sales\",[\n ]*7,[\n ]*9[\n ]*\\]" OR NOT _doc MATCHES "\"sheetCells\"")
  message(FATAL_ERROR "the kept deck: ${_doc}")
endif()

# A program that ends when the chart arrives: its pipe breaks, the state
# waits no longer than that, and the next opening starts a new program.
file(WRITE broken.json "{\"mode\": \"exit_on_open\"}")
file(WRITE broken.jsonl "{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref}\"}}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref}\"}}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
")
run_data_sheet_script(ds.pptx broken.jsonl ds_broken.pptx ENV KG_SIM_DATA_SHEET_PLAN=${CMAKE_CURRENT_BINARY_DIR}/broken.json)
line_is(1 "\"cold\":true")
out_has("its pipe closed \\(the helper ended\\)")
line_is(2 "\"sheet\":null")
line_is(3 "\"cold\":true")
line_is(3 "data sheet helper started: .*\\(pid [0-9]+, opengl\\)")

# Selecting a chart starts the program hidden ahead of use; Ctrl+Shift+D
# opens the selected chart's data; selecting another chart switches the
# open data sheet to it (the sync tick's data-sheet step), in its window's
# place.
expect_run(ARGS new two.pptx --slides 2 EXIT 0)
foreach(_slide 1 2)
  execute_process(COMMAND ${KG_TOOL} insert two.pptx --slide ${_slide} --type stackedBar
                  RESULT_VARIABLE rc OUTPUT_VARIABLE _inserted)
  string(JSON _ref${_slide} GET "${_inserted}" chart_ref)
endforeach()
file(WRITE follow.jsonl "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"key\", \"key\": \"D\", \"ctrl\": true, \"shift\": true}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
{\"action\": \"slide\", \"index\": 2}
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
")
run_data_sheet_script(two.pptx follow.jsonl two_out.pptx)
line_is(1 "data sheet helper: preloading \\(hidden\\)")
out_has("data sheet: open of ${_ref1} sent \\(cold (true|false), place first\\)")
line_is(3 "\"showing\":\"${_ref1}\"")
out_has("data sheet: switch to ${_ref2} sent \\(cold false, place kept\\)")
line_is(6 "\"session\":\\{\"chart_ref\":\"${_ref2}\",\"epoch\":null,\"helper_ref\":\"${_ref2}\",\"writes\":0\\}")
line_is(6 "\"showing\":\"${_ref2}\"")
line_is(6 "\"last_open\":\\{[^}]*\"placed_from\":\"kept\"[^}]*\"switch\":true")

# The module toolbar's "Data" button opens the selected chart's data.
file(WRITE button.jsonl "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"toolbar\", \"control\": \"generalChart.data\"}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
")
run_data_sheet_script(two.pptx button.jsonl two_button.pptx)
line_is(2 "data sheet: open of ${_ref1} sent")
line_is(3 "\"showing\":\"${_ref1}\"")

# Disconnection ends the program and waits for its pipe threads: the
# reader's last line is in the log before "disconnected", the log's last
# line; a home folder kg-ppt made for the run is gone once it has exited
# (nothing wrote into it after it was removed).
file(REMOVE_RECURSE own_home own_tmp)
file(MAKE_DIRECTORY own_tmp)
file(WRITE close.jsonl "{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref}\"}}
{\"action\": \"call\", \"method\": \"CloseDataSheet\"}
")
run_data_sheet_script(ds.pptx close.jsonl ds_closed.pptx ENV KORVAGRAPH_EVAL=1
                      KORVAGRAPH_HOME=${CMAKE_CURRENT_BINARY_DIR}/own_home)
file(STRINGS own_home/logs/pptx-com-addin.log _log)
list(GET _log -1 _last)
list(FILTER _log INCLUDE REGEX "its pipe closed \\(the helper ended\\)")
if(NOT _last MATCHES " disconnected$" OR NOT _log)
  file(READ own_home/logs/pptx-com-addin.log _whole)
  message(FATAL_ERROR "the log does not end with the pipe closed, then disconnected:\n${_whole}")
endif()
run_data_sheet_script(ds.pptx close.jsonl ds_closed.pptx ENV TMPDIR=${CMAKE_CURRENT_BINARY_DIR}/own_tmp)
file(GLOB _left own_tmp/*)
if(_left)
  message(FATAL_ERROR "left in the temporary folder after the run: ${_left}")
endif()
