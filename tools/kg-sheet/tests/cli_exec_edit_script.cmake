# kg-sheet exec --script with the edit commands: the script of the edit
# module's tests (entry, flash fill, copy, paste special, find and replace,
# clear, cut and paste, outside text) on a cleared copy of book.json; the
# saved workbook holds what the commands predict.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
set(STEPS "${CMAKE_CURRENT_LIST_DIR}/../../../components/engine/cmd/edit/tests/data/edit_script.jsonl")
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/edits.json")
file(READ ${STEPS} _steps)
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/edits.jsonl"
  "{\"command\": \"edit.clearAll\", \"args\": {\"range\": \"A:XFD\"}}\n${_steps}")
expect_run(ARGS exec edits.json --script edits.jsonl EXIT 0
  STDOUT "^{\"result\":null}\n{\"result\":{\"cells\":16}}\n[^\n]*\n[^\n]*\n{\"result\":{\"filled\":3}}\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n{\"result\":{\"count\":2,\"results\":[^\n]*\n{\"result\":{\"replaced\":1}}\n{\"result\":{\"replaced\":1}}\n{\"result\":{\"replaced\":3}}\n[^\n]*\n[^\n]*\n{\"result\":{\"pasted\":\"C6\"}}\n{\"result\":{\"cols\":2,\"rows\":2}}\n{\"result\":null}\n{\"saved\":true}\n$")
expect_run(ARGS cells edits.json Data!B2 EXIT 0 STDOUT "\"display\": \"A. Lee\"")
expect_run(ARGS cells edits.json Data!E1 EXIT 0 STDOUT "\"display\": \"60\"")
expect_run(ARGS cells edits.json Data!F4 EXIT 0 STDOUT "\"display\": \"1600\"")
expect_run(ARGS cells edits.json Data!D1 EXIT 0 STDOUT "\"display\": \"Qyz\"")
expect_run(ARGS cells edits.json Data!C6 EXIT 0 STDOUT "\"display\": \"40\"")
