# Fills of whole columns and rows write the used cells one by one and,
# past them, give the lines the look the source shows: a cell far below
# column A filled down from A1 shows A1's format, a cell of row 3 past the
# used columns filled down from row 2 shows row 2's; the saved book stays
# small (no million cells). book.json's cells lie in A1:B3; its row 2 and
# its columns carry no format of their own.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/fill_whole.json")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/fill_whole.jsonl"
"{\"command\": \"home.numberFormat\", \"args\": {\"range\": \"Data!A1\", \"format\": \"Number\"}}
{\"command\": \"edit.fillDown\", \"args\": {\"range\": \"Data!A:A\"}}
{\"command\": \"home.numberFormat\", \"args\": {\"range\": \"Data!2:2\", \"format\": \"0%\"}}
{\"command\": \"edit.fillDown\", \"args\": {\"range\": \"Data!3:3\"}}
{\"command\": \"edit.fillDown\", \"args\": {\"range\": \"Data!30:30\"}}
")
expect_run(ARGS exec fill_whole.json --script fill_whole.jsonl --out fill_whole.json EXIT 0 STDOUT "{\"saved\":true}\n$")
file(SIZE "${CMAKE_CURRENT_BINARY_DIR}/fill_whole.json" _size)
if(_size GREATER 65536)
  message(FATAL_ERROR "filling whole lines wrote ${_size} bytes")
endif()
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/fill_whole_typed.jsonl"
"{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!A1000000\", \"input\": \"5\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!A12\", \"input\": \"9\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B1000000\", \"input\": \"6\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!Z3\", \"input\": \"0.5\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!Z30\", \"input\": \"0.5\"}}
")
expect_run(ARGS exec fill_whole.json --script fill_whole_typed.jsonl EXIT 0 STDOUT "{\"saved\":true}\n$")
# Column A shows A1's format below its used rows; column B, whose first
# cell has none, stays plain.
expect_run(ARGS cells fill_whole.json Data!A1000000 EXIT 0 STDOUT "\"display\": \"5.00\"")
expect_run(ARGS cells fill_whole.json Data!A12 EXIT 0 STDOUT "\"display\": \"9.00\"")
expect_run(ARGS cells fill_whole.json Data!B1000000 EXIT 0 STDOUT "\"display\": \"6\"")
# Row 3 takes row 2's format past the used columns; row 30 from a plain row 29 stays plain.
expect_run(ARGS cells fill_whole.json Data!Z3 EXIT 0 STDOUT "\"display\": \"50%\"")
expect_run(ARGS cells fill_whole.json Data!Z30 EXIT 0 STDOUT "\"display\": \"0.5\"")
