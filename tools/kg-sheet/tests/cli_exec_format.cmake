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

# A blank cell set back to General in a column of the Number format, and a
# blank plain cell pasted into it, keep the plain format through a package
# saved and read back: a number typed there shows as typed, while the
# column's other cells show its format.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/plain.jsonl"
"{\"command\": \"home.numberFormat\", \"args\": {\"range\": \"Data!D:D\", \"format\": \"Number\"}}
{\"command\": \"home.numberFormat\", \"args\": {\"range\": \"Data!D2\", \"format\": \"General\"}}
{\"command\": \"edit.copy\", \"args\": {\"range\": \"Data!F1\"}}
{\"command\": \"edit.paste\", \"args\": {\"at\": \"D3\"}}
")
expect_run(ARGS exec format.json --script plain.jsonl --out plain.json EXIT 0 STDOUT "{\"saved\":true}\n$")
expect_run(ARGS convert plain.json plain.xlsx EXIT 0)
expect_run(ARGS convert plain.xlsx plain_back.json EXIT 0)
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/typed.jsonl"
"{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!D2\", \"input\": \"5\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!D3\", \"input\": \"7\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!D4\", \"input\": \"9\"}}
")
expect_run(ARGS exec plain_back.json --script typed.jsonl EXIT 0 STDOUT "{\"saved\":true}\n$")
expect_run(ARGS cells plain_back.json Data!D2:D4 EXIT 0
  STDOUT "\"display\": \"5\".*\"display\": \"7\".*\"display\": \"9.00\"")
