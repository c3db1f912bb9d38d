# kg-ppt script with the context menus of a stacked bar chart's own parts
# (the chart deck's, alone on its slide): a legend swatch's "Hide from legend"; the
# menus of a bar, the background and the value axis opened and closed
# (Escape dismisses each popup);
# then the bar's "Show series labels". The saved deck holds both changes.
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)

# Centres in slide points: the legend swatch of series 0 at 188.4, 401.9;
# the bar of series 0 in column 0 at 348, 382; an empty corner of the chart
# at 775, 105; the left axis line at 262.8, 270.
file(WRITE menu.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 188.4, "y": 401.9, "choose": "Hide from legend"}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 348, "y": 382}
{"action": "key", "key": "Escape"}
{"action": "menu", "x": 775, "y": 105}
{"action": "key", "key": "Escape"}
{"action": "menu", "x": 262.8, "y": 270}
{"action": "key", "key": "Escape"}
{"action": "menu", "x": 348, "y": 382, "choose": "Show series labels"}
{"action": "wait", "ms": 50}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx menu.jsonl --out menus.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "menu script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
# By line: the Escape that closes a menu's popup runs inside its loop and
# answers before the menu's line.
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
function(menu_of line id first)
  reply_of(${line} _r)
  string(JSON _id GET "${_r}" menu menu_id)
  string(JSON _first GET "${_r}" menu rows 0 label)
  if(NOT _id STREQUAL "${id}" OR NOT _first STREQUAL "${first}")
    message(FATAL_ERROR "line ${line}: not the ${id} menu: ${_r}")
  endif()
endfunction()
menu_of(6 "bar" "Labels")
menu_of(8 "general" "Titles & Text")
menu_of(10 "axes" "Axis")
# The bar's menu offers the stacked bar's arrows and its total label.
reply_of(6 _bar)
string(FIND "${_bar}" "\"label\":\"Hide total label for this column\"" _total)
string(FIND "${_bar}" "\"label\":\"Add CAGR\"" _cagr)
if(_total EQUAL -1 OR _cagr EQUAL -1)
  message(FATAL_ERROR "the bar's menu lacks its rows: ${_bar}")
endif()

execute_process(COMMAND ${KG_TOOL} charts menus.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _hidden GET "${_charts}" charts 0 document legend itemVisibility 0)
string(JSON _direct GET "${_charts}" charts 0 document directLabels visible)
string(JSON _legend GET "${_charts}" charts 0 document legend visible)
if(_hidden OR NOT _direct OR _legend)
  message(FATAL_ERROR "the saved deck lacks a menu's change: legend item ${_hidden}, series labels ${_direct}, legend ${_legend}")
endif()
