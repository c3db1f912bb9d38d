# An OpenDocument book made by LibreOffice Calc (scripts/calc_ods_hidden_runs.py:
# a hidden sheet, rows and a column hidden by hand, rows filtered out, and
# texts formatted in parts: bold and red, italic in another font and size,
# underlined, struck, over two paragraphs) survives kg-sheet's conversion to
# a spreadsheet package, directly and through the workbook's JSON file: Calc
# finds the same sheets shown and hidden, the same hidden rows and columns
# and the same runs in each text (fonts and sizes where a run sets its own).
require_calc_bridge("the Calc check of an OpenDocument book's hidden lines and formatted texts")

file(REMOVE_RECURSE made)
file(REMOVE ours.xlsx ours.json again.xlsx book.calc.json ours.calc.json again.calc.json)
calc_script(calc_ods_hidden_runs.py ARGS make made OUTPUTS made/hidden_runs.ods FAILURE "Calc could not make the book")

set(_note "^kg-sheet: warning: ODS data-only import: [^\n]*\n$")
expect_run(ARGS convert made/hidden_runs.ods ours.xlsx EXIT 0 STDOUT "\"sheets\": 3" STDERR "${_note}")
expect_run(ARGS convert made/hidden_runs.ods ours.json EXIT 0 STDERR "${_note}")
expect_run(ARGS convert ours.json again.xlsx EXIT 0 STDERR "^$")

calc_script(calc_ods_hidden_runs.py ARGS made/hidden_runs.ods book.calc.json - ours.xlsx ours.calc.json again.xlsx again.calc.json
            OUTPUTS book.calc.json ours.calc.json again.calc.json FAILURE "Calc could not read the books")
file(READ book.calc.json _made)
string(JSON _secret GET "${_made}" sheets 1 shown)
string(JSON _rows GET "${_made}" sheets 0 hidden_rows)
string(JSON _bold GET "${_made}" runs A1 1 1)
if(NOT _secret STREQUAL "OFF" OR NOT _rows MATCHES "^\\[[ \n]*3,[ \n]*4,[ \n]*7,[ \n]*9[ \n]*\\]$" OR NOT _bold STREQUAL "ON")
  message(FATAL_ERROR "Calc did not make the book the test expects:\n${_made}")
endif()
foreach(_book ours again)
  calc_report_same(book.calc.json ${_book}.calc.json
                   "Calc finds other hidden sheets, rows or columns, or other runs, in ${_book}.xlsx")
endforeach()
