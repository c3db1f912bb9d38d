# A book of everything LibreOffice Calc writes into a spreadsheet package
# (scripts/calc_whole_book.py: merges, notes, hyperlinks to a web page and
# to a cell, names of the book and of sheets, validations with their
# messages, conditional formats of values, formulas, colour scales and data
# bars, a filter with a criterion, frozen panes, page setup, hidden,
# protected and coloured sheets, hidden and grouped lines, formatted runs,
# array, cross-sheet and named formulas, number formats, fonts, borders,
# fills, wrapped, turned and stacked texts, sizes, days counted from 1904)
# and a very hidden sheet comes back whole from kg-sheet: Calc finds in
# kg-sheet's package, in its save after one cell is typed in (but for that
# cell), and in
# the package kg-sheet makes of its own JSON workbook of the book, what it
# found in its own package; and it finds the data, looks, layout and page
# setup of its OpenDocument copy in the package kg-sheet makes of that
# (margins, paper, scale, fitting, centring, gridlines and headings, the
# first page number, headers and footers with their fields and even pages,
# their heights, print ranges, title rows and manual page breaks). What the READMEs
# say is not kept is passed over by the script, which names each difference
# it finds. One start of the office makes and reads every book.
require_calc_bridge("the Calc check of a whole book")

file(REMOVE_RECURSE made)
calc_script(calc_whole_book.py ARGS "${KG_TOOL}" made FAILURE "Calc finds other things in kg-sheet's saves"
            OUTPUT_VARIABLE out)
# kg-sheet's only message: the OpenDocument import's note that it takes data.
if(NOT out MATCHES "^kg-sheet convert calc\\.ods ods\\.xlsx: kg-sheet: warning: ODS data-only import: [^\n]*\n$")
  message(FATAL_ERROR "kg-sheet said more than the OpenDocument import's note:\n${out}")
endif()
