# kg-sheet pdf of right-aligned texts of some 30,000 characters in E2 and E3
# (Calibri's face with kerned pairs, ligatures and an accented letter; Arial's
# with combining marks) that run back over the columns before them to the
# page's left edge: the page prints their ends, and pdftotext reads each back
# on its line, up to its last word, the marks on their letters.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
scripted_pdf(long_lines long_lines_book.jsonl)
if(NOT POPPLER_FOUND)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(long_lines.pdf lines)
list(GET lines 0 first)
list(GET lines 1 right)
list(GET lines 2 marked)
if(NOT first STREQUAL "a" OR NOT right MATCHES "y'all\\. +café fi ffl the right end$"
   OR NOT marked MATCHES "ré ño AVAT fi ré ño AVAT fi marked end$")
  message(FATAL_ERROR "pdftotext:\n${lines}")
endif()
# Each line shows as far as the page's edge: several of its words.
string(LENGTH "${right}" n)
if(n LESS 60)
  message(FATAL_ERROR "the right-aligned line shows too little: '${right}'")
endif()
