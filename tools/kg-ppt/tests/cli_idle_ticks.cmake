# kg-ppt script of the overlay's frame tick while nothing changes: the
# ticks go on (they read the host) but none presents the overlay again,
# nor does a pointer moved with nothing it hovers changing, over the
# overlay's window (its hit test, cursor and move) or over the slide beside
# it (the mouse hook); every change still shows at the tick after it: a
# refusal's notice on the chart, its end with no input after it (the
# frame timer asleep by then), the view scrolled, a drag on the chart, the
# view zoomed.

include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)

expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,300,200 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type pie --at 500,250,250,200 EXIT 0)
# The pie is selected (the name's last match); its top-left grip lies at
# (500, 250). The Delete of the selected chart is refused: its notice
# lasts 6 s.
file(WRITE idle.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 300, "state": true}
{"action": "wait", "ms": 60, "state": true}
{"action": "pointer", "x": 500, "y": 250}
{"action": "wait", "ms": 60, "state": true}
{"action": "pointer", "x": 500.5, "y": 250.5}
{"action": "wait", "ms": 60, "state": true}
{"action": "pointer", "x": 20, "y": 20}
{"action": "wait", "ms": 60, "state": true}
{"action": "pointer", "x": 30, "y": 25}
{"action": "wait", "ms": 60, "state": true}
{"action": "fault", "member": "Delete", "description": "the shape is locked", "times": 1}
{"action": "key", "key": "Delete"}
{"action": "wait", "ms": 300, "state": true}
{"action": "snapshot"}
{"action": "wait", "ms": 5800, "state": true}
{"action": "snapshot"}
{"action": "scroll", "x": 0, "y": 40}
{"action": "wait", "ms": 20, "state": true}
{"action": "drag", "x": 200, "y": 150, "to_x": 240, "to_y": 170}
{"action": "wait", "ms": 20, "state": true}
{"action": "zoom", "percent": 50}
{"action": "wait", "ms": 600, "state": true}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx idle.jsonl --out idle.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
string(REPLACE ";" "," out "${out}")
string(REGEX MATCHALL "[^\n]+" replies "${out}")

# `<line>_<field>` from the overlay's state on a reply line.
function(overlay_at line)
  list(GET replies ${line} _reply)
  foreach(_f syncs presenting_syncs paints visible)
    string(JSON _v GET "${_reply}" state overlay ${_f})
    set(l${line}_${_f} "${_v}" PARENT_SCOPE)
  endforeach()
  string(JSON _type TYPE "${_reply}" state notice_pill)
  set(l${line}_pill "${_type}" PARENT_SCOPE)
endfunction()
foreach(_l 2 3 5 7 9 11 14 16 19 21 23)
  overlay_at(${_l})
endforeach()

# Idle: ticks ran, none presented, nothing was painted.
if(NOT l3_syncs GREATER l2_syncs OR NOT l3_presenting_syncs EQUAL l2_presenting_syncs OR
   NOT l3_paints EQUAL l2_paints)
  message(FATAL_ERROR "idle ticks presented: syncs ${l2_syncs} -> ${l3_syncs}, presenting "
                      "${l2_presenting_syncs} -> ${l3_presenting_syncs}, paints ${l2_paints} -> ${l3_paints}")
endif()
# A pointer moved on over the grip it hovers, then over bare slide: no
# tick presented, nothing was painted.
foreach(_step "5;7;6;KorvagraphOverlay" "9;11;10;paneClassDC")
  list(GET _step 0 _a)
  list(GET _step 1 _b)
  list(GET _step 2 _move)
  list(GET _step 3 _window)
  list(GET replies ${_move} _reply)
  string(JSON _over GET "${_reply}" window)
  if(NOT _over STREQUAL _window OR NOT l${_b}_presenting_syncs EQUAL l${_a}_presenting_syncs OR
     NOT l${_b}_paints EQUAL l${_a}_paints)
    message(FATAL_ERROR "a hover over ${_over} that changed nothing presented: presenting "
                        "${l${_a}_presenting_syncs} -> ${l${_b}_presenting_syncs}, paints ${l${_a}_paints} -> ${l${_b}_paints}")
  endif()
endforeach()
# Each change is on the window at the next look: painted again.
foreach(_step "11;14;notice" "14;16;notice end" "16;19;scroll" "19;21;pointer drag" "21;23;zoom")
  list(GET _step 0 _a)
  list(GET _step 1 _b)
  list(GET _step 2 _what)
  if(NOT l${_b}_paints GREATER l${_a}_paints OR NOT l${_b}_visible)
    message(FATAL_ERROR "the ${_what} did not show: paints ${l${_a}_paints} -> ${l${_b}_paints}")
  endif()
endforeach()
if(NOT l14_pill STREQUAL "STRING" OR NOT l16_pill STREQUAL "NULL")
  message(FATAL_ERROR "the refusal's notice: ${l14_pill} then ${l16_pill}")
endif()
# The pill, wider than the pie, left the presented frame with it.
list(GET replies 15 _with)
list(GET replies 17 _without)
string(JSON _right_with GET "${_with}" ink_px right)
string(JSON _right_without GET "${_without}" ink_px right)
if(NOT _right_without LESS _right_with)
  message(FATAL_ERROR "the pill stayed on the overlay: its ink ends at ${_right_with}, then ${_right_without}")
endif()
