# Chart settings as Calc finds them in a package kg-sheet wrote:
# chart_looks.xlsx (scripts/gen-xlsx-chart-looks-fixture.py: an automatic
# title, bars' gap width and overlap, a hidden and a logarithmic axis,
# category-axis gridlines, markers of their own and an explicit "none",
# smoothed lines, an open-high-low-close stock chart) is converted by
# kg-sheet and reported by scripts/calc_chart_settings.py: Calc must find in
# the copy what it finds in the fixture (chart_looks.expected.json, Calc's
# answer on the fixture once reviewed).
require_calc_bridge("the Calc check of chart settings")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE ours.xlsx ours.json)

# Everything is kept: no warning.
expect_run(ARGS convert "${_data}/chart_looks.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 2" STDERR "^$")
execute_process(COMMAND /usr/bin/python3 "${_root}/scripts/calc_chart_settings.py" ours.xlsx ours.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0 OR NOT EXISTS ours.json)
  message(FATAL_ERROR "Calc could not read the book kg-sheet wrote: exit ${rc}\n${out}\n${err}")
endif()
file(READ "${_data}/chart_looks.expected.json" _expected)
file(READ ours.json _ours)
if(NOT _expected STREQUAL _ours)
  message(FATAL_ERROR "Calc shows other chart settings in the book kg-sheet wrote:\nexpected\n${_expected}\nfound\n${_ours}")
endif()
