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
execute_process(COMMAND ${PDFTOTEXT} -bbox merges.pdf - RESULT_VARIABLE rc OUTPUT_VARIABLE boxes ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pdftotext -bbox: exit ${rc}\n${err}")
endif()
string(REGEX MATCHALL "<page[^>]*>[^<]*(<word[^<]*</word>[^<]*)*</page>" pages "${boxes}")

# The box of WORD on page PAGE (from 1): its xMin and yMin into X and Y.
function(word_box page word x y)
  math(EXPR i "${page} - 1")
  list(GET pages ${i} text)
  if(NOT text MATCHES "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>${word}</word>")
    message(FATAL_ERROR "page ${page} holds no '${word}':\n${boxes}")
  endif()
  set(${x} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${y} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

# Hundredths as whole numbers for math(): "41.050000" -> 4105.
function(hundredths value var)
  string(REGEX MATCH "^([0-9]+)\\.([0-9][0-9])" _ "${value}")
  set(${var} "${CMAKE_MATCH_1}${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# A2:A3 is cut by the break above row 3: on page 2 its first line stands one
# row (20 pixels, 15 points) above B3's, both at the top of their cells.
word_box(2 one one_x one_y)
word_box(2 ref ref_x ref_y)
hundredths(${one_y} one_y)
hundredths(${ref_y} ref_y)
math(EXPR dy "${ref_y} - ${one_y}")
if(NOT dy EQUAL 1500)
  message(FATAL_ERROR "the merged text's first line on page 2 stands ${dy} hundredths of a point above B3's, not 15 points\n${boxes}")
endif()
# B5:C5 is cut by the break left of column C: on page 4 its text starts one
# column (64 pixels, 48 points) left of C6's.
word_box(4 left left_x left_y)
word_box(4 ref2 ref2_x ref2_y)
hundredths(${left_x} left_x)
hundredths(${ref2_x} ref2_x)
math(EXPR dx "${ref2_x} - ${left_x}")
if(NOT dx EQUAL 4800)
  message(FATAL_ERROR "the merged text on page 4 starts ${dx} hundredths of a point left of C6's, not 48 points\n${boxes}")
endif()
