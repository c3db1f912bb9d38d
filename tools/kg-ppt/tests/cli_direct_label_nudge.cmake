# kg-ppt script with arrow keys on a direct series label: on the line chart
# of the chart deck (alone on its slide) with its series labels shown beside the plot,
# a click selects the first series' label; Right moves it by one unit,
# Shift+Right by ten more, Up by one: the saved document holds the label's
# offset from its automatic place (dx 11, dy -1), and one undo takes back
# only the last key.
expect_run(ARGS chart-deck charts.pptx --types line EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _ref GET "${_charts}" charts 0 chart_ref)
expect_run(ARGS set charts.pptx ${_ref} directLabels.visible=true EXIT 0)

# The first series' label lies at 736.5, 113.3 pt (40.4 x 12.6 pt).
set(_keys [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 756, "y": 119, "state": true}
{"action": "key", "key": "Right"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Right", "shift": true}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Up", "state": true}
{"action": "wait", "ms": 50}
{"action": "save"}
]=])
file(WRITE nudge.jsonl "${_keys}")
file(WRITE nudge_undo.jsonl "${_keys}{\"action\": \"undo\"}\n{\"action\": \"save\"}\n")
foreach(_run nudge nudge_undo)
  execute_process(COMMAND ${KG_TOOL} script charts.pptx ${_run}.jsonl --out ${_run}.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "${_run} script failed (${rc}):\n${out}\n${err}")
  endif()
endforeach()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 4 _click)
string(JSON _key GET "${_click}" state korvagraph_selection element_keys 0)
if(NOT _key STREQUAL "directLabel-0")
  message(FATAL_ERROR "the click selected no direct label: ${_click}")
endif()
list(GET _replies 9 _up)
string(JSON _action GET "${_up}" state overlay last_key action)
string(JSON _error TYPE "${_up}" state overlay last_key error)
if(NOT _action STREQUAL "direct_label_nudge" OR NOT _error STREQUAL "NULL")
  message(FATAL_ERROR "the key moved no label: ${_up}")
endif()

foreach(_case "nudge;11;-1" "nudge_undo;11;0")
  list(GET _case 0 _file)
  list(GET _case 1 _dx)
  list(GET _case 2 _dy)
  execute_process(COMMAND ${KG_TOOL} charts ${_file}.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
  string(JSON _place GET "${_charts}" charts 0 document directLabels overrides 0 manualPlacement)
  string(JSON _gx GET "${_place}" dx)
  string(JSON _gy GET "${_place}" dy)
  if(NOT _gx EQUAL ${_dx} OR NOT _gy EQUAL ${_dy})
    message(FATAL_ERROR "${_file}: the label's offset is ${_place}, not ${_dx}, ${_dy}")
  endif()
endforeach()
