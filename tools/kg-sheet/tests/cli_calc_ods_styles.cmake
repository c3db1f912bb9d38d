# An OpenDocument book made by LibreOffice Calc (scripts/calc_ods_styles.py:
# number formats, fonts, fills, borders, alignments, named styles, a
# formatted column, a wide column and a tall row, a text with raised and
# lowered parts, and a view with the second sheet active, its cursor on C4
# and frozen panes) survives kg-sheet's conversion to a spreadsheet
# package: Calc shows the same texts in the same looks, the same sizes and
# the same view in it.
require_calc_bridge("the Calc check of an OpenDocument book's cell formats, sizes and view")

file(REMOVE_RECURSE made)
file(REMOVE ours.xlsx book.calc.json ours.calc.json)
calc_script(calc_ods_styles.py ARGS make made OUTPUTS made/styles.ods FAILURE "Calc could not make the book")

set(_note "^kg-sheet: warning: ODS data-only import: [^\n]*\n$")
expect_run(ARGS convert made/styles.ods ours.xlsx EXIT 0 STDOUT "\"sheets\": 2" STDERR "${_note}")

calc_script(calc_ods_styles.py ARGS made/styles.ods book.calc.json - ours.xlsx ours.calc.json
            OUTPUTS book.calc.json ours.calc.json FAILURE "Calc could not read the books")
file(READ book.calc.json _made)
string(JSON _active GET "${_made}" view active)
string(JSON _bold GET "${_made}" cells D20 bold)
string(JSON _width GET "${_made}" widths 2)
string(JSON _raised GET "${_made}" raised 3 1)
if(NOT _active STREQUAL "Formats" OR NOT _bold STREQUAL "ON" OR NOT _width EQUAL 5000 OR NOT _raised EQUAL 1)
  message(FATAL_ERROR "Calc did not make the book the test expects:\n${_made}")
endif()
calc_script(calc_ods_styles.py ARGS compare book.calc.json ours.calc.json
            FAILURE "Calc finds other formats, sizes or view in ours.xlsx")
