# kg-ppt scripts with the corner-radius handle of a selected bar and the
# marker-size handle of a selected scatter point: each drag changes exactly
# that one setting, and the frame mid-drag is kept as a picture.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
expect_run(ARGS new scatter.pptx EXIT 0)
expect_run(ARGS insert scatter.pptx --slide 1 --type scatter --at 100,50,600,337.5 EXIT 0)

# Corner radius. The series' last positive bar (segment-2-0) lies under
# series 1's bar of that category, and a stack rounds only its outermost
# bar: the handle sits 6 px (4.5 pt) in from the top right corner of that
# bar (segment-2-1), at (671.29, 71) pt, not of segment-2-0 at
# (671.29, 257.09) pt. Dragged 8 px inward both ways: (8 + 8) / 2 = 8 px of
# radius.
file(WRITE corner.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 268, "y": 330}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 666.79, "y": 75.5}
{"action": "pointer", "x": 663.79, "y": 78.5}
{"action": "pointer", "x": 660.79, "y": 81.5}
{"action": "snapshot", "file": "corner-mid.png"}
{"action": "mouse_up", "x": 660.79, "y": 81.5}
]=])
run_drag(deck.pptx corner.jsonl rounded.pptx)
deck_charts(charts rounded.pptx)
string(JSON radius GET "${charts}" charts 0 document bar cornerRadius)
if(NOT radius EQUAL 8)
  message(FATAL_ERROR "the dragged corner radius is ${radius}, not 8")
endif()
document_without(rounded.pptx after bar cornerRadius)
document_without(deck.pptx before bar cornerRadius)
if(NOT before STREQUAL after OR NOT EXISTS corner-mid.png)
  message(FATAL_ERROR "the corner drag changed more than bar.cornerRadius")
endif()

# Marker size. The first scatter point's box is (308.39, 233.54) to
# (315.89, 241.04) pt; selected, its size handle sits at the lower right
# corner. 6 pt (8 px) down and right: 10 + (8 + 8) / 4 = 14.
file(WRITE size.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 312.1, "y": 237.3}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 315.89, "y": 241.04}
{"action": "pointer", "x": 318.89, "y": 244.04}
{"action": "pointer", "x": 321.89, "y": 247.04}
{"action": "snapshot", "file": "size-mid.png"}
{"action": "mouse_up", "x": 321.89, "y": 247.04}
]=])
run_drag(scatter.pptx size.jsonl sized.pptx)
deck_charts(charts sized.pptx)
string(JSON diameter GET "${charts}" charts 0 document scatter diameter)
if(NOT diameter EQUAL 14)
  message(FATAL_ERROR "the dragged marker size is ${diameter}, not 14")
endif()
document_without(sized.pptx after scatter diameter)
document_without(scatter.pptx before scatter diameter)
if(NOT before STREQUAL after OR NOT EXISTS size-mid.png)
  message(FATAL_ERROR "the size drag changed more than scatter.diameter")
endif()
