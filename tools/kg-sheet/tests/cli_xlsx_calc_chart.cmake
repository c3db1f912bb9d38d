# LibreOffice Calc reads the charts kg-sheet writes: a book Calc made with a
# column chart with a title, a line chart and a pie chart without legend is
# read and written by kg-sheet, then opened in Calc through its Python
# bridge; Calc finds the same charts with the same chart types, series,
# categories, titles and legends (calc_charts.expected.json, written by
# scripts/gen-calc-xlsx-chart-fixtures.py).
require_calc_bridge("the Calc check of charts")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE ours.xlsx ours.json)

expect_run(ARGS convert "${_data}/calc_charts.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 1")
calc_script(calc_sheet_charts.py ARGS ours.xlsx ours.json OUTPUTS ours.json
            FAILURE "Calc could not read the book kg-sheet wrote")
calc_report_same("${_data}/calc_charts.expected.json" ours.json "Calc finds other charts in the book kg-sheet wrote")
