# kg-ppt script of a click inside a native chart's box that lands between
# its parts: the host hits none of the group's members and selects nothing
# (the chart's frame has neither fill nor outline); the overlay notices the
# press on the chart's box, and on the release it makes the selection the
# user meant: the chart, held by the overlay. A click on bare slide after it
# leaves nothing selected; a click on a bar selects the chart the host's way.
expect_run(ARGS chart-deck charts.pptx EXIT 0)
# The default stacked chart at 180, 101.25 pt: 200, 110 pt lies above the
# first column and left of its total, inside the frame.
file(WRITE gap.jsonl [=[
{"action": "click", "x": 200, "y": 110}
{"action": "wait", "ms": 50}
{"action": "state"}
{"action": "click", "x": 100, "y": 470}
{"action": "wait", "ms": 50}
{"action": "state"}
{"action": "click", "x": 250, "y": 300}
{"action": "wait", "ms": 50}
{"action": "state"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx gap.jsonl RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "gap script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
foreach(_at 3 6 9)
  list(GET _replies ${_at} _state)
  string(JSON _held LENGTH "${_state}" state korvagraph_charts)
  string(JSON _host GET "${_state}" state selection shape_count)
  list(APPEND _seen "${_held}/${_host}")
endforeach()
# The overlay holds the chart after the gap click and after the bar click
# (the follower takes the host's selection over); nothing after bare slide.
if(NOT _seen STREQUAL "1/0;0/0;1/0" OR out MATCHES "WARN")
  message(FATAL_ERROR "overlay selection / host shapes after each click: ${_seen}\n${out}")
endif()
