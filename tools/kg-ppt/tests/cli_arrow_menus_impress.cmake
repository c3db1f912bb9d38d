# kg-ppt scripts with the arrows of a stacked bar chart and the style of a
# line series: on the chart deck's stacked bar chart the total labels'
# menus add a CAGR arrow, a difference arrow and a level arrow, one script
# each (a new arrow moves the labels, so each right-click goes to where
# the drawn deck now shows its label); then each arrow's own menu offers
# "Remove", a click on an arrow shows its "Arrow" toolbar and a click on
# its value its "Text" and number-format toolbar; on the line chart a
# click on the line of series 0 shows the line series' toolbar and the
# line's menu shows the series' points. The saved deck holds the three
# arrows and the series' markers, the drawing shows the arrows, and
# LibreOffice Impress opens the deck (the chart deck's line and stacked bar
# charts alone, a slide each) with both pages inked and kept as PNG
# pictures to look at).
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)

file(REMOVE arrows-1.pptx arrows-2.pptx arrows-3.pptx arrow_menus.pptx arrow_menus.pdf)
file(GLOB _old page-*.pgm arrow-page-*.png)
if(_old)
  file(REMOVE ${_old})
endif()
expect_run(ARGS chart-deck charts.pptx --types line,stackedBar EXIT 0)

# A non-negative decimal text in thousandths (math() counts in integers).
function(milli text out)
  if(NOT text MATCHES "^([0-9]+)(\\.([0-9]*))?")
    message(FATAL_ERROR "not a coordinate: ${text}")
  endif()
  set(_whole "${CMAKE_MATCH_1}")
  string(SUBSTRING "${CMAKE_MATCH_3}000" 0 3 _frac)
  string(REGEX REPLACE "^0+([0-9])" "\\1" _frac "${_frac}")
  math(EXPR _v "${_whole} * 1000 + ${_frac}")
  set(${out} ${_v} PARENT_SCOPE)
endfunction()

# A point (slide points, to a thousandth) of the box of the drawn element
# with the key on chart <index> of the deck (0-based), at thousandths
# <fx>, <fy> of its width and height; fails when there is no such element.
function(element_point deck index key fx fy out_x out_y)
  deck_charts(_charts ${deck})
  # The chart's list alone is read for each element: CMake parses the
  # whole text again at every lookup.
  string(JSON _elements GET "${_charts}" charts ${index} elements)
  string(JSON _count LENGTH "${_elements}")
  math(EXPR _last "${_count} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _key GET "${_elements}" ${_i} key)
    if(_key STREQUAL "${key}")
      foreach(_m left top width height)
        string(JSON _v GET "${_elements}" ${_i} ${_m})
        milli("${_v}" _${_m})
      endforeach()
      math(EXPR _x "${_left} + ${_width} * ${fx} / 1000")
      math(EXPR _y "${_top} + ${_height} * ${fy} / 1000")
      foreach(_axis x y)
        math(EXPR _whole "${_${_axis}} / 1000")
        math(EXPR _frac "${_${_axis}} % 1000 + 1000")
        string(SUBSTRING "${_frac}" 1 3 _frac)
        set(${out_${_axis}} "${_whole}.${_frac}" PARENT_SCOPE)
      endforeach()
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "chart ${index} of ${deck} draws no element \"${key}\"")
endfunction()

# The stacked bar chart is slide 2 (chart 1): each total label's menu
# adds one arrow, from the label's column back to the one before it (the
# first column's label to the next).
set(_deck charts.pptx)
set(_n 0)
foreach(_step "totalLabel-1;Add CAGR" "totalLabel-2;Add difference arrow" "totalLabel-0;Add level arrow")
  list(GET _step 0 _label)
  list(GET _step 1 _row)
  math(EXPR _n "${_n} + 1")
  element_point(${_deck} 1 ${_label} 500 500 _x _y)
  file(WRITE arrows-${_n}.jsonl
    "{\"action\": \"slide\", \"index\": 2}\n"
    "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
    "{\"action\": \"wait\", \"ms\": 50}\n"
    "{\"action\": \"menu\", \"x\": ${_x}, \"y\": ${_y}, \"choose\": \"${_row}\"}\n"
    "{\"action\": \"wait\", \"ms\": 50}\n"
    "{\"action\": \"save\"}\n")
  run_script(${_deck} arrows-${_n}.jsonl arrows-${_n}.pptx _out)
  string(REGEX MATCHALL "[^\n]+" _replies "${_out}")
  list(GET _replies 4 _menu)
  string(JSON _id GET "${_menu}" menu menu_id)
  if(NOT _id STREQUAL "total-label")
    message(FATAL_ERROR "the right-click at ${_label} opened no total label's menu: ${_menu}")
  endif()
  set(_deck arrows-${_n}.pptx)
endforeach()

deck_charts(_charts ${_deck})
set(_ids "")
foreach(_collection cagrs differenceArrows levelArrows)
  string(JSON _count LENGTH "${_charts}" charts 1 document annotations ${_collection})
  if(NOT _count EQUAL 1)
    message(FATAL_ERROR "the chart holds ${_count} ${_collection}")
  endif()
  string(JSON _id MEMBER "${_charts}" charts 1 document annotations ${_collection} 0)
  list(APPEND _ids ${_id})
endforeach()
list(GET _ids 0 _cagr)
list(GET _ids 1 _difference)
list(GET _ids 2 _level)
string(JSON _start GET "${_charts}" charts 1 document annotations differenceArrows ${_difference} start)
string(JSON _end GET "${_charts}" charts 1 document annotations differenceArrows ${_difference} end)
if(NOT _start EQUAL 1 OR NOT _end EQUAL 2)
  message(FATAL_ERROR "the difference arrow is not from column 1 to 2")
endif()

# Points on each arrow's line (its box read by its shape: the CAGR arrow a
# rising diagonal, the difference arrow's left leg, the level arrow's
# lower level) and the difference arrow's value: their menus and
# toolbars. The line chart (slide 1): series 0 through its second point
# (chart px 334.9, 97.8 at 0.75 pt a px from 180, 101.25).
element_point(${_deck} 1 annotation-${_cagr}-line 250 750 _cx _cy)
element_point(${_deck} 1 annotation-${_difference}-line 0 500 _dx _dy)
element_point(${_deck} 1 annotation-${_level}-level1 250 0 _lx _ly)
element_point(${_deck} 1 annotation-${_difference}-text-percentage 500 500 _px _py)
file(WRITE arrow_menus.jsonl
  "{\"action\": \"slide\", \"index\": 2}\n"
  "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
  "{\"action\": \"wait\", \"ms\": 50}\n"
  "{\"action\": \"menu\", \"x\": ${_cx}, \"y\": ${_cy}}\n"
  "{\"action\": \"key\", \"key\": \"Escape\"}\n"
  "{\"action\": \"menu\", \"x\": ${_dx}, \"y\": ${_dy}}\n"
  "{\"action\": \"key\", \"key\": \"Escape\"}\n"
  "{\"action\": \"menu\", \"x\": ${_lx}, \"y\": ${_ly}}\n"
  "{\"action\": \"key\", \"key\": \"Escape\"}\n"
  "{\"action\": \"click\", \"x\": ${_dx}, \"y\": ${_dy}}\n"
  "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n"
  "{\"action\": \"click\", \"x\": ${_px}, \"y\": ${_py}}\n"
  "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n"
  "{\"action\": \"slide\", \"index\": 1}\n"
  "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
  "{\"action\": \"wait\", \"ms\": 50}\n"
  "{\"action\": \"click\", \"x\": 431.19, \"y\": 174.6}\n"
  "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n"
  "{\"action\": \"menu\", \"x\": 431.19, \"y\": 174.6, \"choose\": \"Show points for this series\"}\n"
  "{\"action\": \"wait\", \"ms\": 50}\n"
  "{\"action\": \"save\"}\n")
run_script(${_deck} arrow_menus.jsonl arrow_menus.pptx _out)
string(REGEX MATCHALL "[^\n]+" _replies "${_out}")

# Replies by line: the Escape that closes a menu's popup runs inside its
# loop and answers before the menu's line.
foreach(_case "4;hideCAGRArrow" "6;hideDifferenceArrow" "8;hideLevelArrow")
  list(GET _case 0 _line)
  list(GET _case 1 _command)
  reply_of(${_line} _r)
  string(JSON _menu_id GET "${_r}" menu menu_id)
  string(JSON _label GET "${_r}" menu rows 0 label)
  string(JSON _icon GET "${_r}" menu rows 0 iconName)
  if(NOT _menu_id STREQUAL "arrow" OR NOT _label STREQUAL "Remove" OR NOT _icon STREQUAL "${_command}")
    message(FATAL_ERROR "line ${_line}: not the arrow's menu with ${_command}: ${_r}")
  endif()
endforeach()
# The toolbars: "Arrow" for the arrow, "Text" and "Percentage Format" for
# its value, "Line" for the line series.
function(toolbar_titles line out)
  reply_of(${line} _r)
  string(JSON _groups GET "${_r}" state overlay module_toolbar groups)
  string(JSON _n LENGTH "${_groups}")
  set(_titles "")
  if(_n GREATER 0)
    math(EXPR _last "${_n} - 1")
    foreach(_i RANGE ${_last})
      string(JSON _t GET "${_groups}" ${_i} title)
      list(APPEND _titles "${_t}")
    endforeach()
  endif()
  set(${out} "${_titles}" PARENT_SCOPE)
endfunction()
toolbar_titles(11 _arrow_bar)
toolbar_titles(13 _text_bar)
toolbar_titles(18 _line_bar)
if(NOT _arrow_bar STREQUAL "Arrow" OR NOT _text_bar MATCHES "^Text;.*Percentage" OR NOT _line_bar MATCHES "^Line")
  message(FATAL_ERROR "toolbars: arrow [${_arrow_bar}], value [${_text_bar}], line [${_line_bar}]")
endif()

deck_charts(_charts arrow_menus.pptx)
string(JSON _points GET "${_charts}" charts 0 document line overrides 0 drawPoints)
if(NOT _points)
  message(FATAL_ERROR "the line chart's series 0 shows no points")
endif()
# The drawing carries the three arrows' lines.
string(JSON _elements GET "${_charts}" charts 1 elements)
string(JSON _count LENGTH "${_elements}")
math(EXPR _last "${_count} - 1")
set(_lines 0)
foreach(_i RANGE ${_last})
  string(JSON _key GET "${_elements}" ${_i} key)
  foreach(_id IN LISTS _ids)
    if(_key STREQUAL "annotation-${_id}-line")
      math(EXPR _lines "${_lines} + 1")
    endif()
  endforeach()
endforeach()
if(NOT _lines EQUAL 3)
  message(FATAL_ERROR "the drawing shows ${_lines} arrow lines")
endif()

execute_process(COMMAND ${KG_TOOL} dump arrow_menus.pptx OUTPUT_VARIABLE _dump RESULT_VARIABLE rc)
string(JSON _pages LENGTH "${_dump}" slides)
impress_to_pdf(arrow_menus.pptx ${_pages})
impress_pages_inked(arrow_menus.pdf page ${_pages})
# The two changed slides as pictures to look at.
execute_process(COMMAND ${PDFTOPPM} -png -r 60 -f 1 -l 1 arrow_menus.pdf arrow-page)
execute_process(COMMAND ${PDFTOPPM} -png -r 60 -f 2 -l 2 arrow_menus.pdf arrow-page)
