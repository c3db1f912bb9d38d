# An OpenDocument book made by LibreOffice Calc (scripts/calc_ods_page_settings.py:
# a sheet printing two ranges, one whose page prints notes and formulas,
# leaves zeros blank, sets its header and footer in from the sides and
# writes its header in bold, and a plain sheet printing one range): kg-sheet
# names each setting its sheets' print settings cannot hold, once for the
# sheet printing so, and nothing for the plain sheet, and Calc finds the
# first print range of each sheet in kg-sheet's conversion. The book's view
# shows zero values blank, and so does the conversion.
require_calc_bridge("the Calc check of an OpenDocument book's page settings")

file(REMOVE_RECURSE made)
file(REMOVE ours.xlsx book.calc.json ours.calc.json)
calc_script(calc_ods_page_settings.py ARGS make made OUTPUTS made/page_settings.ods
            FAILURE "Calc could not make the book")

set(_w "kg-sheet: warning: ")
set(_odd "${_w}sheet \"Odd\": ")
expect_run(ARGS convert made/page_settings.ods ours.xlsx EXIT 0 STDOUT "\"sheets\": 3"
           STDERR "^${_w}ODS data-only import: [^\n]*\n${_w}sheet \"Ranges\": print ranges after the first were skipped\n\
${_odd}printing its cell notes is not kept\n${_odd}printing formulas in place of their values is not kept\n\
${_odd}printing zero values blank is not kept\n${_odd}the fonts of its header and footer texts are not kept\n\
${_odd}its header and footer side margins are not kept\n$")

calc_script(calc_ods_page_settings.py ARGS made/page_settings.ods book.calc.json - ours.xlsx ours.calc.json
            OUTPUTS book.calc.json ours.calc.json FAILURE "Calc could not read the books")
file(READ book.calc.json _made)
string(JSON _second GET "${_made}" sheets 0 print_ranges 1)
string(JSON _zeros GET "${_made}" show_zeros)
if(NOT _second STREQUAL "D1:E5" OR _zeros)
  message(FATAL_ERROR "Calc did not make the book the test expects:\n${_made}")
endif()
# Each sheet's first range is its print area; the second range is the one lost.
string(JSON _want SET "${_made}" sheets 0 print_ranges "[\"A1:B3\"]")
file(READ ours.calc.json _found)
string(JSON _same EQUAL "${_found}" "${_want}")
if(NOT _same)
  message(FATAL_ERROR "Calc finds other print ranges in ours.xlsx:\n${_found}\nexpected\n${_want}")
endif()
