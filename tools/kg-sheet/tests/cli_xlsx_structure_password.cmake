# A workbook whose structure is protected with a password keeps it through
# a package and `convert`: the package carries the password's hash on its
# workbookProtection element, and the converted book, read back, does not
# lift the protection without the password and does with it.
file(REMOVE book.xlsx ours.xlsx try.xlsx)
file(REMOVE_RECURSE ours)
file(WRITE protect.jsonl "{\"command\": \"cell.set\", \"args\": {\"cell\": \"A1\", \"input\": \"kept\"}}
{\"command\": \"review.protectWorkbook\", \"args\": {\"password\": \"kg-structure\"}}
")
file(WRITE lift.jsonl "{\"command\": \"review.protectWorkbook\", \"args\": {\"on\": false}}\n")
file(WRITE unlock.jsonl "{\"command\": \"review.protectWorkbook\", \"args\": {\"on\": false, \"password\": \"kg-structure\"}}\n")
expect_run(ARGS new book.xlsx EXIT 0)
expect_run(ARGS exec book.xlsx --script protect.jsonl EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS convert book.xlsx ours.xlsx EXIT 0 STDOUT "\"written\": \"ours.xlsx\"")
file(ARCHIVE_EXTRACT INPUT ours.xlsx DESTINATION ours)
file(READ ours/xl/workbook.xml _workbook)
if(NOT _workbook MATCHES "<workbookProtection workbookAlgorithmName=\"SHA-512\" workbookHashValue=\"[A-Za-z0-9+/=]+\" workbookSaltValue=\"[A-Za-z0-9+/=]+\" workbookSpinCount=\"100000\" lockStructure=\"1\"/>")
  message(FATAL_ERROR "the structure password is not in the package:\n${_workbook}")
endif()
file(COPY_FILE ours.xlsx try.xlsx)
expect_run(ARGS exec try.xlsx --script lift.jsonl EXIT 1 STDOUT "The password you supplied is not correct.")
expect_run(ARGS exec try.xlsx --script unlock.jsonl EXIT 0 STDOUT "\"on\":false")
