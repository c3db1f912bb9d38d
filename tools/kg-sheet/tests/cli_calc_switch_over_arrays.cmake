# SWITCH over a range spills one answer per cell in a saved book recalculated
# in full: A1:A3 = 1, 2, 3, so the first two rows match a case and the third
# takes the default, and a result beside the range gives its own cell.
file(REMOVE switch.json switch.calc.json)
expect_run(ARGS new switch.json EXIT 0)
set(_steps "")
foreach(_cell A1=1 A2=2 A3=3)
  string(REPLACE "=" ";" _pair "${_cell}")
  list(GET _pair 0 _at)
  list(GET _pair 1 _value)
  string(APPEND _steps "{\"command\": \"cell.set\", \"args\": {\"cell\": \"${_at}\", \"value\": \"${_value}\"}}\n")
endforeach()
string(APPEND _steps "{\"command\": \"cell.set\", \"args\": {\"cell\": \"D1\", \"input\": \"=SWITCH(A1:A3,1,\\\"one\\\",2,\\\"two\\\",\\\"other\\\")\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"E1\", \"input\": \"=SWITCH(A1:A3,2,A1:A3*10,0)\"}}
")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/switch.jsonl" "${_steps}")
expect_run(ARGS exec switch.json --script switch.jsonl EXIT 0 STDOUT "{\"saved\":true}")
expect_run(ARGS calc switch.json --out switch.calc.json EXIT 0)
expect_run(ARGS cells switch.calc.json D1:E3 EXIT 0 STDOUT
  "\"display\": \"one\"[^$]*\"display\": \"0\"[^$]*\"display\": \"two\"[^$]*\"display\": \"20\"[^$]*\"display\": \"other\"[^$]*\"display\": \"0\"")
