# kg-ppt script with the module toolbar: the user selects the chart of the
# first slide; the snapshot shows the chart's toolbar, painted by the kit,
# just above the overlay's frame (toolbar.png, to look at), kept inside the
# application's window; a press on the bare slide ends the selection and
# the toolbar goes with it. With "toolbar_layout": "list" in the add-in's
# settings file the toolbar is the list arrangement standing above the
# chart at its left edge (toolbar-list.png).
expect_run(ARGS chart-deck charts.pptx --types barMekko EXIT 0)
file(WRITE toolbar.jsonl
  "{\"action\": \"slide\", \"index\": 1}\n"
  "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
  "{\"action\": \"wait\", \"ms\": 50}\n"
  "{\"action\": \"snapshot\", \"file\": \"toolbar.png\"}\n"
  "{\"action\": \"click\", \"x\": 200, \"y\": 470}\n"
  "{\"action\": \"wait\", \"ms\": 50}\n"
  "{\"action\": \"snapshot\"}\n")
execute_process(COMMAND ${KG_TOOL} script charts.pptx toolbar.jsonl --out toolbar.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
string(REPLACE "\n" ";" _lines "${out}")
set(_snapshots "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "\"action\":\"snapshot\"")
    list(APPEND _snapshots "${_line}")
  endif()
endforeach()
list(LENGTH _snapshots _n)
if(NOT _n EQUAL 2)
  message(FATAL_ERROR "expected 2 snapshots:\n${out}")
endif()
list(GET _snapshots 0 _shown)
list(GET _snapshots 1 _gone)

# The toolbar's body ends 12 px above the chart's frame (its window reaches
# ceil(10) + 1 = 11 px beyond the body for the shadow). The chart group lies
# at 180, 101.25 pt; at 75 % (1 px per pt) with the slide's origin at 320,
# 230 px its frame's top is at 331 px.
string(JSON _bar_bottom ERROR_VARIABLE _no_bar GET "${_shown}" toolbar_px bottom)
if(_no_bar)
  message(FATAL_ERROR "no toolbar over the selected chart: ${_shown}")
endif()
string(JSON _bar_top GET "${_shown}" toolbar_px top)
string(JSON _bar_right GET "${_shown}" toolbar_px right)
math(EXPR _gap "331 - (${_bar_bottom} - 11)")
if(NOT _gap EQUAL 12)
  message(FATAL_ERROR "the toolbar's body ends ${_gap} px above the chart's frame, not 12: ${_shown}")
endif()
math(EXPR _height "${_bar_bottom} - ${_bar_top} - 22")
if(NOT _height EQUAL 59)
  message(FATAL_ERROR "the toolbar strip is ${_height} px high, not 59: ${_shown}")
endif()
if(_bar_right GREATER 1400)
  message(FATAL_ERROR "the toolbar reaches beyond the application window: ${_shown}")
endif()
if(NOT EXISTS toolbar.png)
  message(FATAL_ERROR "toolbar.png was not written")
endif()
# The picture shows the slide itself under the overlay: its place is named.
string(JSON _slide_left ERROR_VARIABLE _no_slide GET "${_shown}" slide_px left)
if(_no_slide OR NOT _slide_left EQUAL 320)
  message(FATAL_ERROR "the snapshot drew no slide under the overlay: ${_shown}")
endif()

string(JSON _still ERROR_VARIABLE _none GET "${_gone}" toolbar_px)
if(NOT _none)
  message(FATAL_ERROR "the toolbar stays after the selection ended: ${_gone}")
endif()

# The list style: the settings file of the add-in's home asks for it.
file(MAKE_DIRECTORY home)
file(WRITE home/pptx-com-addin.json "{\"toolbar_layout\": \"list\"}")
file(WRITE list.jsonl
  "{\"action\": \"slide\", \"index\": 1}\n"
  "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
  "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n"
  "{\"action\": \"snapshot\", \"file\": \"toolbar-list.png\"}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env KORVAGRAPH_EVAL=1 KORVAGRAPH_HOME=${CMAKE_CURRENT_BINARY_DIR}/home
                        ${KG_TOOL} script charts.pptx list.jsonl
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "list script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
reply_of(3 _state)
reply_of(4 _list)
string(JSON _layout GET "${_state}" state module_toolbar layout)
string(JSON _visible GET "${_state}" state module_toolbar visible)
string(JSON _kind GET "${_state}" state module_toolbar shown kind)
string(JSON _reason TYPE "${_state}" state module_toolbar hidden_reason)
string(JSON _file GET "${_state}" state module_toolbar setting_file)
string(JSON _rows LENGTH "${_state}" state module_toolbar shown rows)
string(JSON _body_left GET "${_state}" state module_toolbar shown rect_px left)
string(JSON _body_bottom GET "${_state}" state module_toolbar shown rect_px bottom)
string(JSON _body_top GET "${_state}" state module_toolbar shown rect_px top)
# Left edge on the frame's (180 pt from the slide's left at 320 px), the
# body's bottom 10 px above the frame's top; the list lays each group out as
# a row with its title beside it (44 px for the chart's one group), not as
# the strip's 59 px column of title over controls.
math(EXPR _list_gap "331 - ${_body_bottom}")
math(EXPR _list_height "${_body_bottom} - ${_body_top}")
if(NOT _layout STREQUAL "list" OR NOT _visible OR NOT _kind STREQUAL "general" OR NOT _body_left EQUAL 500
   OR NOT _list_gap EQUAL 10 OR NOT _list_height EQUAL 44 OR NOT _reason STREQUAL "NULL"
   OR NOT _file STREQUAL "${CMAKE_CURRENT_BINARY_DIR}/home/pptx-com-addin.json" OR _rows LESS 1)
  message(FATAL_ERROR "the list-style toolbar: ${_layout} ${_kind} left ${_body_left} gap ${_list_gap} height ${_list_height}: ${_list}")
endif()
