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
execute_process(COMMAND /usr/bin/python3 "${_root}/scripts/calc_sheet_list.py" ours.xlsx ours.tsv
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0 OR NOT EXISTS ours.tsv)
  message(FATAL_ERROR "Calc could not read the book kg-sheet wrote: exit ${rc}\n${out}\n${err}")
endif()
file(READ "${_data}/calc_kept.expected.tsv" _expected)
file(READ ours.tsv _ours)
if(NOT _expected STREQUAL _ours)
  message(FATAL_ERROR "Calc finds other sheets in the book kg-sheet wrote:\nexpected\n${_expected}\nfound\n${_ours}")
endif()
