# An OpenDocument book made by LibreOffice Calc (scripts/calc_ods_view_settings.py:
# the column and row headings hidden for the whole book; the second sheet
# active, its panes frozen, its cursor on C5, a zoom of 150 % and a red tab;
# the third sheet without gridlines, with a blue tab and its columns right
# to left): kg-sheet reads that view, and Calc finds the same view in
# kg-sheet's conversion to a spreadsheet package.
require_calc_bridge("the Calc check of an OpenDocument book's view")

file(REMOVE_RECURSE made)
file(REMOVE ours.xlsx ours.json book.calc.json ours.calc.json)
calc_script(calc_ods_view_settings.py ARGS make made OUTPUTS made/view_settings.ods
            FAILURE "Calc could not make the book")

set(_note "^kg-sheet: warning: ODS data-only import: [^\n]*\n$")
expect_run(ARGS convert made/view_settings.ods ours.xlsx EXIT 0 STDOUT "\"sheets\": 3" STDERR "${_note}")
expect_run(ARGS convert made/view_settings.ods ours.json EXIT 0 STDERR "${_note}")

# What kg-sheet reads: per sheet gridlines, headings, zoom, frozen panes
# (rows, columns), cursor, tab colour (0xRRGGBB) and right-to-left columns.
file(READ ours.json _ours)
string(JSON _active GET "${_ours}" active_sheet)
set(_read "active ${_active}")
foreach(_i 0 1 2)
  string(JSON _grid GET "${_ours}" sheets ${_i} show_gridlines)
  string(JSON _headings GET "${_ours}" sheets ${_i} show_headings)
  string(JSON _zoom GET "${_ours}" sheets ${_i} zoom)
  string(JSON _freeze GET "${_ours}" sheets ${_i} freeze)
  string(JSON _row GET "${_ours}" sheets ${_i} view_active row)
  string(JSON _col GET "${_ours}" sheets ${_i} view_active col)
  string(JSON _tab ERROR_VARIABLE _no_tab GET "${_ours}" sheets ${_i} tab_color Rgb)
  if(_no_tab)
    set(_tab none)  # null
  endif()
  string(JSON _rtl GET "${_ours}" sheets ${_i} right_to_left)
  string(REGEX REPLACE "[ \n]" "" _freeze "${_freeze}")
  if(_freeze STREQUAL "")
    set(_freeze none)  # null
  endif()
  string(APPEND _read "; ${_grid} ${_headings} ${_zoom} ${_freeze} ${_row},${_col} ${_tab} ${_rtl}")
endforeach()
set(_want "active 1; ON OFF 100 none 0,0 none OFF; ON OFF 150 [2,1] 4,2 12582912 OFF; OFF OFF 100 none 1,1 28864 ON")
if(NOT _read STREQUAL _want)
  message(FATAL_ERROR "kg-sheet reads another view of view_settings.ods:\n${_read}\nexpected\n${_want}")
endif()

calc_script(calc_ods_view_settings.py ARGS made/view_settings.ods book.calc.json - ours.xlsx ours.calc.json
            OUTPUTS book.calc.json ours.calc.json FAILURE "Calc could not read the books")
file(READ book.calc.json _made)
string(JSON _active GET "${_made}" active)
string(JSON _headings GET "${_made}" headings)
string(JSON _zoom GET "${_made}" sheets 1 zoom)
string(JSON _tab GET "${_made}" sheets 1 tab_color)
string(JSON _rtl GET "${_made}" sheets 2 right_to_left)
if(NOT _active STREQUAL "Frozen" OR _headings OR NOT _zoom EQUAL 150 OR NOT _tab EQUAL 12582912 OR NOT _rtl)
  message(FATAL_ERROR "Calc did not make the book the test expects:\n${_made}")
endif()
file(READ ours.calc.json _found)
string(JSON _same EQUAL "${_found}" "${_made}")
if(NOT _same)
  message(FATAL_ERROR "Calc finds another view in ours.xlsx:\n${_found}\nexpected\n${_made}")
endif()
