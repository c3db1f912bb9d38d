# What a workbook holds beside its cells, as Calc finds it in a package
# kg-sheet wrote: book_parts.xlsx (scripts/gen-xlsx-book-parts-fixture.py:
# fills in the system colours, scenarios, hyperlinks with texts to display,
# document properties, with tracked changes, data connections, XML maps, a
# data model, a sensitivity label and custom views that Calc does not show)
# is converted by kg-sheet, with no warning, and reported by
# scripts/calc_book_parts.py: Calc must find in the copy what it finds in the
# fixture (book_parts.expected.json, Calc's answer on the fixture once
# reviewed).
require_calc_bridge("the Calc check of a workbook's parts")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE ours.xlsx ours.json)

# Everything is kept: no warning.
expect_run(ARGS convert "${_data}/book_parts.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 2" STDERR "^$")
calc_script(calc_book_parts.py ARGS ours.xlsx ours.json OUTPUTS ours.json
            FAILURE "Calc could not read the book kg-sheet wrote")
calc_report_same("${_data}/book_parts.expected.json" ours.json "Calc finds other content in the book kg-sheet wrote")
