# Chart fonts as Calc finds them in a package kg-sheet wrote: chart_fonts.xlsx
# (scripts/gen-xlsx-chart-fonts-fixture.py: a column chart whose title, axis
# titles, axis labels, legend and data labels each have their own face,
# size, bold, italic and colour over a chart-wide face) is converted by
# kg-sheet and reported by scripts/calc_chart_fonts.py: every text has the
# font Calc gives it in the fixture itself (chart_fonts.expected.json, Calc's
# answer for the fixture, reviewed with its picture).
require_calc_bridge("the Calc check of chart fonts")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE ours.xlsx ours.json)

# Nothing of the chart is lost, so nothing is warned of.
expect_run(ARGS convert "${_data}/chart_fonts.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 1" STDERR "^$")
calc_script(calc_chart_fonts.py ARGS ours.xlsx ours.json OUTPUTS ours.json
            FAILURE "Calc could not read the book kg-sheet wrote")
calc_report_same("${_data}/chart_fonts.expected.json" ours.json
                 "Calc shows other chart fonts in the book kg-sheet wrote")
