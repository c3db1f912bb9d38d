# An OpenDocument book whose sheets are frozen in several ways, some while
# scrolled, so that the frozen strips start below row 1 or right of column
# A (scripts/calc_ods_frozen_strips.py): kg-sheet reads where the strips
# start, split and scroll, and LibreOffice Calc shows each pane of
# kg-sheet's conversion to a spreadsheet package from the cell it shows in
# the book. The sheets past the seventh hold values no window writes
# (OdsImport.FrozenStripsStartWhereCalcShowsThem reads those).
require_calc_bridge("the Calc check of an OpenDocument book's frozen strips")

file(REMOVE_RECURSE made)
file(REMOVE ours.xlsx book.calc.json ours.calc.json)
calc_script(calc_ods_frozen_strips.py ARGS make made OUTPUTS made/frozen_strips.ods
            FAILURE "Calc could not make the book")
expect_run(ARGS convert made/frozen_strips.ods ours.xlsx EXIT 0
           STDERR "^kg-sheet: warning: ODS data-only import: [^\n]*\n$")
calc_script(calc_ods_frozen_strips.py ARGS made/frozen_strips.ods book.calc.json - ours.xlsx ours.calc.json
            OUTPUTS book.calc.json ours.calc.json FAILURE "Calc could not read the books")

file(READ book.calc.json _made)
file(READ ours.calc.json _found)
# The book as the test expects it: the fourth sheet split at row 50 and
# column E, its strips from row 40 and column C.
string(JSON _scrolled GET "${_made}" 3)
string(JSON _want EQUAL "${_scrolled}" [=[{"frozen": true, "panes": [[39, 2], [54, 2], [39, 5], [54, 5]], "split": [49, 4]}]=])
if(NOT _want)
  message(FATAL_ERROR "Calc did not make the book the test expects:\n${_made}")
endif()
foreach(_i RANGE 6)
  string(JSON _book GET "${_made}" ${_i})
  string(JSON _ours GET "${_found}" ${_i})
  string(JSON _same EQUAL "${_book}" "${_ours}")
  if(NOT _same)
    message(FATAL_ERROR "Calc shows sheet ${_i} of ours.xlsx with other panes:\n${_ours}\nin the book:\n${_book}")
  endif()
endforeach()
