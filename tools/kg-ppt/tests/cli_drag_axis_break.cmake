# kg-ppt script with an axis break: a click on the break's mark on the value
# axis selects the break; its band, over the drawn mark (32 to 38 there
# runs from y 91.3 up to 88.3 pt), is pressed at its middle and taken down
# to where 12 lies on the chart as drawn (y 264.2 pt). The break jumps into
# the gap between the bar edges at 10 and 15, 5 % of the gap from each:
# the saved document holds exactly that break, one undo takes it back.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
execute_process(COMMAND ${KG_ENGINE} default stackedBar OUTPUT_VARIABLE doc RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kg-engine default failed")
endif()
string(JSON doc SET "${doc}" axes left breaks [=[[{"domainStart": 32, "domainEnd": 38}]]=])
file(WRITE broken.json "${doc}")
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --doc broken.json --at 100,50,600,337.5 EXIT 0)

file(WRITE break.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 182.8, "y": 89.8}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 400, "y": 89.8}
{"action": "pointer", "x": 400, "y": 200}
{"action": "pointer", "x": 400, "y": 264.2, "state": true}
{"action": "snapshot", "file": "break-mid.png"}
{"action": "mouse_up", "x": 400, "y": 264.2}
{"action": "state"}
]=])
run_drag(deck.pptx break.jsonl moved.pptx)
if(NOT drag_out MATCHES "\"kind\":\"axis_break_move\"" OR NOT EXISTS break-mid.png)
  message(FATAL_ERROR "no axis-break drag was reported or pictured:\n${drag_out}")
endif()
# Mid-drag the break stays selected, so the overlay shows the chart laid
# out without it under the veils, the break's edges where the drag has them
# and its ghost at the old place (break-mid.png), not the frame alone.
string(REGEX MATCH "[^\n]*\"action\":\"pointer\"[^\n]*\"state\":[^\n]*" mid "${drag_out}")
string(JSON mid_keys ERROR_VARIABLE no_keys GET "${mid}" state korvagraph_selection element_keys)
string(JSON mid_ghost ERROR_VARIABLE no_ghost GET "${mid}" state overlay drag ghost px)
string(JSON mid_handles ERROR_VARIABLE no_handles LENGTH "${mid}" state handles)
set(mid_edges 0)
if(NOT no_handles AND mid_handles GREATER 0)
  math(EXPR last "${mid_handles} - 1")
  foreach(i RANGE ${last})
    string(JSON kind GET "${mid}" state handles ${i} kind)
    if(kind STREQUAL "axis_break_edge")
      math(EXPR mid_edges "${mid_edges} + 1")
    endif()
  endforeach()
endif()
if(no_keys OR NOT mid_keys MATCHES "axisBreak-0-" OR no_ghost OR NOT mid_edges EQUAL 2)
  message(FATAL_ERROR "mid-drag the break is no longer selected or shown:\n${mid}")
endif()
deck_charts(charts moved.pptx)
string(JSON moved GET "${charts}" charts 0 document axes left breaks)
string(JSON same ERROR_VARIABLE none EQUAL "${moved}" [=[[{"domainStart": 10.25, "domainEnd": 14.75}]]=])
if(NOT same)
  message(FATAL_ERROR "the moved break is ${moved}, not 10.25 to 14.75")
endif()
document_without(deck.pptx before axes left breaks)
document_without(moved.pptx after axes left breaks)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the break drag changed more than the break:\n${before}\n${after}")
endif()

# One undo entry: a single undo takes the drag back.
file(STRINGS break.jsonl lines)
list(REMOVE_ITEM lines [=[{"action": "snapshot", "file": "break-mid.png"}]=] [=[{"action": "state"}]=])
list(APPEND lines [=[{"action": "undo"}]=])
list(JOIN lines "\n" undo)
file(WRITE break_undo.jsonl "${undo}\n")
run_drag(deck.pptx break_undo.jsonl undone.pptx)
if(NOT drag_out MATCHES "\"action\":\"undo\",[^\n]*\"undo_entries\":1,\"undone\":true")
  message(FATAL_ERROR "the break drag is not one undo entry:\n${drag_out}")
endif()
deck_charts(charts undone.pptx)
string(JSON back GET "${charts}" charts 0 document axes left breaks)
string(JSON same ERROR_VARIABLE none EQUAL "${back}" [=[[{"domainStart": 32, "domainEnd": 38}]]=])
if(NOT same)
  message(FATAL_ERROR "the undo left the break at ${back}")
endif()
