# kg-ppt script with the axis eye: on the stacked bar chart of the chart deck
# (alone on its slide) with its value axis switched off, a click on a segment selects
# it and the overlay shows the eye beyond the top of the hidden axis (its
# line target on the plot's left edge); a click on the eye shows the axis
# again in one undo entry, and the eye's own press selects nothing.
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _ref GET "${_charts}" charts 0 chart_ref)
expect_run(ARGS set charts.pptx ${_ref} axes.left.visible=false EXIT 0)

# segment-0-0 (series 0, column 0) lies near 348, 382 pt.
set(_select [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 348, "y": 382}
{"action": "wait", "ms": 50, "state": true}
]=])
file(WRITE eye_find.jsonl "${_select}")
execute_process(COMMAND ${KG_TOOL} script charts.pptx eye_find.jsonl
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "the selecting script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 5 _selected)
string(JSON _element GET "${_selected}" state overlay module_toolbar element)
string(JSON _axis ERROR_VARIABLE _no_eye GET "${_selected}" state overlay axis_eye axis)
if(NOT _element MATCHES "^segment-" OR _no_eye OR NOT _axis STREQUAL "left")
  message(FATAL_ERROR "a selected segment shows no eye for the hidden axis (${_element}, ${_axis}):\n${_selected}")
endif()
# Under the eye, the hidden axis is previewed where it would be: its line,
# ticks and the labels of its range 0 to 40.
string(JSON _labels ERROR_VARIABLE _no_preview GET "${_selected}" state overlay axis_eye preview labels)
string(JSON _box ERROR_VARIABLE _no_box GET "${_selected}" state overlay axis_eye preview px)
if(_no_preview OR NOT _labels MATCHES "^\\[ *\"0\", *\"8\", *\"16\", *\"24\", *\"32\", *\"40\" *\\]$" OR _no_box)
  message(FATAL_ERROR "the hidden axis has no preview with its labels (${_labels}):\n${_selected}")
endif()
string(JSON _eye_x GET "${_selected}" state overlay axis_eye pt 0)
string(JSON _eye_y GET "${_selected}" state overlay axis_eye pt 1)

set(_click "${_select}{\"action\": \"click\", \"x\": ${_eye_x}, \"y\": ${_eye_y}}\n{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n")
file(WRITE eye_click.jsonl "${_click}{\"action\": \"save\"}\n")
file(WRITE eye_undo.jsonl "${_click}{\"action\": \"undo\"}\n{\"action\": \"save\"}\n")
foreach(_run eye_click eye_undo)
  execute_process(COMMAND ${KG_TOOL} script charts.pptx ${_run}.jsonl --out ${_run}.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "the ${_run} script failed (${rc}):\n${out}\n${err}")
  endif()
  set(_out_${_run} "${out}")
endforeach()
# The press on the eye kept the segment selected.
string(REGEX MATCHALL "[^\n]+" _replies "${_out_eye_click}")
list(GET _replies 7 _shown)
string(JSON _still GET "${_shown}" state overlay module_toolbar element)
if(NOT _still STREQUAL _element)
  message(FATAL_ERROR "the eye's press changed the selection to ${_still}:\n${_shown}")
endif()
# The axis is drawn again: no preview any more.
string(JSON _preview ERROR_VARIABLE _no_eye TYPE "${_shown}" state overlay axis_eye preview)
if(_no_eye OR NOT _preview STREQUAL "NULL")
  message(FATAL_ERROR "a shown axis is still previewed (${_preview}):\n${_shown}")
endif()
execute_process(COMMAND ${KG_TOOL} charts eye_click.pptx OUTPUT_VARIABLE _after RESULT_VARIABLE rc)
string(JSON _visible GET "${_after}" charts 0 document axes left visible)
if(NOT _visible STREQUAL "ON")
  message(FATAL_ERROR "the eye did not show the axis: visible ${_visible}")
endif()
if(NOT _out_eye_undo MATCHES "\"action\":\"undo\"[^\n]*\"undo_entries\":1[,}]")
  message(FATAL_ERROR "showing the axis is not one undo entry:\n${_out_eye_undo}")
endif()
execute_process(COMMAND ${KG_TOOL} charts eye_undo.pptx OUTPUT_VARIABLE _undone RESULT_VARIABLE rc)
string(JSON _visible GET "${_undone}" charts 0 document axes left visible)
if(NOT _visible STREQUAL "OFF")
  message(FATAL_ERROR "the undo did not hide the axis again: visible ${_visible}")
endif()
