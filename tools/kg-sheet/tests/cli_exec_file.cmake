# kg-sheet exec --script with the file commands: saving a copy as CSV leaves
# the document alone, a save as xlsx moves its path, opening that path again
# only switches to it, a CSV opens as a second document (its sheet named
# after the file) and closes again.
# book.json holds A1 = 21, B1 = 1234.5 shown "1,234.50", A2 = A1*2 and
# A3 = SUM(A1:A2)&" total" on the sheet Data.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
set(_dir "${CMAKE_CURRENT_BINARY_DIR}")
file(COPY_FILE ${BOOK} "${_dir}/files.json")
file(REMOVE "${_dir}/files-copy.csv" "${_dir}/files-saved.xlsx")
file(WRITE "${_dir}/files.jsonl"
"{\"command\": \"file.save\", \"args\": {\"path\": \"${_dir}/files-copy.csv\"}}
{\"command\": \"file.save\", \"args\": {\"path\": \"${_dir}/files-saved.xlsx\"}}
{\"command\": \"file.open\", \"args\": {\"path\": \"${_dir}/files-saved.xlsx\"}}
{\"command\": \"file.open\", \"args\": {\"path\": \"${_dir}/files-copy.csv\"}}
{\"command\": \"cell.get\", \"args\": {\"cell\": \"A2\"}}
{\"command\": \"file.close\"}
{\"command\": \"file.saveBytes\", \"args\": {\"format\": \"csv\"}}
{\"command\": \"file.close\"}
")
expect_run(ARGS exec files.json --script files.jsonl EXIT 0 STDOUT
  "^{\"result\":{\"bytes\":31,\"path\":\"[^\"]*files-copy.csv\"}}\n{\"result\":{\"bytes\":[0-9]+,\"path\":\"[^\"]*files-saved.xlsx\"}}\n{\"result\":{\"alreadyOpen\":true,\"index\":0}}\n{\"result\":{\"index\":1,\"sheets\":\\[\"files-copy\"\\],\"title\":\"files-copy.csv\",\"warnings\":\\[\\]}}\n{\"result\":{[^\n]*\"text\":\"42\"[^\n]*}}\n{\"result\":{\"closed\":true}}\n{\"result\":{\"base64\":\"MjEsIjEsMjM0LjUwIg0KNDIsDQo2MyB0b3RhbCwNCg==\",\"bytes\":31,\"name\":\"files-saved.csv\"}}\n{\"result\":{\"closed\":true}}\n{\"saved\":false}\n$")
file(READ "${_dir}/files-copy.csv" _csv HEX)
# 21,"1,234.50" / 42, / 63 total, each line ended by CR LF
if(NOT _csv STREQUAL "32312c22312c3233342e3530220d0a34322c0d0a363320746f74616c2c0d0a")
  message(FATAL_ERROR "unexpected CSV: ${_csv}")
endif()
expect_run(ARGS cells files-saved.xlsx Data!A3 EXIT 0 STDOUT "\"display\": \"63 total\"")
