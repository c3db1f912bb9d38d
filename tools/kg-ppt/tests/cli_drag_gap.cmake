# kg-ppt script with the bar-gap handle a selected bar offers: a click
# selects the bar, a drag of its gap handle changes exactly `bar.padding`,
# the frame mid-drag is kept as a picture, and one undo takes the whole
# drag back.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)

# Bar gap. The stacked bar's first bar (segment-0-0) spans x 208.5 to 328.5
# pt; its column's stack runs from y 182.7 to 368.8 pt, so the right gap
# handle sits at (328.47, 275.7). Dragged 11.53 pt (15.4 px) right, the
# bar's right edge follows the pointer: the gap narrows from 30% to 16%.
file(WRITE gap.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 268, "y": 330}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 328.47, "y": 275.7}
{"action": "pointer", "x": 334, "y": 275.7}
{"action": "pointer", "x": 340, "y": 275.7, "state": true}
{"action": "snapshot", "file": "gap-mid.png"}
{"action": "mouse_up", "x": 340, "y": 275.7}
{"action": "state"}
]=])
run_drag(deck.pptx gap.jsonl gapped.pptx)
if(NOT drag_out MATCHES "\"kind\":\"bar_gap\"" OR NOT EXISTS gap-mid.png)
  message(FATAL_ERROR "no bar-gap drag was reported or pictured:\n${drag_out}")
endif()
# The stacked bar's boxes are linear in the gap: the preview interpolated
# them instead of laying the chart out at every move.
if(NOT drag_out MATCHES "\"mode\":\"linear\"")
  message(FATAL_ERROR "the gap drag did not preview from its gap model:\n${drag_out}")
endif()
deck_charts(charts gapped.pptx)
string(JSON padding GET "${charts}" charts 0 document bar padding)
if(padding LESS 0.155 OR padding GREATER 0.165)
  message(FATAL_ERROR "the dragged gap is ${padding}, not about 0.16")
endif()
document_without(deck.pptx before bar padding)
document_without(gapped.pptx after bar padding)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the gap drag changed more than bar.padding:\n${before}\n${after}")
endif()
# One undo entry: a single undo takes the drag back.
file(WRITE gap_undo.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 268, "y": 330}
{"action": "wait", "ms": 600}
{"action": "drag", "x": 328.47, "y": 275.7, "to_x": 340, "to_y": 275.7, "steps": 3}
{"action": "undo"}
]=])
run_drag(deck.pptx gap_undo.jsonl undone.pptx)
if(NOT drag_out MATCHES "\"action\":\"undo\",[^\n]*\"undo_entries\":1,\"undone\":true")
  message(FATAL_ERROR "the gap drag is not one undo entry:\n${drag_out}")
endif()
deck_charts(charts undone.pptx)
string(JSON padding GET "${charts}" charts 0 document bar padding)
if(NOT padding EQUAL 0.3)
  message(FATAL_ERROR "after the undo the gap is ${padding}")
endif()
