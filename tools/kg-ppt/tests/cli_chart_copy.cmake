# kg-ppt script copying a chart with the pointer: the user drags the
# selected chart's body with Ctrl held. The original stays where it was, the
# copy stands at the dragged place with a new chart id and becomes the
# selected chart, and one undo removes the copy. A frame mid-drag (Ctrl
# held) is kept as a picture.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,400,225 EXIT 0)

# 120 points right and 60 down, well away from the slide's centre lines and
# from the original's edges, so nothing snaps.
set(gestures [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 300}
{"action": "drag", "x": 200, "y": 120, "to_x": 320, "to_y": 180, "steps": 6, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 300}
{"action": "state"}
]=])
file(WRITE copy.jsonl "${gestures}")
file(WRITE copy_undo.jsonl "${gestures}{\"action\": \"undo\"}\n")
file(WRITE copy_mid.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 300}
{"action": "mouse_down", "x": 200, "y": 120}
{"action": "pointer", "x": 260, "y": 150, "modifiers": ["ctrl"]}
{"action": "pointer", "x": 320, "y": 180, "modifiers": ["ctrl"]}
{"action": "snapshot", "file": "copy-mid.png"}
{"action": "state"}
{"action": "mouse_up", "x": 320, "y": 180, "modifiers": ["ctrl"]}
]=])

function(frames_of deck out)
  execute_process(COMMAND ${KG_TOOL} charts ${deck} OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "charts ${deck} failed (${rc})")
  endif()
  set(boxes "")
  string(JSON count LENGTH "${charts}" charts)
  math(EXPR last_chart "${count} - 1")
  foreach(c RANGE ${last_chart})
    string(JSON _elements GET "${charts}" charts ${c} elements)
    string(JSON n LENGTH "${_elements}")
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(JSON key GET "${_elements}" ${i} key)
      if(key STREQUAL "frame")
        set(box "")
        foreach(f left top)
          string(JSON v GET "${_elements}" ${i} ${f})
          string(APPEND box "${v},")
        endforeach()
        list(APPEND boxes "${box}")
      endif()
    endforeach()
    string(JSON id GET "${charts}" charts ${c} document id)
    list(APPEND ids "${id}")
  endforeach()
  list(SORT boxes)
  set(${out} "${boxes}" PARENT_SCOPE)
  set(${out}_ids "${ids}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${KG_TOOL} script deck.pptx copy.jsonl --out copied.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "\"last_move\":{[^\n]*\"copy\":true")
  message(FATAL_ERROR "the gesture's report does not say it copied:\n${out}")
endif()
frames_of(copied.pptx boxes)
if(NOT boxes STREQUAL "100.0,50.0,;220.0,110.0,")
  message(FATAL_ERROR "the chart frames after a Ctrl drag are ${boxes}")
endif()
list(LENGTH boxes_ids n)
list(REMOVE_DUPLICATES boxes_ids)
list(LENGTH boxes_ids distinct)
if(NOT n EQUAL 2 OR NOT distinct EQUAL 2)
  message(FATAL_ERROR "the copy does not have an id of its own: ${boxes_ids}")
endif()

execute_process(COMMAND ${KG_TOOL} script deck.pptx copy_undo.jsonl --out undone.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "undo failed (${rc}):\n${out}\n${err}")
endif()
frames_of(undone.pptx boxes)
if(NOT boxes STREQUAL "100.0,50.0,")
  message(FATAL_ERROR "after one undo the chart frames are ${boxes}")
endif()

# Mid-drag, Ctrl held at the pointer moves (and released between them: a
# change of the keys alone leaves the copy mode): the running move says it
# copies, and the release with Ctrl held copies.
execute_process(COMMAND ${KG_TOOL} script deck.pptx copy_mid.jsonl --out mid.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS copy-mid.png)
  message(FATAL_ERROR "the mid-drag script failed (${rc}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "\"move\":{\"alt\":false,\"copy\":true")
  message(FATAL_ERROR "mid-drag the move does not say it copies:\n${out}")
endif()
frames_of(mid.pptx boxes)
if(NOT boxes STREQUAL "100.0,50.0,;220.0,110.0,")
  message(FATAL_ERROR "the frames after the mid-drag script are ${boxes}")
endif()
