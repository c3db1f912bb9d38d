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
execute_process(COMMAND /usr/bin/python3 "${_root}/scripts/calc_pivot_tables.py" "${_book}" original.calc.json -
                        ours.xlsx ours.calc.json native.xlsx native.calc.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
foreach(_pair "${_book};original.calc.json" "ours.xlsx;ours.calc.json" "native.xlsx;native.calc.json")
  list(GET _pair 0 _in)
  list(GET _pair 1 _out)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${_out}")
    message(FATAL_ERROR "Calc could not read ${_in}: exit ${rc}\n${out}\n${err}")
  endif()
endforeach()
file(READ original.calc.json _original)
# The original as the fixture means it: the manual order, both subtotals,
# the two selected products and the years over the months.
foreach(_shown "\"A4\": \"West\"" "\"A7\": \"West Sum of Units\"" "\"B1\": \"- multiple -\"" "\"H3\": \"Years\"")
  if(NOT _original MATCHES "${_shown}")
    message(FATAL_ERROR "Calc lays the original out otherwise than the fixture expects (${_shown}):\n${_original}")
  endif()
endforeach()
foreach(_copy ours native)
  file(READ ${_copy}.calc.json _ours)
  if(NOT _original STREQUAL _ours)
    execute_process(COMMAND diff original.calc.json ${_copy}.calc.json OUTPUT_VARIABLE _diff)
    message(FATAL_ERROR "Calc lays the pivot tables out otherwise from the book kg-sheet wrote (${_copy}):\n${_diff}")
  endif()
endforeach()
