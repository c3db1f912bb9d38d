# Names typed into a chart's data sheet (the real program in PowerPoint-host
# mode, under SDL's dummy video driver) reach the chart as the sheet shows
# them: a category typed as a date or a percentage is that text on the
# chart, not the number the sheet keeps behind it; a plain number as a
# series name is its digits; a percentage typed into a value cell stays the
# number it stands for. Opened again, the sheet shows the same names.
unset(ENV{KG_PPT_DATA_SHEET})
include(${CMAKE_CURRENT_LIST_DIR}/data_sheet_script.cmake)
file(REMOVE_RECURSE names.pptx names_out.pptx config)
set(_env SDL_VIDEODRIVER=dummy CELLFORGE_CONTROL_PORT=0 XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/config)
expect_run(ARGS new names.pptx --slides 1 EXIT 0)
execute_process(COMMAND ${KG_TOOL} insert names.pptx --slide 1 --type stackedBar
                RESULT_VARIABLE rc OUTPUT_VARIABLE _inserted)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "insert failed: exit ${rc}")
endif()
string(JSON _ref GET "${_inserted}" chart_ref)
set(_shows "{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {\"/showing\": \"${_ref}\", \"/sheet/chart_ref\": \"${_ref}\"}}}")
set(_script "")
foreach(_typed "A3:1/2/2026" "A4:25%" "C1:2024" "B2:50%")
  string(REPLACE ":" ";" _typed "${_typed}")
  list(GET _typed 0 _cell)
  list(GET _typed 1 _input)
  string(APPEND _script "{\"action\": \"data_sheet\", \"method\": \"command\", \"params\": {\"command\": \"cell.set\", \"params\": {\"cell\": \"${_cell}\", \"input\": \"${_input}\"}}}\n")
endforeach()
file(WRITE names.jsonl "{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref}\"}}
${_shows}
${_script}{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetChartDocument\", \"request\": {\"chart_ref\": \"${_ref}\"}, \"holds\": {\"/document/seriesData/0/2\": \"1/2/2026\", \"/document/seriesData/0/3\": \"25%\", \"/document/seriesData/2/0\": \"2024\", \"/document/seriesData/1/1\": 0.5}}}
{\"action\": \"call\", \"method\": \"CloseGridSheet\"}
{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {\"/visible\": false, \"/sheet/chart_ref\": null}}}
{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref}\"}}
${_shows}
{\"action\": \"data_sheet\", \"method\": \"sheet.read\", \"params\": {}}
")
run_data_sheet_script(names.pptx names.jsonl names_out.pptx ENV ${_env})
foreach(_n 2 7 9 11)
  line_is(${_n} "\"held\":true")
endforeach()
line_is(12 "\"values\":\\[\\[null,\"Series 1\",\"2024\"\\],\\[\"Q1\",0.5,15.0\\],\\[\"1/2/2026\",20.0,10.0\\],\\[\"25%\",15.0,25.0\\]\\]")
