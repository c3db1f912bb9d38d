# kg-sheet pdf of a letter under three equal combining marks, one under two
# different marks (Calibri's face has none: they print from another face)
# and a text with control characters: pdftotext reads every mark back (one
# of the three equal ones, drawn one over another, was lost), and the
# control characters, which print as nothing (they printed as the missing
# glyph's box), in their places. The word after the letter and its three
# marks starts where the word after "é" does: the space after the marks
# took their face's wider space, a point more.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
scripted_pdf(marks marks_and_controls_book.jsonl)
if(NOT POPPLER_FOUND)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(marks.pdf lines)
string(ASCII 1 soh)
string(ASCII 31 us)
string(ASCII 127 del)
expect_lines("${lines}" "é́́ end" "ȫ two" "a${soh}b${us}c${del} end" "é word")

# Where WORD's box starts across the page (its first on the page), in
# hundredths of a point.
pdf_word_boxes(marks.pdf boxes)
function(word_left word var)
  if(NOT boxes MATCHES "<word xMin=\"([0-9]+)[.]([0-9][0-9])[0-9]*\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">${word}</word>")
    message(FATAL_ERROR "the page holds no '${word}':\n${boxes}")
  endif()
  set(${var} "${CMAKE_MATCH_1}${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()
word_left(end after_marks)
word_left(word after_letter)
math(EXPR gap "${after_marks} - ${after_letter}")
if(gap GREATER 1 OR gap LESS -1)
  message(FATAL_ERROR "the word after the marked letter starts ${gap} hundredths of a point from the word after 'é'\n${boxes}")
endif()
