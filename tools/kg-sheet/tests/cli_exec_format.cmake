# kg-sheet exec with the format commands: a number format, bold and a merge
# reach the workbook through exec and --script, and the saved workbook
# shows them. book.json holds A1 = 21 and A2 = A1*2 on the sheet Data.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/format.json")

expect_run(ARGS exec format.json home.numberFormat "{\"range\": \"Data!A1:A2\", \"format\": \"Number\"}" EXIT 0
  STDOUT "null")
expect_run(ARGS cells format.json Data!A2 EXIT 0 STDOUT "\"display\": \"42.00\"")

file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/format.jsonl"
"{\"command\": \"home.bold\", \"args\": {\"range\": \"Data!A1\"}}
{\"command\": \"home.decreaseDecimal\", \"args\": {\"range\": \"Data!A2\"}}
{\"command\": \"home.mergeCenter\", \"args\": {\"range\": \"Data!C1:D1\"}}
{\"command\": \"home.fontSize\", \"args\": {\"size\": 500}}
")
expect_run(ARGS exec format.json --script format.jsonl EXIT 1
  STDOUT "^{\"result\":{\"on\":true}}\n{\"result\":null}\n{\"result\":null}\n[^\n]*The number must be between 1 and 409.[^\n]*\n{\"saved\":true}\n$")
expect_run(ARGS cells format.json Data!A2 EXIT 0 STDOUT "\"display\": \"42.0\"")
