# kg-ppt script: a right-click on a chart other than the selected one opens
# that chart's context menu, for the element under the pointer; a row
# chosen there changes that chart only, and it is the chart selected after.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 60,60,380,220 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type line --at 520,60,380,220 EXIT 0)
deck_charts(_before deck.pptx)
string(JSON _bar GET "${_before}" charts 0 chart_ref)
string(JSON _line GET "${_before}" charts 1 chart_ref)

# Slide points: (250, 170) lies on the bar chart, (700, 200) on the line
# chart's series 1.
file(WRITE other.jsonl [=[
{"action": "click", "x": 250, "y": 170}
{"action": "wait", "ms": 50, "state": true}
{"action": "menu", "x": 700, "y": 200, "choose": "Show data labels for this series"}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx other.jsonl --out other.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "the right-click on the other chart opened no menu to choose from (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
# Replies: start, click, wait (the bar chart shown), menu, wait, save, quit.
foreach(_case "2|${_bar}" "4|${_line}")
  string(REPLACE "|" ";" _f "${_case}")
  list(GET _f 0 _line_no)
  list(GET _f 1 _want)
  list(GET _replies ${_line_no} _reply)
  string(JSON _shown GET "${_reply}" state chart chart_ref)
  if(NOT _shown STREQUAL _want)
    message(FATAL_ERROR "line ${_line_no} shows ${_shown}, not ${_want}:\n${_reply}")
  endif()
endforeach()
list(GET _replies 3 _reply)
string(JSON _menu_chart GET "${_reply}" menu chart_ref)
string(JSON _menu_element GET "${_reply}" menu element)
if(NOT _menu_chart STREQUAL _line OR NOT _menu_element STREQUAL "line-1")
  message(FATAL_ERROR "the menu is not the line chart's series menu (${_menu_chart}, ${_menu_element}):\n${_reply}")
endif()

# The saved deck: the line chart took the change, the bar chart is as it was.
deck_charts(_after other.pptx)
string(JSON _bar_before GET "${_before}" charts 0 document)
string(JSON _bar_after GET "${_after}" charts 0 document)
string(JSON _line_before GET "${_before}" charts 1 document annotations dataLabels visible 1)
string(JSON _line_after GET "${_after}" charts 1 document annotations dataLabels visible 1)
if(NOT _bar_before STREQUAL _bar_after)
  message(FATAL_ERROR "the menu's change reached the bar chart")
endif()
if(_line_before OR NOT _line_after)
  message(FATAL_ERROR "the line chart's series 1 data labels were not shown (${_line_before} -> ${_line_after})")
endif()
