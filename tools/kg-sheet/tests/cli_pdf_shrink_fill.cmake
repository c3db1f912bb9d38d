# kg-sheet pdf of two numbers too wide for the default column, both with
# shrink to fit: the one whose format fills its room with "-" keeps its size
# and prints "#"s, as the grid shows it (it was printed shrunk); the one
# without a fill prints shrunk, whole.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
scripted_pdf(shrink shrink_fill_book.jsonl)
if(NOT POPPLER_FOUND)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(shrink.pdf lines)
list(GET lines 0 filled)
if(NOT filled MATCHES "^#+ Filled$")
  message(FATAL_ERROR "the filled number: '${filled}'\n${lines}")
endif()
expect_lines("${lines}" "${filled}" "123456789 Plain")
