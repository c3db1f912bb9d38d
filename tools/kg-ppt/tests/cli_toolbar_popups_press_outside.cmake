# kg-ppt script: a press on bare slide closes each pop-up the module
# toolbar opens (the Manage Series panel, the chart type's list, the colour
# picker of a bar segment's fill, the in-place text field of a waterfall's
# total label); the press is the pop-up's and goes no further, so the chart
# stays selected with its toolbar shown and nothing changes. The toolbar's
# keyboard mode (F6) ends on that press too ("press"), and that press goes
# on to the slide, where it ends the chart's selection. Then, inside the open panel, the data sheet (the
# simulated program) sends an edit: a settle until the chart holds it ends
# held, since the panel's loop takes the messages of the settle's time (the
# chart's write among them) while it passes.
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
file(REMOVE_RECURSE outside.pptx outside_out.pptx sheet_out.pptx)
expect_run(ARGS new outside.pptx --slides 2 EXIT 0)
expect_run(ARGS insert outside.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
expect_run(ARGS insert outside.pptx --slide 2 --type waterfall --at 100,50,600,337.5 EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts outside.pptx OUTPUT_VARIABLE _charts)
string(JSON _bar_ref GET "${_charts}" charts 0 chart_ref)
string(JSON _waterfall_ref GET "${_charts}" charts 1 chart_ref)

# Bare slide: the top-left corner, away from the charts and the pop-ups.
set(_bare "{\"action\": \"click\", \"x\": 20, \"y\": 20}")
set(_script "")
set(_n 0)
set(_cases "")
# pop_up(<state key> <chart ref> <control>): the control pressed, the
# state inside its pop-up, the press on bare slide, the state after.
macro(pop_up key ref control)
  add_line("{\"action\": \"toolbar\", \"control\": \"${control}\"}")
  add_line("{\"action\": \"state\"}")
  set(_inside ${_n})
  add_line("${_bare}")
  set(_press ${_n})
  add_line("{\"action\": \"wait\", \"ms\": 50, \"state\": true}")
  list(APPEND _cases "${key}|${ref}|${control}|${_inside}|${_press}|${_n}")
endmacro()
add_line("{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}")
add_line("{\"action\": \"wait\", \"ms\": 50}")
pop_up(panel ${_bar_ref} generalChart.seriesVisibility)
pop_up(choosing ${_bar_ref} generalChart.chartType)
# A segment of the first bar: its fill opens the colour picker.
add_line("{\"action\": \"click\", \"x\": 250, \"y\": 300}")
add_line("{\"action\": \"wait\", \"ms\": 50}")
pop_up(picking ${_bar_ref} fillAndStroke.fillColor)
# Keyboard mode: ended by the press, which reaches the slide.
add_line("{\"action\": \"click\", \"x\": 400, \"y\": 200}")
add_line("{\"action\": \"wait\", \"ms\": 600}")
add_line("{\"action\": \"key\", \"key\": \"F6\"}")
add_line("{\"action\": \"state\"}")
set(_keys_inside ${_n})
add_line("${_bare}")
set(_keys_press ${_n})
add_line("{\"action\": \"wait\", \"ms\": 50, \"state\": true}")
set(_keys_after ${_n})
# The waterfall's second column made a total (the one change of the run);
# its label's text field opens under the toolbar.
add_line("{\"action\": \"slide\", \"index\": 2}")
add_line("{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}")
add_line("{\"action\": \"wait\", \"ms\": 50}")
add_line("{\"action\": \"toolbar\", \"control\": \"generalChart.columnProperties.1.type.total\"}")
add_line("{\"action\": \"wait\", \"ms\": 50}")
pop_up(editing ${_waterfall_ref} generalChart.seriesVisibility.total.label)
add_line("{\"action\": \"deck\"}")
set(_deck ${_n})
file(WRITE outside.jsonl "${_script}")
run_script(outside.pptx outside.jsonl outside_out.pptx _out)
index_replies("${_out}")

foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _case "${_case}")
  list(GET _case 0 _key)
  list(GET _case 1 _ref)
  list(GET _case 2 _control)
  list(GET _case 3 _inside)
  list(GET _case 4 _press)
  list(GET _case 5 _after)
  string(JSON _open ERROR_VARIABLE _none GET "${_reply_${_inside}}" state overlay module_toolbar ${_key})
  if(_none OR _open STREQUAL "")
    message(FATAL_ERROR "${_control} opened no ${_key} pop-up:\n${_reply_${_inside}}")
  endif()
  expect_json(${_press} "paneClassDC" window)
  # Closed; the press went no further: the chart is selected still.
  expect_json(${_after} "" state overlay module_toolbar ${_key})
  expect_json(${_after} "ON" state overlay module_toolbar visible)
  expect_json(${_after} "${_ref}" state selected_chart_ref)
endforeach()

string(JSON _focus GET "${_reply_${_keys_inside}}" state overlay module_toolbar keyboard_focus)
if(_focus STREQUAL "")
  message(FATAL_ERROR "F6 began no keyboard mode:\n${_reply_${_keys_inside}}")
endif()
expect_json(${_keys_press} "paneClassDC" window)
expect_json(${_keys_after} "press" state overlay module_toolbar focus_end)
expect_json(${_keys_after} "" state overlay module_toolbar keyboard_focus)
# The press went on to the slide: the chart is selected no more.
expect_json(${_keys_after} "" state selected_chart_ref)
expect_json(${_keys_after} "OFF" state overlay module_toolbar visible)
expect_json(${_deck} "1" deck undoEntries)

# The data sheet's edit comes into the chart while the panel is open.
set(_plan "${CMAKE_CURRENT_BINARY_DIR}/outside_plan.json")
file(WRITE ${_plan} "{\"edits\": [{\"seriesData\": [[\"\", \"North\", \"South\"], [\"Sales\", 7, 9]]}]}")
file(WRITE sheet.jsonl "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"toolbar\", \"control\": \"generalChart.seriesVisibility\"}
{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_bar_ref}\"}}
{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetChartDocument\", \"request\": {\"chart_ref\": \"${_bar_ref}\"}, \"holds\": {\"/document/seriesData/1/1\": 7}}}
{\"action\": \"state\"}
{\"action\": \"key\", \"key\": \"Escape\"}
{\"action\": \"wait\", \"ms\": 50, \"state\": true}
")
execute_process(COMMAND ${CMAKE_COMMAND} -E env KG_SIM_DATA_SHEET_PLAN=${_plan}
                        ${KG_TOOL} script outside.pptx sheet.jsonl --out sheet_out.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE _out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the data sheet script failed (${rc}):\n${_out}\n${err}")
endif()
# (The chart documents in the replies hold ";", CMake's list separator.)
string(REPLACE ";" "," _out "${_out}")
index_replies("${_out}")
expect_json(5 "ON" held)
string(JSON _panel ERROR_VARIABLE _none GET "${_reply_6}" state overlay module_toolbar panel class)
if(NOT _panel STREQUAL "KorvagraphKitPanel")
  message(FATAL_ERROR "the settle ran outside the panel:\n${_reply_6}")
endif()
expect_json(8 "" state overlay module_toolbar panel)
