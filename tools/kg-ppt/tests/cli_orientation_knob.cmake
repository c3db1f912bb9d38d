# kg-ppt script with the orientation knob: the stacked bar chart of the
# chart deck (alone on its slide, vertical bars) is selected as a whole; a click on
# the knob's ring at the frame's top-right corner turns the bars horizontal
# in one undo entry, a second click turns them back, and a press on the ring
# that is released away from it changes nothing.
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)

# At the deck's view one slide point is one pixel; the chart's frame runs
# from 180, 101.25 to 780, 438.75 pt. The ring's outer part, 14 px right of
# and above the corner, lies beyond what the overlay paints: the window
# reaches it all the same.
set(_select [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
]=])
set(_knob [=[{"action": "click", "x": 794, "y": 87}
{"action": "wait", "ms": 50, "state": true}
]=])
set(_away [=[{"action": "mouse_down", "x": 794, "y": 87}
{"action": "mouse_up", "x": 600, "y": 250}
{"action": "wait", "ms": 50}
]=])
file(WRITE knob_once.jsonl "${_select}${_knob}{\"action\": \"save\"}\n")
file(WRITE knob_twice.jsonl "${_select}${_knob}${_knob}{\"action\": \"save\"}\n")
file(WRITE knob_undo.jsonl "${_select}${_knob}{\"action\": \"undo\"}\n{\"action\": \"save\"}\n")
file(WRITE knob_away.jsonl "${_select}${_away}{\"action\": \"save\"}\n")
foreach(_run knob_once knob_twice knob_undo knob_away)
  execute_process(COMMAND ${KG_TOOL} script charts.pptx ${_run}.jsonl --out ${_run}.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "the ${_run} script failed (${rc}):\n${out}\n${err}")
  endif()
  set(_out_${_run} "${out}")
  deck_charts(_charts ${_run}.pptx)
  string(JSON _orientation_${_run} ERROR_VARIABLE _none GET "${_charts}" charts 0 document orientation)
endforeach()
foreach(_pair "knob_once;horizontal" "knob_twice;vertical" "knob_undo;vertical" "knob_away;vertical")
  list(GET _pair 0 _run)
  list(GET _pair 1 _want)
  if(NOT _orientation_${_run} STREQUAL _want)
    message(FATAL_ERROR "after ${_run} the chart is ${_orientation_${_run}}, not ${_want}:\n${_out_${_run}}")
  endif()
endforeach()
# The same turn through the chart's "orientation" path stores the axes the
# knob stored.
deck_charts(_charts charts.pptx)
string(JSON _ref GET "${_charts}" charts 0 chart_ref)
file(COPY_FILE charts.pptx by_path.pptx)
expect_run(ARGS set by_path.pptx ${_ref} "orientation=\"horizontal\"" EXIT 0)
deck_charts(_charts by_path.pptx)
string(JSON _axes_by_path GET "${_charts}" charts 0 document axes)
deck_charts(_charts knob_once.pptx)
string(JSON _axes_by_knob GET "${_charts}" charts 0 document axes)
string(JSON _same EQUAL "${_axes_by_path}" "${_axes_by_knob}")
if(NOT _same)
  message(FATAL_ERROR "orientation by path stored other axes than the knob:\n${_axes_by_path}\n${_axes_by_knob}")
endif()
if(NOT _out_knob_undo MATCHES "\"action\":\"undo\"[^\n]*\"undo_entries\":1[,}]")
  message(FATAL_ERROR "the knob's switch is not one undo entry:\n${_out_knob_undo}")
endif()

# Over the ring the knob shows its hint beside it: the overlay's ink
# reaches farther right than without the pointer there.
file(WRITE knob_hover.jsonl "${_select}{\"action\": \"snapshot\", \"file\": \"knob_idle.png\"}
{\"action\": \"pointer\", \"x\": 787, \"y\": 94}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"snapshot\", \"file\": \"knob_hover.png\"}
")
execute_process(COMMAND ${KG_TOOL} script charts.pptx knob_hover.jsonl
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false" OR NOT EXISTS knob_hover.png)
  message(FATAL_ERROR "the hover script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 4 _idle)
list(GET _replies 7 _hover)
string(JSON _idle_right GET "${_idle}" ink_px right)
string(JSON _hover_right GET "${_hover}" ink_px right)
math(EXPR _reach "${_hover_right} - ${_idle_right}")
if(_reach LESS 60)
  message(FATAL_ERROR "no hint beside the hovered knob:\n${_idle}\n${_hover}")
endif()
