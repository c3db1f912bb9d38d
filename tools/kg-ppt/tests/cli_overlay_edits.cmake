# kg-ppt scripts of the overlay's keys and drags on a default stacked bar
# with a level line at 20 and a shaded region from 10 to 20 (the value axis
# runs 0 to 40 from y 368 pt up to 71 pt: 7.425 pt a unit).
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
deck_charts(charts deck.pptx)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} [=[annotations.levelLines.goal={"value":20}]=]
           [=[annotations.shadedRegions.r1={"y":{"from":10,"to":20}}]=] EXIT 0)

# Whole charts: Right nudges one screen pixel (a point at this zoom),
# Shift+Right widens by a tenth about the centre, Ctrl+D duplicates 12 pt
# right and down.
file(WRITE keys.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Right"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Right", "shift": true}
{"action": "wait", "ms": 50}
{"action": "key", "key": "D", "ctrl": true}
{"action": "wait", "ms": 50, "state": true}
]=])
run_drag(deck.pptx keys.jsonl keys.pptx)
# Ctrl+D's record: the first copy with every copy and the offset, no
# error; the copy is the overlay's one selected chart.
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
list(GET _replies 8 _dup)
string(JSON _key GET "${_dup}" state overlay last_key key)
string(JSON _error TYPE "${_dup}" state overlay last_key error)
string(JSON _from GET "${_dup}" state overlay last_key result from)
string(JSON _copy GET "${_dup}" state overlay last_key result chart_ref)
string(JSON _copies LENGTH "${_dup}" state overlay last_key result copies)
string(JSON _by GET "${_dup}" state overlay last_key result by_pt)
string(JSON _ms TYPE "${_dup}" state overlay last_key write_ms)
string(JSON _copy_shape GET "${_dup}" state overlay last_key result shape_id)
string(JSON _selected LENGTH "${_dup}" state overlay selected_charts)
string(JSON _selected_shape GET "${_dup}" state overlay selected_charts 0 shape_id)
if(NOT _key STREQUAL "ctrl_d" OR NOT _error STREQUAL "NULL" OR NOT _from STREQUAL "${ref}" OR _copy STREQUAL "${ref}"
   OR NOT _copies EQUAL 1 OR NOT _by MATCHES "^\\[ *12(\\.0)?, *12(\\.0)? *\\]$" OR NOT _ms STREQUAL "NUMBER"
   OR NOT _selected EQUAL 1 OR NOT _selected_shape EQUAL _copy_shape)
  message(FATAL_ERROR "Ctrl+D's record is not the copy's: ${_dup}")
endif()
deck_charts(charts keys.pptx)
string(JSON count LENGTH "${charts}" charts)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "Ctrl+D left ${count} charts, not 2")
endif()
foreach(i 0 1)
  string(JSON x GET "${charts}" charts ${i} origin 0)
  string(JSON y GET "${charts}" charts ${i} origin 1)
  string(JSON w GET "${charts}" charts ${i} elements 0 width)
  list(APPEND frames "${x},${y},${w}")
endforeach()
# 101 - (660 - 600) / 2 = 71; the copy at 83, 62.
if(NOT frames STREQUAL "71.0,50.0,660.0;83.0,62.0,660.0")
  message(FATAL_ERROR "the charts after the keys are ${frames}")
endif()

# The level line dragged from 20 up by 37.125 pt (five units, less the
# pixel the pointer lands on), then the shaded region clicked and moved up
# by a key (a fifth of the nice step 10) and by Shift and a key (a step).
file(WRITE edits.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "mouse_down", "x": 450, "y": 219.5}
{"action": "pointer", "x": 450, "y": 200}
{"action": "pointer", "x": 450, "y": 182.375}
{"action": "mouse_up", "x": 450, "y": 182.375}
{"action": "wait", "ms": 600}
{"action": "click", "x": 354, "y": 275}
{"action": "wait", "ms": 600}
{"action": "key", "key": "Up"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Up", "shift": true}
{"action": "wait", "ms": 50}
{"action": "state"}
]=])
run_drag(deck.pptx edits.jsonl edits.pptx)
deck_charts(charts edits.pptx)
string(JSON level GET "${charts}" charts 0 document annotations levelLines goal value)
if(level LESS 24.9 OR level GREATER 25.1)
  message(FATAL_ERROR "the dragged level line is at ${level}, not about 25")
endif()
string(JSON region GET "${charts}" charts 0 document annotations shadedRegions r1 y)
string(JSON from GET "${region}" from)
string(JSON to GET "${region}" to)
if(NOT from EQUAL 22 OR NOT to EQUAL 32)
  message(FATAL_ERROR "the region after Up and Shift+Up spans ${from} to ${to}, not 22 to 32")
endif()
document_without(edits.pptx after annotations)
document_without(deck.pptx before annotations)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the level-line drag and the region keys changed more than the annotations")
endif()
# The drag's commit report: the write it asked for and the host's answer.
string(REGEX MATCH "\"state\".*" state_line "${drag_out}")
if(NOT state_line MATCHES "\"kind\": ?\"level_line\"" OR NOT state_line MATCHES "annotations.levelLines.goal.value")
  message(FATAL_ERROR "the state has no commit report of the level-line drag:\n${drag_out}")
endif()


# The level line's label (its pill at the line's right end, 685, 219.5 pt)
# dragged to the line's left end: the first label place, the line's value
# kept; the commit report holds the one write.
file(WRITE label.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "mouse_down", "x": 685, "y": 219.5}
{"action": "pointer", "x": 600, "y": 219.5}
{"action": "pointer", "x": 200, "y": 219.5}
{"action": "mouse_up", "x": 200, "y": 219.5}
{"action": "wait", "ms": 600, "state": true}
]=])
run_drag(deck.pptx label.jsonl label.pptx)
deck_charts(charts label.pptx)
string(JSON place GET "${charts}" charts 0 document annotations levelLines goal labelPositionIndex)
string(JSON value GET "${charts}" charts 0 document annotations levelLines goal value)
if(NOT place STREQUAL "0" OR NOT value EQUAL 20)
  message(FATAL_ERROR "the dragged level-line label left place ${place}, value ${value}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
list(GET _replies 7 _released)
string(JSON _kind GET "${_released}" state overlay last_drag last_commit kind)
string(JSON _writes LENGTH "${_released}" state overlay last_drag last_commit writes)
string(JSON _path GET "${_released}" state overlay last_drag last_commit writes 0 path)
string(JSON _place GET "${_released}" state overlay last_drag last_commit writes 0 value)
string(JSON _error TYPE "${_released}" state overlay last_drag last_commit error)
if(NOT _kind STREQUAL "level_line_label" OR NOT _error STREQUAL "NULL"
   OR NOT _writes EQUAL 1 OR NOT _path STREQUAL "annotations.levelLines.goal.labelPositionIndex" OR NOT _place STREQUAL "0")
  message(FATAL_ERROR "the label drag's commit report is not its one write: ${_kind} ${_path} ${_place} ${_error}")
endif()

# A region over the first category, selected by a click in its band above
# the bars: Right twice moves it over the third category; Left three times
# brings it back to the first, the third Left at the axis start moving
# nothing (neither the region nor the chart).
expect_run(ARGS new category.pptx EXIT 0)
expect_run(ARGS insert category.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
deck_charts(charts category.pptx)
string(JSON cref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set category.pptx ${cref}
           [=[annotations.shadedRegions.r2={"x":{"from":{"at":"before","category":0},"to":{"at":"after","category":0}}}]=]
           EXIT 0)
set(_category_keys [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 200, "y": 100}
{"action": "wait", "ms": 600}
{"action": "key", "key": "Right"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Right"}
{"action": "wait", "ms": 50}
]=])
file(WRITE right.jsonl "${_category_keys}")
file(WRITE back.jsonl "${_category_keys}" [=[
{"action": "key", "key": "Left"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Left"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Left"}
{"action": "wait", "ms": 50}
]=])
run_drag(category.pptx right.jsonl right.pptx)
deck_charts(charts right.pptx)
string(JSON _from GET "${charts}" charts 0 document annotations shadedRegions r2 x from category)
string(JSON _to GET "${charts}" charts 0 document annotations shadedRegions r2 x to category)
string(JSON _to_at GET "${charts}" charts 0 document annotations shadedRegions r2 x to at)
if(NOT _from EQUAL 2 OR NOT _to EQUAL 2 OR NOT _to_at MATCHES "^after$")
  message(FATAL_ERROR "Right twice left the region over ${_from} to ${_to_at} ${_to}, not the third category")
endif()
run_drag(category.pptx back.jsonl back.pptx)
deck_charts(charts back.pptx)
string(JSON _from GET "${charts}" charts 0 document annotations shadedRegions r2 x from category)
string(JSON _from_at GET "${charts}" charts 0 document annotations shadedRegions r2 x from at)
string(JSON _x GET "${charts}" charts 0 origin 0)
string(JSON _y GET "${charts}" charts 0 origin 1)
if(NOT _from EQUAL 0 OR NOT _from_at MATCHES "^before$" OR NOT _x EQUAL 100 OR NOT _y EQUAL 50)
  message(FATAL_ERROR "Left three times left the region from ${_from_at} ${_from} and the chart at ${_x}, ${_y}")
endif()

# Escape drops the selected element and keeps the chart selected; a second
# Escape drops the chart.
file(WRITE escape.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 354, "y": 275}
{"action": "wait", "ms": 50, "state": true}
{"action": "key", "key": "Escape", "state": true}
{"action": "key", "key": "Escape", "state": true}
]=])
run_drag(deck.pptx escape.jsonl escape.pptx)
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
set(_steps)
foreach(_at 4 5 6)
  list(GET _replies ${_at} _reply)
  string(JSON _element TYPE "${_reply}" state korvagraph_selection)
  string(JSON _charts LENGTH "${_reply}" state overlay selected_charts)
  list(APPEND _steps "${_element} ${_charts}")
endforeach()
if(NOT _steps STREQUAL "OBJECT 1;NULL 1;NULL 0")
  message(FATAL_ERROR "Escape after selecting an element: ${_steps} (selection, charts held)")
endif()
