# A book as another program writes it (scripts/gen-foreign-file-seeds.py):
# formulas written before dynamic arrays that intersect a range or an array,
# a table formula naming this row in the long form under a header with a
# trailing space, a text with a carriage return and a trailing space.
# kg-sheet converts it; LibreOffice Calc, calculating every formula itself,
# shows in our copy what it shows in the original, and kg-sheet shows the
# same values.
include(${CMAKE_CURRENT_LIST_DIR}/cell_texts.cmake)
require_calc_bridge("the Calc check of another program's book")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
file(REMOVE foreign.xlsx ours.xlsx foreign.json ours.json)
file(COPY_FILE "${_root}/fuzz/tests/data/xlsx_package/seed-legacy-intersection-this-row.xlsx" foreign.xlsx)
expect_run(ARGS convert foreign.xlsx ours.xlsx EXIT 0 STDOUT "\"sheets\": 1")

# Both books in one start of Calc.
calc_script(calc_sheet_cells.py ARGS foreign.xlsx foreign.json - ours.xlsx ours.json OUTPUTS foreign.json ours.json
            FAILURE "Calc could not read the books")
file(READ foreign.json _foreign)
file(READ ours.json _ours)

# What kg-sheet shows in the cells of its copy.
set(_formulas C2 C3 C9 D9 H10 H11 I11)
kg_sheet_cell_texts(ours.xlsx ${_formulas})

foreach(_cell IN LISTS _formulas ITEMS A20 E20)
  string(JSON _want GET "${_foreign}" cells Data ${_cell} calculated)
  string(JSON _got GET "${_ours}" cells Data ${_cell} calculated)
  if(NOT _got STREQUAL _want)
    message(FATAL_ERROR "Calc calculates ${_cell} of our copy as '${_got}', of the original as '${_want}'")
  endif()
  list(FIND _formulas ${_cell} _is_formula)
  if(_is_formula GREATER -1 AND NOT _ours_${_cell} STREQUAL _want)
    message(FATAL_ERROR "kg-sheet shows ${_cell} as '${_ours_${_cell}}', Calc the original's as '${_want}'")
  endif()
endforeach()
