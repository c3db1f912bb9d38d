# kg-sheet pdf of a letter under three equal combining marks, one under two
# different marks (Calibri's face has none: they print from another face)
# and a text with control characters: pdftotext reads every mark back (one
# of the three equal ones, drawn one over another, was lost), and the
# control characters, which print as nothing (they printed as the missing
# glyph's box), in their places.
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
expect_lines("${lines}" "é́́ end" "ȫ two" "a${soh}b${us}c${del} end")
