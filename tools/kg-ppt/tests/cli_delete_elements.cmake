# kg-ppt script of Delete on selected chart elements: a click on a shaded
# region of a default stacked bar selects the region, Delete removes it
# from the chart's document (its key named by the region, whatever part of
# it was clicked), the element selection is dropped and the chart stays.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)

# A click at a slide point of the deck's chart, then Delete; the replies in
# drag_out (line 3 the click's state, line 6 the state after Delete).
function(delete_at deck x y out_pptx)
  file(WRITE delete_at.jsonl "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"click\", \"x\": ${x}, \"y\": ${y}, \"state\": true}
{\"action\": \"wait\", \"ms\": 600}
{\"action\": \"key\", \"key\": \"Delete\"}
{\"action\": \"wait\", \"ms\": 50, \"state\": true}
")
  run_drag(${deck} delete_at.jsonl ${out_pptx})
  set(drag_out "${drag_out}" PARENT_SCOPE)
endfunction()
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
deck_charts(charts deck.pptx)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} [=[annotations.shadedRegions.r1={"y":{"from":10,"to":20}}]=] EXIT 0)

# The region spans 10 to 20 on an axis of 0 to 40 (y 368 pt up to 71 pt).
delete_at(deck.pptx 354 275 deleted.pptx)
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
list(GET _replies 3 _clicked)
string(JSON _selected GET "${_clicked}" state korvagraph_selection element_keys 0)
if(NOT _selected MATCHES "^shaded-region-r1")
  message(FATAL_ERROR "the click selected ${_selected}, not the shaded region:\n${_clicked}")
endif()
list(GET _replies 6 _after)
string(JSON _keys GET "${_after}" state overlay last_delete keys)
string(JSON _error TYPE "${_after}" state overlay last_delete error)
string(JSON _chart GET "${_after}" state overlay last_delete chart_ref)
string(JSON _selection TYPE "${_after}" state korvagraph_selection)
string(JSON _shown GET "${_after}" state overlay shown_chart chart_ref)
if(NOT _keys STREQUAL "[ \"shaded-region-r1\" ]" OR NOT _error STREQUAL "NULL" OR NOT _chart STREQUAL ref
   OR NOT _selection STREQUAL "NULL" OR NOT _shown STREQUAL ref)
  message(FATAL_ERROR "Delete did not delete the shaded region: ${_after}")
endif()
deck_charts(charts deleted.pptx)
string(JSON _regions ERROR_VARIABLE _none GET "${charts}" charts 0 document annotations shadedRegions r1)
if(NOT _none)
  message(FATAL_ERROR "the saved chart still has the region: ${_regions}")
endif()
# Nothing else of the document changed.
document_without(deleted.pptx after annotations)
document_without(deck.pptx before annotations)
string(JSON after REMOVE "${after}" canvas)
string(JSON before REMOVE "${before}" canvas)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "Delete changed more than the region:\n${before}\n${after}")
endif()

# A pie's data label that does not fit its slice is drawn outside, as the
# slice's series label: Delete on it hides the data label as well, so the
# label is gone (the series label alone would come back as the overflowing
# data label).
expect_run(ARGS new pie.pptx EXIT 0)
expect_run(ARGS insert pie.pptx --slide 1 --type pie --at 100,50,600,337.5 EXIT 0)
deck_charts(charts pie.pptx)
string(JSON pie_ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set pie.pptx ${pie_ref} seriesLabels.visible=false annotations.dataLabels.visible.0=true
           annotations.dataLabels.visible.1=true annotations.dataLabels.visible.2=true
           annotations.dataLabels.visible.3=true seriesData.2.1=1 EXIT 0)
function(pie_label_boxes file out)
  deck_charts(charts ${file})
  string(JSON n LENGTH "${charts}" charts 0 elements)
  math(EXPR last "${n} - 1")
  set(keys "")
  foreach(i RANGE ${last})
    string(JSON key GET "${charts}" charts 0 elements ${i} key)
    if(key MATCHES "Label-")
      string(JSON left GET "${charts}" charts 0 elements ${i} left)
      string(JSON top GET "${charts}" charts 0 elements ${i} top)
      list(APPEND keys "${key}@${left},${top}")
    endif()
  endforeach()
  set(${out} "${keys}" PARENT_SCOPE)
endfunction()
pie_label_boxes(pie.pptx _labels)
list(FILTER _labels INCLUDE REGEX "^seriesLabel-1@")
if(NOT _labels MATCHES "^seriesLabel-1@([0-9]+)[.0-9]*,([0-9]+)[.0-9]*$")
  pie_label_boxes(pie.pptx _all)
  message(FATAL_ERROR "the small slice's data label is not drawn outside: ${_all}")
endif()
math(EXPR _x "${CMAKE_MATCH_1} + 2" OUTPUT_FORMAT DECIMAL)
math(EXPR _y "${CMAKE_MATCH_2} + 6" OUTPUT_FORMAT DECIMAL)
delete_at(pie.pptx ${_x} ${_y} pie_deleted.pptx)
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
list(GET _replies 3 _clicked)
string(JSON _selected GET "${_clicked}" state korvagraph_selection element_keys 0)
if(NOT _selected STREQUAL "seriesLabel-1")
  message(FATAL_ERROR "the click selected ${_selected}, not the outside label:\n${_clicked}")
endif()
deck_charts(charts pie_deleted.pptx)
string(JSON _hidden GET "${charts}" charts 0 document pie dataLabels overrides 1 visible)
if(NOT _hidden STREQUAL "OFF")
  message(FATAL_ERROR "the data label of slice 1 is not hidden: ${_hidden}")
endif()
pie_label_boxes(pie_deleted.pptx _after)
if(_after MATCHES "seriesLabel-1@" OR NOT _after MATCHES "dataLabel-0-0@")
  message(FATAL_ERROR "after Delete the labels are ${_after}")
endif()

# An arrow annotation is deleted through any of its drawn parts: a click on
# the value inside a CAGR arrow's pill selects that text
# ("annotation-c-1-text-percentage", its part name holding a dash as the
# arrow's key does), and Delete removes the arrow.
expect_run(ARGS new arrow.pptx EXIT 0)
expect_run(ARGS insert arrow.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
deck_charts(charts arrow.pptx)
string(JSON arrow_ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set arrow.pptx ${arrow_ref} [=[annotations.cagrs.c-1={"start":0,"end":1}]=] EXIT 0)
# The value's text lies at 343.8, 138.8 pt (20.8 x 9 pt).
delete_at(arrow.pptx 354 143.3 arrow_deleted.pptx)
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
list(GET _replies 3 _clicked)
string(JSON _selected GET "${_clicked}" state korvagraph_selection element_keys 0)
if(NOT _selected STREQUAL "annotation-c-1-text-percentage")
  message(FATAL_ERROR "the click selected ${_selected}, not the arrow's value:\n${_clicked}")
endif()
list(GET _replies 6 _after)
string(JSON _keys GET "${_after}" state overlay last_delete keys)
if(NOT _keys STREQUAL "[ \"c-1\" ]")
  message(FATAL_ERROR "Delete did not delete the arrow: ${_after}")
endif()
deck_charts(charts arrow_deleted.pptx)
string(JSON _arrows LENGTH "${charts}" charts 0 document annotations cagrs)
if(NOT _arrows EQUAL 0)
  message(FATAL_ERROR "the saved chart still has its arrow")
endif()
