# kg-ppt script of changes the host refuses (a shape's delete or duplicate,
# a tag write), asked of the stacked bar chart (the chart deck's, alone on its slide) by
# the Delete key, Ctrl+D, the module toolbar and its context menu: each
# is told on the chart's notice ("change_notice"), and the saved chart is
# as it was.
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)
# The total label of column 1 lies at 519.9, 190.1 pt.
file(WRITE refused.jsonl [=[
{"action": "slide", "index": 1}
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

# A chart stored in a newer format (its KGNATIVE tag "2") beside one of
# this add-in's: the refit leaves the newer chart as it is, and a key resize
# of it or a match size that would resize it says why on its notice, in the
# words an edit of it gets.
expect_run(ARGS new newer.pptx EXIT 0)
expect_run(ARGS insert newer.pptx --slide 1 --type stackedBar --at 60,60,380,220 EXIT 0)
file(REMOVE_RECURSE newer_parts)
file(MAKE_DIRECTORY newer_parts)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ../newer.pptx WORKING_DIRECTORY newer_parts)
file(GLOB _tags newer_parts/ppt/tags/*.xml)
foreach(_tag IN LISTS _tags)
  file(READ "${_tag}" _xml)
  string(REPLACE "name=\"KGNATIVE\" val=\"1\"" "name=\"KGNATIVE\" val=\"2\"" _xml "${_xml}")
  file(WRITE "${_tag}" "${_xml}")
endforeach()
file(GLOB_RECURSE _parts RELATIVE "${CMAKE_CURRENT_BINARY_DIR}/newer_parts" "${CMAKE_CURRENT_BINARY_DIR}/newer_parts/*")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ../newer.pptx --format=zip ${_parts} WORKING_DIRECTORY newer_parts)
expect_run(ARGS insert newer.pptx --slide 1 --type stackedBar --at 520,60,300,200 EXIT 0)

# Slide points: (250, 170) lies on the newer chart, (420, 70) on its empty
# top strip, (700, 70) on the other chart's. The Match size popup's lines
# (6 to 9) run inside its loop: their replies come before line 5's.
file(WRITE newer_key.jsonl [=[
{"action": "click", "x": 250, "y": 170}
{"action": "wait", "ms": 50, "state": true}
{"action": "key", "key": "Right", "shift": true}
{"action": "wait", "ms": 50, "state": true}
]=])
file(WRITE newer_match.jsonl [=[
{"action": "click", "x": 700, "y": 70}
{"action": "wait", "ms": 50}
{"action": "drag", "x": 420, "y": 70, "to_x": 420, "to_y": 70, "steps": 1, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 50, "state": true}
{"action": "right_click", "x": 700, "y": 70}
{"action": "key", "key": "Down"}
{"action": "key", "key": "Down"}
{"action": "key", "key": "Down"}
{"action": "key", "key": "Enter"}
{"action": "wait", "ms": 50, "state": true}
]=])
# Each script: the reply before the refusal tells nothing, the one after
# tells the newer format; the refit's record says it left the chart as it was.
foreach(_case "newer_key|2|4|result reason" "newer_match|4|10|results 0 reason")
  string(REPLACE "|" ";" _f "${_case}")
  list(GET _f 0 _script)
  list(GET _f 1 _quiet)
  list(GET _f 2 _told)
  list(GET _f 3 _path)
  string(REPLACE " " ";" _path "${_path}")
  execute_process(COMMAND ${KG_TOOL} script newer.pptx ${_script}.jsonl
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "${_script} script failed (${rc}):\n${out}\n${err}")
  endif()
  # The message's semicolon would split the list of replies.
  string(REPLACE ";" "<semicolon>" out "${out}")
  string(REGEX MATCHALL "[^\n]+" _replies "${out}")
  set(_reply "")
  foreach(_r IN LISTS _replies)
    string(JSON _n GET "${_r}" line)
    if(_n EQUAL _quiet)
      string(JSON _type TYPE "${_r}" state change_notice)
      if(NOT _type STREQUAL "NULL")
        message(FATAL_ERROR "${_script}: a refusal is told before any change was asked:\n${_r}")
      endif()
    elseif(_n EQUAL _told)
      set(_reply "${_r}")
    endif()
  endforeach()
  string(JSON _notice ERROR_VARIABLE _no_notice GET "${_reply}" state change_notice)
  string(JSON _reason ERROR_VARIABLE _no_reason GET "${_reply}" state overlay last_resize ${_path})
  if(NOT _notice MATCHES "^The change could not be made: this chart was made by a newer version of Korvagraph \\(format 2<semicolon> this add-in knows 1\\)"
     OR NOT _reason STREQUAL "not_editable")
    message(FATAL_ERROR "${_script}: the newer chart's refused resize is not told (${_notice}, ${_reason}):\n${_reply}")
  endif()
endforeach()
