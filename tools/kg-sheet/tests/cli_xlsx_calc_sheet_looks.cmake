# A book made by commands with what lies beside its cells' values (a sheet
# background, a column formatted whole by a fill down it, two rows formatted
# whole, a comment thread with two replies, a defined name, a table, two
# PivotTables) and, edited into its JSON file, a second sheet and a second
# PivotTable of taken names and a second definition of the name: the JSON
# open renames and drops them with warnings, the package holds what the
# book holds (read back by us, nothing lost), and LibreOffice Calc finds
# the picture, the column's format at row 1,000,000, the rows' formats past
# the used columns, the replies in the note, one name, the table and the
# PivotTables under names of their own (scripts/calc_sheet_looks.py; Calc's
# answer, taken once, is data/calc_sheet_looks.calc.json). The book Calc
# stores as OpenDocument reads back with the same formats, its formatted
# rows as rows (a small JSON file, not 16,384 cells a row).
require_calc_bridge("the Calc check of a book's background, line formats, thread and names")
file(REMOVE looks.json ours.xlsx again.json ours.calc.json calc.ods fromods.json probes.json)
set(_png "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/looks.jsonl"
"{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!A1\", \"value\": \"Region\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!B1\", \"value\": \"Sales\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!A2\", \"value\": \"East\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!B2\", \"value\": \"10\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!A3\", \"value\": \"West\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!B3\", \"value\": \"20\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!C1\", \"value\": \"0.5\"}}
{\"command\": \"home.numberFormat\", \"args\": {\"range\": \"Sheet1!C1\", \"format\": \"0.00%\"}}
{\"command\": \"edit.fillDown\", \"args\": {\"range\": \"Sheet1!C:C\"}}
{\"command\": \"home.numberFormat\", \"args\": {\"range\": \"Sheet1!5:5\", \"format\": \"0.000\"}}
{\"command\": \"edit.fillDown\", \"args\": {\"range\": \"Sheet1!5:6\"}}
{\"command\": \"pageLayout.background\", \"args\": {\"base64\": \"${_png}\", \"width\": 11, \"height\": 11}}
{\"command\": \"review.newComment\", \"args\": {\"cell\": \"Sheet1!D2\", \"text\": \"Is this right?\", \"author\": \"Ann\"}}
{\"command\": \"review.replyComment\", \"args\": {\"cell\": \"Sheet1!D2\", \"text\": \"Yes\", \"author\": \"Bo\"}}
{\"command\": \"review.replyComment\", \"args\": {\"cell\": \"Sheet1!D2\", \"text\": \"Thanks\", \"author\": \"Ann\"}}
{\"command\": \"formulas.defineName\", \"args\": {\"name\": \"Total\", \"refersTo\": \"=Sheet1!$B$2:$B$3\"}}
{\"command\": \"insert.table\", \"args\": {\"range\": \"Sheet1!A1:B3\", \"name\": \"Sales\"}}
{\"command\": \"insert.pivotTable\", \"args\": {\"source\": \"Sheet1!$A$1:$B$3\", \"destination\": \"Sheet2!A1\"}}
{\"command\": \"pivot.addField\", \"args\": {\"pivot\": \"PivotTable1\", \"field\": \"Region\", \"area\": \"rows\"}}
{\"command\": \"pivot.addField\", \"args\": {\"pivot\": \"PivotTable1\", \"field\": \"Sales\", \"area\": \"values\"}}
{\"command\": \"insert.pivotTable\", \"args\": {\"source\": \"Sheet1!$A$1:$B$3\", \"destination\": \"Sheet2!F1\"}}
{\"command\": \"pivot.addField\", \"args\": {\"pivot\": \"PivotTable2\", \"field\": \"Region\", \"area\": \"rows\"}}
")
expect_run(ARGS new looks.json --sheets 2 EXIT 0)
expect_run(ARGS exec looks.json --script looks.jsonl EXIT 0 STDOUT "{\"saved\":true}\n$")

# Names taken twice, as a file edited by hand has them.
file(READ "${CMAKE_CURRENT_BINARY_DIR}/looks.json" _book)
string(JSON _book SET "${_book}" sheets 1 name "\"Sheet1\"")
string(JSON _book SET "${_book}" sheets 1 pivots 1 name "\"PivotTable1\"")
string(JSON _total GET "${_book}" names 0)
string(JSON _total SET "${_total}" formula "\"Sheet1!$A$1\"")
string(JSON _book SET "${_book}" names 1 "${_total}")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/looks.json" "${_book}")

expect_run(ARGS convert looks.json ours.xlsx EXIT 0 STDERR
  "sheet \"Sheet1\" was renamed \"Sheet1 \\(2\\)\"[^\n]*\n[^\n]*PivotTable \"PivotTable1\" on sheet \"Sheet1 \\(2\\)\" was renamed \"PivotTable2\"[^\n]*\n[^\n]*defined name \"Total\" repeats an earlier name[^\n]*\n$")
expect_run(ARGS convert ours.xlsx again.json EXIT 0 STDERR "^$")

# What a book holds beside its cells' values, one line a part.
function(looks_of var path)
  file(READ "${CMAKE_CURRENT_BINARY_DIR}/${path}" _json)
  string(JSON _names GET "${_json}" names)
  string(JSON _n LENGTH "${_names}")
  set(_out "names ${_n}")
  foreach(_i RANGE 1 ${_n})
    math(EXPR _k "${_i} - 1")
    string(JSON _name GET "${_names}" ${_k} name)
    string(JSON _formula GET "${_names}" ${_k} formula)
    string(APPEND _out " ${_name}=${_formula}")
  endforeach()
  string(JSON _sheets LENGTH "${_json}" sheets)
  math(EXPR _last "${_sheets} - 1")
  foreach(_s RANGE ${_last})
    string(JSON _sheet GET "${_json}" sheets ${_s})
    string(JSON _name GET "${_sheet}" name)
    string(APPEND _out "\n${_name}:")
    foreach(_part cols rows)
      string(JSON _lines GET "${_sheet}" ${_part})
      string(JSON _count LENGTH "${_lines}")
      if(_count GREATER 0)
        math(EXPR _top "${_count} - 1")
        foreach(_i RANGE ${_top})
          string(JSON _line MEMBER "${_lines}" ${_i})
          string(JSON _style ERROR_VARIABLE _none GET "${_lines}" ${_line} style)
          if(NOT _none AND NOT _style MATCHES "^(null)?$")
            string(APPEND _out " ${_part}[${_line}] styled")
          endif()
        endforeach()
      endif()
    endforeach()
    foreach(_part images pivots tables)
      string(JSON _list GET "${_sheet}" ${_part})
      string(JSON _count LENGTH "${_list}")
      if(_count GREATER 0)
        math(EXPR _top "${_count} - 1")
        foreach(_i RANGE ${_top})
          if(_part STREQUAL "images")
            string(JSON _what GET "${_list}" ${_i} alt)
          else()
            string(JSON _what GET "${_list}" ${_i} name)
          endif()
          string(APPEND _out " ${_part}: ${_what}")
        endforeach()
      endif()
    endforeach()
    string(JSON _comments GET "${_sheet}" comments)
    string(JSON _count LENGTH "${_comments}")
    if(_count GREATER 0)
      math(EXPR _top "${_count} - 1")
      foreach(_i RANGE ${_top})
        string(JSON _cell MEMBER "${_comments}" ${_i})
        string(JSON _text GET "${_comments}" ${_cell} text)
        string(JSON _replies GET "${_comments}" ${_cell} replies)
        string(REGEX REPLACE "[ \n]" "" _replies "${_replies}")
        string(APPEND _out " comment ${_cell}: ${_text} ${_replies}")
      endforeach()
    endif()
  endforeach()
  set(${var} "${_out}" PARENT_SCOPE)
endfunction()

set(_want "names 1 Total=Sheet1!$B$2:$B$3
Sheet1: cols[2] styled rows[4] styled rows[5] styled images: Sheet background tables: Sales comment D2: Is this right? [[\"Bo\",\"Yes\"],[\"Ann\",\"Thanks\"]]
Sheet1 (2): pivots: PivotTable1 pivots: PivotTable2")
looks_of(_again again.json)
if(NOT _again STREQUAL _want)
  message(FATAL_ERROR "the package read back holds\n${_again}\nexpected\n${_want}")
endif()

calc_script(calc_sheet_looks.py ARGS ours.xlsx ours.calc.json calc.ods OUTPUTS ours.calc.json calc.ods
            FAILURE "Calc could not read the book")
calc_report_same("${CMAKE_CURRENT_LIST_DIR}/data/calc_sheet_looks.calc.json" ours.calc.json
                 "Calc finds another background, format, thread or names in ours.xlsx")

# The OpenDocument book Calc stored: the line formats read as Calc keeps them.
expect_run(ARGS convert calc.ods fromods.json EXIT 0 STDERR "^kg-sheet: warning: ODS data-only import: [^\n]*\n$")
file(SIZE "${CMAKE_CURRENT_BINARY_DIR}/fromods.json" _size)
if(_size GREATER 262144)
  message(FATAL_ERROR "the OpenDocument book read to a JSON file of ${_size} bytes")
endif()
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/probes.jsonl"
"{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!C1000000\", \"input\": \"0.5\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!Z5\", \"input\": \"0.5\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!Z6\", \"input\": \"0.5\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"Sheet1!Z7\", \"input\": \"0.5\"}}
")
expect_run(ARGS exec fromods.json --script probes.jsonl --out probes.json EXIT 0 STDOUT "{\"saved\":true}\n$")
expect_run(ARGS cells probes.json Sheet1!C1000000 EXIT 0 STDOUT "\"display\": \"50.00%\"")
expect_run(ARGS cells probes.json Sheet1!Z5:Z7 EXIT 0 STDOUT
  "\"display\": \"0.500\"[^$]*\"display\": \"0.500\"[^$]*\"display\": \"0.5\"")
file(READ "${CMAKE_CURRENT_BINARY_DIR}/fromods.json" _ods)
string(JSON _note GET "${_ods}" sheets 0 comments D2 text)
if(NOT _note STREQUAL "Is this right?\nBo: Yes\nAnn: Thanks")
  message(FATAL_ERROR "the OpenDocument book's note reads \"${_note}\"")
endif()
