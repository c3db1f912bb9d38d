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
calc_script(calc_pivot_tables.py ARGS "${_book}" original.json - ours.xlsx ours.json OUTPUTS original.json ours.json
            FAILURE "Calc could not read the books")
file(READ original.json _original)
if(NOT _original MATCHES "\"A4\": \"East\"")
  message(FATAL_ERROR "Calc lays the original out otherwise than the fixture expects:\n${_original}")
endif()
calc_report_same(original.json ours.json "Calc lays the pivot table out otherwise from the book kg-sheet wrote")
