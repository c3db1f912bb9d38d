# kg-sheet pdf of a new workbook (Calibri, 11 pt) with a header and a footer:
# a section that names no face prints in the workbook's default face, the
# face the machine shows for Calibri, embedded as the cells' is (it printed
# in Helvetica, wider than Calibri); a section whose font code names Times
# New Roman prints in Times-Bold.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
scripted_pdf(headers header_faces_book.jsonl)
if(NOT POPPLER_FOUND OR NOT FC_MATCH)
  message(STATUS "poppler-utils or fc-match missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(headers.pdf lines)
expect_some_lines(headers.pdf "${lines}" "Quarterly Report" "Draft" "Body" "Page 1 of 1")

pdf_fonts(headers.pdf fonts n)
execute_process(COMMAND ${FC_MATCH} -f "%{postscriptname}" Calibri OUTPUT_VARIABLE cell_face)
embedded_subset_row(${cell_face} cell_row)
expect_font_rows("${fonts}" "${cell_row}" "Times-Bold +Type 1 +WinAnsi +no")
if(NOT n EQUAL 2 OR fonts MATCHES "Helvetica")
  message(FATAL_ERROR "expected the cells' face and Times-Bold alone:\n${fonts}")
endif()
