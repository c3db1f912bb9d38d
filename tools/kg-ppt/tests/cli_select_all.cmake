# kg-ppt script with Ctrl+A on a selected chart element: on the stacked bar
# chart of the chart deck (alone on its slide) a click selects the first column's
# bottom segment (ids are segment-<column>-<series>); Ctrl+A widens the selection to that segment's whole series
# (one segment per column), a second Ctrl+A to every series' segments, and a
# third changes nothing (the key goes on to the host). The toolbar's "Fill"
# then reaches every selected segment: the saved document holds the grey as
# both series' colour.
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)
# segment-0-0 (series 0, column 0) lies at 348, 382 pt.
file(WRITE select_all.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 348, "y": 382}
{"action": "wait", "ms": 50, "state": true}
{"action": "key", "key": "A", "ctrl": true}
{"action": "wait", "ms": 50, "state": true}
{"action": "key", "key": "A", "ctrl": true}
{"action": "wait", "ms": 50, "state": true}
{"action": "key", "key": "A", "ctrl": true}
{"action": "wait", "ms": 50, "state": true}
{"action": "toolbar", "control": "fillAndStroke.fillColor", "choose": "#6D6D6D"}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx select_all.jsonl --out select_all.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "select-all script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")

# Replies: start, slide, select, wait, click, wait (one segment), key, wait
# (the series), key, wait (every series), key, wait (unchanged), toolbar,
# wait, save, quit.
function(selected_segments reply out_var)
  string(JSON _bar GET "${reply}" state overlay module_toolbar)
  string(JSON _n ERROR_VARIABLE _none LENGTH "${_bar}" elements)
  set(_ids "")
  if(NOT _none AND _n GREATER 0)
    math(EXPR _last "${_n} - 1")
    foreach(_i RANGE ${_last})
      string(JSON _id GET "${_bar}" elements ${_i})
      list(APPEND _ids "${_id}")
    endforeach()
  endif()
  set(${out_var} "${_ids}" PARENT_SCOPE)
endfunction()

list(GET _replies 5 _one)
list(GET _replies 7 _series)
list(GET _replies 9 _every)
list(GET _replies 11 _again)
selected_segments("${_one}" _one_ids)
selected_segments("${_series}" _series_ids)
selected_segments("${_every}" _every_ids)
selected_segments("${_again}" _again_ids)
if(NOT _one_ids STREQUAL "segment-0-0")
  message(FATAL_ERROR "the click did not select the one segment: ${_one_ids}\n${_one}")
endif()
# The whole first series and nothing of the second.
list(LENGTH _series_ids _series_n)
list(FILTER _series_ids EXCLUDE REGEX "^segment-[0-9]+-0$")
if(_series_n LESS 2 OR NOT _series_ids STREQUAL "")
  message(FATAL_ERROR "the first Ctrl+A did not widen to the first series: ${_series_n} ids, others ${_series_ids}\n${_series}")
endif()
list(LENGTH _every_ids _every_n)
math(EXPR _twice "2 * ${_series_n}")
set(_second ${_every_ids})
list(FILTER _second INCLUDE REGEX "^segment-[0-9]+-1$")
if(_every_n LESS _twice OR _second STREQUAL "")
  message(FATAL_ERROR "the second Ctrl+A did not widen to every series: ${_every_ids}\n${_every}")
endif()
if(NOT _again_ids STREQUAL _every_ids)
  message(FATAL_ERROR "a third Ctrl+A changed the selection: ${_again_ids}")
endif()

execute_process(COMMAND ${KG_TOOL} charts select_all.pptx OUTPUT_VARIABLE _after RESULT_VARIABLE rc)
string(JSON _doc GET "${_after}" charts 0 document)
# A whole series' fill is the series' colour.
foreach(_series 0 1)
  string(JSON _colour ERROR_VARIABLE _no_colour GET "${_doc}" legend colors ${_series})
  if(_no_colour OR NOT _colour STREQUAL "#6D6D6D")
    message(FATAL_ERROR "the fill did not reach series ${_series}: ${_colour}")
  endif()
endforeach()
