# LibreOffice Calc lays pivot tables out from kg-sheet's copies as from the
# original: a book shaped as Excel writes pivot fields with settings of
# their own (a page field with two items selected, a manual item order,
# two subtotal functions on one field and none on another, a field's own
# name, a date grouped by years and months on rows; see
# scripts/gen-xlsx-pivot-settings-fixture.py) is written by kg-sheet as a
# package, and as the native JSON workbook and from it as a package again;
# Calc finds the same fields and report cells in all three.
require_calc_bridge("the Calc check of pivot field settings")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_book "${_root}/components/engine/tests/data/xlsx/pivot_field_settings.xlsx")
file(REMOVE ours.xlsx native.json native.xlsx ours.calc.json native.calc.json original.calc.json)

expect_run(ARGS convert "${_book}" ours.xlsx EXIT 0 STDOUT "\"sheets\": 2")
expect_run(ARGS convert "${_book}" native.json EXIT 0 STDOUT "\"sheets\": 2")
expect_run(ARGS convert native.json native.xlsx EXIT 0 STDOUT "\"sheets\": 2")
# The three books in one start of Calc.
calc_script(calc_pivot_tables.py ARGS "${_book}" original.calc.json - ours.xlsx ours.calc.json native.xlsx native.calc.json
            OUTPUTS original.calc.json ours.calc.json native.calc.json FAILURE "Calc could not read the books")
file(READ original.calc.json _original)
# The original as the fixture means it: the manual order, both subtotals,
# the two selected products and the years over the months.
foreach(_shown "\"A4\": \"West\"" "\"A7\": \"West Sum of Units\"" "\"B1\": \"- multiple -\"" "\"H3\": \"Years\"")
  if(NOT _original MATCHES "${_shown}")
    message(FATAL_ERROR "Calc lays the original out otherwise than the fixture expects (${_shown}):\n${_original}")
  endif()
endforeach()
foreach(_copy ours native)
  calc_report_same(original.calc.json ${_copy}.calc.json
                   "Calc lays the pivot tables out otherwise from the book kg-sheet wrote (${_copy})")
endforeach()
