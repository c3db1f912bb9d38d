# kg-ppt script with the module toolbar: the user selects the chart of the
# first slide; the snapshot shows the chart's toolbar, painted by the kit,
# just above the overlay's frame (toolbar.png, to look at), kept inside the
# application's window; a press on the bare slide ends the selection and
# the toolbar goes with it.
expect_run(ARGS chart-deck charts.pptx EXIT 0)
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

# The toolbar's body ends 8 px above the chart's frame (its window reaches
# 12 px beyond the body for the shadow). The chart group lies at 180,
# 101.25 pt; at 75 % (1 px per pt) with the slide's origin at 320, 230 px
# its frame's top is at 331 px.
string(JSON _bar_bottom ERROR_VARIABLE _no_bar GET "${_shown}" toolbar_px bottom)
if(_no_bar)
  message(FATAL_ERROR "no toolbar over the selected chart: ${_shown}")
endif()
string(JSON _bar_top GET "${_shown}" toolbar_px top)
string(JSON _bar_right GET "${_shown}" toolbar_px right)
math(EXPR _gap "331 - (${_bar_bottom} - 12)")
if(NOT _gap EQUAL 8)
  message(FATAL_ERROR "the toolbar's body ends ${_gap} px above the chart's frame, not 8: ${_shown}")
endif()
math(EXPR _height "${_bar_bottom} - ${_bar_top} - 24")
if(NOT _height EQUAL 59)
  message(FATAL_ERROR "the toolbar strip is ${_height} px high, not 59: ${_shown}")
endif()
if(_bar_right GREATER 1400)
  message(FATAL_ERROR "the toolbar reaches beyond the application window: ${_shown}")
endif()
if(NOT EXISTS toolbar.png)
  message(FATAL_ERROR "toolbar.png was not written")
endif()

string(JSON _still ERROR_VARIABLE _none GET "${_gone}" toolbar_px)
if(NOT _none)
  message(FATAL_ERROR "the toolbar stays after the selection ended: ${_gone}")
endif()
