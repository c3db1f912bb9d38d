# kg-sheet eval: formulas at a cell of a scratch workbook. Expected values are
# what an ordinary spreadsheet shows for the same inputs.

# expect_eval(<formula> <kind> <display> [args...]): compared exactly through
# CMake's JSON reader, so formulas with quotes need no regex escaping.
function(expect_eval formula kind display)
  execute_process(COMMAND ${KG_TOOL} eval "${formula}" ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "eval '${formula}': exit ${rc}\n${err}")
  endif()
  string(JSON got_kind GET "${out}" kind)
  string(JSON got_display GET "${out}" display)
  if(NOT got_kind STREQUAL kind OR NOT got_display STREQUAL display)
    message(FATAL_ERROR "eval '${formula}' ${ARGN}: got ${got_kind} '${got_display}', "
                        "expected ${kind} '${display}'")
  endif()
endfunction()

# Operators, precedence, coercion of typed cells.
expect_eval([[=1+2*3]] Number 7)
expect_eval([[=-2^2]] Number 4)
expect_eval([[=2^3^2]] Number 64)
expect_eval([[=(-8)^(1/3)]] Error "#NUM!")
expect_eval([[=A1*2]] Number 0.3 --set A1=15%)
expect_eval([[=A1+A2]] Number 1234.5 --set A1=1,234 --set A2=0.5)
expect_eval([[=A1&"|"&A2]] Text "abc|TRUE" --set A1=abc --set A2=TRUE)
expect_eval([[=A1+1]] Error "#VALUE!" --set A1=abc)
expect_eval([[=A1*1]] Error "#N/A" --set "A1=#N/A")
expect_eval([[=A1="ABC"]] Bool TRUE --set A1=abc)
# --set types as a user does: the typed form's number format comes along.
expect_eval([[=CELL("format",A1)]] Text P0 --set A1=5%)
expect_eval([[=CELL("format",A1)]] Text ",0" --set A1=1,234)
expect_eval([[=CELL("format",A1)]] Text D1 --set A1=1/15/2024)
expect_eval([[=CELL("format",A1)]] Text C2 --set A1=$5.00)
expect_eval([[=CELL("format",A1)]] Text G --set A1=0.05)
expect_eval([[=CELL("format",A1)]] Text G --set A1=abc)
expect_eval([[=0.1+0.2=0.3]] Bool TRUE)
expect_eval([[={1,2;3,4}+{10;20}]] Array "{11,12;23,24}")
# A formula that does not parse is reported as parse reports it, not
# evaluated to #NAME?.
expect_run(ARGS eval =1+ EXIT 1 STDERR "parse_error: unexpected end of formula \\(at byte 2\\)")
# A call with the wrong number of arguments is refused as a cell refuses it,
# at the call's name.
expect_run(ARGS eval "=1+IF(1,2,3,4)" EXIT 1
           STDERR "parse_error: IF has too many arguments. Use IF\\(logical_test, \\[value_if_true\\], \\[value_if_false\\]\\) \\(at byte 2\\)")
expect_run(ARGS eval "=ABS(1)+abs(1,2)" EXIT 1 STDERR "ABS has too many arguments. Use ABS\\(number\\) \\(at byte 7\\)")
expect_eval([[=IF(TRUE)]] Bool TRUE)
expect_eval([[=IF(FALSE,1)]] Bool FALSE)
expect_eval([[=IFS(TRUE)]] Error "#VALUE!")
expect_run(ARGS eval "=SUM(1,,)" --set A1==1+ EXIT 0 STDOUT "\"display\": \"1\"")

# Formula cells are computed precedents first; arrays spill.
expect_eval([[=SUM(A1:A3)*2]] Number 12 --set A1=1 --set A2=2 --set A3==A1+A2)
expect_eval([[=A3]] Number 7 --set A3==A2+1 --set A2==A1*2 --set A1=3)
# (Array constants are built without ";", which CMake would split at.)
expect_eval([[=SUM(A1#)]] Number 10 --set "A1=={1,2}+TRANSPOSE({0,2})")
expect_eval([[=B2]] Number 4 --set "A1=={1,2}+TRANSPOSE({0,2})")
expect_eval([[=A1#]] Array "{1,2}" --set "A1=={1,2}" --at D1)
expect_eval([[=A1]] Error "#SPILL!" --set "A1=={1,2}" --set B1=x)
expect_eval([[=A1#]] Error "#REF!" --set A1=5)
expect_eval([[=A1]] Error "#CIRC!" --set A1==B1 --set B1==A1+1)

# Implicit intersection follows the --at cell.
expect_eval([[=@A1:A3]] Number 5 --at C2 --set A2=5)
expect_eval([[=@A1:A3]] Error "#VALUE!" --at C9 --set A2=5)
expect_eval([[=ROW()*10+COLUMN()]] Number 73 --at C7)

# Special forms and registry functions.
expect_eval([[=IF(A1>0,"pos","neg")]] Text pos --set A1=3)
expect_eval([[=IFERROR(1/A1,"none")]] Text none --set A1=0)
expect_eval([[=CHOOSE(2,"a","b","c")]] Text b)
expect_eval([[=SWITCH(A1,1,"one",2,"two","other")]] Text two --set A1=2)
expect_eval([[=TEXT(A1,"mmm d, yyyy")]] Text "Jan 15, 2024" --set A1=1/15/2024)
expect_eval([[=TEXT(0,"yyyy-mm-dd")]] Text "1904-01-01" --1904)
expect_eval([[=CELL("address",B7)]] Text "$B$7")
expect_eval([[=SUMIFS(A1:A4,B1:B4,"x")]] Number 3 --set A1=1 --set A2=2 --set A3=4 --set B1=x --set B2=x)
expect_eval([[=COUNTIF(A1:A4,">1")]] Number 2 --set A1=1 --set A2=2 --set A3=4)
expect_eval([[=VLOOKUP("b",A1:B3,2,FALSE)]] Number 20 --set A1=a --set A2=b --set B2=20)
expect_eval([[=XLOOKUP(2,A1:A3,B1:B3,"none")]] Text y --set A1=1 --set A2=2 --set B2=y)
expect_eval([[=INDEX(A1:B2,2,2)]] Number 4 --set A1=1 --set B2=4)
expect_eval([[=SUBTOTAL(9,A1:A3)]] Number 6 --set A1=1 --set A2=2 --set A3=3)
expect_eval([[=AGGREGATE(9,6,A1:A3)]] Number 4 --set A1=1 --set "A2=#DIV/0!" --set A3=3)
expect_eval([[=INDIRECT("A"&2)]] Number 8 --set A2=8)
expect_eval([[=LET(x,A1,LAMBDA(y,x*y)(3))]] Number 12 --set A1=4)
# Serials before 1 March 1900 follow the 1900 system's fictitious 29 February:
# serial 1 is Sunday 1 January 1900 and serial 60 is 29 February, as in the
# spreadsheets whose files this system reads.
expect_eval([[=TEXT(1,"yyyy-mm-dd dddd")]] Text "1900-01-01 Sunday")
expect_eval([[=TEXT(60,"yyyy-mm-dd")]] Text "1900-02-29")

# Usage errors.
expect_run(ARGS eval EXIT 2 STDERR "eval takes a FORMULA")
expect_run(ARGS eval =1 --set A1 EXIT 2 STDERR "--set takes CELL=VALUE")
expect_run(ARGS eval =1 --at nowhere EXIT 2 STDERR "--at takes a cell")

# Math, text and date functions through the evaluator: a one-off evaluation
# draws its first random number from the fixed seed (xorshift64*).
expect_eval([[=RAND()]] Number 0.718673857108961)
expect_eval([[=RANDBETWEEN(1,6)]] Number 5)
expect_eval([[=ROUND(A1,2)]] Number 2.68 --set A1=2.675)
expect_eval([[=TEXTJOIN("-",TRUE,A1:A3)]] Text "a-c" --set A1=a --set A3=c)
expect_eval([[=EDATE(DATE(2024,1,31),1)=DATE(2024,2,29)]] Bool TRUE)
expect_eval([[=DATE(1904,1,1)]] Number 0 --1904)

# The workbook is calculated through the dependency graph: cells read through
# INDIRECT, OFFSET and names, and chains in any order.
expect_eval([[=B1]] Number 8 --set "B1==INDIRECT(\"A\"&C1)*2" --set A2=4 --set C1=2)
expect_eval([[=A1]] Number 6 --set A1==A2+1 --set A2==A3+2 --set A3=3)

# Dynamic arrays spill and are printed as rows; database functions read ranges.
expect_eval([[=SORT(A1:A4,1,-1)]] Array [[{TRUE;"b";3;1}]] --set A1=3 --set A2=b --set A3=1 --set A4=TRUE)
expect_eval([[=B2]] Number 4 --set "A1==SEQUENCE(2,2)")
expect_eval([[=SUM(A1#)]] Number 10 --set "A1==SEQUENCE(4)")
expect_eval([[=DSUM(A1:B4,"Qty",D1:D2)]] Number 8 --set A1=Fruit --set B1=Qty --set A2=Apple --set B2=3
            --set A3=Pear --set B3=4 --set A4=Apple --set B4=5 --set D1=Fruit --set D2=Apple)
expect_eval([[=GROUPBY(A1:A3,B1:B3,SUM)]] Array [[{"a",2;"b",4;"Total",6}]] --set A1=b --set A2=a --set A3=b
            --set B1=1 --set B2=2 --set B3=3)

# "text": the result as a cell formatted with --format shows it.
function(expect_eval_text formula text)
  execute_process(COMMAND ${KG_TOOL} eval "${formula}" ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "eval '${formula}': exit ${rc}\n${err}")
  endif()
  string(JSON got GET "${out}" text)
  if(NOT got STREQUAL text)
    message(FATAL_ERROR "eval '${formula}' ${ARGN}: text '${got}', expected '${text}'")
  endif()
endfunction()
expect_eval_text([[=DATE(2025,1,1)]] "1-Jan" --format d-mmm)
expect_eval_text([[=1234.5]] "1,234.50" --format "#,##0.00")
expect_eval_text([[=5]] "5.00 " --format "#,##0.00*-")
expect_eval_text([[=2.5-1]] "1.50" --format "0.00")

# Work and memory are bounded: a 16-million-cell MAKEARRAY is refused at once
# by the evaluation's step budget.
expect_eval([[=MAKEARRAY(4000,4000,LAMBDA(r,c,r))]] Error "#CALC!")
