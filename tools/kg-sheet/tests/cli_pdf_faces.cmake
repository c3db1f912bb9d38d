# kg-sheet pdf of cells in Georgia and Courier New: their Latin text in the
# standard fonts the two faces map to (Times-Roman, Courier), their Cyrillic
# text embedded from the face the machine's font configuration shows for
# each face (fc-match's answer: here DejaVu Serif for Georgia, where the
# generic serif would have taken Liberation Serif).
cmake_policy(SET CMP0007 NEW)
expect_run(ARGS new faces.json EXIT 0)
expect_run(ARGS exec faces.json --script "${CMAKE_CURRENT_LIST_DIR}/data/faces_book.jsonl" EXIT 0
           STDOUT "\"saved\":true")
expect_run(ARGS pdf faces.json faces.pdf EXIT 0 STDOUT "\"pages\": 1")

include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
find_program(FC_MATCH fc-match)
if(NOT POPPLER_FOUND OR NOT FC_MATCH)
  message(STATUS "poppler-utils or fc-match missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(faces.pdf lines)
expect_lines("${lines}" "Georgia Latin" "Грузия кириллица" "Courier Latin" "Курьер кириллица")

pdf_fonts(faces.pdf fonts n)
set(rows "Times-Roman +Type 1 +WinAnsi +no" "Courier +Type 1 +WinAnsi +no")
foreach(face "Georgia" "Courier New")
  execute_process(COMMAND ${FC_MATCH} -f "%{postscriptname}" "${face}" OUTPUT_VARIABLE ps)
  embedded_subset_row(${ps} row)
  list(APPEND rows "${row}")
endforeach()
expect_font_rows("${fonts}" ${rows})
# Four fonts: the two standard ones and the two faces.
if(NOT n EQUAL 4)
  message(FATAL_ERROR "expected four fonts:\n${fonts}")
endif()
