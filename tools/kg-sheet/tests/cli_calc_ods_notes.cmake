# The notes of an OpenDocument book made by LibreOffice Calc
# (scripts/calc_ods_notes.py: notes by "Ann Lee", one of two paragraphs,
# two shown, one on an empty cell, one with markup characters, one on a
# second sheet, and a formula reading another file, whose values Calc keeps
# in a hidden sheet of its own) survive kg-sheet's conversion to a
# spreadsheet package, directly and through the workbook's JSON file: Calc
# finds the same sheets (not the linked file's cache) and the same notes,
# their texts and whether they are shown. Calc reads no note authors from a
# package (nor from one it saved itself), so the authors are looked for in
# the package's comments part.
require_calc_bridge("the Calc check of an OpenDocument book's notes")

file(REMOVE_RECURSE made ours)
file(REMOVE ours.xlsx ours.json again.xlsx notes.calc.json ours.calc.json again.calc.json)
calc_script(calc_ods_notes.py ARGS make made OUTPUTS made/notes.ods FAILURE "Calc could not make the book")

set(_note "^kg-sheet: warning: ODS data-only import: [^\n]*\n$")
expect_run(ARGS convert made/notes.ods ours.xlsx EXIT 0 STDOUT "\"sheets\": 2" STDERR "${_note}")
expect_run(ARGS convert made/notes.ods ours.json EXIT 0 STDERR "${_note}")
expect_run(ARGS convert ours.json again.xlsx EXIT 0 STDERR "^$")

calc_script(calc_ods_notes.py ARGS made/notes.ods notes.calc.json - ours.xlsx ours.calc.json again.xlsx again.calc.json
            OUTPUTS notes.calc.json ours.calc.json again.calc.json FAILURE "Calc could not read the books")
file(READ notes.calc.json _made)
string(JSON _sheets GET "${_made}" sheets)
string(JSON _shown GET "${_made}" notes Sheet1 B2 shown)
string(JSON _author GET "${_made}" notes Second B1 author)
if(NOT _sheets MATCHES "^\\[[ \n]*\"Sheet1\",[ \n]*\"Second\"[ \n]*\\]$" OR NOT _shown STREQUAL "ON" OR NOT _author STREQUAL "Ann Lee")
  message(FATAL_ERROR "Calc did not make the book the test expects:\n${_made}")
endif()
string(REPLACE "\"author\": \"Ann Lee\"" "\"author\": \"\"" _want "${_made}")
foreach(_book ours again)
  file(READ ${_book}.calc.json _found)
  if(NOT _found STREQUAL _want)
    message(FATAL_ERROR "Calc finds other sheets or notes in ${_book}.xlsx:\n${_found}\nexpected\n${_want}")
  endif()
endforeach()

file(ARCHIVE_EXTRACT INPUT ours.xlsx DESTINATION ours)
file(READ ours/xl/comments1.xml _part)
string(REGEX MATCHALL "authorId=\"[0-9]+\"" _ids "${_part}")
list(REMOVE_DUPLICATES _ids)
if(NOT _part MATCHES "<authors><author>Ann Lee</author></authors>" OR NOT _ids STREQUAL "authorId=\"0\"")
  message(FATAL_ERROR "ours.xlsx: the notes are not all by Ann Lee:\n${_part}")
endif()
