# kg-ppt script with a line series' toolbar: on a line chart inserted from
# the ribbon, a click on series 0's line and "None" from its stroke style
# list. The series keeps its line element (its markers and legend entry
# stay) at width 0; the slide must show no line there, where the host would
# draw a line of weight 0 as a hairline, and series 1 keeps its line.
file(REMOVE blank.pptx none.pptx)
expect_run(ARGS new blank.pptx EXIT 0)
file(WRITE none.jsonl [=[
{"action": "choose", "menu": "kgInsertChartTypes", "item": "kgInsertChart_line"}
{"action": "wait", "ms": 600}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 263, "y": 297}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "line.strokeStyle", "choose": "None"}
{"action": "wait", "ms": 50}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script blank.pptx none.jsonl --out none.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false" OR NOT out MATCHES "\"chosen\":\"None\"")
  message(FATAL_ERROR "line style script failed (${rc}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${KG_TOOL} charts none.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _width GET "${_charts}" charts 0 document line overrides 0 width)
if(NOT rc EQUAL 0 OR NOT _width EQUAL 0)
  message(FATAL_ERROR "series 0's line is not set to width 0 (${rc}): ${_width}")
endif()
execute_process(COMMAND ${KG_TOOL} dump none.pptx OUTPUT_VARIABLE _dump RESULT_VARIABLE rc)
string(JSON _items GET "${_dump}" slides 0 shapes 0 items)
string(JSON _n LENGTH "${_items}")
math(EXPR _last "${_n} - 1")
set(_lines "")
foreach(_i RANGE ${_last})
  string(JSON _name GET "${_items}" ${_i} name)
  if(_name MATCHES "^line-[01]$")
    string(JSON _visible GET "${_items}" ${_i} line visible)
    list(APPEND _lines "${_name}=${_visible}")
  endif()
endforeach()
if(NOT _lines STREQUAL "line-0=OFF;line-1=ON")
  message(FATAL_ERROR "the series lines on the slide are not hidden and shown as drawn: ${_lines}")
endif()
