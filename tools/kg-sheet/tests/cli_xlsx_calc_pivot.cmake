# LibreOffice Calc reads the pivot tables kg-sheet writes: a book Calc made
# with two pivot tables (row, column and page fields, sums and an average,
# values side by side) is read and written by kg-sheet, then opened in Calc
# through its Python bridge; Calc finds the same pivot tables with the same
# fields and the same report cells (calc_pivots.expected.json, written by
# scripts/gen-calc-xlsx-pivot-fixtures.py).
require_calc_bridge("the Calc check of pivot tables")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE ours.xlsx ours.json)

expect_run(ARGS convert "${_data}/calc_pivots.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 2")
calc_script(calc_pivot_tables.py ARGS ours.xlsx ours.json OUTPUTS ours.json
            FAILURE "Calc could not read the book kg-sheet wrote")
calc_report_same("${_data}/calc_pivots.expected.json" ours.json
                 "Calc finds other pivot tables in the book kg-sheet wrote")
