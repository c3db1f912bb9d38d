# Chart kinds and colours as Calc finds them in a package kg-sheet wrote:
# chart_kinds.xlsx (scripts/gen-xlsx-chart-kinds-fixture.py: a line chart
# with a line on a secondary axis, columns with a scatter series, a
# volume-high-low-close stock chart over dates) is converted by kg-sheet and
# reported by scripts/calc_chart_looks.py: each series keeps its kind and
# axis, the categories stay dates, and each series has the colour kg-sheet's
# window paints it in (chart_kinds.expected.json, Calc's answer once
# reviewed with its picture).
require_calc_bridge("the Calc check of chart kinds and colours")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE ours.xlsx ours.json)

expect_run(ARGS convert "${_data}/chart_kinds.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 1")
execute_process(COMMAND /usr/bin/python3 "${_root}/scripts/calc_chart_looks.py" ours.xlsx ours.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0 OR NOT EXISTS ours.json)
  message(FATAL_ERROR "Calc could not read the book kg-sheet wrote: exit ${rc}\n${out}\n${err}")
endif()
file(READ "${_data}/chart_kinds.expected.json" _expected)
file(READ ours.json _ours)
if(NOT _expected STREQUAL _ours)
  message(FATAL_ERROR "Calc shows other charts in the book kg-sheet wrote:\nexpected\n${_expected}\nfound\n${_ours}")
endif()
