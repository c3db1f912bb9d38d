# Split is one command the user gives: a recording of it holds the
# selection and the split alone, and running that recording on a book whose
# panes were unfrozen freezes them again, as the user did. One undo takes a
# split back, named for it. book.json has no frozen panes.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/split.json")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/split_record.jsonl"
"{\"command\": \"automate.recordActions\", \"args\": {}}
{\"command\": \"selection.set\", \"args\": {\"range\": \"C3\"}}
{\"command\": \"view.split\", \"args\": {}}
{\"command\": \"automate.recordActions\", \"args\": {\"stop\": true, \"name\": \"Split\"}}
{\"command\": \"view.unfreezePanes\", \"args\": {}}
{\"command\": \"automate.runScript\", \"args\": {\"name\": \"Split\"}}
")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/split_undo.jsonl"
"{\"command\": \"selection.set\", \"args\": {\"range\": \"C3\"}}
{\"command\": \"view.split\", \"args\": {}}
{\"command\": \"edit.undo\", \"args\": {}}
{\"command\": \"view.split\", \"args\": {}}
")

function(saved_freeze var book)
  file(READ "${CMAKE_CURRENT_BINARY_DIR}/${book}" _saved)
  string(JSON _freeze GET "${_saved}" sheets 0 freeze)
  set(${var} "${_freeze}" PARENT_SCOPE)
endfunction()

expect_run(ARGS exec split.json --script split_record.jsonl --out split_record.json EXIT 0
  STDOUT "^{\"result\":{\"recording\":true}}\n{\"result\":{\"active\":\"C3\",\"selection\":\"C3\"}}\n{\"result\":{\"freeze\":\\[2,2\\]}}\n{\"result\":{\"recording\":false,\"saved\":\"Split\",\"steps\":2}}\n{\"result\":{\"freeze\":null}}\n{\"result\":{\"ran\":2}}\n{\"saved\":true}\n$")
saved_freeze(_replayed split_record.json)
string(REGEX REPLACE "[ \n]" "" _replayed "${_replayed}")
if(NOT _replayed STREQUAL "[2,2]")
  message(FATAL_ERROR "the recorded split should freeze the panes again: ${_replayed}")
endif()

# The split after the undo freezes again: the undo left the panes unfrozen.
expect_run(ARGS exec split.json --script split_undo.jsonl --out split_undo.json EXIT 0
  STDOUT "{\"result\":{\"undone\":\"Split\"}}\n{\"result\":{\"freeze\":\\[2,2\\]}}\n{\"saved\":true}\n$")
