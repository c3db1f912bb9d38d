# kg-ppt script: the user ungroups a selected chart and PowerPoint selects
# its loose shapes; the add-in groups them again, draws the chart and keeps
# it selected in the overlay on the regrouped group, which has its id back
# as PowerPoint gives a group regrouped with its members. The saved deck
# holds the one chart group again.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
file(WRITE regroup.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 300, "state": true}
{"action": "ungroup", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 300, "state": true}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx regroup.jsonl --out regrouped.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "regroup script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]*\"state\":[^\n]+" _states "${out}")
list(LENGTH _states _count)
if(NOT _count EQUAL 2)
  message(FATAL_ERROR "${_count} states, not 2:\n${out}")
endif()
list(GET _states 0 _before)
list(GET _states 1 _after)
string(JSON _ref GET "${_before}" state overlay shown_chart chart_ref)
string(JSON _shape_before GET "${_before}" state overlay selected_charts 0 shape_id)
string(JSON _selected GET "${_after}" state overlay chart_selected)
string(JSON _ref_after GET "${_after}" state overlay shown_chart chart_ref)
string(JSON _charts LENGTH "${_after}" state overlay selected_charts)
string(JSON _shape_after GET "${_after}" state overlay selected_charts 0 shape_id)
if(NOT _selected OR NOT _ref_after STREQUAL _ref OR NOT _charts EQUAL 1 OR NOT _shape_after EQUAL _shape_before)
  message(FATAL_ERROR "the regrouped chart is not the overlay's selection on its group, under its id:\n${_before}\n${_after}")
endif()
execute_process(COMMAND ${KG_TOOL} charts regrouped.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON _n LENGTH "${charts}" charts)
string(JSON _saved_ref GET "${charts}" charts 0 chart_ref)
if(NOT rc EQUAL 0 OR NOT _n EQUAL 1 OR NOT _saved_ref STREQUAL _ref)
  message(FATAL_ERROR "the saved deck does not hold the one chart ${_ref}:\n${charts}")
endif()
