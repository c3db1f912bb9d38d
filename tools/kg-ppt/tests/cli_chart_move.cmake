# kg-ppt script moving and resizing a chart with the pointer: the user drags
# the selected chart's body so that its centre comes within a few points of
# the slide's centre (it snaps there), then drags its bottom-right grip so
# that its right edge comes near the slide's edge (it snaps there too).
# Each gesture is one undo entry; a frame mid-drag is kept as a picture.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)

# The chart's centre lies at x 400; 77 points right leaves it 3 short of
# 480. The moved chart's bottom-right corner is then at 780, 417.5; dragged
# to 957, 450 its right edge snaps to the slide's edge at 960. The press on
# the body selects the plot area; with an element selected the frame's grips
# come while the pointer rests on the chart's frame area, so the pointer
# passes over the frame's corner (inside it) on its way to the grip.
set(gestures [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 300}
{"action": "mouse_down", "x": 300, "y": 120}
{"action": "pointer", "x": 340, "y": 135}
{"action": "pointer", "x": 377, "y": 150}
{"action": "snapshot", "file": "move-mid.png"}
{"action": "mouse_up", "x": 377, "y": 150}
{"action": "wait", "ms": 300}
{"action": "pointer", "x": 775, "y": 413}
{"action": "mouse_down", "x": 780, "y": 417.5}
{"action": "pointer", "x": 900, "y": 440}
{"action": "pointer", "x": 957, "y": 450}
{"action": "snapshot", "file": "resize-mid.png"}
{"action": "mouse_up", "x": 957, "y": 450}
{"action": "wait", "ms": 300}
]=])
file(WRITE move.jsonl "${gestures}")
file(WRITE move_undo.jsonl "${gestures}{\"action\": \"undo\"}\n")

function(frame_of deck out)
  execute_process(COMMAND ${KG_TOOL} charts ${deck} OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "charts ${deck} failed (${rc})")
  endif()
  set(box "")
  string(JSON _elements GET "${charts}" charts 0 elements)
  string(JSON n LENGTH "${_elements}")
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    string(JSON key GET "${_elements}" ${i} key)
    if(key STREQUAL "frame")
      foreach(f left top width height)
        string(JSON v GET "${_elements}" ${i} ${f})
        list(APPEND box ${v})
      endforeach()
    endif()
  endforeach()
  set(${out} "${box}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${KG_TOOL} script deck.pptx move.jsonl --out moved.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
foreach(png move-mid.png resize-mid.png)
  if(NOT EXISTS ${png})
    message(FATAL_ERROR "${png} was not written")
  endif()
endforeach()
# Pixels are whole at this zoom: the height grows by the 33 pixels the
# pointer travelled between the rounded press and release points.
frame_of(moved.pptx box)
if(NOT box STREQUAL "180.0;80.0;780.0;370.5")
  message(FATAL_ERROR "the moved and resized chart's frame is ${box}")
endif()

# One undo takes back only the resize: the move stays.
execute_process(COMMAND ${KG_TOOL} script deck.pptx move_undo.jsonl --out undone.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"action\":\"undo\",[^\n]*\"undo_entries\":2,\"undone\":true")
  message(FATAL_ERROR "undo failed (${rc}):\n${out}\n${err}")
endif()
frame_of(undone.pptx box)
if(NOT box STREQUAL "180.0;80.0;600.0;337.5")
  message(FATAL_ERROR "after one undo the chart's frame is ${box}")
endif()

# A resize that adds shapes to a chart regroups it; its undo (Ctrl+Z, seen
# by the add-in's keyboard hook) puts the old group back, and the overlay
# follows that group: a drag on the chart's body right after the undo moves
# the chart (a drag the overlay took for the group the undo removed would
# do nothing).
expect_run(ARGS new line.pptx EXIT 0)
expect_run(ARGS insert line.pptx --slide 1 --type line --at 500,100,420,300 EXIT 0)
expect_run(ARGS insert line.pptx --slide 1 --type stackedBar --at 40,100,420,300 EXIT 0)
file(WRITE resize_undo_move.jsonl [=[
{"action": "click", "x": 700, "y": 300}
{"action": "wait", "ms": 1000}
{"action": "drag", "x": 920, "y": 400, "to_x": 940, "to_y": 500}
{"action": "wait", "ms": 1000, "state": true}
{"action": "undo"}
{"action": "wait", "ms": 1000}
{"action": "drag", "x": 700, "y": 300, "to_x": 650, "to_y": 350}
{"action": "wait", "ms": 1000}
]=])
execute_process(COMMAND ${KG_TOOL} script line.pptx resize_undo_move.jsonl --out line_moved.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"last_resize\":{[^\n]*\"created\":[1-9]")
  message(FATAL_ERROR "resize, undo and move failed or the resize added no shape (${rc}):\n${out}\n${err}")
endif()
frame_of(line_moved.pptx box)
if(NOT box STREQUAL "450.0;150.0;420.0;300.0")
  message(FATAL_ERROR "the chart dragged after the undo has the frame ${box}")
endif()

# The resized chart is laid out again for its preview within a budget: a
# second size right after the first waits (the relayout is pending) until
# its timer runs it 12 ms later; the state reports both.
file(WRITE resize_budget.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 300}
{"action": "mouse_down", "x": 700, "y": 387.5}
{"action": "pointer", "x": 740, "y": 400, "state": true}
{"action": "pointer", "x": 780, "y": 420, "state": true}
{"action": "wait", "ms": 20, "state": true}
{"action": "mouse_up", "x": 780, "y": 420}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx resize_budget.jsonl --out budget.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\"blueprint\":{[^}]*\"layouts\":[0-9]+[^}]*\"pending\":(true|false)" budgets "${out}")
list(LENGTH budgets n)
if(NOT rc EQUAL 0 OR NOT n EQUAL 3)
  message(FATAL_ERROR "the resize script did not report three preview budgets (${rc}):\n${out}\n${err}")
endif()
list(GET budgets 1 second)
list(GET budgets 2 later)
if(NOT second MATCHES "\"layouts\":1,[^}]*\"pending\":true" OR NOT later MATCHES "\"layouts\":2,[^}]*\"pending\":false")
  message(FATAL_ERROR "the second size did not wait for its timer:\n${second}\n${later}")
endif()
