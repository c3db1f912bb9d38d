# LibreOffice Calc reads the sheet features kg-sheet writes: a book Calc
# made with cell sizes, merges, notes, conditional formats, validations, a
# filter, hyperlinks, a table, protection, page setup and a picture is read and written
# by kg-sheet, then opened in Calc through its Python bridge; Calc finds
# everything it found in its own book (calc_sheet_features.expected.json,
# written by scripts/gen-calc-xlsx-sheet-fixtures.py).
require_calc_bridge("the Calc check of sheet features")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE ours.xlsx ours.json)

expect_run(ARGS convert "${_data}/calc_sheet_features.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 6")
calc_script(calc_sheet_features.py ARGS ours.xlsx ours.json OUTPUTS ours.json
            FAILURE "Calc could not read the book kg-sheet wrote")
calc_report_same("${_data}/calc_sheet_features.expected.json" ours.json
                 "Calc finds other sheet features in the book kg-sheet wrote")
