# kg-sheet pdf of texts with characters that show nothing of their own (a
# zero-width space, a joiner, a byte-order mark, a tab) and characters no
# face of the machine may have (emoji, a flag): the shaper draws the first
# as the face's space glyph and the others, where a face lacks them, as its
# missing glyph, which stand for several texts each. pdftotext reads every
# cell back in its own characters: a space after a zero-width space drawn
# before it was read as one more zero-width space, and every missing
# character as the first one drawn.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
scripted_pdf(invisible invisible_characters_book.jsonl)
if(NOT POPPLER_FOUND)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(invisible.pdf lines)
# pdftotext reads the tab as a space.
# The first line holds U+200B, U+200D and U+FEFF between its words.
expect_lines("${lines}"
  "zero​width‍join﻿end"
  "two words"
  "tab end"
  "smile 😀 tick ✓ flag 🇩🇪 end"
  "skin 👍🏽 end")
