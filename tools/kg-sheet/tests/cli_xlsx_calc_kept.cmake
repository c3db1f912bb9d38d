# LibreOffice Calc finds the kept content of a book after kg-sheet read and
# wrote it: a Calc book given a hidden chart sheet between two worksheets
# (calc_kept.xlsx, made by scripts/gen-calc-xlsx-kept-fixtures.py) is
# converted by kg-sheet and opened in Calc through its Python bridge; Calc
# lists the same sheets, in the same order and states, with the chart on
# the chart sheet (calc_kept.expected.tsv, scripts/calc_sheet_list.py).
require_calc_bridge("the Calc check of kept content")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE ours.xlsx ours.tsv)

expect_run(ARGS convert "${_data}/calc_kept.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 2")
calc_script(calc_sheet_list.py ARGS ours.xlsx ours.tsv OUTPUTS ours.tsv
            FAILURE "Calc could not read the book kg-sheet wrote")
calc_report_same("${_data}/calc_kept.expected.tsv" ours.tsv "Calc finds other sheets in the book kg-sheet wrote")
