# kg-ppt script of a drag whose write fails: the level line of a default
# stacked bar dragged while the host refuses one tag write. The drag's
# commit report carries the host's error and nothing drawn, a warning names
# the drag, the chart's notice says the change could not be made, the saved
# chart keeps its level line where it was, and nothing of the failed redraw
# is left loose on the slide.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} [=[annotations.levelLines.goal={"value":20}]=] EXIT 0)

file(WRITE failed.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "fault", "member": "Add", "object": "Tags", "description": "the tag store is full", "times": 1}
{"action": "mouse_down", "x": 450, "y": 219.5}
{"action": "pointer", "x": 450, "y": 200}
{"action": "pointer", "x": 450, "y": 182.375}
{"action": "mouse_up", "x": 450, "y": 182.375}
{"action": "wait", "ms": 600, "state": true}
]=])
run_drag(deck.pptx failed.jsonl failed.pptx)
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
list(GET _replies 8 _after)
string(JSON _kind GET "${_after}" state overlay last_drag last_commit kind)
string(JSON _error GET "${_after}" state overlay last_drag last_commit error)
string(JSON _drawn TYPE "${_after}" state overlay last_drag last_commit drawn)
if(NOT _kind STREQUAL "level_line" OR NOT _error MATCHES "the tag store is full" OR NOT _drawn STREQUAL "NULL")
  message(FATAL_ERROR "the failed commit's report: ${_kind}, ${_error}, drawn ${_drawn}:\n${_after}")
endif()
if(NOT drag_out MATCHES "WARN level_line: the change was not written: [^\"]*the tag store is full")
  message(FATAL_ERROR "no warning names the failed level-line write:\n${drag_out}")
endif()
# The user is told on the chart, not only the log.
string(JSON _notice GET "${_after}" state change_notice)
if(NOT _notice MATCHES "^The change could not be made: [^\"]*the tag store is full$")
  message(FATAL_ERROR "the chart does not say the change was refused: ${_notice}")
endif()
execute_process(COMMAND ${KG_TOOL} charts failed.pptx OUTPUT_VARIABLE charts)
string(JSON count LENGTH "${charts}" charts)
string(JSON value GET "${charts}" charts 0 document annotations levelLines goal value)
execute_process(COMMAND ${KG_TOOL} shapes failed.pptx 1 OUTPUT_VARIABLE shapes)
string(JSON shape_count LENGTH "${shapes}")
if(NOT count EQUAL 1 OR NOT value EQUAL 20 OR NOT shape_count EQUAL 1)
  message(FATAL_ERROR "after the failed write: ${count} charts, the line at ${value}, ${shape_count} shapes on the slide")
endif()
