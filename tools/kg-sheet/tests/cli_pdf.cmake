# kg-sheet pdf: a workbook built by a script of commands (formats, merged
# cells, borders, a header and footer with fields, repeated title rows and a
# manual page break on A4 Landscape) exports as a PDF that poppler opens
# with the page count and size of the page setup and the cells' texts in
# page order.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/print.json")
expect_run(ARGS exec print.json --script "${CMAKE_CURRENT_LIST_DIR}/data/print_book.jsonl" EXIT 0
           STDOUT "\"saved\":true")
expect_run(ARGS pdf print.json out.pdf EXIT 0 STDOUT "\"pages\": 3,\n  \"path\": \"out.pdf\"")
expect_run(ARGS pdf print.json only.pdf --sheet data EXIT 0 STDOUT "\"pages\": 3")
expect_run(ARGS pdf print.json x.pdf --sheet Nope EXIT 1 STDERR "no sheet named `Nope`")
expect_run(ARGS pdf print.json EXIT 2 STDERR "pdf takes")
expect_run(ARGS pdf print.json /no/such/dir/x.pdf EXIT 1 STDERR "/no/such/dir/.*No such file or directory")
# What the read could not keep of a book's page setup (a second print range,
# pages across then down) is said beside the PDF, in the report and on
# standard error: the pages printed hold only the first range.
expect_run(ARGS pdf "${CMAKE_CURRENT_LIST_DIR}/data/print_ranges.xlsx" ranges.pdf EXIT 0
           STDOUT "\"pages\": 1,.*\"warnings\": .*page order.*print ranges after the first were skipped"
           STDERR "warning: .*page order.*\n.*warning: sheet \"Sheet1\": print ranges after the first were skipped")

# A sheet of more pages than a PDF holds (1,100 rows and three columns, a
# page each) is written cut at the limit: the report and standard error say
# so and where, and the exit status is no success.
file(REMOVE pages.json)
expect_run(ARGS new pages.json EXIT 0)
set(_breaks "1")
foreach(_row RANGE 2 1099)
  string(APPEND _breaks ",${_row}")
endforeach()
file(WRITE pages.jsonl
"{\"command\": \"cell.set\", \"args\": {\"cell\": \"A1\", \"value\": \"first\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"C1100\", \"value\": \"last\"}}
{\"command\": \"pageLayout.pageSetup\", \"args\": {\"rowBreaks\": [${_breaks}], \"colBreaks\": [1, 2]}}
")
expect_run(ARGS exec pages.json --script pages.jsonl EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS pdf pages.json cut.pdf EXIT 1
           STDERR "kg-sheet: output_cut: The output was cut at page 2000: a PDF holds at most 2000 pages"
           STDOUT "\"cut\": {\n    \"atPage\": 2000,")
if(NOT EXISTS "${CMAKE_CURRENT_BINARY_DIR}/cut.pdf")
  message(FATAL_ERROR "the cut PDF was not written")
endif()

# Manual breaks around hidden rows and columns print no blank pages: row 5
# and column B are hidden and each has a break of its own (rows 5 and 6,
# columns B and C), so the rows and columns between the breaks show
# nothing. Two pages, each numbered of two: rows 1 to 4, then 6 to 10. The
# book is named by its whole path, and the footer's file name field prints
# its file name alone (it printed the path as given).
file(REMOVE hidden.json)
expect_run(ARGS new hidden.json EXIT 0)
set(_rows "")
foreach(_row RANGE 1 10)
  string(APPEND _rows "[\"r${_row}\", ${_row}],")
endforeach()
string(REGEX REPLACE ",$" "" _rows "${_rows}")
file(WRITE hidden.jsonl
"{\"command\": \"range.setValues\", \"args\": {\"range\": \"A1:B10\", \"values\": [${_rows}]}}
{\"command\": \"home.hideRows\", \"args\": {\"rows\": \"5:5\"}}
{\"command\": \"home.hideColumns\", \"args\": {\"cols\": \"B:B\"}}
{\"command\": \"pageLayout.pageSetup\", \"args\": {\"rowBreaks\": [5, 6], \"colBreaks\": [\"B\", \"C\"], \"footer\": \"&L&F&CPage &P of &N\"}}
")
expect_run(ARGS exec hidden.json --script hidden.jsonl EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS pdf "${CMAKE_CURRENT_BINARY_DIR}/hidden.json" hidden.pdf EXIT 0 STDOUT "\"pages\": 2,")

file(READ "${CMAKE_CURRENT_BINARY_DIR}/out.pdf" _head LIMIT 8)
if(NOT _head MATCHES "^%PDF-1.7")
  message(FATAL_ERROR "out.pdf does not start with a PDF header: ${_head}")
endif()

find_program(PDFINFO pdfinfo)
find_program(PDFTOTEXT pdftotext)
if(NOT PDFINFO OR NOT PDFTOTEXT)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
execute_process(COMMAND ${PDFINFO} out.pdf RESULT_VARIABLE rc OUTPUT_VARIABLE info ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "pdfinfo: exit ${rc}\n${err}")
endif()
if(NOT info MATCHES "Pages: +3\n" OR NOT info MATCHES "Page size: +841.89 x 595.28 pts")
  message(FATAL_ERROR "pdfinfo reports another layout:\n${info}")
endif()
foreach(_page_text "1;r1 r2 r3 r4 hidden.json Page 1 of 2" "2;r6 r7 r8 r9 r10 hidden.json Page 2 of 2")
  list(GET _page_text 0 _page)
  list(GET _page_text 1 _want)
  execute_process(COMMAND ${PDFTOTEXT} -f ${_page} -l ${_page} -layout hidden.pdf - OUTPUT_VARIABLE text)
  string(REGEX REPLACE "[ \n\t\r]+" " " text "${text}")
  string(STRIP "${text}" text)
  string(REGEX REPLACE "[^ -~]" "" text "${text}")
  string(STRIP "${text}" text)
  if(NOT text STREQUAL _want)
    message(FATAL_ERROR "page ${_page} around the hidden row and column holds '${text}', not '${_want}'")
  endif()
endforeach()
# A B5 sheet prints on the JIS B5 page (182 x 257 mm), the page its saved
# workbook's paper code names.
file(REMOVE b5.json)
expect_run(ARGS new b5.json EXIT 0)
file(WRITE b5.jsonl
"{\"command\": \"cell.set\", \"args\": {\"cell\": \"A1\", \"value\": \"B5\"}}
{\"command\": \"pageLayout.pageSetup\", \"args\": {\"paper\": \"B5\"}}
")
expect_run(ARGS exec b5.json --script b5.jsonl EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS pdf b5.json b5.pdf EXIT 0 STDOUT "\"pages\": 1")
execute_process(COMMAND ${PDFINFO} b5.pdf RESULT_VARIABLE rc OUTPUT_VARIABLE info ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT info MATCHES "Page size: +515.91 x 728.5 pts")
  message(FATAL_ERROR "pdfinfo: exit ${rc} ${err}; the B5 page is not 515.91 x 728.5 points:\n${info}")
endif()
execute_process(COMMAND ${PDFTOTEXT} -layout out.pdf - RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "pdftotext: exit ${rc}\n${err}")
endif()
# The texts in page order: page 1 the cells, the header and footer; page 2
# the title row again; page 3 the rows after the break.
set(_at 0)
foreach(expected "Region" "North" "1,140.00" "South \\(east\\)" "W[^ ]+st" "A long note" "Merged title" "1.23E\\+14"
                 "Page 1 of 3" "Region" "Page 2 of 3" "Second page" "\\(last\\)" "Page 3 of 3")
  string(SUBSTRING "${text}" ${_at} -1 _rest)
  string(REGEX MATCH "${expected}" _found "${_rest}")
  if(_found STREQUAL "")
    message(FATAL_ERROR "pdftotext: '${expected}' not found after offset ${_at}:\n${text}")
  endif()
  string(FIND "${_rest}" "${_found}" _pos)
  math(EXPR _at "${_at} + ${_pos} + 1")
endforeach()
