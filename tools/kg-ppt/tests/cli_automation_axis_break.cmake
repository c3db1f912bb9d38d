# kg-ppt script in which an outside caller adds an axis break to a selected
# chart while the overlay sleeps, and the user then drags the new break.
# A property write cannot lengthen the chart's empty list of breaks (both
# the whole list and an item past its end are refused, each saying that the
# whole chart document changes a list's length); the caller then writes the
# whole document. The overlay follows that write: after a wait, a click on
# the break's mark on the value axis selects the break (it hits the axis
# line of the stale model otherwise), and its band taken down to where 12
# lies lands in the gap between the bar edges 10 and 15, 5 % of the gap from
# each.
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
execute_process(COMMAND ${KG_ENGINE} default stackedBar OUTPUT_VARIABLE full RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kg-engine default failed")
endif()
# A document small enough for one script line: the chart type, the data
# and the value axis as a default chart holds them.
string(JSON type GET "${full}" chartType)
string(JSON data GET "${full}" seriesData)
string(JSON left GET "${full}" axes left)
set(doc "{}")
string(JSON doc SET "${doc}" chartType "\"${type}\"")
string(JSON doc SET "${doc}" seriesData "${data}")
string(JSON doc SET "${doc}" axes "{}")
string(JSON doc SET "${doc}" axes left "${left}")
file(WRITE plain.json "${doc}")
string(JSON broken SET "${doc}" axes left breaks [=[[{"domainStart": 32, "domainEnd": 38}]]=])
# On one line: the indentation string(JSON) writes goes.
string(REGEX REPLACE "\n *" "" broken_line "${broken}")

expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --doc plain.json --at 100,50,600,337.5 EXIT 0)
deck_charts(charts deck.pptx)
string(JSON ref GET "${charts}" charts 0 chart_ref)

# The overlay sleeps 400 ms after the last input; the writes come after a
# second of quiet. The break's axis mark is centred at (122.3, 90.6) and
# the value 12 lies at y 272.6 on this chart as drawn with the break.
file(WRITE added.jsonl "\
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"wait\", \"ms\": 1000}
{\"action\": \"call\", \"method\": \"SetChartProperties\", \"request\": {\"chart_ref\": \"${ref}\", \"writes\": [{\"path\": \"axes.left.breaks\", \"value\": [{\"domainStart\": 32, \"domainEnd\": 38}]}]}}
{\"action\": \"call\", \"method\": \"SetChartProperties\", \"request\": {\"chart_ref\": \"${ref}\", \"writes\": [{\"path\": \"axes.left.breaks.0\", \"value\": {\"domainStart\": 32, \"domainEnd\": 38}}]}}
{\"action\": \"call\", \"method\": \"SetChartDocument\", \"request\": {\"chart_ref\": \"${ref}\", \"document\": ${broken_line}}}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"click\", \"x\": 122.3, \"y\": 90.6}
{\"action\": \"wait\", \"ms\": 600, \"state\": true}
{\"action\": \"mouse_down\", \"x\": 400, \"y\": 90.6}
{\"action\": \"pointer\", \"x\": 400, \"y\": 200}
{\"action\": \"pointer\", \"x\": 400, \"y\": 272.6}
{\"action\": \"mouse_up\", \"x\": 400, \"y\": 272.6}
{\"action\": \"state\"}
")
execute_process(COMMAND ${KG_TOOL} script deck.pptx added.jsonl --out added.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
output_reply(3 whole_list)
output_reply(4 past_end)
set(advice "write the whole chart document to change the list's length")
string(JSON whole_message ERROR_VARIABLE none GET "${whole_list}" error message)
string(JSON past_message ERROR_VARIABLE none GET "${past_end}" error message)
if(NOT whole_message STREQUAL "axes.left.breaks is a list (it holds none); ${advice}" OR
   NOT past_message STREQUAL "axes.left.breaks.0: axes.left.breaks has no item 0 (it holds none); ${advice}")
  message(FATAL_ERROR "the list writes are not refused with one advice:\n${whole_list}\n${past_end}")
endif()
output_reply(5 written)
string(JSON written_ok GET "${written}" ok)
if(NOT written_ok)
  message(FATAL_ERROR "the whole document was not written:\n${written}")
endif()
output_reply(8 clicked)
string(JSON keys ERROR_VARIABLE none GET "${clicked}" state korvagraph_selection element_keys)
if(NOT keys MATCHES "axisBreak-0-")
  message(FATAL_ERROR "a click on the added break does not select it:\n${clicked}")
endif()
if(NOT out MATCHES "\"kind\":\"axis_break_move\"")
  message(FATAL_ERROR "no axis-break drag was reported:\n${out}\n${err}")
endif()
deck_charts(charts added.pptx)
string(JSON moved GET "${charts}" charts 0 document axes left breaks)
string(JSON same ERROR_VARIABLE none EQUAL "${moved}" [=[[{"domainStart": 10.25, "domainEnd": 14.75}]]=])
if(NOT same)
  message(FATAL_ERROR "the dragged break is ${moved}, not 10.25 to 14.75")
endif()
