# Chart kinds and colours as Calc finds them in a package kg-sheet wrote:
# chart_kinds.xlsx (scripts/gen-xlsx-chart-kinds-fixture.py: a line chart
# with a line on a secondary axis, columns with a scatter series, a
# volume-high-low-close stock chart over dates) is converted by kg-sheet and
# reported by scripts/calc_chart_looks.py: each series keeps its kind and
# axis, the categories stay dates, and each series has the colour kg-sheet's
# window paints it in (chart_kinds.expected.json, Calc's answer once
# reviewed with its picture). A column chart of long region names made by
# commands keeps its category labels level in Calc, as the window and the
# page draw them (an axis that says nothing of its labels' angle has them
# turned 45 degrees once they are crowded).
require_calc_bridge("the Calc check of chart kinds and colours")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE ours.xlsx ours.json regions.json regions.xlsx regions.looks.json)

expect_run(ARGS convert "${_data}/chart_kinds.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 1")
file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/data/book.json" "${CMAKE_CURRENT_BINARY_DIR}/regions.json")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/regions.jsonl"
  "{\"command\": \"range.setValues\", \"args\": {\"range\": \"A1:B9\", \"values\": [[\"Region\", \"Sales\"], "
  "[\"North Atlantic Division\", 10], [\"East\", 12], [\"South\", 9], [\"West\", 14], [\"Central\", 8], "
  "[\"Pacific\", 11], [\"Mountain\", 7], [\"Gulf\", 6]]}}\n"
  "{\"command\": \"insert.chart\", \"args\": {\"range\": \"A1:B9\", \"type\": \"column\", \"at\": \"D2\", \"width\": 360, \"height\": 240}}\n")
expect_run(ARGS exec regions.json --script "${CMAKE_CURRENT_BINARY_DIR}/regions.jsonl" EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS convert regions.json regions.xlsx EXIT 0 STDOUT "\"sheets\": 1")
calc_script(calc_chart_looks.py ARGS ours.xlsx ours.json - regions.xlsx regions.looks.json
            OUTPUTS ours.json regions.looks.json FAILURE "Calc could not read the books kg-sheet wrote")
file(READ regions.looks.json _regions)
if(NOT _regions MATCHES "\"categories\": \"text\"" OR NOT _regions MATCHES "\"x_labels\": \"level\"")
  message(FATAL_ERROR "Calc does not keep the region labels level:\n${_regions}")
endif()
file(READ "${_data}/chart_kinds.expected.json" _expected)
file(READ ours.json _ours)
if(NOT _expected STREQUAL _ours)
  message(FATAL_ERROR "Calc shows other charts in the book kg-sheet wrote:\nexpected\n${_expected}\nfound\n${_ours}")
endif()
