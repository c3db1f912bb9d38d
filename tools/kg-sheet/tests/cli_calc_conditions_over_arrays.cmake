# IFERROR and IFS over ranges spill one answer per cell in a saved book
# recalculated in full: A1:A3 = 1, 2, 3 and B1:B3 = 0, 2, 1, so the division
# fails in the first row only and the condition holds from the second.
file(REMOVE conditions.json conditions.calc.json)
expect_run(ARGS new conditions.json EXIT 0)
set(_steps "")
foreach(_cell A1=1 A2=2 A3=3 B1=0 B2=2 B3=1)
  string(REPLACE "=" ";" _pair "${_cell}")
  list(GET _pair 0 _at)
  list(GET _pair 1 _value)
  string(APPEND _steps "{\"command\": \"cell.set\", \"args\": {\"cell\": \"${_at}\", \"value\": \"${_value}\"}}\n")
endforeach()
string(APPEND _steps "{\"command\": \"cell.set\", \"args\": {\"cell\": \"D1\", \"input\": \"=IFERROR(A1:A3/B1:B3,0)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"E1\", \"input\": \"=IFS(A1:A3>1,\\\"big\\\",TRUE,\\\"small\\\")\"}}
")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/conditions.jsonl" "${_steps}")
expect_run(ARGS exec conditions.json --script conditions.jsonl EXIT 0 STDOUT "{\"saved\":true}")
expect_run(ARGS calc conditions.json --out conditions.calc.json EXIT 0)
expect_run(ARGS cells conditions.calc.json D1:E3 EXIT 0 STDOUT
  "\"display\": \"0\"[^$]*\"display\": \"small\"[^$]*\"display\": \"1\"[^$]*\"display\": \"big\"[^$]*\"display\": \"3\"[^$]*\"display\": \"big\"")
