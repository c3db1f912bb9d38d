# kg-ppt script with several chart elements selected: on the stacked bar
# chart of the chart deck (alone on its slide) a click selects the first column's
# bottom segment and a Ctrl-click adds the second column's; the module
# toolbar follows the element clicked last and lists both, and its "Fill"
# with a grey chosen turns both segments grey in one undo entry. A later
# plain click on the legend's frame starts a new selection of the legend
# alone, which stands for the chart: the chart-level toolbar shows.
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)
# Centres in slide points: segment-0-0 (series 0, column 0) at 348, 382,
# segment-1-0 (series 0, column 1) at 520, 345; the legend's frame beside
# its entries at 182, 420.
file(WRITE several.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 348, "y": 382}
{"action": "wait", "ms": 50}
{"action": "drag", "x": 520, "y": 345, "to_x": 520, "to_y": 345, "steps": 1, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 50, "state": true}
{"action": "toolbar", "control": "fillAndStroke.fillColor", "choose": "#6D6D6D"}
{"action": "wait", "ms": 50, "state": true}
{"action": "click", "x": 182, "y": 420}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx several.jsonl --out several.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "several-element script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")

# Replies: start, slide, select, wait, click, wait, drag (the Ctrl-click),
# wait (both selected), toolbar, wait (after the press), click, wait (the
# legend frame), save, quit.
list(GET _replies 7 _both)
string(JSON _bar GET "${_both}" state overlay module_toolbar)
string(JSON _element GET "${_bar}" element)
string(JSON _level GET "${_bar}" level)
string(JSON _first GET "${_bar}" elements 0)
string(JSON _second GET "${_bar}" elements 1)
string(JSON _count LENGTH "${_bar}" elements)
if(NOT _element STREQUAL "segment-1-0" OR NOT _level STREQUAL "element" OR NOT _count EQUAL 2
   OR NOT _first STREQUAL "segment-0-0" OR NOT _second STREQUAL "segment-1-0")
  message(FATAL_ERROR "the toolbar is not the segments' over both: ${_bar}")
endif()

list(GET _replies 9 _pressed)
string(JSON _press GET "${_pressed}" state overlay module_toolbar last_press)
string(JSON _error GET "${_press}" error)
if(NOT _error STREQUAL "")
  message(FATAL_ERROR "the fill press failed: ${_press}")
endif()

list(GET _replies 11 _legend)
string(JSON _bar GET "${_legend}" state overlay module_toolbar)
string(JSON _element GET "${_bar}" element)
string(JSON _level GET "${_bar}" level)
string(JSON _count LENGTH "${_bar}" elements)
string(JSON _title GET "${_bar}" groups 0 title)
if(NOT _element STREQUAL "legend" OR NOT _level STREQUAL "chart" OR NOT _count EQUAL 1
   OR NOT _title STREQUAL "Chart Settings")
  message(FATAL_ERROR "the legend's frame does not show the chart-level toolbar: ${_bar}")
endif()

execute_process(COMMAND ${KG_TOOL} charts several.pptx OUTPUT_VARIABLE _after RESULT_VARIABLE rc)
string(JSON _a GET "${_after}" charts 0 document bar series 0 overrides 0 color)
string(JSON _b GET "${_after}" charts 0 document bar series 0 overrides 1 color)
string(JSON _other ERROR_VARIABLE _no_other GET "${_after}" charts 0 document bar series 1 overrides)
if(NOT _a STREQUAL "#6D6D6D" OR NOT _b STREQUAL "#6D6D6D" OR NOT _no_other)
  message(FATAL_ERROR "the fill did not reach both segments alone: ${_a}, ${_b}, series 1 ${_other}")
endif()

# The same steps and an undo: the one undo entry takes back both fills.
file(READ several.jsonl _steps)
file(WRITE undone.jsonl "${_steps}{\"action\": \"undo\"}\n")
execute_process(COMMAND ${KG_TOOL} script charts.pptx undone.jsonl --out undone.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "the undo script failed (${rc}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "\"action\":\"undo\"[^\n]*\"undo_entries\":1[,}]")
  message(FATAL_ERROR "the fill of both segments is not one undo entry:\n${out}")
endif()
execute_process(COMMAND ${KG_TOOL} charts undone.pptx OUTPUT_VARIABLE _undone RESULT_VARIABLE rc)
string(JSON _left ERROR_VARIABLE _none GET "${_undone}" charts 0 document bar series 0 overrides)
if(NOT _none)
  message(FATAL_ERROR "the undo left a fill: ${_left}")
endif()
