# kg-ppt script of changes the host refuses (a shape's delete or duplicate,
# a tag write), asked of the stacked bar chart (slide 12 of the chart deck) by
# the Delete key, Ctrl+D, the module toolbar and its context menu: each
# is told on the chart's notice ("change_notice"), and the saved chart is
# as it was.
expect_run(ARGS chart-deck charts.pptx EXIT 0)
# The total label of column 1 lies at 519.9, 190.1 pt.
file(WRITE refused.jsonl [=[
{"action": "slide", "index": 12}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50, "state": true}
{"action": "fault", "member": "Delete", "description": "the shape is locked", "times": 1}
{"action": "key", "key": "Delete"}
{"action": "wait", "ms": 50, "state": true}
{"action": "wait", "ms": 6000}
{"action": "fault", "member": "Duplicate", "description": "the slide is full", "times": 1}
{"action": "key", "key": "D", "ctrl": true}
{"action": "wait", "ms": 50, "state": true}
{"action": "wait", "ms": 6000}
{"action": "fault", "member": "Add", "object": "Tags", "description": "the tag store is full", "times": 1}
{"action": "toolbar", "control": "generalChart.chartType", "choose": "Line"}
{"action": "wait", "ms": 50, "state": true}
{"action": "wait", "ms": 6000, "state": true}
{"action": "fault", "member": "Add", "object": "Tags", "description": "the tag store is locked", "times": 1}
{"action": "menu", "x": 519.9, "y": 190.1, "choose": "Hide label"}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx refused.jsonl --out refused.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "refused changes script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")

# Replies by line: before any refusal nothing is told; the keys', the
# toolbar's and the menu's refusals are, each with the host's reason; a
# notice is gone once its time is up.
foreach(_case "3|NULL" "6|the shape is locked" "10|the slide is full" "14|the tag store is full" "15|NULL"
              "18|the tag store is locked")
  string(REPLACE "|" ";" _f "${_case}")
  list(GET _f 0 _line)
  list(GET _f 1 _want)
  list(GET _replies ${_line} _reply)
  string(JSON _type TYPE "${_reply}" state change_notice)
  if(_want STREQUAL "NULL")
    if(NOT _type STREQUAL "NULL")
      message(FATAL_ERROR "line ${_line} tells a refusal that is not there:\n${_reply}")
    endif()
    continue()
  endif()
  string(JSON _notice GET "${_reply}" state change_notice)
  if(NOT _notice MATCHES "^The change could not be made: .*${_want}$")
    message(FATAL_ERROR "line ${_line} does not tell the refusal (${_want}): ${_notice}")
  endif()
endforeach()

deck_charts(_before charts.pptx)
deck_charts(_after refused.pptx)
foreach(_deck _before _after)
  string(JSON _n LENGTH "${${_deck}}" charts)
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _type GET "${${_deck}}" charts ${_i} document chartType)
    if(_type STREQUAL "stackedBar")
      string(JSON ${_deck}_doc GET "${${_deck}}" charts ${_i} document)
    endif()
  endforeach()
endforeach()
if(NOT _before_doc STREQUAL _after_doc)
  message(FATAL_ERROR "a refused change reached the saved chart")
endif()

# A double-click on a chart's title while the presentation cannot be
# edited (its ReadOnly fails here) begins no edit and says why.
expect_run(ARGS new title.pptx EXIT 0)
expect_run(ARGS insert title.pptx --slide 1 --type barMekko --at 180,101.25,600,337.5 EXIT 0)
deck_charts(_charts title.pptx)
string(JSON _ref GET "${_charts}" charts 0 chart_ref)
expect_run(ARGS set title.pptx ${_ref} title.visible=true EXIT 0)
# The title lies at 180, 101.25 pt.
file(WRITE title.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 220, "y": 111}
{"action": "fault", "member": "ReadOnly", "description": "the presentation is read-only"}
{"action": "double_click", "x": 220, "y": 111}
{"action": "wait", "ms": 400, "state": true}
]=])
execute_process(COMMAND ${KG_TOOL} script title.pptx title.jsonl
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "read-only title script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 6 _reply)
string(JSON _session TYPE "${_reply}" state text_edit session)
string(JSON _notice GET "${_reply}" state change_notice)
if(NOT _session STREQUAL "NULL" OR NOT _notice MATCHES "^The change could not be made: .*the presentation is read-only$")
  message(FATAL_ERROR "the refused edit is not told (${_session}, ${_notice}):\n${_reply}")
endif()
