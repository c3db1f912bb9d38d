# The data sheet as the add-in starts it for a user: the real program
# korvagraph-data in PowerPoint-host mode (under SDL's dummy video driver)
# in place of the simulated one. A chart's data is opened; the user's edits
# (the test mode's list, played once the chart is shown) type 42 into a
# value cell and "x" over the corner, a cell of the chart's layout: the
# value reaches the chart and the saved deck, the corner is refused with its
# notice, and the changes arrive numbered; a second chart is switched to and
# the data sheet closed. The program's frames run on its
# own clock: the script lets half a second of wall-clock time pass (settle)
# three times and checks the last answer.
file(REMOVE_RECURSE real.pptx real_out.pptx home)
expect_run(ARGS new real.pptx --slides 1 EXIT 0)
execute_process(COMMAND ${KG_TOOL} insert real.pptx --slide 1 --type stackedBar
                RESULT_VARIABLE rc OUTPUT_VARIABLE _inserted)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "insert failed: exit ${rc}")
endif()
string(JSON _ref GET "${_inserted}" chart_ref)
file(WRITE edits.json "[{\"id\": \"cell.set\", \"args\": {\"cell\": \"C2\", \"input\": \"42\"}},
 {\"id\": \"cell.set\", \"args\": {\"cell\": \"A1\", \"input\": \"x\"}}]")
file(WRITE real.jsonl "{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref}\"}}
{\"action\": \"settle\", \"ms\": 500}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
{\"action\": \"settle\", \"ms\": 500}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
{\"action\": \"settle\", \"ms\": 500}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
{\"action\": \"wait\", \"ms\": 0}
{\"action\": \"save\"}
")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy KG_PPT_DATA_SHEET=real
                        KG_DATA_SHEET_EDITS=${CMAKE_CURRENT_BINARY_DIR}/edits.json
                        ${KG_TOOL} script real.pptx real.jsonl --out real_out.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed: exit ${rc}\n${out}\n${err}")
endif()
drop_perf_log_lines(out)
string(REPLACE ";" "," out "${out}")
string(REPLACE "\n" ";" _lines "${out}")
function(line_is n regex)
  set(_line "")
  foreach(_each IN LISTS _lines)
    if(_each MATCHES "\"line\":${n}[,}]")
      set(_line "${_each}")
    endif()
  endforeach()
  if(NOT _line MATCHES "${regex}")
    message(FATAL_ERROR "reply ${n} does not match ${regex}:\n${_line}\n\nall:\n${out}\n${err}")
  endif()
endfunction()
if(NOT out MATCHES "data sheet helper started: [^ ]*korvagraph-data \\(pid [0-9]+, opengl\\)")
  message(FATAL_ERROR "the real program did not start:\n${out}\n${err}")
endif()
if(NOT out MATCHES "data sheet helper ready: pid [0-9]+")
  message(FATAL_ERROR "the real program did not say it is ready:\n${out}\n${err}")
endif()
# The program shows the chart, holds the typed value, refused the corner.
line_is(7 "\"showing\":\"${_ref}\"")
line_is(7 "\"sheet\":\\{\"cells\":\\[\\[null,\"Series 1\",\"Series 2\"\\],\\[\"Q1\",10.0,42.0\\]")
line_is(7 "\"notice\":\"This cell is part of the chart's layout and can't be changed here.\"")
line_is(7 "\"visible\":true")
# Numbered: the value went out as 1; the refused corner's undo as 2, with
# the same data.
line_is(7 "\"last_write\":\\{\"chart_ref\":\"${_ref}\",[^}]*\"error\":null,[^}]*\"seq\":2")
line_is(7 "\"errors\":\\[\\]")

# The saved deck holds the value (the grid row Q1 is the charts first
# category, C2 its second series); the corner kept its label.
execute_process(COMMAND ${KG_TOOL} call real_out.pptx GetChartDocument "{\"chart_ref\": \"${_ref}\"}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE _doc)
if(NOT _doc MATCHES "\"Series 2\",[\n ]*42,[\n ]*10,[\n ]*25" OR NOT _doc MATCHES "\"seriesData\": \\[[\n ]*\\[[\n ]*\"\",")
  message(FATAL_ERROR "the saved deck: ${_doc}")
endif()

# Ctrl+Shift+D opens the selected chart's data in the preloaded program;
# selecting the chart of slide 2 switches the shown data sheet to it, whose
# grid the program then reports; closing hides it with why "close".
expect_run(ARGS new two.pptx --slides 2 EXIT 0)
foreach(_slide 1 2)
  execute_process(COMMAND ${KG_TOOL} insert two.pptx --slide ${_slide} --type stackedBar
                  RESULT_VARIABLE rc OUTPUT_VARIABLE _inserted)
  string(JSON _ref${_slide} GET "${_inserted}" chart_ref)
endforeach()
file(WRITE switch.jsonl "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"key\", \"key\": \"D\", \"ctrl\": true, \"shift\": true}
{\"action\": \"settle\", \"ms\": 500}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
{\"action\": \"slide\", \"index\": 2}
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"settle\", \"ms\": 500}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
{\"action\": \"call\", \"method\": \"CloseGridSheet\"}
{\"action\": \"settle\", \"ms\": 500}
{\"action\": \"call\", \"method\": \"GetDataSheetState\"}
")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy KG_PPT_DATA_SHEET=real
                        ${KG_TOOL} script two.pptx switch.jsonl --out two_out.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed: exit ${rc}\n${out}\n${err}")
endif()
drop_perf_log_lines(out)
string(REPLACE ";" "," out "${out}")
string(REPLACE "\n" ";" _lines "${out}")
line_is(4 "\"sheet\":\\{\"cells\":\\[\\[null,[^}]*\"chart_ref\":\"${_ref1}\"")
line_is(4 "\"showing\":\"${_ref1}\"")
line_is(8 "\"sheet\":\\{\"cells\":\\[\\[null,\"Series 1\",\"Series 2\"\\],\\[\"Q1\",10.0,15.0\\][^}]*\"chart_ref\":\"${_ref2}\"")
line_is(8 "\"showing\":\"${_ref2}\"")
line_is(11 "\"last_closed\":\\{[^}]*\"chart_ref\":\"${_ref2}\",\"why\":\"close\"\\}")
line_is(11 "\"sheet\":\\{[^}]*\"chart_ref\":null[^}]*\"visible\":false")
line_is(11 "\"errors\":\\[\\]")
