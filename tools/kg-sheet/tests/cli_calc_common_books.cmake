# Books of the features people use most, made by LibreOffice Calc
# (scripts/calc_common_books.py: several sheets, one hidden, a coloured
# tab; dates, times, percentages, currencies, fractions and custom codes
# of several sections and conditions;
# lookups, conditional sums, texts and dates of formulas over other sheets,
# absolute and mixed references and names; merges, sizes, hidden lines,
# frozen panes, borders, fills, fonts, wrapped, turned and indented texts;
# conditional formats, validations, a filter, notes, a link, print
# settings and protection, days of early 1900, truth values) come back
# whole from kg-sheet: Calc finds in our `convert` of each package, in the
# program's own save of it (`exec ... file.saveAs`) and in the package of
# our JSON workbook of it what it found in its own package, and the data,
# looks, layout and page setup of its OpenDocument copy in our package of
# that (Calc's own package of it shows where a package holds less). A plain
# cell in a formatted column keeps its plain look, and a phone number's
# format its digits left of the texts among them.
# One start of the office makes and reads every book.
require_calc_bridge("the Calc check of common books")

file(REMOVE_RECURSE made)
calc_script(calc_common_books.py ARGS "${KG_TOOL}" made FAILURE "Calc finds other things in kg-sheet's saves"
            OUTPUT_VARIABLE out)
# kg-sheet's only messages: the OpenDocument import's note that it takes
# data, and that the day before the first a package counts (Calc's 31
# December 1899) is kept as the text it shows.
set(_note "kg-sheet: warning: ODS data-only import: [^\n]*\n")
set(_notes "")
foreach(_book sales schedule budget odds)
  string(APPEND _notes "kg-sheet convert ${_book}\\.ods ${_book}\\.ods\\.xlsx: ${_note}")
endforeach()
string(APPEND _notes "kg-sheet convert odds\\.ods odds\\.ods\\.xlsx: kg-sheet: warning: Some ODS values or formula "
                     "caches were unsupported or missing; their displayed text \\(or raw value\\) was kept as text\\.[^\n]*\n")
if(NOT out MATCHES "^${_notes}$")
  message(FATAL_ERROR "kg-sheet said more than the OpenDocument import's notes:\n${out}")
endif()
