# kg-ppt script of Ctrl+C and Ctrl+V on a selected native chart: the paste
# puts a copy onto the slide with an id of its own, the overlay takes the
# pasted chart as its selection, and the saved deck holds both charts.
expect_run(ARGS chart-deck charts.pptx --types barMekko EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _before LENGTH "${_charts}" charts)
string(JSON _ref GET "${_charts}" charts 0 chart_ref)

file(WRITE paste.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "copy"}
{"action": "paste", "state": true}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx paste.jsonl --out pasted.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "paste script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 5 _paste)
string(JSON _key GET "${_paste}" state overlay last_key key)
string(JSON _shapes GET "${_paste}" state overlay last_key result shapes)
string(JSON _new GET "${_paste}" state overlay last_key result charts 0)
string(JSON _held LENGTH "${_paste}" state overlay selected_charts)
if(NOT _key STREQUAL "ctrl_v" OR NOT _shapes EQUAL 1 OR _new STREQUAL _ref OR NOT _held EQUAL 1)
  message(FATAL_ERROR "Ctrl+V did not paste the chart as its own: ${_paste}")
endif()
string(JSON _selected GET "${_paste}" state selected_chart_ref)
if(NOT _selected STREQUAL _new)
  message(FATAL_ERROR "the pasted chart is not the one selected: ${_paste}")
endif()

execute_process(COMMAND ${KG_TOOL} charts pasted.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _after LENGTH "${_charts}" charts)
math(EXPR _want "${_before} + 1")
if(NOT _after EQUAL _want)
  message(FATAL_ERROR "the saved deck holds ${_after} charts, not ${_want}")
endif()
