# kg-ppt script of selections by clicks on the stacked bar chart of the chart
# deck (alone on its slide): repeated clicks on a legend text walk down from the whole
# legend to the legend's texts to that one text; a click on an icon from
# there selects the icon, a second icon its series (the series' segments
# with the icon), Shift on a third adds that series. A click on the first
# column's bottom segment and a Shift-click on the second column's select
# both; Ctrl+A grows the selection to the bottom series, and again to every
# series. The saved document is unchanged: selecting writes nothing.
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)
# Centres in slide points: legendText-0 at 217.3, 401.9 and legendText-1 at
# 217.3, 413.5, their icons at x 188.4; segment-0-0 (column 0, series 0) at
# 348, 382, segment-1-0 (column 1, series 0) at 520, 345.
file(WRITE walk.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 217.3, "y": 413.5}
{"action": "wait", "ms": 50, "state": true}
{"action": "click", "x": 217.3, "y": 413.5}
{"action": "wait", "ms": 50, "state": true}
{"action": "click", "x": 217.3, "y": 413.5}
{"action": "wait", "ms": 50, "state": true}
{"action": "click", "x": 188.4, "y": 413.5}
{"action": "wait", "ms": 50, "state": true}
{"action": "click", "x": 188.4, "y": 401.9}
{"action": "wait", "ms": 50, "state": true}
{"action": "drag", "x": 188.4, "y": 413.5, "to_x": 188.4, "to_y": 413.5, "steps": 1, "modifiers": ["shift"]}
{"action": "wait", "ms": 50, "state": true}
{"action": "click", "x": 348, "y": 382}
{"action": "wait", "ms": 50, "state": true}
{"action": "drag", "x": 520, "y": 345, "to_x": 520, "to_y": 345, "steps": 1, "modifiers": ["shift"]}
{"action": "wait", "ms": 50, "state": true}
{"action": "key", "key": "A", "ctrl": true}
{"action": "wait", "ms": 50, "state": true}
{"action": "key", "key": "A", "ctrl": true}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx walk.jsonl --out walk.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "selection script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")

# Reply index (0 the start), the ids the selection names, and the element
# the module toolbar follows.
set(_s0 "segment-0-0,segment-1-0,segment-2-0")
set(_s1 "segment-0-1,segment-1-1,segment-2-1")
set(_steps
  "5|legend,legendIcon-0,legendText-0,legendIcon-1,legendText-1|legend"
  "7|legendText-0,legendText-1|legendText-1"
  "9|legendText-1|legendText-1"
  "11|legendIcon-1|legendIcon-1"
  "13|${_s0},legendIcon-0|legendIcon-0"
  "15|${_s0},legendIcon-0,${_s1},legendIcon-1|legendIcon-1"
  "17|segment-0-0|segment-0-0"
  "19|segment-0-0,segment-1-0|segment-1-0"
  "21|${_s0}|segment-1-0"
  "23|${_s0},${_s1}|segment-1-0"
)
foreach(_step IN LISTS _steps)
  string(REPLACE "|" ";" _f "${_step}")
  list(GET _f 0 _at)
  list(GET _f 1 _want)
  list(GET _f 2 _bar_want)
  list(GET _replies ${_at} _reply)
  string(JSON _sel GET "${_reply}" state korvagraph_selection)
  string(JSON _n LENGTH "${_sel}" element_keys)
  set(_got "")
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _k GET "${_sel}" element_keys ${_i})
    list(APPEND _got "${_k}")
  endforeach()
  string(REPLACE ";" "," _got "${_got}")
  string(JSON _bar GET "${_reply}" state overlay module_toolbar element)
  if(NOT _got STREQUAL _want OR NOT _bar STREQUAL _bar_want)
    message(FATAL_ERROR "reply ${_at}: selected ${_got} (toolbar on ${_bar}), expected ${_want} (toolbar on ${_bar_want})")
  endif()
endforeach()

# Selecting changes nothing of the chart.
execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE _before RESULT_VARIABLE rc)
execute_process(COMMAND ${KG_TOOL} charts walk.pptx OUTPUT_VARIABLE _after RESULT_VARIABLE rc)
string(JSON _doc_before GET "${_before}" charts 0 document)
string(JSON _doc_after GET "${_after}" charts 0 document)
string(JSON _same EQUAL "${_doc_before}" "${_doc_after}")
if(NOT _same)
  message(FATAL_ERROR "selecting changed the chart:\n${_doc_before}\n${_doc_after}")
endif()
