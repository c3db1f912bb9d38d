# kg-ppt script with the chart-level toolbar: the selected stacked bar chart
# (the chart deck's, alone on its slide) shows "Chart Settings"; a click on the
# legend's frame (beside its entries) keeps that toolbar, since the frame
# stands for the chart (before, the fixed stand-in toolbar showed there);
# a press on the chart-type list with "Line" chosen makes the chart a line
# chart; the saved deck's document and drawing hold it.
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)
# The legend's frame spans 180 to 242 pt across and 392.4 to 423 pt down;
# its first entry's text starts at 197 pt and ends at 408 pt down.
file(WRITE chart_toolbar.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50, "state": true}
{"action": "click", "x": 182, "y": 420}
{"action": "wait", "ms": 50, "state": true}
{"action": "toolbar", "control": "generalChart.chartType", "choose": "Line"}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx chart_toolbar.jsonl --out chart_toolbar.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "chart toolbar script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")

# Replies: start, slide, select, wait (the chart), click, wait (the legend
# frame), toolbar, wait (after the press), save, quit.
foreach(_case "3 -" "5 legend")  # the element selected ("-" none)
  string(REPLACE " " ";" _f "${_case}")
  list(GET _f 0 _line)
  list(GET _f 1 _element)
  list(GET _replies ${_line} _reply)
  string(JSON _bar GET "${_reply}" state overlay module_toolbar)
  string(JSON _show GET "${_bar}" show)
  string(JSON _level GET "${_bar}" level)
  string(JSON _selected GET "${_bar}" element)
  if(_selected STREQUAL "" OR _selected STREQUAL "null")
    set(_selected "-")
  endif()
  string(JSON _title GET "${_bar}" groups 0 title)
  string(JSON _first GET "${_bar}" groups 0 controls 0 id)
  if(NOT _show OR NOT _level STREQUAL "chart" OR NOT _title STREQUAL "Chart Settings"
     OR NOT _first STREQUAL "generalChart.chartType" OR NOT "${_selected}" STREQUAL "${_element}")
    message(FATAL_ERROR "not the chart-level toolbar (${_case}): ${_bar}")
  endif()
endforeach()

list(GET _replies 7 _after)
string(JSON _press GET "${_after}" state overlay module_toolbar last_press)
string(JSON _control GET "${_press}" control)
string(JSON _writes GET "${_press}" writes)
string(JSON _error GET "${_press}" error)
if(NOT _control STREQUAL "generalChart.chartType" OR _writes LESS 1 OR NOT _error STREQUAL "")
  message(FATAL_ERROR "the chart-type press wrote nothing: ${_press}")
endif()

execute_process(COMMAND ${KG_TOOL} charts chart_toolbar.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "charts failed on the saved deck")
endif()
string(JSON _type GET "${_charts}" charts 0 document chartType)
if(NOT _type STREQUAL "line")
  message(FATAL_ERROR "the saved chart is a ${_type} chart, not a line chart")
endif()
string(JSON _elements GET "${_charts}" charts 0 elements)
string(JSON _n LENGTH "${_elements}")
math(EXPR _last "${_n} - 1")
set(_lines 0)
foreach(_i RANGE ${_last})
  string(JSON _key GET "${_elements}" ${_i} key)
  if(_key MATCHES "^line-[0-9]+$")
    math(EXPR _lines "${_lines} + 1")
  endif()
endforeach()
if(_lines EQUAL 0)
  message(FATAL_ERROR "the saved drawing has no line series")
endif()
