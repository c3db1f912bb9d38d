# kg-sheet calc and cells on native JSON workbooks. book.json holds A1 = 21,
# B1 = 1234.5 under "#,##0.00", A2 = A1*2 saved with a stale 0 and
# A3 = SUM(A1:A2)&" total" saved without a result.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
set(DAMAGED "${CMAKE_CURRENT_LIST_DIR}/data/damaged.json")

expect_run(ARGS cells ${BOOK} Data!A1:B3 EXIT 0
           STDOUT "\"cell\": \"B1\",\n      \"display\": \"1,234.50\"")
expect_run(ARGS cells ${BOOK} "'Data'!A2" EXIT 0 STDOUT "\"display\": \"0\"")
expect_run(ARGS calc ${BOOK} EXIT 0
           STDOUT "\"cell\": \"A2\",\n      \"display\": \"42\".*\"cell\": \"A3\",\n      \"display\": \"63 total\"")

# Written, then read back: the new results are saved and nothing is stale.
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/copy.json")
expect_run(ARGS calc copy.json --out copy.json EXIT 0 STDOUT "\"changed\": 2")
expect_run(ARGS cells copy.json Data!A3 EXIT 0 STDOUT "\"value\": \"63 total\"")
expect_run(ARGS calc copy.json EXIT 0 STDOUT "\"changed\": \\[\\]")

# A damaged file: the reader's message with its place, and nothing written.
expect_run(ARGS calc ${DAMAGED} --out out.json EXIT 1
           STDERR "invalid_workbook_json: not a Spreadsheet editor JSON workbook: invalid number at line 3 column 103")
file(GLOB _left out.json .out.json.*)
if(_left)
  message(FATAL_ERROR "calc wrote a file for a damaged workbook: ${_left}")
endif()

# A save onto something that is not a regular file is refused, and the
# node stays what it was.
# (A named pipe stands for a device node, so that a regression cannot replace
# a real device of the machine running the tests.)
file(REMOVE pipe.json)
execute_process(COMMAND mkfifo pipe.json)
expect_run(ARGS calc copy.json --out pipe.json EXIT 1 STDERR "write_failed: .pipe.json. is not a regular file")
execute_process(COMMAND stat -c %F pipe.json OUTPUT_VARIABLE _kind OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _kind STREQUAL "fifo")
  message(FATAL_ERROR "calc --out pipe.json: the pipe became a ${_kind}")
endif()

expect_run(ARGS cells ${BOOK} Nowhere!A1 EXIT 1 STDERR "no_such_sheet: no sheet named .Nowhere.")
expect_run(ARGS cells ${BOOK} "A1:?" EXIT 2 STDERR "not a range")
expect_run(ARGS calc EXIT 2 STDERR "needs a workbook file")
