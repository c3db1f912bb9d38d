# Column widths of a book whose Normal font is Liberation Sans 11: files
# give them in characters of that font's digits (8 pixels, not Calibri 11's
# 7). scripts/calc_column_widths.py writes such a book, whose columns Excel
# shows 40, 64, 85 and 120 pixels wide; kg-sheet must read them so, and
# Calc must show the columns of kg-sheet's save (those four and four that
# kg-sheet sized in pixels) as wide as kg-sheet does: within a pixel and the
# 2 % by which Calc's digit, measured to the twip, is wider than the
# whole-pixel digit the files' unit takes (a book measured in 7-pixel
# digits is 16 % wider there).
require_calc_bridge("the Calc check of column widths")
file(REMOVE widths.xlsx widths.json sized.jsonl ours.xlsx calc.json)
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

calc_script(calc_column_widths.py ARGS ours.xlsx calc.json OUTPUTS calc.json
            FAILURE "Calc could not read the book kg-sheet wrote")
file(READ calc.json _calc)
set(_col 0)
foreach(_px IN LISTS _ours)
  string(JSON _shown GET "${_calc}" ${_col})
  # |Calc - ours| <= 1 + 2 % of ours, in hundredths of a pixel.
  string(REGEX REPLACE "\\.0$" "" _px_whole "${_px}")
  math(EXPR _ours_c "${_px_whole} * 100")
  math(EXPR _room "100 + ${_px_whole} * 2")
  string(REGEX MATCH "^([0-9]+)(\\.([0-9]*))?$" _m "${_shown}")
  set(_frac "${CMAKE_MATCH_3}00")
  string(SUBSTRING "${_frac}" 0 2 _frac)
  math(EXPR _calc_c "${CMAKE_MATCH_1} * 100 + 1${_frac} - 100")
  math(EXPR _diff "${_calc_c} - ${_ours_c}")
  if(_diff LESS 0)
    math(EXPR _diff "0 - ${_diff}")
  endif()
  if(_diff GREATER _room)
    message(FATAL_ERROR "column ${_col}: Calc shows ${_shown} pixels, kg-sheet ${_px}\nCalc: ${_calc}\nours: ${_ours}")
  endif()
  math(EXPR _col "${_col} + 1")
endforeach()
