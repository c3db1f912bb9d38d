# kg-ppt scripts of the notice pill over a selected chart: the note a
# conversion leaves when the other add-in put the converted chart's shapes
# back, which wins over a refusal while it lasts and goes after 8 seconds;
# a refusal told on a pasted copy, which stays with the copy when an
# edit gives it an id of its own; and a chart title the user formats in
# part while editing it in place, told on the chart for 6 seconds.

include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)

# One script run of the deck (written from `lines`), its reply lines in
# `<name>_replies`.
function(notice_script name deck lines)
  file(WRITE ${name}.jsonl "${lines}")
  execute_process(COMMAND ${KG_TOOL} script ${deck} ${name}.jsonl --out ${name}.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "${name} script failed (${rc}):\n${out}\n${err}")
  endif()
  # ";" (log lines have some) would split CMake's list: read ",".
  string(REPLACE ";" "," out "${out}")
  string(REGEX MATCHALL "[^\n]+" _replies "${out}")
  set(${name}_replies "${_replies}" PARENT_SCOPE)
endfunction()

# expect_notices(<replies> "<line>|<pill>|<refusal>" ...): on each reply
# line, the pill's text and the refused change's notice; "NULL" for none,
# "NOTE" for the conversion's note, "LOCKED" for the refusal of a Delete,
# "PART" for the notice of a text formatted in part.
function(expect_notices replies)
  foreach(_case IN LISTS ARGN)
    string(REPLACE "|" ";" _f "${_case}")
    list(GET _f 0 _line)
    list(GET ${replies} ${_line} _reply)
    foreach(_pair "1;notice_pill" "2;change_notice")
      list(GET _pair 0 _at)
      list(GET _pair 1 _key)
      list(GET _f ${_at} _want)
      string(REPLACE "NOTE" "The original chart may still need to be removed." _want "${_want}")
      string(REPLACE "PART" "Formatting part of a chart text is not kept yet, format the whole text" _want "${_want}")
      string(REPLACE "LOCKED" "The change could not be made: Delete: Shape.Delete : the shape is locked" _want
                     "${_want}")
      state_text("${_reply}" ${_key} _got)
      if(NOT _got STREQUAL _want)
        message(FATAL_ERROR "line ${_line}: ${_key} is '${_got}', not '${_want}':\n${_reply}")
      endif()
    endforeach()
  endforeach()
endfunction()

# The other add-in is loaded and puts two shapes of its chart back right
# after the conversion: the watch deletes them again and, at its end
# (3 s after the press, at 3050 ms), leaves its note for the new chart
# until 11050 ms. A refusal told at 6000 ms lasts until 12000 ms.
set(_data "${CMAKE_CURRENT_LIST_DIR}/../../../src-pptx-com-addin/tc/tests/data")
file(COPY_FILE ${_data}/tc_pie.pptx tc_pie.pptx)
notice_script(converted tc_pie.pptx [=[
{"action": "other_addin", "prog_id": "ThinkCell.Addin"}
{"action": "select", "shapes": ["tc_pie_label_north"]}
{"action": "wait", "ms": 50}
{"action": "press", "control": "kgConvertTc"}
{"action": "other_addin", "prog_id": "ThinkCell.Addin", "tag": "THINKCELLSHAPEDONOTDELETE", "puts_back": ["tc_pie_label_north", "tc_pie_legend"]}
{"action": "wait", "ms": 3000}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50, "state": true}
{"action": "wait", "ms": 2900}
{"action": "fault", "member": "Delete", "description": "the shape is locked", "times": 1}
{"action": "key", "key": "Delete"}
{"action": "wait", "ms": 100, "state": true}
{"action": "wait", "ms": 5000, "state": true}
{"action": "wait", "ms": 1000, "state": true}
]=])
list(GET converted_replies 6 _watch)
if(NOT _watch MATCHES "2 shapes of the original came back after 600 ms, deleted again")
  message(FATAL_ERROR "the watch did not delete the shapes put back:\n${_watch}")
endif()
# 3100 ms: the note; 6100 ms: still the note over the refusal; 11100 ms:
# the note has gone, the refusal shows; 12100 ms: neither.
expect_notices(converted_replies "8|NOTE|NULL" "12|NOTE|LOCKED" "13|LOCKED|LOCKED" "14|NULL|NULL")
list(GET converted_replies 13 _late)
string(JSON _note TYPE "${_late}" state overlay original_note)
if(NOT _note STREQUAL "NULL")
  message(FATAL_ERROR "the conversion's note outlived its 8 seconds:\n${_late}")
endif()

# A pasted copy shares the chart's id. A Delete refused on the selected
# copy is told on it; a toolbar edit then gives the copy its own id, and
# the refusal stays with the copy, not with the original keeping the id.
expect_run(ARGS new deck.pptx --slides 2 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,400,225 EXIT 0)
include(${CMAKE_CURRENT_LIST_DIR}/shared_id_copies.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/titled_chart_deck.cmake)
set(_refused [=[
{"action": "fault", "member": "Delete", "description": "the shape is locked", "times": 1}
{"action": "key", "key": "Delete"}
{"action": "wait", "ms": 50, "state": true}
{"action": "toolbar", "control": "generalChart.chartType", "choose": "Line"}
{"action": "wait", "ms": 50, "state": true}
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50, "state": true}
]=])
notice_script(renamed deck.pptx "${_copied}${_refused}")
list(GET renamed_replies 12 _edited)
if(NOT _edited MATCHES "is a copy, the selected one gets the new id")
  message(FATAL_ERROR "the copy kept the shared id:\n${_edited}")
endif()
expect_notices(renamed_replies "11|LOCKED|LOCKED" "13|LOCKED|LOCKED" "16|NULL|NULL")

# The title edited in place, its first three characters made bold with
# the host's Ctrl+B: leaving the text keeps one format (the drawn one) and
# tells why on the chart's pill from then (Escape) for 6 seconds.
write_titled_chart_deck()
title_edit_opening(_in_part)
string(APPEND _in_part [=[
{"action": "key", "key": "Home"}
{"action": "key", "key": "Right", "shift": true}
{"action": "key", "key": "Right", "shift": true}
{"action": "key", "key": "Right", "shift": true}
{"action": "key", "key": "B", "ctrl": true, "state": true}
{"action": "key", "key": "Escape", "state": true}
{"action": "wait", "ms": 5900, "state": true}
{"action": "wait", "ms": 100, "state": true}
]=])
notice_script(in_part charts.pptx "${_in_part}")
list(GET in_part_replies 12 _left)
if(NOT _left MATCHES "formatted in part, not kept: title \\(bold\\)")
  message(FATAL_ERROR "leaving the text did not find the bold part:\n${_left}")
endif()
expect_notices(in_part_replies "11|NULL|NULL" "12|PART|NULL" "13|PART|NULL" "14|NULL|NULL")
