# kg-ppt script with a CAGR arrow's handles dragged as a user does: a click
# on its pill selects the arrow, a drag of its start end moves that end by
# a pixel offset, the frame mid-drag is kept as a picture, and one undo
# takes the drag back.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
deck_charts(charts deck.pptx)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} [=[annotations.cagrs.g={"start":0,"end":2}]=] EXIT 0)

# The arrow's pill lies at x 424.1 to 455.7 pt, y 91.5 to 103.5 pt; the
# grip of its start end at (261.0, 133.2) pt. Dragged 15 pt (20 chart
# pixels) down.
set(select_arrow [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 439.9, "y": 97.5}
{"action": "wait", "ms": 600}
]=])
file(WRITE cagr.jsonl "${select_arrow}" [=[
{"action": "mouse_down", "x": 261, "y": 133.2}
{"action": "pointer", "x": 261, "y": 140}
{"action": "pointer", "x": 261, "y": 148.2, "state": true}
{"action": "snapshot", "file": "cagr-mid.png"}
{"action": "mouse_up", "x": 261, "y": 148.2}
{"action": "state"}
]=])
run_drag(deck.pptx cagr.jsonl moved.pptx)
if(NOT drag_out MATCHES "\"last_drag\":{[^[]*\"frames\":[[][^[]*\\],\"kind\":\"cagr_end\"" OR NOT EXISTS cagr-mid.png)
  message(FATAL_ERROR "no CAGR end drag was reported or pictured:\n${drag_out}")
endif()
deck_charts(charts moved.pptx)
string(JSON arrow GET "${charts}" charts 0 document annotations cagrs g)
string(JSON offset ERROR_VARIABLE missing GET "${arrow}" startYOffset)
if(missing OR offset LESS 19.9 OR offset GREATER 20.1)
  message(FATAL_ERROR "the dragged CAGR end left ${arrow}")
endif()
# Nothing else changed.
document_without(deck.pptx before annotations cagrs)
document_without(moved.pptx after annotations cagrs)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the CAGR drag changed more than the arrow:\n${before}\n${after}")
endif()

# One undo entry: a single undo takes the drag back.
file(WRITE cagr_undo.jsonl "${select_arrow}" [=[
{"action": "drag", "x": 261, "y": 133.2, "to_x": 261, "to_y": 148.2, "steps": 3}
{"action": "undo"}
]=])
run_drag(deck.pptx cagr_undo.jsonl undone.pptx)
if(NOT drag_out MATCHES "\"action\":\"undo\",[^\n]*\"undo_entries\":1,\"undone\":true")
  message(FATAL_ERROR "the CAGR drag is not one undo entry:\n${drag_out}")
endif()
deck_charts(charts undone.pptx)
string(JSON arrow GET "${charts}" charts 0 document annotations cagrs g)
if(NOT arrow MATCHES "^{[^}]*\"start\" : 0[^}]*}$" OR arrow MATCHES "YOffset")
  message(FATAL_ERROR "after the undo the arrow is ${arrow}")
endif()
