# Rows and columns inserted or deleted before a freeze carry its split: the
# saved package's pane counts the frozen lines as they stand after the edits.
# book.json has no frozen panes; C5 freezes rows 1-4 and columns A-B, a row
# inserted at row 2 joins the frozen rows, and deleting column A leaves one
# frozen column.
file(REMOVE freeze_lines.json freeze_lines.xlsx)
file(REMOVE_RECURSE freeze_lines)
file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/data/book.json" "${CMAKE_CURRENT_BINARY_DIR}/freeze_lines.json")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/freeze_lines.jsonl"
"{\"command\": \"view.freezePanes\", \"args\": {\"cell\": \"C5\"}}
{\"command\": \"home.insertRows\", \"args\": {\"rows\": \"2:2\"}}
{\"command\": \"home.deleteColumns\", \"args\": {\"cols\": \"A:A\"}}
{\"command\": \"home.insertRows\", \"args\": {\"rows\": \"9:9\"}}
")
expect_run(ARGS exec freeze_lines.json --script freeze_lines.jsonl --out freeze_lines.xlsx EXIT 0
  STDOUT "\"saved\":true")
file(ARCHIVE_EXTRACT INPUT "${CMAKE_CURRENT_BINARY_DIR}/freeze_lines.xlsx" DESTINATION freeze_lines)
file(READ "${CMAKE_CURRENT_BINARY_DIR}/freeze_lines/xl/worksheets/sheet1.xml" _sheet_xml)
string(REGEX MATCH "<pane[^>]*>" _pane "${_sheet_xml}")
if(NOT _pane STREQUAL "<pane xSplit=\"1\" ySplit=\"5\" topLeftCell=\"B6\" activePane=\"bottomRight\" state=\"frozen\"/>")
  message(FATAL_ERROR "the saved pane should split after row 5 and column A: ${_pane}")
endif()
