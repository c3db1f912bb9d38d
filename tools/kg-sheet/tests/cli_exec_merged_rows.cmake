# kg-sheet exec with a wrapped text merged over B2:C2: the merged text
# leaves row 2 at the default height; deleting column C cuts the range to
# B2 alone (it goes), and row 2 is fitted to the text in column B.
# book.json holds A1 = 21 and A2 = A1*2 on the sheet Data.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/merged_rows.json")

# The saved book's row records, and whether row 2 (index 1) has a size.
function(row_two_sized var)
  file(READ "${CMAKE_CURRENT_BINARY_DIR}/merged_rows.json" _book)
  string(REGEX MATCH "\"rows\": {([^{}]*{[^{}]*})*[^{}]*},[ \n]*\"default_col_width\"" _rows "${_book}")
  if(_rows STREQUAL "")
    message(FATAL_ERROR "no row records in the saved book:\n${_book}")
  endif()
  if(_rows MATCHES "\"1\": {[ \n]*\"size\": [0-9]")
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/merged_rows.jsonl"
"{\"command\": \"cell.set\", \"args\": {\"cell\": \"B2\", \"input\": \"aaaa bbbb cccc dddd eeee\"}}
{\"command\": \"home.wrapText\", \"args\": {\"range\": \"B2\"}}
{\"command\": \"home.mergeCells\", \"args\": {\"range\": \"B2:C2\"}}
")
expect_run(ARGS exec merged_rows.json --script merged_rows.jsonl EXIT 0
  STDOUT "^{\"result\":{\"cell\":\"B2\"[^\n]*\n{\"result\":{\"on\":true}}\n{\"result\":null}\n{\"saved\":true}\n$")
row_two_sized(_sized)
if(_sized)
  message(FATAL_ERROR "row 2 was fitted to a merged range's text")
endif()

expect_run(ARGS exec merged_rows.json home.deleteColumns "{\"cols\": \"C:C\"}" EXIT 0 STDOUT "null")
file(READ "${CMAKE_CURRENT_BINARY_DIR}/merged_rows.json" _book)
if(NOT _book MATCHES "\"merges\": \\[\\]")
  message(FATAL_ERROR "B2:C2 cut to one cell is still merged:\n${_book}")
endif()
row_two_sized(_sized)
if(NOT _sized)
  message(FATAL_ERROR "row 2 was not fitted to B2's wrapped text once its merged range went:\n${_book}")
endif()
