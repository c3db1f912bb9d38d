# kg-sheet exec: one command on a JSON workbook. book.json holds A1 = 21 and
# A2 = A1*2 on the sheet Data.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")

file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/exec.json")
file(READ "${CMAKE_CURRENT_BINARY_DIR}/exec.json" _before)

# A reading command changes nothing and writes nothing.
expect_run(ARGS exec exec.json cell.get "{\"cell\":\"A2\"}" EXIT 0
           STDOUT "\"formula\": \"=A1\\*2\".*\"saved\": false.*")
# A refused command: its error text, exit 1, the file untouched.
expect_run(ARGS exec exec.json cell.set "{\"cell\":\"A1\",\"input\":\"=1+\"}" EXIT 1
           STDERR "There's a problem with this formula")
# A command that needs a PivotTable on a book without one.
expect_run(ARGS exec exec.json pivot.calculatedField "{\"name\":\"Bonus\",\"formula\":\"=1\"}" EXIT 1
           STDERR "select a cell in a PivotTable")
expect_run(ARGS exec exec.json no.such EXIT 1 STDERR "unknown command `no.such`")
file(READ "${CMAKE_CURRENT_BINARY_DIR}/exec.json" _after)
if(NOT _before STREQUAL _after)
  message(FATAL_ERROR "a failed command changed the workbook file")
endif()

# A changing command saves the workbook, recalculated.
expect_run(ARGS exec exec.json cell.set "{\"cell\":\"A1\",\"input\":\"50\"}" EXIT 0
           STDOUT "\"result\": {\n    \"cell\": \"A1\",\n    \"value\": \"50\"\n  },\n  \"saved\": true")
expect_run(ARGS cells exec.json Data!A2 EXIT 0 STDOUT "\"display\": \"100\"")
expect_run(ARGS exec exec.json range.setValues "{\"range\":\"C1\",\"values\":[[1,2]]}" --out other.json EXIT 0
           STDOUT "\"cells\": 2")
expect_run(ARGS cells other.json Data!C1:D1 EXIT 0 STDOUT "\"cell\": \"D1\"")

expect_run(ARGS exec exec.json cell.set "{bad" EXIT 2 STDERR "ARGS_JSON")
expect_run(ARGS exec exec.json EXIT 2 STDERR "exec takes")

# Inserting a row above the data: the cells move down and the formula follows.
expect_run(ARGS exec exec.json home.insertRows "{\"rows\":\"1:1\"}" --out rows.json EXIT 0
           STDOUT "\"result\": null,\n  \"saved\": true")
expect_run(ARGS exec rows.json cell.get "{\"cell\":\"A3\"}" EXIT 0 STDOUT "\"formula\": \"=A2\\*2\".*\"value\": 100")
