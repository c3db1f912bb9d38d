# kg-sheet pdf of a new workbook's cells (Calibri, 11 pt): numbers in a
# column of 68 pixels, which the window and Calc show them in, and wrapped
# texts in one of the default 64. Each is measured, fitted and written in
# the face the machine shows for Calibri, as the window and Calc lay it
# out. In the wider standard font the eight digits and the grouped number
# printed as "#######", the General number lost a digit and "Quarterly"
# broke in two. A number too wide for its column fills it with "#" in that
# face. The face is embedded once, a subset, and the digits extract.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
scripted_pdf(widths cell_widths_book.jsonl)
if(NOT POPPLER_FOUND OR NOT FC_MATCH)
  message(STATUS "poppler-utils or fc-match missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(widths.pdf lines)
expect_lines("${lines}" "Quarterly" "revenue" "12345678 total" "Net" "1,234,567 income" "Operating"
             "1234.568 cash flow")
list(GET lines 7 wide)
if(NOT wide MATCHES "^#+ Wide$")
  message(FATAL_ERROR "the number too wide for its column: '${wide}'")
endif()

pdf_fonts(widths.pdf fonts n)
execute_process(COMMAND ${FC_MATCH} -f "%{postscriptname}" Calibri OUTPUT_VARIABLE cell_face)
embedded_subset_row(${cell_face} cell_row)
expect_font_rows("${fonts}" "${cell_row}")
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected the cells' face alone:\n${fonts}")
endif()

# The same export run as a command of `kg-sheet exec` prints alike (it
# printed every text in the standard fonts, the numbers as "#").
expect_run(ARGS exec widths.json file.exportPdf "{\"path\": \"widths-exec.pdf\"}" EXIT 0)
pdf_text_lines(widths-exec.pdf exec_lines)
expect_lines("${exec_lines}" "Quarterly" "revenue" "12345678 total" "Net" "1,234,567 income")
