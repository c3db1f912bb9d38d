# kg-ppt scripts of a chart copied with the host's own copy and paste onto
# another slide of its deck: the copy carries the chart's tags, so two
# groups share one chart id. An edit goes to the copy the user works on:
# the selected one, which gets an id of its own from then on; with nothing
# selected, the one on the slide in view, else the first in slide order,
# and the id stays shared.
expect_run(ARGS new deck.pptx --slides 3 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,400,225 EXIT 0)
deck_charts(_charts deck.pptx)
string(JSON _ref GET "${_charts}" charts 0 chart_ref)
string(REPLACE "pptcom:" "" _id "${_ref}")

include(${CMAKE_CURRENT_LIST_DIR}/shared_id_copies.cmake)

function(run_script name lines)
  file(WRITE ${name}.jsonl "${lines}")
  execute_process(COMMAND ${KG_TOOL} script deck.pptx ${name}.jsonl --out ${name}.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "${name} script failed (${rc}):\n${out}\n${err}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

# The pasted copy is selected: two edits from the module toolbar both land
# on it (the second through the new id the first gave it).
set(_edits [=[
{"action": "toolbar", "control": "generalChart.chartType", "choose": "Line"}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "generalChart.chartType", "choose": "Clustered Bar"}
{"action": "wait", "ms": 50, "state": true}
]=])
run_script(selected "${_copied}${_edits}")
chart_on(_original selected.pptx 1)
chart_on(_copy selected.pptx 2)
if(NOT _original_id STREQUAL _id OR NOT _original_type STREQUAL "stackedBar")
  message(FATAL_ERROR "the original changed: ${_original_id} ${_original_type}")
endif()
if(_copy_id STREQUAL _id OR NOT _copy_type STREQUAL "clusteredBar")
  message(FATAL_ERROR "the selected copy was not the one edited, or kept the shared id: ${_copy_id} ${_copy_type}")
endif()
if(NOT selected_out MATCHES "chart ${_ref} is a copy; the selected one gets the new id ${_copy_id}")
  message(FATAL_ERROR "the new id is not logged:\n${selected_out}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${selected_out}")
list(GET _replies 12 _last)
string(JSON _shown GET "${_last}" state selected_chart_ref)
if(NOT _shown STREQUAL "pptcom:${_copy_id}")
  message(FATAL_ERROR "the overlay does not show the copy under its new id: ${_shown}")
endif()

# Nothing selected (a click on the empty slide): an automation edit of the
# shared ref changes the copy on the slide in view, then, with a slide in
# view that holds neither, the first in slide order. No new id either time.
string(CONFIGURE [=[
{"action": "click", "x": 800, "y": 480}
{"action": "wait", "ms": 50}
{"action": "call", "method": "SetChartProperties", "request": {"chart_ref": "@_ref@", "writes": [{"path": "bar.padding", "value": 0.5}]}}
{"action": "slide", "index": 3}
{"action": "wait", "ms": 50}
{"action": "call", "method": "SetChartProperties", "request": {"chart_ref": "@_ref@", "writes": [{"path": "bar.padding", "value": 0.25}]}}
]=] _unselected @ONLY)
run_script(unselected "${_copied}${_unselected}")
chart_on(_original unselected.pptx 1)
chart_on(_copy unselected.pptx 2)
if(NOT _original_id STREQUAL _id OR NOT _copy_id STREQUAL _id)
  message(FATAL_ERROR "an edit with nothing selected gave a new id: ${_original_id} ${_copy_id}")
endif()
if(NOT _copy_padding STREQUAL "0.5" OR NOT _original_padding STREQUAL "0.25")
  message(FATAL_ERROR "the edits did not land on the slide in view, then the first: copy ${_copy_padding}, original ${_original_padding}")
endif()

# An element of the selected copy (a click on its bar segment) edited from
# its own toolbar: the copy gets its id, the element stays selected under
# it, so its toolbar stays and a second element edit lands on the copy too.
set(_element [=[
{"action": "click", "x": 200, "y": 200}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "fillAndStroke.strokeStyle", "choose": "Dashed 1"}
{"action": "wait", "ms": 50, "state": true}
{"action": "toolbar", "control": "fillAndStroke.strokeStyle", "choose": "Dashed 2"}
]=])
run_script(element "${_copied}${_element}")
chart_on(_before deck.pptx 1)
chart_on(_original element.pptx 1)
chart_on(_copy element.pptx 2)
if(NOT _original_doc STREQUAL _before_doc)
  message(FATAL_ERROR "the original changed:\n${_original_doc}")
endif()
if(_copy_id STREQUAL _id OR _copy_doc STREQUAL _before_doc)
  message(FATAL_ERROR "the copy was not edited under an id of its own: ${_copy_id}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${element_out}")
list(GET _replies 12 _edited)
string(JSON _selected GET "${_edited}" state korvagraph_selection)
string(JSON _selected_ref GET "${_selected}" chart_ref)
string(JSON _selected_key GET "${_selected}" element_keys 0)
if(NOT _selected_ref STREQUAL "pptcom:${_copy_id}" OR NOT _selected_key STREQUAL "segment-0-1")
  message(FATAL_ERROR "the edited element did not stay selected on the copy: ${_selected}")
endif()
