# kg-ppt script moving two selected charts at once: the left chart is
# clicked, a Ctrl-press on the right one adds it, then a drag of the right
# chart's body by (40, 30) points moves both (one move of two charts, both
# previews on the way); the pressed chart is the one left selected.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 60,60,380,220 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 520,60,380,220 EXIT 0)

# Slide points: the charts' top strips (420, 70) and (880, 70) hold no element.
file(WRITE several.jsonl [=[
{"action": "click", "x": 420, "y": 70}
{"action": "wait", "ms": 300}
{"action": "drag", "x": 880, "y": 70, "to_x": 880, "to_y": 70, "steps": 1, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 300, "state": true}
{"action": "mouse_down", "x": 880, "y": 70}
{"action": "pointer", "x": 900, "y": 85}
{"action": "pointer", "x": 920, "y": 100}
{"action": "snapshot", "file": "several-mid.png"}
{"action": "mouse_up", "x": 920, "y": 100}
{"action": "wait", "ms": 300, "state": true}
{"action": "save"}
]=])
# Runs several.jsonl on a deck (saved to out_pptx) and checks that the
# Ctrl-press held both charts; the replies in `out` and `replies`. Replies:
# start, click, wait, drag, wait (both held), mouse_down, two pointers,
# snapshot, mouse_up, wait (the move), save, quit.
function(move_both deck out_pptx)
  execute_process(COMMAND ${KG_TOOL} script ${deck} several.jsonl --out ${out_pptx}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "move script on ${deck} failed (${rc}):\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "[^\n]+" replies "${out}")
  list(GET replies 4 both)
  string(JSON held LENGTH "${both}" state overlay selected_charts)
  if(NOT held EQUAL 2)
    message(FATAL_ERROR "the Ctrl-press did not hold both charts: ${both}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(replies "${replies}" PARENT_SCOPE)
endfunction()
move_both(deck.pptx several.pptx)
if(NOT EXISTS several-mid.png)
  message(FATAL_ERROR "several-mid.png was not written")
endif()
list(GET replies 10 moved)
string(JSON charts GET "${moved}" state overlay last_move charts)
string(JSON offset GET "${moved}" state overlay last_move offset_pt)
string(JSON left_after LENGTH "${moved}" state overlay selected_charts)
if(NOT charts EQUAL 2 OR NOT offset MATCHES "^\\[ *40(\\.0)?, *30(\\.0)? *\\]$" OR NOT left_after EQUAL 1)
  message(FATAL_ERROR "the drag did not move both charts as one: ${charts} charts by ${offset}, ${left_after} left selected")
endif()

execute_process(COMMAND ${KG_TOOL} charts several.pptx OUTPUT_VARIABLE listed RESULT_VARIABLE rc)
string(JSON count LENGTH "${listed}" charts)
set(frames "")
math(EXPR last_chart "${count} - 1")
foreach(c RANGE ${last_chart})
  string(JSON _elements GET "${listed}" charts ${c} elements)
  string(JSON n LENGTH "${_elements}")
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    string(JSON key GET "${_elements}" ${i} key)
    if(key STREQUAL "frame")
      foreach(f left top)
        string(JSON v GET "${_elements}" ${i} ${f})
        string(APPEND frames "${v},")
      endforeach()
      string(APPEND frames ";")
    endif()
  endforeach()
endforeach()
if(NOT frames STREQUAL "100.0,90.0,;560.0,90.0,;")
  message(FATAL_ERROR "the charts' frames after the move: ${frames}")
endif()

# A press on one of the held charts that never travels is a click: that
# chart is then the one selected, and nothing moves.
file(WRITE click.jsonl [=[
{"action": "click", "x": 420, "y": 70}
{"action": "wait", "ms": 300}
{"action": "drag", "x": 880, "y": 70, "to_x": 880, "to_y": 70, "steps": 1, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 300}
{"action": "click", "x": 880, "y": 70}
{"action": "wait", "ms": 300, "state": true}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx click.jsonl RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "click script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" replies "${out}")
list(GET replies 6 clicked)
string(JSON held LENGTH "${clicked}" state overlay selected_charts)
string(JSON shown GET "${clicked}" state overlay shown_chart shape_id)
string(JSON kept GET "${clicked}" state overlay selected_charts 0 shape_id)
string(JSON last_move GET "${clicked}" state overlay last_move)
if(NOT held EQUAL 1 OR NOT kept EQUAL shown OR NOT last_move STREQUAL "")
  message(FATAL_ERROR "the click on a held chart did not leave it selected alone: ${clicked}")
endif()

# The same on the held chart that is not shown (the right one is, as the
# last one added): a drag of the left chart's body by (40, 30) points moves
# both, and a click on it leaves it selected alone.
file(WRITE other.jsonl [=[
{"action": "click", "x": 420, "y": 70}
{"action": "wait", "ms": 300}
{"action": "drag", "x": 880, "y": 70, "to_x": 880, "to_y": 70, "steps": 1, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 300, "state": true}
{"action": "mouse_down", "x": 420, "y": 70}
{"action": "pointer", "x": 440, "y": 85}
{"action": "pointer", "x": 460, "y": 100}
{"action": "mouse_up", "x": 460, "y": 100}
{"action": "wait", "ms": 300, "state": true}
{"action": "drag", "x": 920, "y": 100, "to_x": 920, "to_y": 100, "steps": 1, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 300, "state": true}
{"action": "click", "x": 460, "y": 100}
{"action": "wait", "ms": 300, "state": true}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx other.jsonl RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "script on the other held chart failed (${rc}):\n${out}\n${err}")
endif()
# Replies: start, click, wait, drag, wait (both held, the right one shown),
# mouse_down, two pointers, mouse_up, wait (the move), drag, wait (both held
# again), click, wait (the left one alone).
string(REGEX MATCHALL "[^\n]+" replies "${out}")
list(GET replies 4 both)
string(JSON shown_right GET "${both}" state overlay shown_chart shape_id)
list(GET replies 9 moved)
string(JSON charts GET "${moved}" state overlay last_move charts)
string(JSON offset GET "${moved}" state overlay last_move offset_pt)
string(JSON left GET "${moved}" state overlay shown_chart shape_id)
if(left EQUAL shown_right OR NOT charts EQUAL 2 OR NOT offset MATCHES "^\\[ *40(\\.0)?, *30(\\.0)? *\\]$")
  message(FATAL_ERROR "the drag of the held chart not shown did not move both: ${charts} charts by ${offset}")
endif()
list(GET replies 11 again)
string(JSON held LENGTH "${again}" state overlay selected_charts)
list(GET replies 13 clicked)
string(JSON alone LENGTH "${clicked}" state overlay selected_charts)
string(JSON kept GET "${clicked}" state overlay selected_charts 0 shape_id)
if(NOT held EQUAL 2 OR NOT alone EQUAL 1 OR NOT kept EQUAL left)
  message(FATAL_ERROR "the click on the held chart not shown did not leave it selected alone: ${clicked}")
endif()

# With Ctrl held, on the held chart not shown (the slide pane's press): a
# drag copies both charts (the originals stay, one copy of two charts), and
# a click takes it out of the selection, the shown one staying selected. A fresh
# deck: the script above left its charts moved.
expect_run(ARGS new ctrl-deck.pptx EXIT 0)
expect_run(ARGS insert ctrl-deck.pptx --slide 1 --type stackedBar --at 60,60,380,220 EXIT 0)
expect_run(ARGS insert ctrl-deck.pptx --slide 1 --type stackedBar --at 520,60,380,220 EXIT 0)
file(WRITE ctrl.jsonl [=[
{"action": "click", "x": 420, "y": 70}
{"action": "wait", "ms": 300}
{"action": "drag", "x": 880, "y": 70, "to_x": 880, "to_y": 70, "steps": 1, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 300}
{"action": "drag", "x": 420, "y": 70, "to_x": 460, "to_y": 100, "steps": 2, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 300, "state": true}
{"action": "save"}
{"action": "click", "x": 420, "y": 70}
{"action": "wait", "ms": 300}
{"action": "drag", "x": 880, "y": 70, "to_x": 880, "to_y": 70, "steps": 1, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 300, "state": true}
{"action": "drag", "x": 420, "y": 70, "to_x": 420, "to_y": 70, "steps": 1, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 300, "state": true}
]=])
execute_process(COMMAND ${KG_TOOL} script ctrl-deck.pptx ctrl.jsonl --out ctrl.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "Ctrl script failed (${rc}):\n${out}\n${err}")
endif()
# Replies: start, click, wait, drag (Ctrl adds), wait, drag (Ctrl copies
# from the left chart), wait (the copy), save, click, wait, drag (Ctrl
# adds), wait (both held), drag (Ctrl on the left chart), wait (the right
# one alone), quit.
string(REGEX MATCHALL "[^\n]+" replies "${out}")
list(GET replies 6 copied)
string(JSON copy GET "${copied}" state overlay last_move copy)
string(JSON charts GET "${copied}" state overlay last_move charts)
if(NOT copy OR NOT charts EQUAL 2)
  message(FATAL_ERROR "the Ctrl-drag of a held chart did not copy both: ${copied}")
endif()
execute_process(COMMAND ${KG_TOOL} charts ctrl.pptx OUTPUT_VARIABLE listed RESULT_VARIABLE rc)
string(JSON count LENGTH "${listed}" charts)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "the Ctrl-drag left ${count} charts, not the two and their copies")
endif()
list(GET replies 11 both)
list(GET replies 13 toggled)
string(JSON held LENGTH "${both}" state overlay selected_charts)
string(JSON right GET "${both}" state overlay shown_chart shape_id)
string(JSON left_after LENGTH "${toggled}" state overlay selected_charts)
string(JSON kept GET "${toggled}" state overlay selected_charts 0 shape_id)
if(NOT held EQUAL 2 OR NOT left_after EQUAL 1 OR NOT kept EQUAL right)
  message(FATAL_ERROR "the Ctrl-click on a held chart did not take it out: ${toggled}")
endif()

# A held chart whose stored format is a newer one (its KGNATIVE tag "2") is
# moved along but never loaded into the overlay's model of a chart: its
# preview is refused as not editable, and the move goes on.
expect_run(ARGS new newer.pptx EXIT 0)
expect_run(ARGS insert newer.pptx --slide 1 --type stackedBar --at 60,60,380,220 EXIT 0)
file(REMOVE_RECURSE newer_parts)
file(MAKE_DIRECTORY newer_parts)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ../newer.pptx WORKING_DIRECTORY newer_parts)
file(GLOB _tags newer_parts/ppt/tags/*.xml)
set(newer_ref "")
foreach(_tag IN LISTS _tags)
  file(READ "${_tag}" _xml)
  string(REPLACE "name=\"KGNATIVE\" val=\"1\"" "name=\"KGNATIVE\" val=\"2\"" _new "${_xml}")
  if(NOT _new STREQUAL _xml)
    file(WRITE "${_tag}" "${_new}")
    string(REGEX MATCH "name=\"KGNATIVEID\" val=\"([^\"]+)\"" _id "${_xml}")
    set(newer_ref "pptcom:${CMAKE_MATCH_1}")
  endif()
endforeach()
file(GLOB_RECURSE _parts RELATIVE "${CMAKE_CURRENT_BINARY_DIR}/newer_parts" "${CMAKE_CURRENT_BINARY_DIR}/newer_parts/*")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ../newer2.pptx --format=zip ${_parts} WORKING_DIRECTORY newer_parts)
expect_run(ARGS insert newer2.pptx --slide 1 --type stackedBar --at 520,60,380,220 EXIT 0)
if(newer_ref STREQUAL "pptcom:")
  message(FATAL_ERROR "no chart's format marker was found to change")
endif()
# The first script: the left (newer) chart clicked, the right one added,
# the right one dragged with the left one along.
move_both(newer2.pptx newer_moved.pptx)
if(NOT out MATCHES "INFO overlay: ${newer_ref} has no preview: the chart has no editable document \\(not_editable\\)")
  message(FATAL_ERROR "the newer chart's preview was not refused:\n${out}")
endif()
list(GET replies 10 moved)
string(JSON moved_charts GET "${moved}" state overlay last_move charts)
if(NOT moved_charts EQUAL 2)
  message(FATAL_ERROR "the move did not carry both charts: ${moved}")
endif()
