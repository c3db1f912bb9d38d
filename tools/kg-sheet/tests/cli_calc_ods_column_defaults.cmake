# The book of column default styles (components/engine/tests/data/ods/
# column_defaults.fods, made by scripts/calc_ods_column_defaults.py: a
# sheet a case of rows written, column B of a yellow default cell style)
# converted by kg-sheet to a spreadsheet package: Calc shows column B in it
# as it shows the book itself, the answers the reader's test keeps
# (column_defaults.calc.json), and still reads the book so.
require_calc_bridge("the Calc check of how far an OpenDocument column's default cell style reaches")

set(_data "${CMAKE_CURRENT_LIST_DIR}/../../../components/engine/tests/data/ods")
file(REMOVE ours.xlsx book.calc.json ours.calc.json)
expect_run(ARGS convert "${_data}/column_defaults.fods" ours.xlsx EXIT 0 STDOUT "\"sheets\": 15")
calc_script(calc_ods_column_defaults.py ARGS "${_data}/column_defaults.fods" book.calc.json - ours.xlsx ours.calc.json
            OUTPUTS book.calc.json ours.calc.json FAILURE "Calc could not read the books")
calc_report_same("${_data}/column_defaults.calc.json" book.calc.json
                 "Calc reads the book otherwise than the answers kept with it")
calc_report_same("${_data}/column_defaults.calc.json" ours.calc.json
                 "Calc finds other looks in column B of kg-sheet's package of the book")
