# Real books through kg-sheet and back into LibreOffice Calc: Calc makes a
# book of the features users put in theirs (scripts/calc_user_book.py:
# rotated and indented texts, borders, number formats with colours and
# conditions, cells in named styles (each cell's style name comes back as
# Calc gave it, Calc's "Good" and "Heading 1" as Excel's built-in styles of
# those names), error values, long texts, an array formula,
# references to other sheets and to another file, conditional formats of
# every kind, frozen panes and a split window, hidden rows, columns and
# sheets, tab colours, print ranges and titles, page setup, a database
# range, five kinds of charts, a picture, many sheets) and saves it as a
# spreadsheet package and as an OpenDocument spreadsheet.
#
# The package is converted by kg-sheet, and opened, edited in one cell the
# charts draw and saved; Calc finds in each save everything it found in its
# own (scripts/calc_user_book_features.py --compare) but what the read names
# as not kept (and the edited cell's new value), and the read names exactly
# that. The
# OpenDocument book comes in as data: Calc finds its sheets and cells in
# our save, and a text longer than a package's cell holds is refused on
# save, not cut.
require_calc_bridge("the Calc check of a user's book")

file(REMOVE_RECURSE made)
file(REMOVE ours.xlsx edited.xlsx edited.json ods.json ods_short.json ods.xlsx calc.json ours.json calc_ods.json ods_ours.json)
calc_script(calc_user_book.py ARGS made OUTPUTS made/user_book.xlsx made/user_book.ods
            FAILURE "Calc could not make the book")

string(CONCAT _named
  "kg-sheet: warning: the across-then-down page order is not kept on save\n"
  "kg-sheet: warning: chart details are not kept on save: per-point colours\n"
  "kg-sheet: warning: linked workbook 1 keeps no last values; formulas that read it are calculated as if its cells were empty\n")
expect_run(ARGS convert made/user_book.xlsx ours.xlsx EXIT 0 STDOUT "\"sheets\": 20" STDERR "^${_named}$")
# A user's edit: a number the charts draw, typed in and saved as a package;
# the save names the same losses and keeps everything else.
expect_run(ARGS exec made/user_book.xlsx cell.set "{\"cell\":\"Charts!B3\",\"value\":\"99\"}" --out edited.xlsx
           EXIT 0 STDOUT "\"saved\": true" STDERR "^${_named}$")
# Saved over the user's own file, the same edit would lose what the read
# names: the save is refused and the file left as it was.
file(REMOVE_RECURSE in_place)
file(COPY made/user_book.xlsx DESTINATION in_place)
file(SHA256 in_place/user_book.xlsx _before)
expect_run(ARGS exec in_place/user_book.xlsx cell.set "{\"cell\":\"Charts!B3\",\"value\":\"99\"}" EXIT 1
           STDERR "damaged_workbook: 'in_place/user_book\\.xlsx' was not read whole \\(3 warning\\(s\\)\\); it was not saved over")
file(SHA256 in_place/user_book.xlsx _after)
if(NOT _before STREQUAL _after)
  message(FATAL_ERROR "a refused save changed the user's file")
endif()

expect_run(ARGS convert made/user_book.ods ods.xlsx EXIT 1
           STDERR "cell Looks!A11 holds 44799 characters, more than the 32,767 a cell of an \\.xlsx workbook holds")
if(EXISTS ods.xlsx)
  message(FATAL_ERROR "a refused save left ods.xlsx behind")
endif()
expect_run(ARGS convert made/user_book.ods ods.json EXIT 0 STDERR "ODS data-only import")
expect_run(ARGS exec ods.json cell.set "{\"cell\":\"Looks!A11\",\"input\":\"\"}" --out ods_short.json EXIT 0)
expect_run(ARGS convert ods_short.json ods.xlsx EXIT 0)

calc_script(calc_user_book_features.py ARGS made/user_book.xlsx calc.json - ours.xlsx ours.json edited.xlsx edited.json
                                             --data made/user_book.ods calc_ods.json ods.xlsx ods_ours.json
            FAILURE "Calc could not read the books")
foreach(_mode_pair "--compare;calc.json;ours.json" "--compare;calc.json;edited.json;Charts!B3=99"
                   "--values;calc_ods.json;ods_ours.json")
  calc_script(calc_user_book_features.py ARGS ${_mode_pair}
              FAILURE "Calc finds other things in kg-sheet's save (${_mode_pair})")
endforeach()
