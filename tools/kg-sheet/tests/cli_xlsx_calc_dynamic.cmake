# LibreOffice Calc opens a package kg-sheet writes with functions added to
# the format later (their "_xlfn." names), arrays that spill, a LET and a
# LAMBDA, and shows our values: the cells Calc can calculate show, once
# Calc has calculated every formula itself, what kg-sheet calculated.
# LibreOffice 7.4 has no LET or LAMBDA: those cells show the value the file
# carries as opened, and Calc reads their parameters by the file's names.
# A chart made of two areas has its series from both. A second book, whose
# cells reach the sheet's last row, gives its dimension as cells
# (A1:F1048576, not the whole columns A:F: Calc reads both alike, other
# readers take a block of cells); Calc finds its last row and sums it. A
# third book has a validation, a conditional format, a merge, a filter, a
# table and a protected range over whole columns or rows: Calc finds each
# over its lines (it loses all but the filter when written A:A or 3:3; they
# are written as cells, A1:A1048576).
include(${CMAKE_CURRENT_LIST_DIR}/cell_texts.cmake)
require_calc_bridge("the Calc check of future functions and spills")

file(REMOVE_RECURSE dynamic.json dynamic.xlsx calc.json foot.json foot.xlsx foot.calc.json foot lines.json lines.xlsx
     lines.calc.json)
file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/data/book.json" dynamic.json)
# book.json holds A1 = 21, A2 = A1*2 on the sheet Data.
file(WRITE steps.jsonl
"{\"command\": \"cell.set\", \"args\": {\"cell\": \"C1\", \"input\": \"=A1:A2*10\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"D1\", \"input\": \"=MUNIT(2)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"G1\", \"input\": \"=IFS(A1>20,\\\"big\\\",TRUE,\\\"small\\\")\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"G2\", \"input\": \"=TEXTJOIN(\\\"-\\\",TRUE,A1:A2)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"G3\", \"input\": \"=CONCAT(A1,\\\"x\\\")\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"G4\", \"input\": \"=SWITCH(A1,21,\\\"yes\\\",\\\"no\\\")\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"G5\", \"input\": \"=MAXIFS(A1:A2,A1:A2,\\\">30\\\")\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"G6\", \"input\": \"=XOR(A1>1,A2>100)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"H1\", \"input\": \"=LET(x,A1,x*2)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"H2\", \"input\": \"=1+LAMBDA(x,x*2)(3)\"}}
{\"command\": \"range.setValues\", \"args\": {\"range\": \"A10\", \"values\": [[\"Region\", \"Skip\", \"Q1\", \"Q2\"], [\"East\", 100, 10, 15], [\"West\", 100, 20, 25]]}}
{\"command\": \"insert.chart\", \"args\": {\"range\": \"A10:A12,C10:D12\", \"at\": \"J1\"}}
")
# Typed, saved as JSON, then converted: the road where every formula comes
# from the JSON file.
expect_run(ARGS exec dynamic.json --script steps.jsonl EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS convert dynamic.json dynamic.xlsx EXIT 0 STDOUT "\"sheets\": 1")

expect_run(ARGS new foot.json EXIT 0)
file(WRITE foot.jsonl
"{\"command\": \"range.setValues\", \"args\": {\"range\": \"A1:D1\", \"values\": [[1, 2, 3, 4]]}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"D1048576\", \"value\": \"9\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"F2\", \"input\": \"=SUM(A:D)\"}}
")
expect_run(ARGS exec foot.json --script foot.jsonl EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS convert foot.json foot.xlsx EXIT 0 STDOUT "\"sheets\": 1")
file(ARCHIVE_EXTRACT INPUT foot.xlsx DESTINATION foot PATTERNS xl/worksheets/sheet1.xml)
file(READ foot/xl/worksheets/sheet1.xml _foot_sheet)
string(REGEX MATCH "<dimension ref=\"[^\"]*\"/>" _dimension "${_foot_sheet}")
if(NOT _dimension STREQUAL "<dimension ref=\"A1:F1048576\"/>")
  message(FATAL_ERROR "the sheet reaching the last row is written with ${_dimension}, not A1:F1048576")
endif()

expect_run(ARGS new lines.json EXIT 0)
file(WRITE lines.jsonl
"{\"command\": \"range.setValues\", \"args\": {\"range\": \"D1:H3\", \"values\": [[\"Name\", \"Count\", 0, \"Key\", \"Sum\"], [\"a\", 1, 0, \"x\", 1], [\"b\", 2, 0, \"y\", 2]]}}
{\"command\": \"data.validation\", \"args\": {\"range\": \"A:A\", \"type\": \"decimal\", \"operator\": \"greater\", \"formula1\": \"0\"}}
{\"command\": \"home.conditionalFormat\", \"args\": {\"range\": \"3:3\", \"rule\": {\"type\": \"cellIs\", \"operator\": \"greater\", \"value\": 10, \"preset\": \"greenFill\"}}}
{\"command\": \"home.mergeCells\", \"args\": {\"range\": \"5:6\"}}
{\"command\": \"data.filter\", \"args\": {\"range\": \"D:E\"}}
{\"command\": \"insert.table\", \"args\": {\"range\": \"G:H\", \"name\": \"Whole\"}}
{\"command\": \"review.allowEditRanges\", \"args\": {\"action\": \"add\", \"title\": \"Open\", \"range\": \"J:J,8:8\"}}
{\"command\": \"review.protectSheet\", \"args\": {}}
")
expect_run(ARGS exec lines.json --script lines.jsonl EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS convert lines.json lines.xlsx EXIT 0 STDOUT "\"sheets\": 1")

# The three books in one start of Calc, the third's ranges as Calc finds them.
set(ENV{KG_CALC_PACKAGE_RANGES} lines.xlsx)
calc_script(calc_sheet_cells.py ARGS dynamic.xlsx calc.json - foot.xlsx foot.calc.json lines.xlsx lines.calc.json
            OUTPUTS calc.json foot.calc.json lines.calc.json FAILURE "Calc could not read the books kg-sheet wrote")
# What Calc found, as it writes it in a package of its own (a validation
# down to a row past the used ones, the rest in whole-line form).
file(READ lines.calc.json _lines)
string(JSON _found GET "${_lines}" package Sheet1)
set(_want [[{ "mergeCell" : [ "5:6" ], "conditionalFormatting" : [ "A3:XFD3" ], "dataValidation" : [ "A1:A1003" ],
  "protectedRange" : [ "J:J 8:8" ], "autoFilter" : [ "D:E" ], "table" : [ "Whole=G:H" ] }]])
string(JSON _same EQUAL "${_found}" "${_want}")
if(NOT _same)
  message(FATAL_ERROR "Calc finds the ranges over whole lines as ${_found}, not ${_want}")
endif()
file(READ foot.calc.json _foot)
kg_sheet_cell_texts(foot.xlsx F2)
string(JSON _last GET "${_foot}" cells Sheet1 D1048576 calculated)
string(JSON _sum GET "${_foot}" cells Sheet1 F2 calculated)
if(NOT _last STREQUAL "9" OR NOT _sum STREQUAL "19" OR NOT _ours_F2 STREQUAL "19")
  message(FATAL_ERROR "Calc finds D1048576 '${_last}' and SUM(A:D) '${_sum}' (kg-sheet '${_ours_F2}'), not 9 and 19")
endif()
file(READ calc.json _calc)
# What kg-sheet shows in each cell of the book it wrote, opened again.
set(_cells C1 C2 D1 D2 E1 E2 G1 G2 G3 G4 G5 G6 H1 H2)
kg_sheet_cell_texts(dynamic.xlsx ${_cells})

# Cells Calc calculates: the spills of C1 and D1 fill their whole ranges,
# and the functions are Calc's own (no "_xlfn." name left over).
foreach(_cell IN ITEMS C1 C2 D1 D2 E1 E2 G1 G2 G3 G4 G5 G6)
  set(_mine "${_ours_${_cell}}")
  string(JSON _formula GET "${_calc}" cells Data ${_cell} formula)
  string(JSON _calculated GET "${_calc}" cells Data ${_cell} calculated)
  if(NOT _calculated STREQUAL _mine)
    message(FATAL_ERROR "${_cell} (${_formula}): Calc calculates '${_calculated}', kg-sheet '${_mine}'")
  endif()
  string(FIND "${_formula}" "_xlfn" _at)
  if(NOT _at EQUAL -1)
    message(FATAL_ERROR "Calc does not know the function of ${_cell}: ${_formula}")
  endif()
endforeach()

# LET and LAMBDA: parameters under the file's names, our value as opened.
string(JSON _let GET "${_calc}" cells Data H1 formula)
string(JSON _let_opened GET "${_calc}" cells Data H1 opened)
string(JSON _lambda GET "${_calc}" cells Data H2 formula)
set(_mine "${_ours_H1}")
if(NOT _let MATCHES "let\\(_xlpm\\.x;A1;_xlpm\\.x\\*2\\)" OR NOT _let_opened STREQUAL _mine)
  message(FATAL_ERROR "Calc reads the LET as ${_let}, showing '${_let_opened}' (kg-sheet '${_mine}')")
endif()
if(NOT _lambda MATCHES "lambda\\(_xlpm\\.x;_xlpm\\.x\\*2\\)\\(3\\)")
  message(FATAL_ERROR "Calc reads the LAMBDA as ${_lambda}")
endif()

# The chart of two areas (A10:A12 and C10:D12): Calc finds both series of the
# second area over the categories of the first.
string(JSON _categories GET "${_calc}" charts Data 0 categories)
string(JSON _series GET "${_calc}" charts Data 0 types 0 series)
string(JSON _count LENGTH "${_series}")
set(_found "${_categories} ${_count}")
foreach(_i 0 1)
  string(JSON _label GET "${_series}" ${_i} label)
  string(JSON _values GET "${_series}" ${_i} values-y)
  string(APPEND _found " ${_label}=${_values}")
endforeach()
set(_want "$Data.$A$11:$A$12 2 $Data.$C$10=$Data.$C$11:$C$12 $Data.$D$10=$Data.$D$11:$D$12")
if(NOT _found STREQUAL _want)
  message(FATAL_ERROR "Calc finds the chart of two areas as ${_found}, not ${_want}")
endif()
