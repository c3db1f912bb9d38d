# kg-sheet pdf of wrapped texts in a 40-pixel column, each word on a line
# of its own, every line printed whole inside its row. Row 2 is fitted as
# the window fits it: to the lines it breaks the text into in the window's
# faces (the tool estimated them from the text's width, a line too few for
# these words, and the first line printed above the row, cut off). Row 4
# holds seven lines at the height Calc fits them to (79.85 points: 11.2 a
# line of 11-point text, and 1.45), aligned at the bottom in A4 and at the
# top in B4; printed 1.2 em apart they ran out of the row past its top and
# past its bottom. Row 7 is fitted to a text indented four steps, wrapped
# in the room its indent leaves (fitted in the whole column's room, its
# row was lines too low, and its first lines printed above it).
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
scripted_pdf(wrapped wrapped_rows_book.jsonl)
if(NOT POPPLER_FOUND)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
pdf_word_boxes(wrapped.pdf boxes)

# Where WORD's box starts and ends down the page, in hundredths of a point.
function(word_span word top bottom)
  if(NOT boxes MATCHES "<word xMin=\"[0-9.]+\" yMin=\"([0-9]+)[.]([0-9][0-9])[0-9]*\" xMax=\"[0-9.]+\" yMax=\"([0-9]+)[.]([0-9][0-9])[0-9]*\">${word}</word>")
    message(FATAL_ERROR "the page holds no '${word}':\n${boxes}")
  endif()
  set(${top} "${CMAKE_MATCH_1}${CMAKE_MATCH_2}" PARENT_SCOPE)
  set(${bottom} "${CMAKE_MATCH_3}${CMAKE_MATCH_4}" PARENT_SCOPE)
endfunction()

# Each word's box lies wholly below the one before (the text of the row
# above, a line, the text of the row below).
function(expect_stacked)
  set(_above "")
  foreach(word IN LISTS ARGN)
    word_span(${word} top bottom)
    if(NOT _above STREQUAL "" AND top LESS _above)
      message(FATAL_ERROR "'${word}' starts at ${top}, above the end of '${_word_above}' at ${_above} (hundredths of a point)\n${boxes}")
    endif()
    set(_above ${bottom})
    set(_word_above ${word})
  endforeach()
endfunction()

expect_stacked(top one two six ten bag cup mid red fox jam hat cow pen ink end)
expect_stacked(mid ash elm fig oak yew bay gum end)
expect_stacked(above cat boa below)
