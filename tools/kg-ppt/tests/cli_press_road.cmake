# kg-ppt script of presses on a slide with two charts: with a segment of
# the left chart selected, a click on the right chart's body moves the
# selection there (the element selection ends); a right press on its body
# opens the general chart menu; a Ctrl-press on the left chart adds it to
# the chart selection (PowerPoint never sees that press). No press moves a
# chart: the saved deck's frames are those it was made with.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 60,60,380,220 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 520,60,380,220 EXIT 0)

# Slide points: the charts' top strips (420, 70) and (880, 70) hold no
# element; the left chart's first segment lies around (190, 238).
file(WRITE road.jsonl [=[
{"action": "click", "x": 420, "y": 70}
{"action": "wait", "ms": 300}
{"action": "click", "x": 190, "y": 238}
{"action": "wait", "ms": 300, "state": true}
{"action": "click", "x": 880, "y": 70}
{"action": "wait", "ms": 300, "state": true}
{"action": "menu", "x": 880, "y": 70}
{"action": "key", "key": "Escape"}
{"action": "drag", "x": 420, "y": 70, "to_x": 420, "to_y": 70, "steps": 1, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 300, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx road.jsonl --out road.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "press script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" replies "${out}")
# The slide host the presses go through holds no reference of its own.
if(NOT out MATCHES "\"com_objects_left\":0")
  message(FATAL_ERROR "objects of the presentation are left after the script:\n${out}")
endif()

# Replies: start, click, wait, click, wait (the segment), click, wait (the
# right chart), key (the Escape that closes the menu's popup runs inside its
# loop and answers first), menu, drag (the Ctrl-press), wait (both), save,
# quit.
function(selected_ids reply out)
  string(JSON n LENGTH "${reply}" state overlay selected_charts)
  set(ids "")
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    string(JSON id GET "${reply}" state overlay selected_charts ${i} shape_id)
    list(APPEND ids ${id})
  endforeach()
  set(${out} "${ids}" PARENT_SCOPE)
endfunction()

list(GET replies 4 segment)
string(JSON element GET "${segment}" state overlay module_toolbar element)
selected_ids("${segment}" left)
if(NOT element STREQUAL "segment-0-0" OR NOT left MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the left chart's segment is not selected alone: ${element}, charts ${left}")
endif()

list(GET replies 6 moved)
string(JSON element GET "${moved}" state overlay module_toolbar element)
string(JSON shown GET "${moved}" state overlay shown_chart shape_id)
selected_ids("${moved}" right)
if(NOT element STREQUAL "" OR NOT right STREQUAL "${shown}" OR right STREQUAL left)
  message(FATAL_ERROR "a click on the right chart did not move the selection there: ${element}, charts ${right}")
endif()

list(GET replies 8 menu)
string(JSON menu_id GET "${menu}" menu menu_id)
string(JSON menu_element GET "${menu}" menu element)
if(NOT menu_id STREQUAL "general" OR NOT menu_element STREQUAL "")
  message(FATAL_ERROR "a right press on the chart's body did not open the general menu: ${menu}")
endif()

list(GET replies 10 both)
selected_ids("${both}" ids)
list(SORT ids)
set(wanted ${left} ${right})
list(SORT wanted)
if(NOT ids STREQUAL wanted)
  message(FATAL_ERROR "a Ctrl-press on the left chart did not add it: ${ids} (wanted ${wanted})")
endif()

execute_process(COMMAND ${KG_TOOL} charts road.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON count LENGTH "${charts}" charts)
set(frames "")
math(EXPR last_chart "${count} - 1")
foreach(c RANGE ${last_chart})
  string(JSON _elements GET "${charts}" charts ${c} elements)
  string(JSON n LENGTH "${_elements}")
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    string(JSON key GET "${_elements}" ${i} key)
    if(key STREQUAL "frame")
      foreach(f left top width height)
        string(JSON v GET "${_elements}" ${i} ${f})
        string(APPEND frames "${v},")
      endforeach()
      string(APPEND frames ";")
    endif()
  endforeach()
endforeach()
if(NOT frames STREQUAL "60.0,60.0,380.0,220.0,;520.0,60.0,380.0,220.0,;")
  message(FATAL_ERROR "the presses changed the charts' frames: ${frames}")
endif()
