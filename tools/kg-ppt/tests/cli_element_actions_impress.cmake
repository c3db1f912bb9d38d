# kg-ppt script with the element actions of the charts' context menus: on
# the chart deck's stacked bar chart a total label's menu adds a CAGR arrow
# and a level arrow, and on the line chart a legend text's menu hides its
# series from the legend. The saved deck holds the new arrows (whole, with
# their fresh ids and fixed style) and the hidden entry, the drawing shows
# the arrows, and LibreOffice Impress opens the deck with every page inked.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)

file(REMOVE actions.pptx actions.pdf)
file(GLOB _old page-*.pgm)
if(_old)
  file(REMOVE ${_old})
endif()
expect_run(ARGS chart-deck charts.pptx --types line,stackedBar EXIT 0)

# Centres in slide points: slide 2 (stackedBar) total label of column 1
# at 519.9, 190.1; slide 1 (line) legend text of series 1 at 217.3, 413.5.
file(WRITE actions.jsonl [=[
{"action": "slide", "index": 2}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 519.9, "y": 190.1, "choose": "Add CAGR"}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 519.9, "y": 190.1, "choose": "Add level arrow"}
{"action": "wait", "ms": 50}
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 217.3, "y": 413.5, "choose": "Hide from legend"}
{"action": "wait", "ms": 50}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx actions.jsonl --out actions.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "element action script failed (${rc}):\n${out}\n${err}")
endif()

execute_process(COMMAND ${KG_TOOL} charts actions.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kg-ppt charts: exit ${rc}")
endif()
# One CAGR arrow from column 0 to column 1, no series (stacked bars).
string(JSON _n LENGTH "${_charts}" charts 1 document annotations cagrs)
string(JSON _id MEMBER "${_charts}" charts 1 document annotations cagrs 0)
string(JSON _cagr GET "${_charts}" charts 1 document annotations cagrs ${_id})
string(JSON _start GET "${_cagr}" start)
string(JSON _end GET "${_cagr}" end)
string(JSON _series TYPE "${_cagr}" startSeries)
string(JSON _shape GET "${_cagr}" labelShape)
string(JSON _width GET "${_cagr}" lineWidth)
string(LENGTH "${_id}" _id_length)
if(NOT _n EQUAL 1 OR NOT _id_length EQUAL 10 OR NOT _start EQUAL 0 OR NOT _end EQUAL 1 OR NOT _series STREQUAL "NULL"
   OR NOT _shape STREQUAL "pill" OR NOT _width EQUAL 1.5)
  message(FATAL_ERROR "the CAGR arrow is not as added: ${_cagr}")
endif()
# One level arrow between the tops of columns 0 and 1.
string(JSON _n LENGTH "${_charts}" charts 1 document annotations levelArrows)
string(JSON _level_id MEMBER "${_charts}" charts 1 document annotations levelArrows 0)
string(JSON _a GET "${_charts}" charts 1 document annotations levelArrows ${_level_id} anchorPoints 0 columnIndex)
string(JSON _b GET "${_charts}" charts 1 document annotations levelArrows ${_level_id} anchorPoints 1 columnIndex)
string(JSON _kind GET "${_charts}" charts 1 document annotations levelArrows ${_level_id} anchorPoints 1 type)
if(NOT _n EQUAL 1 OR NOT _a EQUAL 0 OR NOT _b EQUAL 1 OR NOT _kind STREQUAL "barTop" OR _level_id STREQUAL _id)
  message(FATAL_ERROR "the level arrow is not as added: ${_charts}")
endif()
string(JSON _legend GET "${_charts}" charts 0 document legend itemVisibility 1)
if(_legend)
  message(FATAL_ERROR "the line chart's series 1 is still in its legend")
endif()
# The drawing carries both arrows.
string(JSON _elements GET "${_charts}" charts 1 elements)
string(JSON _count LENGTH "${_elements}")
math(EXPR _last "${_count} - 1")
set(_cagr_lines 0)
set(_level_lines 0)
foreach(_i RANGE ${_last})
  string(JSON _key GET "${_elements}" ${_i} key)
  if(_key STREQUAL "annotation-${_id}-line")
    math(EXPR _cagr_lines "${_cagr_lines} + 1")
  elseif(_key STREQUAL "annotation-${_level_id}-line")
    math(EXPR _level_lines "${_level_lines} + 1")
  endif()
endforeach()
if(NOT _cagr_lines EQUAL 1 OR NOT _level_lines EQUAL 1)
  message(FATAL_ERROR "the drawing shows ${_cagr_lines} CAGR and ${_level_lines} level arrow lines")
endif()

execute_process(COMMAND ${KG_TOOL} dump actions.pptx OUTPUT_VARIABLE _dump RESULT_VARIABLE rc)
string(JSON _pages LENGTH "${_dump}" slides)
impress_to_pdf(actions.pptx ${_pages})
impress_pages_inked(actions.pdf page ${_pages})
