# LibreOffice Calc lays a pivot table out from kg-sheet's copy as from the
# original: a book shaped as Excel writes one (its field's items listed
# alphabetically without a sort, the cache in the order the rows first
# meet them; scripts/gen-xlsx-pivot-item-order-fixture.py) is written by
# kg-sheet, and Calc finds the same fields and report cells in both.
require_calc_bridge("the Calc check of a pivot table's item order")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_book "${_root}/components/engine/tests/data/xlsx/pivot_items_listed.xlsx")
file(REMOVE ours.xlsx ours.json original.json)

expect_run(ARGS convert "${_book}" ours.xlsx EXIT 0 STDOUT "\"sheets\": 2")
# Both books in one start of Calc.
execute_process(COMMAND /usr/bin/python3 "${_root}/scripts/calc_pivot_tables.py" "${_book}" original.json - ours.xlsx ours.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
foreach(_pair "${_book};original.json" "ours.xlsx;ours.json")
  list(GET _pair 0 _in)
  list(GET _pair 1 _out)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${_out}")
    message(FATAL_ERROR "Calc could not read ${_in}: exit ${rc}\n${out}\n${err}")
  endif()
endforeach()
file(READ original.json _original)
file(READ ours.json _ours)
if(NOT _original MATCHES "\"A4\": \"East\"")
  message(FATAL_ERROR "Calc lays the original out otherwise than the fixture expects:\n${_original}")
endif()
if(NOT _original STREQUAL _ours)
  execute_process(COMMAND diff original.json ours.json OUTPUT_VARIABLE _diff)
  message(FATAL_ERROR "Calc lays the pivot table out otherwise from the book kg-sheet wrote:\n${_diff}")
endif()
