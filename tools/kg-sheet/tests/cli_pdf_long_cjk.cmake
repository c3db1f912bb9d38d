# kg-sheet pdf of four cells of 32,767 ideographs and kana each (some 96 KiB
# of UTF-8, more than one call of the shaper takes): left-aligned in A1,
# right-aligned in A2, centred in A3, wrapped in A4. pdftotext reads each
# back in its own characters: A1 from its start, A2 up to its end, A3 a
# stretch of its middle, A4 line after line: never a question mark.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
scripted_pdf(long_cjk long_cjk_book.jsonl)
if(NOT POPPLER_FOUND)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(long_cjk.pdf lines)
string(ASCII 12 form_feed)
list(FILTER lines EXCLUDE REGEX "^${form_feed}*$")
list(LENGTH lines n)
if(n LESS 20)
  message(FATAL_ERROR "pdftotext:\n${lines}")
endif()
list(GET lines 0 left)
list(GET lines 1 right)
list(GET lines 2 centred)
list(SUBLIST lines 3 -1 wrapped)
set(only "^[漢字かな東京都]+$")
if(NOT left MATCHES "^漢字かな東京都漢字かな" OR NOT left MATCHES "${only}"
   OR NOT right MATCHES "漢字かな東$" OR NOT right MATCHES "${only}"
   OR NOT centred MATCHES "${only}")
  message(FATAL_ERROR "pdftotext:\n${lines}")
endif()
# The wrapped cell's lines, as many as its row shows, follow one another
# through the pattern.
string(JOIN "" joined ${wrapped})
if(NOT joined MATCHES "字かな東京都漢字かな東京都漢字かな東京都" OR NOT joined MATCHES "${only}")
  message(FATAL_ERROR "the wrapped cell's lines: ${wrapped}")
endif()
