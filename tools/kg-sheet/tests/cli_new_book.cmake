# kg-sheet new: a workbook from nothing, in either format, that the other
# commands and LibreOffice Calc open.
file(REMOVE_RECURSE one.json three.xlsx copy.json calc)

expect_run(ARGS new one.json EXIT 0 STDOUT "\"Sheet1\"")
expect_run(ARGS new three.xlsx --sheets 3 EXIT 0 STDOUT "\"Sheet1\",[^]]*\"Sheet2\",[^]]*\"Sheet3\"")
# An existing file is never replaced.
expect_run(ARGS new one.json EXIT 1 STDERR "exists")
# Bad counts and formats are usage errors; nothing is written.
expect_run(ARGS new bad.json --sheets 0 EXIT 2 STDERR "--sheets takes a count from 1 to 255")
expect_run(ARGS new bad.json --sheets x EXIT 2 STDERR "--sheets")
expect_run(ARGS new bad.csv EXIT 2 STDERR "new makes a .json or .xlsx workbook")
if(EXISTS bad.json OR EXISTS bad.csv)
  message(FATAL_ERROR "a refused new workbook left a file")
endif()

# exec writes into both; cells without a sheet reads the active (first) sheet.
foreach(_book one.json three.xlsx)
  expect_run(ARGS exec ${_book} cell.set "{\"cell\":\"B2\",\"value\":\"42\"}" EXIT 0 STDOUT "\"saved\": true")
  expect_run(ARGS cells ${_book} B2 EXIT 0 STDOUT "\"sheet\": \"Sheet1\"[^$]*" )
  expect_run(ARGS cells ${_book} A1:C3 EXIT 0 STDOUT "\"display\": \"42\"")
endforeach()
expect_run(ARGS cells three.xlsx Sheet3!A1 EXIT 0 STDOUT "\"sheet\": \"Sheet3\"")
expect_run(ARGS cells three.xlsx Shet3!A1 EXIT 1 STDERR "no sheet named .Shet3.; nearest: Sheet3")
expect_run(ARGS convert three.xlsx copy.json EXIT 0 STDOUT "\"sheets\": 3")
expect_run(ARGS cells copy.json B2 EXIT 0 STDOUT "\"value\": 42")

# LibreOffice Calc opens the new package: its first sheet as CSV holds the cell.
require_calc_bridge("the new workbook's Calc check")
soffice_convert(FILTER "csv" OUTDIR "${CMAKE_CURRENT_BINARY_DIR}/calc" INPUTS three.xlsx
                OUTPUTS "${CMAKE_CURRENT_BINARY_DIR}/calc/three.csv" TIMEOUT 300)
file(READ calc/three.csv _csv)
if(NOT _csv MATCHES "^,,?\n,42")
  message(FATAL_ERROR "Calc read the new workbook as:\n${_csv}")
endif()
