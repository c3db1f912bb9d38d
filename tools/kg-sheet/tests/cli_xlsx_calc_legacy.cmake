# Formulas of the time before dynamic arrays, kept as text on the way (a
# JSON workbook holds them with their "@"s): the package kg-sheet writes has
# them as such formulas again, and LibreOffice Calc, which knows no "@" call,
# calculates what kg-sheet calculates.
include(${CMAKE_CURRENT_LIST_DIR}/cell_texts.cmake)
require_calc_bridge("the Calc check of intersecting formulas")

file(REMOVE legacy.json legacy.xlsx calc.json)
expect_run(ARGS new legacy.json EXIT 0)
set(_formulas "C2=@A1:A3*2" "D2=SUM(@A1:A3*2)" "E2=IF(@A1:A3>1,\\\"y\\\",\\\"n\\\")" "F2=@A1:A3"
              "G2=ABS(@A1:A3)" "H2=@A:A+1" "I2=@INDEX(A1:A3,0)*3" "J2=ISNUMBER(@A1:A3)")
set(_steps "{\"command\": \"range.setValues\", \"args\": {\"range\": \"A1\", \"values\": [[1], [2], [3]]}}\n")
set(_cells "")
foreach(_entry IN LISTS _formulas)
  string(FIND "${_entry}" "=" _eq)
  string(SUBSTRING "${_entry}" 0 ${_eq} _cell)
  string(SUBSTRING "${_entry}" ${_eq} -1 _input)
  list(APPEND _cells ${_cell})
  string(APPEND _steps "{\"command\": \"cell.set\", \"args\": {\"cell\": \"${_cell}\", \"input\": \"${_input}\"}}\n")
endforeach()
file(WRITE steps.jsonl "${_steps}")
expect_run(ARGS exec legacy.json --script steps.jsonl EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS convert legacy.json legacy.xlsx EXIT 0 STDOUT "\"sheets\": 1")

calc_script(calc_sheet_cells.py ARGS legacy.xlsx calc.json OUTPUTS calc.json
            FAILURE "Calc could not read the book kg-sheet wrote")
file(READ calc.json _calc)
kg_sheet_cell_texts(legacy.xlsx ${_cells})
foreach(_cell IN LISTS _cells)
  string(JSON _formula GET "${_calc}" cells Sheet1 ${_cell} formula)
  string(JSON _calculated GET "${_calc}" cells Sheet1 ${_cell} calculated)
  if(NOT _calculated STREQUAL "${_ours_${_cell}}")
    message(FATAL_ERROR "${_cell} (${_formula}): Calc calculates '${_calculated}', kg-sheet '${_ours_${_cell}}'")
  endif()
  string(TOLOWER "${_formula}" _lower)
  if(_lower MATCHES "single|^{")
    message(FATAL_ERROR "Calc reads ${_cell} as ${_formula}")
  endif()
endforeach()
