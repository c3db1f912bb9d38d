# Sheets with awkward names through kg-sheet and back into LibreOffice
# Calc (scripts/calc_odd_names_book.py): Calc makes a book of sheets named
# with an apostrophe, a space, a cell's address (in either notation: A1 and
# R1C1, which Calc writes bare and kg-sheet quotes), digits alone, letters
# beyond ASCII (one outside the Basic Multilingual Plane), 31 characters and
# a hidden one, and names them in formulas (a cell, a range, a whole
# column, a multi-cell array, a lookup, a sum across sheets), names of the
# book and of two sheets under one name, a list validation, a conditional
# format, links, a chart's series, print ranges (two on one sheet: the
# read keeps the first and says so) and titles, filters, frozen panes, a
# merge, a note, a tab colour, a hidden row and column, a picture and a
# chart. Calc finds in our `convert`, in the program's save after one edit
# and in the package of our JSON workbook of it what it found in its own
# package. Calc writes a span of sheets with each end quoted on its own
# ("'It''s':'2024'!B2:B2"), which kg-sheet reads as the span it is and
# writes in the format's spelling with the sum it calculates; Calc reads
# that spelling as no reference, so the script checks our package's text
# and value for it instead. A second book holds texts that look like
# numbers, formulas or errors, number formats of many kinds (currencies,
# dates of a locale, accounting, fractions and more), errors, truth values,
# common formulas, named constants, custom, decimal and literal list
# validations (an item of one holds a comma: Calc writes it in alternate
# content, which kg-sheet keeps), formatted runs and a long text, and comes
# back the same, without a word from kg-sheet. One start of the office makes
# and reads every book.
require_calc_bridge("the Calc check of awkward sheet names")

file(REMOVE_RECURSE made)
calc_script(calc_odd_names_book.py ARGS "${KG_TOOL}" made FAILURE "Calc finds other things in kg-sheet's saves"
            OUTPUT_VARIABLE out)
set(_said "")
foreach(_run "convert calc.xlsx" "exec calc.xlsx" "convert calc.xlsx to JSON")
  string(APPEND _said "kg-sheet ${_run}: kg-sheet: warning: sheet \"It's\": print ranges after the first were skipped\n")
endforeach()
if(NOT out STREQUAL _said)
  message(FATAL_ERROR "kg-sheet said other things of the books:\n${out}")
endif()
