# kg-ppt script of Shift+arrow on a selected chart (the chart deck's chart,
# 600 × 337.5 pt at 180, 101.25): two Shift+Right 200 ms apart widen it by
# a tenth each about its centre, in one undo entry, and the overlay keeps
# the last one's record (`last_resize`: the key, that it continued the
# series, the chart's refit and its new frame); one Undo gives back the
# chart as it was.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS chart-deck deck.pptx --types barMekko EXIT 0)
file(WRITE keys.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Right", "shift": true, "state": true}
{"action": "wait", "ms": 200}
{"action": "key", "key": "Right", "shift": true, "state": true}
{"action": "wait", "ms": 50}
{"action": "undo"}
{"action": "wait", "ms": 50, "state": true}
]=])
run_drag(deck.pptx keys.jsonl undone.pptx)
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
list(GET _replies 3 _first)
list(GET _replies 5 _second)
string(JSON _series GET "${_first}" state overlay last_resize series)
string(JSON _reason GET "${_first}" state overlay last_sync_reason)
if(NOT _series STREQUAL "OFF" OR NOT _reason STREQUAL "key_resize")
  message(FATAL_ERROR "the first key began no series of its own: ${_first}")
endif()
string(JSON _key GET "${_second}" state overlay last_resize key)
string(JSON _series GET "${_second}" state overlay last_resize series)
string(JSON _charts GET "${_second}" state overlay last_resize charts)
string(JSON _width GET "${_second}" state overlay last_resize to_pt width)
string(JSON _left GET "${_second}" state overlay last_resize to_pt left)
string(JSON _refit GET "${_second}" state overlay last_resize result reason)
string(JSON _error ERROR_VARIABLE _no_error GET "${_second}" state overlay last_resize error)
# 600 × 1.1 × 1.1 = 726 wide, its centre (480) kept: left 117.
if(NOT _key STREQUAL "shift_arrow" OR NOT _series STREQUAL "ON" OR NOT _charts EQUAL 1 OR NOT _refit STREQUAL "resized"
   OR _width LESS 725.99 OR _width GREATER 726.01 OR _left LESS 116.99 OR _left GREATER 117.01 OR NOT _no_error)
  message(FATAL_ERROR "the second key's record is out of shape: ${_second}")
endif()
string(JSON w GET "${_second}" state chart bounds_pt width)
if(w LESS 725.99 OR w GREATER 726.01)
  message(FATAL_ERROR "after two keys the chart is ${w} wide, not 726: ${_second}")
endif()
# One Undo takes both keys back.
execute_process(COMMAND ${KG_TOOL} charts undone.pptx OUTPUT_VARIABLE charts)
string(JSON w GET "${charts}" charts 0 elements 0 width)
string(JSON x GET "${charts}" charts 0 origin 0)
if(w LESS 599.99 OR w GREATER 600.01 OR x LESS 179.99 OR x GREATER 180.01)
  message(FATAL_ERROR "one Undo left the chart at x ${x}, ${w} wide, not 180 and 600")
endif()
