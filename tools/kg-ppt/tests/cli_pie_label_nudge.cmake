# kg-ppt script with arrow keys on a pie's slice label: on the pie of the
# chart deck (alone on its slide) a click selects the first slice's label; Right moves
# its handle one pixel, Shift+Right ten: the saved document holds the
# label's offset from its anchor, the larger one after Shift, and the key
# is recorded as the label's nudge.
expect_run(ARGS chart-deck charts.pptx --types donut EXIT 0)

# The first slice's label lies at 634.8, 240.2 pt (29.3 x 12.8 pt).
foreach(_shift false true)
  file(WRITE nudge_${_shift}.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 649, "y": 246, "state": true}
]=] "{\"action\": \"key\", \"key\": \"Right\", \"shift\": ${_shift}}\n" [=[
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
  execute_process(COMMAND ${KG_TOOL} script charts.pptx nudge_${_shift}.jsonl --out nudge_${_shift}.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "nudge_${_shift} script failed (${rc}):\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "[^\n]+" _replies "${out}")
  list(GET _replies 4 _click)
  string(JSON _key GET "${_click}" state korvagraph_selection element_keys 0)
  if(NOT _key STREQUAL "seriesLabel-0")
    message(FATAL_ERROR "the click selected no slice label: ${_click}")
  endif()
  list(GET _replies 6 _after)
  string(JSON _action GET "${_after}" state overlay last_key action)
  string(JSON _error TYPE "${_after}" state overlay last_key error)
  if(NOT _action STREQUAL "pie_label_nudge" OR NOT _error STREQUAL "NULL")
    message(FATAL_ERROR "the key moved no label: ${_after}")
  endif()
  execute_process(COMMAND ${KG_TOOL} charts nudge_${_shift}.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
  string(JSON _dx_${_shift} GET "${_charts}" charts 0 document pie labels overrides 0 dxRatio)
  string(JSON _dy_${_shift} GET "${_charts}" charts 0 document pie labels overrides 0 dyRatio)
endforeach()
# Shift moves it further right; its height stays.
if(NOT _dy_true STREQUAL _dy_false)
  message(FATAL_ERROR "Shift moved the label up or down: ${_dy_false} then ${_dy_true}")
endif()
if(NOT _dx_true GREATER _dx_false)
  message(FATAL_ERROR "Shift+Right moved the label no further than Right: ${_dx_false}, ${_dx_true}")
endif()
