# kg-ppt script linking two charts' value scales through the context menu: a
# right-click on a label of the line chart's value axis ends its menu with
# the "Same scale" block; "Link scale with the other charts on this slide"
# gives both saved documents one scale-link id; "Unlink scale" (shown only
# for a linked chart) takes the chart out again, which dissolves a link of
# two.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 20,50,300,200 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type line --at 360,50,300,200 EXIT 0)

# The line chart's value-axis label "0" has its centre at 433.4, 230.2
# (slide points) before the link and after it; a click at 620, 80 selects
# the chart (the link redraws it as a new group, so it is selected by a
# click, not by a name).
file(WRITE link.jsonl [=[
{"action": "slide", "index": 1}
{"action": "click", "x": 620, "y": 80}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 433.4, "y": 230.2}
{"action": "key", "key": "Escape"}
{"action": "menu", "x": 433.4, "y": 230.2, "choose": "Link scale with the other charts on this slide"}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx link.jsonl --out linked.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "link script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)

# The block ends the menu: separator, header, the link row (enabled: the
# bar chart can share the scale); no unlink row before the link.
reply_of(4 _menu)
string(JSON _n LENGTH "${_menu}" menu rows)
math(EXPR _last "${_n} - 1")
math(EXPR _header "${_n} - 2")
math(EXPR _separator "${_n} - 3")
string(JSON _sep_kind GET "${_menu}" menu rows ${_separator} kind)
string(JSON _header_label GET "${_menu}" menu rows ${_header} label)
string(JSON _link_id GET "${_menu}" menu rows ${_last} id)
string(JSON _link_enabled GET "${_menu}" menu rows ${_last} enabled)
if(NOT _sep_kind STREQUAL "separator" OR NOT _header_label STREQUAL "Same scale" OR NOT _link_id STREQUAL "scaleLink.link"
   OR NOT _link_enabled)
  message(FATAL_ERROR "the Same scale block is not as built: ${_menu}")
endif()
reply_of(7 _state)
string(JSON _error TYPE "${_state}" state menu last error)
string(JSON _linked LENGTH "${_state}" state menu last scale_link charts)
if(NOT _error STREQUAL "NULL" OR NOT _linked EQUAL 2)
  message(FATAL_ERROR "the link was not made: ${_state}")
endif()

# Both saved documents carry one link id.
execute_process(COMMAND ${KG_TOOL} charts linked.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _a GET "${_charts}" charts 0 document scaleLink id)
string(JSON _b GET "${_charts}" charts 1 document scaleLink id)
if(NOT rc EQUAL 0 OR _a STREQUAL "" OR NOT _a STREQUAL _b)
  message(FATAL_ERROR "the saved charts share no scale link: \"${_a}\" and \"${_b}\"")
endif()

# The linked chart's menu offers "Unlink scale"; choosing it ends the link
# of both.
file(WRITE unlink.jsonl [=[
{"action": "slide", "index": 1}
{"action": "click", "x": 620, "y": 80}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 433.4, "y": 230.2}
{"action": "key", "key": "Escape"}
{"action": "menu", "x": 433.4, "y": 230.2, "choose": "Unlink scale"}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script linked.pptx unlink.jsonl --out unlinked.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "unlink script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
reply_of(4 _menu)
string(JSON _n LENGTH "${_menu}" menu rows)
math(EXPR _last "${_n} - 1")
string(JSON _unlink GET "${_menu}" menu rows ${_last} id)
if(NOT _unlink STREQUAL "scaleLink.unlink")
  message(FATAL_ERROR "a linked chart's menu has no unlink row: ${_menu}")
endif()
execute_process(COMMAND ${KG_TOOL} charts unlinked.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
foreach(_i 0 1)
  string(JSON _type ERROR_VARIABLE _none TYPE "${_charts}" charts ${_i} document scaleLink)
  if(_type STREQUAL "OBJECT")
    message(FATAL_ERROR "chart ${_i} keeps its scale link after the unlink: ${_charts}")
  endif()
endforeach()
