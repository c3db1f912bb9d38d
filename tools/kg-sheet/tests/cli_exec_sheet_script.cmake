# kg-sheet exec --script with the sheet and fill commands: a row inserted
# above the data moves its formula, a growth series fills a column and a
# copy-mode autofill repeats its first two cells below, a new sheet
# comes in and the data sheet is renamed. book.json holds A1 = 21 and
# A2 = A1*2 on the sheet Data.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/sheets.json")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/sheets.jsonl"
"{\"command\": \"home.insertRows\", \"args\": {\"rows\": \"1:1\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"B1\", \"input\": \"3\"}}
{\"command\": \"edit.fillSeries\", \"args\": {\"range\": \"B1:B5\", \"type\": \"growth\", \"step\": 2}}
{\"command\": \"edit.autoFill\", \"args\": {\"source\": \"B1:B2\", \"target\": \"B1:B7\", \"mode\": \"copy\"}}
{\"command\": \"home.insertSheet\", \"args\": {\"name\": \"Notes\"}}
{\"command\": \"sheet.rename\", \"args\": {\"sheet\": \"Data\", \"name\": \"Main\"}}
")
expect_run(ARGS exec sheets.json --script sheets.jsonl EXIT 0
  STDOUT "^{\"result\":null}\n[^\n]*\n{\"result\":null}\n{\"result\":null}\n{\"result\":{\"index\":1,\"name\":\"Notes\"}}\n{\"result\":null}\n{\"saved\":true}\n$")
expect_run(ARGS cells sheets.json Main!A3 EXIT 0 STDOUT "\"display\": \"42\"")
expect_run(ARGS cells sheets.json Main!B2 EXIT 0 STDOUT "\"display\": \"6\"")
expect_run(ARGS cells sheets.json Main!B7 EXIT 0 STDOUT "\"display\": \"3\"")
