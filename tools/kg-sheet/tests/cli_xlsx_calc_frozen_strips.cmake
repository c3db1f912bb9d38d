# Frozen panes whose strips start below row 1 or right of column A, as a
# freeze made while scrolled leaves them: the package holds where the
# strips start (the view's top-left cell), the lines they show and the
# scrolling pane's first cell, kg-sheet reads all three back, and
# LibreOffice Calc shows each pane from the same cell (scripts/calc_frozen_panes.py;
# Calc's answer, taken once, is data/calc_frozen_strips.calc.json).
require_calc_bridge("the Calc check of frozen strips that start past A1")
file(REMOVE strips.json ours.xlsx again.json ours.calc.json)
expect_run(ARGS new strips.json --sheets 3 EXIT 0)

# Per sheet: the freeze (rows, columns), where its strips start and the
# scrolling pane's first cell. The last starts at A1, as before.
set(_views "[49,4] 39 2 54 5;[49,0] 39 0 49 2;[3,1] 0 0 3 1")
file(READ "${CMAKE_CURRENT_BINARY_DIR}/strips.json" _book)
set(_i 0)
foreach(_view IN LISTS _views)
  separate_arguments(_v UNIX_COMMAND "${_view}")
  list(GET _v 0 _freeze)
  list(GET _v 1 _sr)
  list(GET _v 2 _sc)
  list(GET _v 3 _tr)
  list(GET _v 4 _tc)
  string(JSON _book SET "${_book}" sheets ${_i} freeze "${_freeze}")
  if(NOT _sr EQUAL 0 OR NOT _sc EQUAL 0)
    string(JSON _book SET "${_book}" sheets ${_i} freeze_top_left "{\"row\": ${_sr}, \"col\": ${_sc}}")
  endif()
  string(JSON _book SET "${_book}" sheets ${_i} view_top_left "{\"row\": ${_tr}, \"col\": ${_tc}}")
  math(EXPR _i "${_i} + 1")
endforeach()
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/strips.json" "${_book}")

expect_run(ARGS convert strips.json ours.xlsx EXIT 0 STDERR "^$")
expect_run(ARGS convert ours.xlsx again.json EXIT 0 STDERR "^$")
file(READ "${CMAKE_CURRENT_BINARY_DIR}/again.json" _again)
set(_read "")
foreach(_i 0 1 2)
  string(JSON _freeze GET "${_again}" sheets ${_i} freeze)
  string(REGEX REPLACE "[ \n]" "" _freeze "${_freeze}")
  string(JSON _sr ERROR_VARIABLE _none GET "${_again}" sheets ${_i} freeze_top_left row)
  string(JSON _sc ERROR_VARIABLE _none GET "${_again}" sheets ${_i} freeze_top_left col)
  if(_none)
    set(_sr 0)  # left out while the strips start at A1
    set(_sc 0)
  endif()
  string(JSON _tr GET "${_again}" sheets ${_i} view_top_left row)
  string(JSON _tc GET "${_again}" sheets ${_i} view_top_left col)
  list(APPEND _read "${_freeze} ${_sr} ${_sc} ${_tr} ${_tc}")
endforeach()
if(NOT _read STREQUAL _views)
  message(FATAL_ERROR "the package read back has the views\n${_read}\nexpected\n${_views}")
endif()

calc_script(calc_frozen_panes.py ARGS ours.xlsx ours.calc.json OUTPUTS ours.calc.json
            FAILURE "Calc could not read the book")
calc_report_same("${CMAKE_CURRENT_LIST_DIR}/data/calc_frozen_strips.calc.json" ours.calc.json
                 "Calc shows the frozen panes of ours.xlsx from other cells")
