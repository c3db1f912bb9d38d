# Books of the features people use most, made by LibreOffice Calc
# (scripts/calc_common_books.py: several sheets, one hidden, a coloured
# tab; dates, times, percentages, currencies, fractions and custom codes;
# lookups, conditional sums, texts and dates of formulas over other sheets,
# absolute and mixed references and names; merges, sizes, hidden lines,
# frozen panes, borders, fills, fonts, wrapped, turned and indented texts;
# conditional formats, validations, a filter, notes, a link, print
# settings and protection) come back whole from kg-sheet: Calc finds in our
# `convert` of each package, and in the program's own save of it
# (`exec ... file.saveAs`), what it found in its own package, and the data,
# looks, layout and page setup of its OpenDocument copy in our package of
# that. A plain cell in a formatted column kept its plain look on the way.
# One start of the office makes and reads every book.
require_calc_bridge("the Calc check of common books")

file(REMOVE_RECURSE made)
calc_script(calc_common_books.py ARGS "${KG_TOOL}" made FAILURE "Calc finds other things in kg-sheet's saves"
            OUTPUT_VARIABLE out)
# kg-sheet's only messages: the OpenDocument import's note that it takes data.
set(_note "kg-sheet: warning: ODS data-only import: [^\n]*\n")
if(NOT out MATCHES "^kg-sheet convert sales\\.ods sales\\.ods\\.xlsx: ${_note}kg-sheet convert schedule\\.ods schedule\\.ods\\.xlsx: ${_note}$")
  message(FATAL_ERROR "kg-sheet said more than the OpenDocument import's notes:\n${out}")
endif()
