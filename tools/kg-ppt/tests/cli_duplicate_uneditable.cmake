# kg-ppt script duplicating charts this add-in cannot edit: one stored in a
# newer format (its KGNATIVE tag "2") and a group carrying only a chart id
# (no KGNATIVE tag), beside one of this add-in's charts. The add-in's
# duplicate (the overlay's Ctrl+D and Ctrl-drag copy, the automation's
# CopyCharts) refuses them before anything changes and says why; the host's
# own Ctrl+D of the id-only group copies it as it is, id and all. The saved
# deck holds the refused charts' tags as they were and no copy the add-in
# wrote into.
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)

expect_run(ARGS new plain.pptx EXIT 0)
expect_run(ARGS insert plain.pptx --slide 1 --type stackedBar --at 40,40,380,220 EXIT 0)
expect_run(ARGS insert plain.pptx --slide 1 --type line --at 480,260,380,220 EXIT 0)
expect_run(ARGS insert plain.pptx --slide 1 --type clusteredBar --at 40,300,300,200 EXIT 0)
deck_charts(_charts plain.pptx)
string(JSON newer_ref GET "${_charts}" charts 0 chart_ref)
string(JSON id_only_ref GET "${_charts}" charts 1 chart_ref)
string(JSON own_ref GET "${_charts}" charts 2 chart_ref)

# The stacked bar's marker becomes "2", the line's marker is taken away.
file(REMOVE_RECURSE parts)
file(MAKE_DIRECTORY parts)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ../plain.pptx WORKING_DIRECTORY parts)
file(GLOB _tags parts/ppt/tags/*.xml)
set(_changed 0)
foreach(_tag IN LISTS _tags)
  file(READ "${_tag}" _xml)
  string(REGEX MATCH "name=\"KGNATIVEID\" val=\"([^\"]+)\"" _id "${_xml}")
  if("pptcom:${CMAKE_MATCH_1}" STREQUAL newer_ref)
    string(REPLACE "<p:tag name=\"KGNATIVE\" val=\"1\"/>" "<p:tag name=\"KGNATIVE\" val=\"2\"/>" _xml "${_xml}")
  elseif("pptcom:${CMAKE_MATCH_1}" STREQUAL id_only_ref)
    string(REPLACE "<p:tag name=\"KGNATIVE\" val=\"1\"/>" "" _xml "${_xml}")
  else()
    continue()
  endif()
  file(WRITE "${_tag}" "${_xml}")
  math(EXPR _changed "${_changed} + 1")
endforeach()
if(NOT _changed EQUAL 2)
  message(FATAL_ERROR "${_changed} charts' tags were changed, not 2")
endif()
file(GLOB_RECURSE _parts RELATIVE "${CMAKE_CURRENT_BINARY_DIR}/parts" "${CMAKE_CURRENT_BINARY_DIR}/parts/*")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ../deck.pptx --format=zip ${_parts} WORKING_DIRECTORY parts)

# The chart groups of slide 1 of a deck: `<prefix>_groups`, one
# "id|marker|document" entry per group carrying a chart id ("-" for no
# marker), in shape order.
function(chart_groups prefix deck)
  run(_shapes shapes ${deck} 1)
  string(JSON _n LENGTH "${_shapes}")
  math(EXPR _last "${_n} - 1")
  set(_out "")
  foreach(_i RANGE ${_last})
    string(JSON _id ERROR_VARIABLE _none GET "${_shapes}" ${_i} tags KGNATIVEID)
    if(_none)
      continue()
    endif()
    string(JSON _marker ERROR_VARIABLE _no_marker GET "${_shapes}" ${_i} tags KGNATIVE)
    if(_no_marker)
      set(_marker "-")
    endif()
    string(JSON _doc GET "${_shapes}" ${_i} tags KGNATIVEDOC)
    string(SHA256 _doc "${_doc}")
    list(APPEND _out "${_id}|${_marker}|${_doc}")
  endforeach()
  set(${prefix}_groups "${_out}" PARENT_SCOPE)
endfunction()

# Slide points: (200, 150) lies on the newer chart, (650, 380) on the
# id-only group.
set(_script "")
set(_n 0)
add_line([=[{"action": "click", "x": 200, "y": 150}]=])
add_line([=[{"action": "wait", "ms": 50, "state": true}]=])
set(held_newer ${_n})
add_line([=[{"action": "key", "key": "D", "ctrl": true}]=])
add_line([=[{"action": "wait", "ms": 50, "state": true}]=])
set(newer_d ${_n})
add_line([=[{"action": "click", "x": 650, "y": 380}]=])
add_line([=[{"action": "wait", "ms": 50, "state": true}]=])
set(held_id_only ${_n})
add_line([=[{"action": "key", "key": "D", "ctrl": true}]=])
add_line([=[{"action": "wait", "ms": 50, "state": true}]=])
set(id_only_d ${_n})
add_line([=[{"action": "click", "x": 200, "y": 150}]=])
# The Ctrl+D's notice has gone (6 seconds) before the drag.
add_line([=[{"action": "wait", "ms": 6500, "state": true}]=])
set(before_drag ${_n})
add_line([=[{"action": "drag", "x": 200, "y": 150, "to_x": 320, "to_y": 210, "steps": 6, "modifiers": ["ctrl"]}]=])
add_line([=[{"action": "wait", "ms": 300, "state": true}]=])
set(newer_drag ${_n})
foreach(_refs "\"${id_only_ref}\"" "\"${own_ref}\", \"${newer_ref}\"")
  add_line("{\"action\": \"call\", \"method\": \"CopyCharts\", \"request\": {\"chart_refs\": [${_refs}], \"dx\": 12, \"dy\": 12}}")
endforeach()
math(EXPR call_id_only "${_n} - 1")
set(call_both ${_n})
add_line([=[{"action": "save"}]=])
set(saved ${_n})
file(WRITE dup.jsonl "${_script}")
# The two refused calls are failed lines: the script ends with exit 1.
execute_process(COMMAND ${KG_TOOL} script deck.pptx dup.jsonl --out dup.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# The newer format's message holds a semicolon, which a list would split.
string(REPLACE ";" "<semicolon>" out "${out}")
string(REGEX MATCHALL "\"ok\":false" _failed "${out}")
list(LENGTH _failed _failed)
if(NOT rc EQUAL 1 OR NOT _failed EQUAL 2)
  message(FATAL_ERROR "the script's lines other than the two calls did not all pass (${rc}):\n${out}\n${err}")
endif()
index_replies("${out}")
expect_json(${saved} ON ok)

# The newer chart is the overlay's chart, so its Ctrl+D is the add-in's
# duplicate: refused in the format check's words, told on its notice.
string(JSON _held GET "${_reply_${held_newer}}" state overlay selected_charts 0 shape_id)
set(_newer_message "this chart was made by a newer version of Korvagraph (format 2<semicolon> this add-in knows 1)<semicolon> it is shown as it is and cannot be edited here")
expect_json(${newer_d} ctrl_d state overlay last_key key)
expect_json(${newer_d} newer_version state overlay last_key error code)
expect_json(${newer_d} "${_newer_message}" state overlay last_key error message)
string(JSON _notice GET "${_reply_${newer_d}}" state change_notice)
if(NOT _notice MATCHES "^The change could not be made: .*cannot be edited here$")
  message(FATAL_ERROR "the refused Ctrl+D is not told on the chart's notice: ${_notice}")
endif()

# A Ctrl-drag copy of it is the add-in's duplicate too, refused alike and
# told alike.
expect_json(${newer_drag} ON state overlay last_move copy)
expect_json(${newer_drag} newer_version state overlay last_move error code)
expect_json(${newer_drag} "${_newer_message}" state overlay last_move error message)
string(JSON _quiet ERROR_VARIABLE _no_notice GET "${_reply_${before_drag}}" state change_notice)
string(JSON _notice GET "${_reply_${newer_drag}}" state change_notice)
if((NOT _no_notice AND NOT _quiet STREQUAL "" AND NOT _quiet STREQUAL "null") OR
   NOT _notice MATCHES "^The change could not be made: .*cannot be edited here$")
  message(FATAL_ERROR "the refused Ctrl-drag copy is not told on the chart's notice: '${_quiet}', then '${_notice}'")
endif()

# The id-only group is no chart of the overlay: the host holds it, and its
# Ctrl+D is the host's, whose copy becomes the host's selection.
string(JSON _overlay_held LENGTH "${_reply_${held_id_only}}" state overlay selected_charts)
expect_json(${held_id_only} shapes state selection type)
expect_json(${held_id_only} 1 state selection shape_count)
if(NOT _overlay_held EQUAL 0)
  message(FATAL_ERROR "the overlay took the id-only group as a chart:\n${_reply_${held_id_only}}")
endif()
expect_json(${id_only_d} 1 state selection shape_count)

# The automation's duplicate refuses the id-only group as no native chart,
# and a list holding the newer chart after one of this add-in's copies none.
foreach(_case "${call_id_only}|not_found|not a native chart" "${call_both}|newer_version|${_newer_message}")
  string(REPLACE "|" ";" _f "${_case}")
  list(GET _f 0 _line)
  list(GET _f 1 _code)
  list(GET _f 2 _message)
  expect_json(${_line} OFF ok)
  expect_json(${_line} ${_code} error code)
  expect_json(${_line} "${_message}" error message)
endforeach()

# The saved deck: the three charts' tags as they were, and the host's copy
# of the id-only group beside it with the same tags; nothing else.
chart_groups(before deck.pptx)
chart_groups(after dup.pptx)
list(GET before_groups 0 _newer)
list(GET before_groups 1 _id_only)
list(GET before_groups 2 _own)
if(NOT after_groups STREQUAL "${_newer};${_id_only};${_own};${_id_only}")
  string(REPLACE ";" "\n" _got "${after_groups}")
  message(FATAL_ERROR "the saved deck's chart groups are not the three charts and the id-only group's copy:\n${_got}")
endif()
