# kg-sheet parse of the longest operator chain a formula may hold: 4,096
# operands joined by "+" nest 4,095 levels deep on the left. The tree is
# printed on one line, so the output grows with the formula, not with the
# square of its length (indented, this chain gave over 100 MB).
string(REPEAT "+1" 4095 _chain)
set(_formula "=1${_chain}")
execute_process(COMMAND ${KG_TOOL} parse "${_formula}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "parse of a 4,096-operand chain: exit ${rc}\n${err}")
endif()
string(LENGTH "${out}" _bytes)
if(_bytes GREATER 1000000)
  message(FATAL_ERROR "parse of a 4,096-operand chain printed ${_bytes} bytes")
endif()
# (CMake's JSON reader refuses nesting this deep, so the shape is matched.)
if(NOT out MATCHES "^{\n  \"formula\": \"1\\+1\\+1[+1]*\",\n  \"tree\": {\"kind\":\"Binary\",[^\n]*}\n}\n$")
  message(FATAL_ERROR "parse of a 4,096-operand chain: unexpected output shape")
endif()
