# Whole columns of two sheets whose cells end at different rows line up on
# both roads: the formula as entered (exec) and a full recalculation of the
# saved book (calc), the aggregates and the other statistics of expressions
# over them too, and a whole column meeting a row or a shorter range. Sheet1
# holds A1:A5 = 1..5, Data holds Z1:Z2 = 1, 2.
file(REMOVE lines.json lines.calc.json)
expect_run(ARGS new lines.json --sheets 2 EXIT 0)
set(_steps "{\"command\": \"sheet.rename\", \"args\": {\"sheet\": \"Sheet2\", \"name\": \"Data\"}}\n")
foreach(_r 1 2 3 4 5)
  string(APPEND _steps "{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!A${_r}\", \"value\": \"${_r}\"}}\n")
endforeach()
string(APPEND _steps "{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!Z1\", \"value\": \"1\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!Z2\", \"value\": \"2\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B1\", \"input\": \"=COUNTIFS(Z:Z,\\\">0\\\",Sheet1!A:A,\\\">0\\\")\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B2\", \"input\": \"=SUMPRODUCT((Z:Z>0)*(Sheet1!A:A>0))\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B3\", \"input\": \"=SUMIF(Z:Z,\\\">0\\\",Sheet1!A:A)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B4\", \"input\": \"=COUNTIFS(Z:Z,\\\"\\\",Sheet1!A:A,\\\"\\\")\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B5\", \"input\": \"=SUMPRODUCT(--(Sheet1!A:A=\\\"\\\"))\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B6\", \"input\": \"=SUMPRODUCT((Z1:Z1048575>0)*(Sheet1!A2:A1048576>0))\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B7\", \"input\": \"=SUM(--(Sheet1!A:A=\\\"\\\"))\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B8\", \"input\": \"=COUNT(1/(Z:Z=\\\"\\\"))\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B9\", \"input\": \"=MEDIAN(Z:Z*1)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B10\", \"input\": \"=LARGE(Sheet1!A:A*1,6)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B11\", \"input\": \"=SMALL(Z:Z+1,1048575)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B12\", \"input\": \"=AGGREGATE(14,6,1/Sheet1!A:A,5)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B13\", \"input\": \"=SUMXMY2(Z:Z+1,Sheet1!A:A+1)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B14\", \"input\": \"=SUM(Z:Z+{1,2})\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B15\", \"input\": \"=SUMPRODUCT(Z:Z,Sheet1!A1:A5)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B16\", \"input\": \"=ROWS(Z:Z*{1,2})\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B17\", \"input\": \"=SUM(IF(Sheet1!A:A=\\\"\\\",1,0))\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B18\", \"input\": \"=SUM(IF(Z:Z>0,1,5))\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B19\", \"input\": \"=SUM(ABS(Z:Z-3))\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B20\", \"input\": \"=COUNT(ROUND(Z:Z/3,1))\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B21\", \"input\": \"=SUM(LEN(Z:Z&\\\"ab\\\"))\"}}
")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/lines.jsonl" "${_steps}")
expect_run(ARGS exec lines.json --script lines.jsonl EXIT 0 STDOUT
  "{\"cell\":\"B1\",\"value\":\"2\"}}\n[^\n]*{\"cell\":\"B2\",\"value\":\"2\"}}\n[^\n]*{\"cell\":\"B3\",\"value\":\"3\"}}\n[^\n]*{\"cell\":\"B4\",\"value\":\"1048571\"}}\n[^\n]*{\"cell\":\"B5\",\"value\":\"1048571\"}}\n[^\n]*{\"cell\":\"B6\",\"value\":\"2\"}}\n[^\n]*{\"cell\":\"B7\",\"value\":\"1048571\"}}\n[^\n]*{\"cell\":\"B8\",\"value\":\"1048574\"}}\n[^\n]*{\"cell\":\"B9\",\"value\":\"0\"}}\n[^\n]*{\"cell\":\"B10\",\"value\":\"0\"}}\n[^\n]*{\"cell\":\"B11\",\"value\":\"2\"}}\n[^\n]*{\"cell\":\"B12\",\"value\":\"0.2\"}}\n[^\n]*{\"cell\":\"B13\",\"value\":\"50\"}}\n[^\n]*{\"cell\":\"B14\",\"value\":\"3145734\"}}\n[^\n]*{\"cell\":\"B15\",\"value\":\"#VALUE!\"}}\n[^\n]*{\"cell\":\"B16\",\"value\":\"1048576\"}}\n[^\n]*{\"cell\":\"B17\",\"value\":\"1048571\"}}\n[^\n]*{\"cell\":\"B18\",\"value\":\"5242872\"}}\n[^\n]*{\"cell\":\"B19\",\"value\":\"3145725\"}}\n[^\n]*{\"cell\":\"B20\",\"value\":\"1048576\"}}\n[^\n]*{\"cell\":\"B21\",\"value\":\"2097154\"}}\n{\"saved\":true}")
expect_run(ARGS calc lines.json --out lines.calc.json EXIT 0)
expect_run(ARGS cells lines.calc.json Data!B1:B21 EXIT 0 STDOUT
  "\"display\": \"2\"[^$]*\"display\": \"2\"[^$]*\"display\": \"3\"[^$]*\"display\": \"1048571\"[^$]*\"display\": \"1048571\"[^$]*\"display\": \"2\"[^$]*\"display\": \"1048571\"[^$]*\"display\": \"1048574\"[^$]*\"display\": \"0\"[^$]*\"display\": \"0\"[^$]*\"display\": \"2\"[^$]*\"display\": \"0.2\"[^$]*\"display\": \"50\"[^$]*\"display\": \"3145734\"[^$]*\"display\": \"#VALUE!\"[^$]*\"display\": \"1048576\"[^$]*\"display\": \"1048571\"[^$]*\"display\": \"5242872\"[^$]*\"display\": \"3145725\"[^$]*\"display\": \"1048576\"[^$]*\"display\": \"2097154\"")

# A cut whole column answers as the column written out in full: CHISQ.TEST
# counts the cells past the blocks (its degrees of freedom the areas' rows),
# areas of one cell count and different shapes (A:B, 1:128) pair by flat
# position, a whole column meets a written array as the array written out
# would, and the conditional counts, lookups and INDEX read the cells past
# the block by their fill. The same book. SUMXMY2 over A:B and 1:128 is
# worked by hand: (1,1) at flat position 0, then 2..5 against 0 twice over
# (rows of A:B against the first cells of rows 2..5 of 1:128): 108. The
# p-value of 1048575 degrees of freedom is 0.49981634447 at 40 digits
# (mpmath's regularized incomplete gamma); ours agrees to 1e-10.
file(REMOVE cut.json cut.calc.json)
expect_run(ARGS new cut.json --sheets 2 EXIT 0)
set(_cut "{\"command\": \"sheet.rename\", \"args\": {\"sheet\": \"Sheet2\", \"name\": \"Data\"}}\n")
foreach(_r 1 2 3 4 5)
  string(APPEND _cut "{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!A${_r}\", \"value\": \"${_r}\"}}\n")
endforeach()
string(APPEND _cut "{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!Z1\", \"value\": \"1\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!Z2\", \"value\": \"2\"}}
")
set(_formulas
  "=CHISQ.TEST(Z:Z+1,Z:Z*1)" "=CHISQ.TEST(Z:Z*1,Z:Z*0+1)" "=CHISQ.TEST(Z:Z*1,Sheet1!A:A*0+2)"
  "=SUMXMY2(Sheet1!A:B*1,Sheet1!1:128*1)" "=SUMPRODUCT(Sheet1!A:B*1,Sheet1!1:128*1)" "=SUMXMY2(Z:Z*1,{1|2|3})"
  "=COUNT(Z:Z+{1|2|3})" "=SUM(IFERROR(Z:Z+{1|2|3},1))" "=COUNTIF(Z:Z*1,0)" "=COUNTIFS(Z:Z*1,0,Sheet1!A:A*1,0)"
  "=XMATCH(0,Z:Z*1)" "=VLOOKUP(0,Z:Z*1,1,FALSE)" "=MATCH(5,Sheet1!A:A)" "=INDEX(Z:Z*1,1000)")
set(_row 1)
# "|" stands for the ";" of an array's rows, a list separator here.
foreach(_f IN LISTS _formulas)
  string(REPLACE "|" ";" _f "${_f}")
  string(APPEND _cut "{\"command\": \"cell.set\", \"args\": {\"cell\": \"Data!B${_row}\", \"input\": \"${_f}\"}}\n")
  math(EXPR _row "${_row} + 1")
endforeach()
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/cut.jsonl" "${_cut}")
set(_cut_values "#DIV/0!" "0\\.4998163[0-9]*" "0" "108" "#VALUE!" "#N/A" "3" "1048582" "1048574" "1048571" "3" "0"
  "5" "0")
set(_exec "")
set(_display "")
set(_row 1)
foreach(_v IN LISTS _cut_values)
  string(APPEND _exec "{\"cell\":\"B${_row}\",\"value\":\"${_v}\"}}\n[^\n]*")
  string(APPEND _display "\"display\": \"${_v}\"[^$]*")
  math(EXPR _row "${_row} + 1")
endforeach()
expect_run(ARGS exec cut.json --script cut.jsonl EXIT 0 STDOUT "${_exec}{\"saved\":true}")
expect_run(ARGS calc cut.json --out cut.calc.json EXIT 0)
expect_run(ARGS cells cut.calc.json Data!B1:B14 EXIT 0 STDOUT "${_display}")

# Functions of one value over whole columns read the rows past the cut by
# their fill, however many columns: a fit over three million cells (its
# coefficient worked in exact fractions), a product of three whole
# columns, blanks where numbers must stand, a series of a million terms of
# 0.5^k and a history longer than FORECAST.ETS holds. A1:C3 hold
# (1, 5, 3), (2, 7, 5), (3, 2, 7).
file(REMOVE one.json one.calc.json)
expect_run(ARGS new one.json EXIT 0)
set(_one "")
set(_columns_abc A B C)
set(_r 1)
foreach(_v 1 5 3 2 7 5 3 2 7)
  math(EXPR _i "(${_r} - 1) % 3")
  math(EXPR _row "(${_r} - 1) / 3 + 1")
  list(GET _columns_abc ${_i} _c)
  string(APPEND _one "{\"command\": \"cell.set\", \"args\": {\"cell\": \"${_c}${_row}\", \"value\": \"${_v}\"}}\n")
  math(EXPR _r "${_r} + 1")
endforeach()
set(_formulas "=INDEX(LINEST(C:C*1,A:B*1),1)" "=ROWS(MMULT(A:C*1,{1|1|1}))" "=XNPV(0.1,A:A,B:B)"
  "=SERIESSUM(0.5,0,1,A:A*0+1)" "=FORECAST.ETS(9,A:A,B:B)")
set(_row 1)
foreach(_f IN LISTS _formulas)
  string(REPLACE "|" ";" _f "${_f}")
  string(APPEND _one "{\"command\": \"cell.set\", \"args\": {\"cell\": \"E${_row}\", \"input\": \"${_f}\"}}\n")
  math(EXPR _row "${_row} + 1")
endforeach()
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/one.jsonl" "${_one}")
set(_exec "")
set(_display "")
set(_row 1)
foreach(_v "0\\.0985010[0-9]*" "1048576" "#VALUE!" "2" "#NUM!")
  string(APPEND _exec "{\"cell\":\"E${_row}\",\"value\":\"${_v}\"}}\n[^\n]*")
  string(APPEND _display "\"display\": \"${_v}\"[^$]*")
  math(EXPR _row "${_row} + 1")
endforeach()
expect_run(ARGS exec one.json --script one.jsonl EXIT 0 STDOUT "${_exec}{\"saved\":true}")
expect_run(ARGS calc one.json --out one.calc.json EXIT 0)
expect_run(ARGS cells one.calc.json E1:E5 EXIT 0 STDOUT "${_display}")

# The array builders over a whole column keep the rows past its block as
# their result's tail on both roads: sizes count the column's rows, and a
# small result (TAKE of five rows) spills all its cells. H1:H3 = 3, 1, 4.
file(REMOVE builders.json builders.calc.json)
expect_run(ARGS new builders.json EXIT 0)
set(_builders "{\"command\": \"cell.set\", \"args\": {\"cell\": \"H1\", \"value\": \"3\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"H2\", \"value\": \"1\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"H3\", \"value\": \"4\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"D1\", \"input\": \"=TAKE(H:H,5)\"}}
")
set(_formulas
  "=ROWS(DROP(H:H,2))" "=INDEX(TAKE(H:H,5),3)" "=COLUMNS(TRANSPOSE(H:H))" "=ROWS(SORTBY(H:H,H:H,-1))"
  "=INDEX(SORTBY(H:H,H:H,-1),1)" "=ROWS(VSTACK(1,H:H))" "=ROWS(TOCOL(H:H,1))" "=ROWS(D1#)")
set(_row 1)
foreach(_f IN LISTS _formulas)
  string(APPEND _builders "{\"command\": \"cell.set\", \"args\": {\"cell\": \"B${_row}\", \"input\": \"${_f}\"}}\n")
  math(EXPR _row "${_row} + 1")
endforeach()
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/builders.jsonl" "${_builders}")
set(_exec "")
set(_display "")
set(_row 1)
foreach(_v "1048574" "4" "1048576" "1048576" "4" "1048577" "3" "5")
  string(APPEND _exec "{\"cell\":\"B${_row}\",\"value\":\"${_v}\"}}\n[^\n]*")
  string(APPEND _display "\"display\": \"${_v}\"[^$]*")
  math(EXPR _row "${_row} + 1")
endforeach()
expect_run(ARGS exec builders.json --script builders.jsonl EXIT 0 STDOUT "${_exec}{\"saved\":true}")
expect_run(ARGS calc builders.json --out builders.calc.json EXIT 0)
expect_run(ARGS cells builders.calc.json B1:B8 EXIT 0 STDOUT "${_display}")
