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
calc_script(calc_chart_settings.py ARGS ours.xlsx ours.json OUTPUTS ours.json
            FAILURE "Calc could not read the book kg-sheet wrote")
calc_report_same("${_data}/chart_looks.expected.json" ours.json
                 "Calc shows other chart settings in the book kg-sheet wrote")
