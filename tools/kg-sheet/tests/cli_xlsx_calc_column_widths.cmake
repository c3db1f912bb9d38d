# Column widths of a book whose Normal font is Liberation Sans 11: files
# give them in characters of that font's digits (8 pixels, not Calibri 11's
# 7). scripts/calc_column_widths.py writes such a book, whose columns Excel
# shows 40, 64, 85 and 120 pixels wide; kg-sheet must read them so, and
# Calc must show the columns of kg-sheet's save (those four and four that
# kg-sheet sized in pixels) as wide as kg-sheet does: within a pixel and the
# 2 % by which Calc's digit, measured to the twip, is wider than the
# whole-pixel digit the files' unit takes (a book measured in 7-pixel
# digits is 16 % wider there).
#
# Then two books of Calibri 11 (7-pixel digits), column B filled yellow and
# not sized: one at the sheet's default width, one with the default set to
# 100 pixels. Calc shows every column of each at one width (a default it
# had to take from its own digit left the plain columns narrower than the
# formatted one) and, within Carlito's 7.40-pixel digit, as wide as we do:
# its answers are data/styled_column_widths.calc.json and
# data/default_width_column_widths.calc.json. kg-sheet reads the books
# back at the width it saved, column B formatted and not sized.
require_calc_bridge("the Calc check of column widths")
file(REMOVE widths.xlsx widths.json sized.jsonl ours.xlsx calc.json styled.jsonl wide.jsonl styled.xlsx wide.xlsx
     styled.calc.json wide.calc.json styled.json wide.json)
calc_script(calc_column_widths.py ARGS make . OUTPUTS widths.xlsx FAILURE "the book of column widths was not made")

expect_run(ARGS convert widths.xlsx widths.json EXIT 0)
file(READ widths.json _book)
set(_ours "")
string(JSON _default GET "${_book}" sheets 0 default_col_width)
foreach(_col 0 1 2 3)
  # A column as wide as the sheet's default is not listed.
  string(JSON _px ERROR_VARIABLE _none GET "${_book}" sheets 0 cols "${_col}" size)
  if(_none)
    set(_px "${_default}")
  endif()
  list(APPEND _ours "${_px}")
endforeach()
if(NOT _ours STREQUAL "40.0;64.0;85.0;120.0")
  message(FATAL_ERROR "kg-sheet reads the columns as ${_ours} pixels, not 40, 64, 85 and 120")
endif()

file(WRITE sized.jsonl
     "{\"command\": \"home.columnWidth\", \"args\": {\"cols\": \"E:E\", \"width\": 40}}\n"
     "{\"command\": \"home.columnWidth\", \"args\": {\"cols\": \"F:F\", \"width\": 64}}\n"
     "{\"command\": \"home.columnWidth\", \"args\": {\"cols\": \"G:G\", \"width\": 100}}\n"
     "{\"command\": \"home.columnWidth\", \"args\": {\"cols\": \"H:H\", \"width\": 150}}\n")
expect_run(ARGS exec widths.json --script sized.jsonl --out ours.xlsx EXIT 0)
list(APPEND _ours 40 64 100 150)

set(_book "${CMAKE_CURRENT_LIST_DIR}/../../../tools/kg-sheet/tests/data/book.json")
file(WRITE styled.jsonl "{\"command\": \"home.fillColor\", \"args\": {\"range\": \"Data!B:B\", \"color\": \"#FFFF00\"}}\n")
file(WRITE wide.jsonl "{\"command\": \"home.defaultWidth\", \"args\": {\"width\": 100}}\n"
                      "{\"command\": \"home.fillColor\", \"args\": {\"range\": \"Data!B:B\", \"color\": \"#FFFF00\"}}\n")
expect_run(ARGS exec "${_book}" --script styled.jsonl --out styled.xlsx EXIT 0)
expect_run(ARGS exec "${_book}" --script wide.jsonl --out wide.xlsx EXIT 0)

calc_script(calc_column_widths.py ARGS ours.xlsx calc.json - styled.xlsx styled.calc.json wide.xlsx wide.calc.json
            OUTPUTS calc.json styled.calc.json wide.calc.json FAILURE "Calc could not read the books kg-sheet wrote")

# Calc's widths of `report` (a JSON list) against `ours` (pixels): within a
# pixel and `percent` of ours.
function(check_calc_widths report ours percent)
  file(READ "${report}" _calc)
  set(_col 0)
  foreach(_px IN LISTS ours)
    string(JSON _shown GET "${_calc}" ${_col})
    # |Calc - ours| <= 1 + percent of ours, in hundredths of a pixel.
    string(REGEX REPLACE "\\.0$" "" _px_whole "${_px}")
    math(EXPR _ours_c "${_px_whole} * 100")
    math(EXPR _room "100 + ${_px_whole} * ${percent}")
    string(REGEX MATCH "^([0-9]+)(\\.([0-9]*))?$" _m "${_shown}")
    set(_frac "${CMAKE_MATCH_3}00")
    string(SUBSTRING "${_frac}" 0 2 _frac)
    math(EXPR _calc_c "${CMAKE_MATCH_1} * 100 + 1${_frac} - 100")
    math(EXPR _diff "${_calc_c} - ${_ours_c}")
    if(_diff LESS 0)
      math(EXPR _diff "0 - ${_diff}")
    endif()
    if(_diff GREATER _room)
      message(FATAL_ERROR "${report}, column ${_col}: Calc shows ${_shown} pixels, kg-sheet ${_px}\nCalc: ${_calc}\nours: ${ours}")
    endif()
    math(EXPR _col "${_col} + 1")
  endforeach()
endfunction()
check_calc_widths(calc.json "${_ours}" 2)

set(_data "${CMAKE_CURRENT_LIST_DIR}/data")
calc_report_same("${_data}/styled_column_widths.calc.json" styled.calc.json
                 "Calc shows the columns of the book with a formatted column otherwise than the answers kept")
calc_report_same("${_data}/default_width_column_widths.calc.json" wide.calc.json
                 "Calc shows the columns of the book of a wider default otherwise than the answers kept")
foreach(_case "styled;64" "wide;100")
  list(GET _case 0 _name)
  list(GET _case 1 _px)
  # Column B formatted, no column sized: every column at the default.
  expect_run(ARGS convert ${_name}.xlsx ${_name}.json EXIT 0)
  file(READ ${_name}.json _again)
  string(JSON _default GET "${_again}" sheets 0 default_col_width)
  string(JSON _b_size TYPE "${_again}" sheets 0 cols 1 size)
  string(JSON _b_style TYPE "${_again}" sheets 0 cols 1 style)
  if(NOT _default STREQUAL "${_px}.0" OR NOT _b_size STREQUAL "NULL" OR NOT _b_style STREQUAL "NUMBER")
    message(FATAL_ERROR "kg-sheet reads ${_name}.xlsx at a default of ${_default} pixels, column B's size "
                        "${_b_size}, its style ${_b_style}")
  endif()
  check_calc_widths(${_name}.calc.json "${_px};${_px};${_px};${_px};${_px};${_px};${_px};${_px}" 6)
endforeach()
