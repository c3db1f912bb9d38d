# kg-sheet pdf of cells in Georgia, Courier New, Arial and Times New Roman:
# text is printed in the face the machine's font configuration shows for
# each (fc-match's answer: here DejaVu Serif for Georgia, where the generic
# serif would have taken Liberation Serif), embedded, except the Latin text
# of a face whose widths are the standard font's (Liberation Mono, Sans and
# Serif for Courier New, Arial and Times New Roman), which stays in that
# standard font (Courier, Helvetica, Times-Roman).
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
scripted_pdf(faces faces_book.jsonl)
if(NOT POPPLER_FOUND OR NOT FC_MATCH)
  message(STATUS "poppler-utils or fc-match missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(faces.pdf lines)
expect_lines("${lines}" "Georgia Latin" "Грузия кириллица" "Courier Latin" "Курьер кириллица" "Arial Latin"
             "Times Latin")

pdf_fonts(faces.pdf fonts n)
set(rows "Courier +Type 1 +WinAnsi +no" "Helvetica +Type 1 +WinAnsi +no" "Times-Roman +Type 1 +WinAnsi +no")
foreach(face "Georgia" "Courier New")
  execute_process(COMMAND ${FC_MATCH} -f "%{postscriptname}" "${face}" OUTPUT_VARIABLE ps)
  embedded_subset_row(${ps} row)
  list(APPEND rows "${row}")
endforeach()
expect_font_rows("${fonts}" ${rows})
# Five fonts: the three standard ones and the two faces.
if(NOT n EQUAL 5)
  message(FATAL_ERROR "expected five fonts:\n${fonts}")
endif()
