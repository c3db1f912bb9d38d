# kg-ppt script with one element action of each further family of the
# charts' context menus, each on a chart of its own so that no menu opens
# twice at one point: on the line chart the general menu shows the main
# title, on the clustered bar chart it adds a level line, on the 100 %
# stacked bar chart it hides the legend; on the stacked area chart the left
# axis line's menu shows the axis title, and on the stacked bar chart a
# bar's menu shows its data label and then the general menu adds an axis
# break (its middle tick, 20, is where a segment ends, so the break goes
# below it, where the chart draws it). The saved deck holds each change (the
# level line whole, with a fresh id and its fixed style), each drawing
# shows it, the charts left alone are unchanged, and LibreOffice Impress
# opens the deck with every page inked.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)

file(REMOVE families.pptx families.pdf)
file(GLOB _old page-*.pgm page-*.png)
if(_old)
  file(REMOVE ${_old})
endif()
expect_run(ARGS chart-deck charts.pptx EXIT 0)

# Points in slide points (the chart group lies at 180, 101.25): 190, 111
# is the chart's own background on every slide; slide 10 (stackedArea) has
# its left axis line at 262.7, 266.2, slide 12 (stackedBar) the bar of
# column 1, series 0 at 519.9, 345.
file(WRITE families.jsonl [=[
{"action": "slide", "index": 6}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 190, "y": 111, "choose": "Show main title"}
{"action": "wait", "ms": 50}
{"action": "slide", "index": 3}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 190, "y": 111, "choose": "Add level line"}
{"action": "wait", "ms": 50}
{"action": "slide", "index": 13}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 190, "y": 111, "choose": "Hide legend"}
{"action": "wait", "ms": 50}
{"action": "slide", "index": 10}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 262.7, "y": 266.2, "choose": "Show axis title"}
{"action": "wait", "ms": 50}
{"action": "slide", "index": 12}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 519.9, "y": 345.0, "choose": "Show data label for this bar"}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 190, "y": 111, "choose": "Add break"}
{"action": "wait", "ms": 50}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx families.jsonl --out families.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "menu family script failed (${rc}):\n${out}\n${err}")
endif()
foreach(_label "Show main title" "Add level line" "Hide legend" "Show axis title" "Show data label for this bar"
               "Add break")
  if(NOT out MATCHES "\"chosen\":\"${_label}\"")
    message(FATAL_ERROR "the row \"${_label}\" was not chosen:\n${out}")
  endif()
endforeach()

execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE _before RESULT_VARIABLE rc)
execute_process(COMMAND ${KG_TOOL} charts families.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc2)
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0)
  message(FATAL_ERROR "kg-ppt charts: exit ${rc} ${rc2}")
endif()

# has_element(<chart index> <key> <out>): whether that chart's drawing has
# an element with the key.
function(has_element chart key out)
  # The chart's list alone is read for each element: CMake parses the
  # whole text again at every lookup.
  string(JSON _elements GET "${_charts}" charts ${chart} elements)
  string(JSON _count LENGTH "${_elements}")
  math(EXPR _last "${_count} - 1")
  set(_found FALSE)
  foreach(_i RANGE ${_last})
    string(JSON _key GET "${_elements}" ${_i} key)
    if(_key STREQUAL "${key}")
      set(_found TRUE)
    endif()
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# Titles: the line chart's main title is shown and drawn.
string(JSON _title GET "${_charts}" charts 5 document title visible)
has_element(5 title _drawn)
if(NOT _title OR NOT _drawn)
  message(FATAL_ERROR "the line chart's title is not shown (${_title}, drawn ${_drawn})")
endif()

# Level lines: one new level line on the clustered bar chart, whole, with a
# fresh ten-character id, on the left axis; its line is drawn.
string(JSON _n LENGTH "${_charts}" charts 2 document annotations levelLines)
string(JSON _id MEMBER "${_charts}" charts 2 document annotations levelLines 0)
string(JSON _line GET "${_charts}" charts 2 document annotations levelLines ${_id})
string(JSON _own_id GET "${_line}" id)
string(JSON _axis GET "${_line}" axisPosition)
string(JSON _width GET "${_line}" width)
string(JSON _value TYPE "${_line}" value)
string(LENGTH "${_id}" _id_length)
has_element(2 "annotation-hll-line-${_id}-line" _drawn)
if(NOT _n EQUAL 1 OR NOT _id_length EQUAL 10 OR NOT _own_id STREQUAL _id OR NOT _axis STREQUAL "left"
   OR NOT _width EQUAL 1.5 OR NOT _value STREQUAL "NUMBER" OR NOT _drawn)
  message(FATAL_ERROR "the level line is not as added (drawn ${_drawn}): ${_line}")
endif()

# Chart parts: the 100 % stacked bar chart's legend is hidden and not drawn.
string(JSON _legend GET "${_charts}" charts 12 document legend visible)
has_element(12 legend _drawn)
if(_legend OR _drawn)
  message(FATAL_ERROR "the 100 % stacked bar chart still shows its legend (${_legend}, drawn ${_drawn})")
endif()

# Axes: the stacked area chart's left axis title is shown and drawn.
string(JSON _axis_title GET "${_charts}" charts 9 document axes left axisTitle visible)
has_element(9 axisTitle-left _drawn)
if(NOT _axis_title OR NOT _drawn)
  message(FATAL_ERROR "the stacked area chart's axis title is not shown (${_axis_title}, drawn ${_drawn})")
endif()

# Labels: the stacked bar of column 1, series 0 shows its own data label,
# and only that one is drawn.
string(JSON _label GET "${_charts}" charts 11 document bar series 0 overrides 1 dataLabel visible)
has_element(11 dataLabel-1-0 _drawn)
has_element(11 dataLabel-0-0 _other)
if(NOT _label OR NOT _drawn OR _other)
  message(FATAL_ERROR "the bar's data label is not shown alone (${_label}, drawn ${_drawn}, other ${_other})")
endif()

# Breaks: the stacked bar chart's left axis skips 16.4 to 19.6 (CMake
# writes them to 17 digits), between the tick at 16 and the segment end at
# 20, and the chart draws its marks there.
string(JSON _breaks GET "${_charts}" charts 11 document axes left breaks)
string(JSON _n LENGTH "${_breaks}")
string(JSON _start GET "${_breaks}" 0 domainStart)
string(JSON _end GET "${_breaks}" 0 domainEnd)
has_element(11 axisBreak-0-axis-mask _axis_mark)
has_element(11 axisBreak-0-1-0-mask _bar_mark)
if(NOT _n EQUAL 1 OR NOT _start MATCHES "^16\\.(4|39999)" OR NOT _end MATCHES "^19\\.(6|59999)" OR NOT _axis_mark OR NOT _bar_mark)
  message(FATAL_ERROR "the stacked bar chart's break is not drawn (axis ${_axis_mark}, bar ${_bar_mark}): ${_breaks}")
endif()

# The charts no action touched keep their documents.
foreach(_chart 0 1 3 4 6 7 8 10 13)
  string(JSON _a GET "${_before}" charts ${_chart} document)
  string(JSON _b GET "${_charts}" charts ${_chart} document)
  if(NOT _a STREQUAL _b)
    message(FATAL_ERROR "chart ${_chart} changed although no action was taken on it")
  endif()
endforeach()

execute_process(COMMAND ${KG_TOOL} dump families.pptx OUTPUT_VARIABLE _dump RESULT_VARIABLE rc)
string(JSON _pages LENGTH "${_dump}" slides)
impress_to_pdf(families.pptx ${_pages})
impress_pages_inked(families.pdf page ${_pages})
