# kg-ppt script with the side button of direct series labels: on the line
# chart of the chart deck (alone on its slide) with its series labels shown on the
# right, selecting a label shows the series-label knob above them (13.5 x
# 13.5 points, its arrow pointing left); a click on it moves the labels to the left side: the
# saved document holds directLabels.side "left", and the label stays
# selected.
expect_run(ARGS chart-deck charts.pptx --types line EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _ref GET "${_charts}" charts 0 chart_ref)
expect_run(ARGS set charts.pptx ${_ref} directLabels.visible=true EXIT 0)

set(_select [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 756, "y": 119, "state": true}
]=])
file(WRITE select.jsonl "${_select}")
execute_process(COMMAND ${KG_TOOL} script charts.pptx select.jsonl
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "select script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 4 _click)
string(JSON _angle GET "${_click}" state overlay direct_label_side_button angle)
string(JSON _left GET "${_click}" state overlay direct_label_side_button pt left)
string(JSON _top GET "${_click}" state overlay direct_label_side_button pt top)
string(JSON _width GET "${_click}" state overlay direct_label_side_button pt width)
if(NOT _angle EQUAL 180 OR NOT _width STREQUAL "13.5")
  message(FATAL_ERROR "no side button pointing left: ${_click}")
endif()
# The button's middle, to the whole point.
string(REGEX REPLACE "\\..*" "" _left "${_left}")
string(REGEX REPLACE "\\..*" "" _top "${_top}")
math(EXPR _x "${_left} + 6")
math(EXPR _y "${_top} + 6")

file(WRITE side.jsonl "${_select}{\"action\": \"snapshot\", \"file\": \"side_button.png\"}
{\"action\": \"click\", \"x\": ${_x}, \"y\": ${_y}}
{\"action\": \"wait\", \"ms\": 50, \"state\": true}
{\"action\": \"save\"}
")
execute_process(COMMAND ${KG_TOOL} script charts.pptx side.jsonl --out side.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "side script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 7 _after)
string(JSON _action GET "${_after}" state overlay last_key action)
string(JSON _key GET "${_after}" state korvagraph_selection element_keys 0)
string(JSON _angle GET "${_after}" state overlay direct_label_side_button angle)
if(NOT _action STREQUAL "direct_label_side" OR NOT _key STREQUAL "directLabel-0" OR NOT _angle EQUAL 0)
  message(FATAL_ERROR "the click did not flip the labels: ${_after}")
endif()
execute_process(COMMAND ${KG_TOOL} charts side.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _side GET "${_charts}" charts 0 document directLabels side)
if(NOT _side STREQUAL "left")
  message(FATAL_ERROR "the labels' side is ${_side}")
endif()
