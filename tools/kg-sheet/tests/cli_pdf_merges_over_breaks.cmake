# kg-sheet pdf of merged ranges cut by manual page breaks: the part of a
# merged range on the page after the break stands where the range's rows and
# columns are, so a text that runs on past the break goes on level with the
# cells beside it. A range begun on the page before was placed from its first
# row's or column's sheet offset taken as page points: a third too far up or
# left, its wrapped text's next line cut at the page's top.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
expect_run(ARGS new merges.json EXIT 0)
expect_run(ARGS exec merges.json --script "${CMAKE_CURRENT_LIST_DIR}/data/merges_over_breaks_book.jsonl" EXIT 0
           STDOUT "\"saved\":true")
expect_run(ARGS pdf merges.json merges.pdf EXIT 0 STDOUT "\"pages\": 4")
if(NOT POPPLER_FOUND)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
pdf_word_boxes(merges.pdf boxes)
string(REGEX MATCHALL "<page[^>]*>[^<]*(<word[^<]*</word>[^<]*)*</page>" pages "${boxes}")

# Where WORD starts on page PAGE (from 1) along AXIS (x or y), in hundredths
# of a point, into VAR.
function(word_start page word axis var)
  math(EXPR i "${page} - 1")
  list(GET pages ${i} text)
  if(NOT text MATCHES "<word xMin=\"([0-9]+)[.]([0-9][0-9])[0-9]*\" yMin=\"([0-9]+)[.]([0-9][0-9])[0-9]*\"[^>]*>${word}</word>")
    message(FATAL_ERROR "page ${page} holds no '${word}':\n${boxes}")
  endif()
  if(axis STREQUAL "x")
    set(${var} "${CMAKE_MATCH_1}${CMAKE_MATCH_2}" PARENT_SCOPE)
  else()
    set(${var} "${CMAKE_MATCH_3}${CMAKE_MATCH_4}" PARENT_SCOPE)
  endif()
endfunction()

# On each page the merged range's text starts a row or a column before the
# text of a cell of the page, both placed alike in their cells: A2:A3, cut
# by the break above row 3, starts on page 2 one row (20 pixels, 15 points)
# above B3; B5:C5, cut by the break left of column C, starts on page 4 one
# column (64 pixels, 48 points) left of C6.
foreach(_case "2;one;ref;y;1500" "4;left;ref2;x;4800")
  list(GET _case 0 _page)
  list(GET _case 1 _merged)
  list(GET _case 2 _cell)
  list(GET _case 3 _axis)
  list(GET _case 4 _want)
  word_start(${_page} ${_merged} ${_axis} _at_merged)
  word_start(${_page} ${_cell} ${_axis} _at_cell)
  math(EXPR _apart "${_at_cell} - ${_at_merged}")
  if(NOT _apart EQUAL _want)
    message(FATAL_ERROR "page ${_page}: '${_merged}' starts ${_apart} hundredths of a point before '${_cell}' along ${_axis}, not ${_want}\n${boxes}")
  endif()
endforeach()
