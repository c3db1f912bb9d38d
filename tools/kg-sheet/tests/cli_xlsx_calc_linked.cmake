# Values linked from other workbooks survive kg-sheet and open in Calc: the
# book of linked_book.xlsx (scripts/gen-xlsx-linked-fixtures.py: formulas
# reading "[1]Data!…" and "'[2]My Data'!…" with the links' cached values)
# is converted, edited and saved as the window's engine saves it, and
# converted to the native JSON workbook and from it to a package again (the
# links then written from the values the JSON holds); Calc finds the links
# in all three and shows the cached values as opened and after calculating
# every formula itself (the linked files are not at hand). Saved in another
# folder, the links are re-based to name the same files.
require_calc_bridge("the Calc check of linked workbooks")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE ours.xlsx edited.xlsx native.xlsx ours.json edited.json native.json book.json)

expect_run(ARGS convert "${_data}/linked_book.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 1")
file(WRITE edit.jsonl "{\"command\": \"cell.set\", \"args\": {\"cell\": \"A3\", \"input\": \"5\"}}\n")
expect_run(ARGS exec ours.xlsx --script edit.jsonl --out edited.xlsx EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS convert "${_data}/linked_book.xlsx" book.json EXIT 0 STDOUT "\"sheets\": 1")
expect_run(ARGS convert book.json native.xlsx EXIT 0 STDOUT "\"sheets\": 1")

# cell -> the text Calc shows (A1..G1 of Sheet1)
set(_expected "A1=30" "B1=Hello!" "C1=142" "D1=1" "E1=60" "F1=14" "G1=31")
foreach(_book ours edited native)
  calc_script(calc_sheet_cells.py ARGS ${_book}.xlsx ${_book}.json OUTPUTS ${_book}.json
              FAILURE "Calc could not read ${_book}.xlsx")
  file(READ ${_book}.json _calc)
  foreach(_pair IN LISTS _expected)
    string(REPLACE "=" ";" _pair "${_pair}")
    list(GET _pair 0 _cell)
    list(GET _pair 1 _text)
    string(JSON _formula GET "${_calc}" cells Sheet1 ${_cell} formula)
    string(JSON _opened GET "${_calc}" cells Sheet1 ${_cell} opened)
    string(JSON _calculated GET "${_calc}" cells Sheet1 ${_cell} calculated)
    if(NOT _opened STREQUAL _text OR NOT _calculated STREQUAL _text)
      message(FATAL_ERROR "${_book}.xlsx ${_cell}: Calc shows ${_opened} (calculated ${_calculated}), not ${_text}")
    endif()
    if(NOT _cell STREQUAL "G1" AND NOT _formula MATCHES "file:///")
      message(FATAL_ERROR "${_book}.xlsx ${_cell}: Calc finds no link in ${_formula}")
    endif()
    # Saved in another folder than the book was read from, the links still
    # name the files beside the book read.
    if(_cell STREQUAL "A1" AND NOT _formula MATCHES "components/engine/tests/data/xlsx/source\\.xlsx")
      message(FATAL_ERROR "${_book}.xlsx ${_cell}: the link names another file: ${_formula}")
    endif()
  endforeach()
endforeach()
