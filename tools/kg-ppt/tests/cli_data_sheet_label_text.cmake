# A date or a percentage typed as a category or series name in a chart's
# data sheet (the real program in PowerPoint-host mode, under SDL's dummy
# video driver) names it on the chart as the sheet shows it, not by the
# number the cell holds; a value stays a number, and the categories of a
# date axis keep their serial days, which that axis writes as dates.
unset(ENV{KG_PPT_DATA_SHEET})
include(${CMAKE_CURRENT_LIST_DIR}/data_sheet_script.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
file(REMOVE_RECURSE labels.pptx labels_out.pptx config)
set(_env SDL_VIDEODRIVER=dummy CELLFORGE_CONTROL_PORT=0 XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/config)
expect_run(ARGS new labels.pptx --slides 2 EXIT 0)
set(_slide 1)
foreach(_type stackedBar line)
  execute_process(COMMAND ${KG_TOOL} insert labels.pptx --slide ${_slide} --type ${_type}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE _inserted)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "insert failed: exit ${rc}")
  endif()
  string(JSON _ref${_slide} GET "${_inserted}" chart_ref)
  math(EXPR _slide "${_slide} + 1")
endforeach()
expect_run(ARGS set labels.pptx ${_ref2} axes.bottom.labels.dateFormat.treatAsDate=true EXIT 0)

set(_script "")
set(_n 0)
set(_held "")
macro(cell_set cell input)
  add_line("{\"action\": \"data_sheet\", \"method\": \"command\", \"params\": {\"command\": \"cell.set\", \"params\": {\"cell\": \"${cell}\", \"input\": \"${input}\"}}}")
endmacro()
macro(settle_until method request holds)
  add_line("{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"${method}\", \"request\": ${request}, \"holds\": {${holds}}}}")
  list(APPEND _held ${_n})
endmacro()

# Both charts' sheets are their data turned: A2 is the first category
# (seriesData/0/1), B1 the first series' name (seriesData/1/0), B2 its
# first value.
add_line("{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref1}\"}}")
settle_until(GetDataSheetState "{}" "\"/showing\": \"${_ref1}\", \"/sheet/chart_ref\": \"${_ref1}\"")
cell_set(A2 "1/2/2026")
cell_set(B1 "25%")
cell_set(B2 "30%")
settle_until(GetChartDocument "{\"chart_ref\": \"${_ref1}\"}"
             "\"/document/seriesData/0/1\": \"1/2/2026\", \"/document/seriesData/1/0\": \"25%\", \"/document/seriesData/1/1\": 0.3")
# The line chart's category axis writes dates: its category keeps the
# serial; a series name is no category and shows as typed.
add_line("{\"action\": \"slide\", \"index\": 2}")
add_line("{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}")
settle_until(GetDataSheetState "{}" "\"/showing\": \"${_ref2}\", \"/sheet/chart_ref\": \"${_ref2}\"")
cell_set(A2 "1/2/2026")
cell_set(B1 "25%")
settle_until(GetChartDocument "{\"chart_ref\": \"${_ref2}\"}"
             "\"/document/seriesData/0/1\": \"46024\", \"/document/seriesData/1/0\": \"25%\"")

file(WRITE labels.jsonl "${_script}")
run_data_sheet_script(labels.pptx labels.jsonl labels_out.pptx ENV ${_env})
foreach(_at IN LISTS _held)
  line_is(${_at} "\"held\":true")
endforeach()
