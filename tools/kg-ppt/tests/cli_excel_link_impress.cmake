# A chart fed from a workbook that LibreOffice Calc made and edits: Calc
# writes a book (regions along the top, quarters down the side, values in
# #,##0.0, North filled blue); `kg-ppt link` takes the range into a chart's
# document (data, number format, the fill as North's colour) and writes the
# link's names into the book; Calc types a new value and saves the book
# (keeping the names); `kg-ppt refresh` reads the range again and Impress
# renders the new total in the book's format.
find_program(PDFTOTEXT pdftotext REQUIRED)
require_calc_bridge("the Excel link check")
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)

file(REMOVE linked.pptx linked.pdf book.xlsx)
file(GLOB _old page-*.pgm)
if(_old)
  file(REMOVE ${_old})
endif()

# calc(<args>...): the Calc script (its office on a pipe of its own).
function(calc)
  calc_script(calc_linked_book.py ARGS ${ARGN} TIMEOUT 150 FAILURE "Calc failed (${ARGN})")
endfunction()

# rendered_text(<var>): Impress turns the deck into a PDF; its text.
function(rendered_text var)
  file(REMOVE linked.pdf)
  impress_to_pdf(linked.pptx 1)
  impress_pages_inked(linked.pdf page 1)
  execute_process(COMMAND ${PDFTOTEXT} linked.pdf - OUTPUT_VARIABLE _text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pdftotext failed: exit ${rc}")
  endif()
  set(${var} "${_text}" PARENT_SCOPE)
endfunction()

calc(make book.xlsx)
expect_run(ARGS new linked.pptx --slides 1 EXIT 0)
execute_process(COMMAND ${KG_TOOL} insert linked.pptx --slide 1 --type stackedBar
                RESULT_VARIABLE rc OUTPUT_VARIABLE _inserted)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "insert failed: exit ${rc}")
endif()
string(JSON _ref GET "${_inserted}" chart_ref)

execute_process(COMMAND ${KG_TOOL} link linked.pptx ${_ref} book.xlsx "Data!A1:D4"
                RESULT_VARIABLE rc OUTPUT_VARIABLE _linked ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "link failed: exit ${rc}\n${err}")
endif()
string(JSON _north GET "${_linked}" seriesData 1)
string(JSON _format GET "${_linked}" origin connection a1)
string(JSON _colour GET "${_linked}" legend colors 0)
string(JSON _notes GET "${_linked}" notes)
if(NOT _north MATCHES "\"North\", *1250.5, *1410, *1575.75" OR NOT _format STREQUAL "$A$1:$D$4"
   OR NOT _colour STREQUAL "#1f4e79" OR NOT _notes STREQUAL "1 series coloured from Excel, labels formatted as in Excel")
  message(FATAL_ERROR "the linked chart did not take the range over:\n${_linked}")
endif()

# Nothing changed in the book: the chart is not written.
expect_run(ARGS refresh linked.pptx ${_ref} EXIT 0 STDOUT "\"updated\": false")

calc(set book.xlsx Data B2 4321)
expect_run(ARGS refresh linked.pptx EXIT 0 STDOUT "\"updated\": true")
rendered_text(_after)
# Q1's total was 2,640.8 (2640.75 in the book's #,##0.0); now 4321 + 980 + 410.25.
if(NOT _after MATCHES "5,711\\.3" OR _after MATCHES "2,640\\.8")
  message(FATAL_ERROR "Impress does not show the refreshed total 5,711.3:\n${_after}")
endif()

# A workbook that is not there: the chart keeps its data, exit 1.
file(RENAME book.xlsx gone.xlsx)
expect_run(ARGS refresh linked.pptx ${_ref} EXIT 1 STDERR "can't find book.xlsx, Data!A1:D4")
