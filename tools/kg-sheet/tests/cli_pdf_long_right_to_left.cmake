# kg-sheet pdf of three cells of Hebrew words and check marks, 32,400
# characters each (some 67 KiB of UTF-8, more than one call of the shaper
# takes), read right to left: in A1 as it stands, running off the page (its
# last words at the left, where a right-to-left line ends), right-aligned in
# E3, centred in E5. pdftotext reads each back in its own characters, a
# stretch of the page's width: each drawn from the pieces under its clip.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
scripted_pdf(long_right_to_left long_right_to_left_book.jsonl)
if(NOT POPPLER_FOUND)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(long_right_to_left.pdf lines)
string(ASCII 12 form_feed)
list(FILTER lines EXCLUDE REGEX "^${form_feed}*$")
list(LENGTH lines n)
if(NOT n EQUAL 3)
  message(FATAL_ERROR "pdftotext:\n${lines}")
endif()
# The left-to-right embedding mark poppler puts around "left end".
string(REPLACE "‪" "" lines "${lines}")
list(GET lines 0 first)
list(GET lines 1 right)
list(GET lines 2 centred)
set(only "^[✓שלום ]+$")
if(NOT first MATCHES "✓✓✓ שלום left end$" OR NOT right MATCHES "${only}" OR NOT centred MATCHES "${only}")
  message(FATAL_ERROR "pdftotext:\n${lines}")
endif()
foreach(line IN LISTS lines)
  string(LENGTH "${line}" length)
  if(length LESS 80)
    message(FATAL_ERROR "a line shows too little: '${line}'")
  endif()
endforeach()
