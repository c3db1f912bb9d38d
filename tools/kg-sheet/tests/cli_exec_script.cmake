# kg-sheet exec --script: several commands on one opened workbook in one
# process, one reply line each, the workbook saved once at the end.
# book.json holds A1 = 21 and A2 = A1*2 on the sheet Data.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/script.json")

# Enter, undo and redo, with the value and the history read after each step
# (a blank line gets no reply).
set(_get "{\"command\": \"cell.get\", \"args\": {\"cell\": \"A2\"}}")
set(_history "{\"command\": \"history.list\"}")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/steps.jsonl"
"{\"command\": \"cell.set\", \"args\": {\"cell\": \"A1\", \"input\": \"50\"}}
${_get}
${_history}
{\"command\": \"edit.undo\"}
${_get}
${_history}

{\"command\": \"edit.redo\"}\r
${_get}
${_history}
")
set(_line "\n{\"result\":")
set(_value "[^\n]*\"text\":")
expect_run(ARGS exec script.json --script steps.jsonl EXIT 0 STDOUT
  "^{\"result\":{\"cell\":\"A1\",\"value\":\"50\"}}${_line}${_value}\"100\"[^\n]*}${_line}{\"redo\":\\[\\],\"undo\":\\[\"Enter Cell\"\\]}}${_line}{\"undone\":\"Enter Cell\"}}${_line}${_value}\"42\"[^\n]*}${_line}{\"redo\":\\[\"Enter Cell\"\\],\"undo\":\\[\\]}}${_line}{\"redone\":\"Enter Cell\"}}${_line}${_value}\"100\"[^\n]*}${_line}{\"redo\":\\[\\],\"undo\":\\[\"Enter Cell\"\\]}}\n{\"saved\":true}\n$")
expect_run(ARGS cells script.json Data!A2 EXIT 0 STDOUT "\"display\": \"100\"")

# Standard input; bad lines (a misspelt key among them) are answered with
# their line numbers, the other lines still run, and the exit status is 1.
# Nothing changed: nothing saved.
file(READ "${CMAKE_CURRENT_BINARY_DIR}/script.json" _before)
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/bad.jsonl"
"${_get}
{bad
[1]
{\"command\": \"no.such\"}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"A1\", \"input\": \"=1+\"}}
{\"command\": \"cell.get\", \"args\": 3}
{\"command\": \"cell.set\", \"params\": {\"cell\": \"A1\", \"input\": \"7\"}}
${_history}
")
expect_run(ARGS exec script.json --script - INPUT bad.jsonl EXIT 1 STDOUT
  "^{\"result\":${_value}\"100\"[^\n]*}\n{\"error\":{\"code\":\"bad_script_line\",\"line\":2,\"message\":\"not JSON: [^\n]*}}\n{\"error\":{\"code\":\"bad_script_line\",\"line\":3,[^\n]*}}\n{\"error\":{\"code\":\"unknown_command\",\"line\":4,\"message\":\"unknown command `no.such`\"}}\n{\"error\":{\"code\":\"command_failed\",\"line\":5,\"message\":\"There's a problem with this formula[^\n]*}}\n{\"error\":{\"code\":\"bad_script_line\",\"line\":6,\"message\":\"\\\\\"args\\\\\" must be an object\"}}\n{\"error\":{\"code\":\"bad_script_line\",\"line\":7,\"message\":\"unknown key \\\\\"params\\\\\" [^\n]*}}\n{\"result\":{\"redo\":\\[\\],\"undo\":\\[\\]}}\n{\"saved\":false}\n$")
file(READ "${CMAKE_CURRENT_BINARY_DIR}/script.json" _after)
if(NOT _before STREQUAL _after)
  message(FATAL_ERROR "a script that changed nothing rewrote the workbook file")
endif()

# Limits: more than 10,000 lines, or a line over 1 MiB, refuse the script
# before any command runs.
string(REPEAT "${_history}\n" 10001 _long)
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/long.jsonl" "${_long}")
expect_run(ARGS exec script.json --script long.jsonl EXIT 1 STDOUT "^$" STDERR "script_too_large: the script has more than 10000 lines")
string(REPEAT "x" 1048577 _wide)
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/wide.jsonl" "${_history}\n${_wide}\n")
expect_run(ARGS exec script.json --script wide.jsonl EXIT 1 STDOUT "^$" STDERR "script_too_large: line 2 exceeds 1 MiB")

# Usage: a command and a script together, a missing script file.
expect_run(ARGS exec script.json cell.get --script steps.jsonl EXIT 2 STDERR "not both")
expect_run(ARGS exec script.json --script EXIT 2 STDERR "--script needs a file")
expect_run(ARGS exec script.json --script missing.jsonl EXIT 1 STDERR "cannot open")
