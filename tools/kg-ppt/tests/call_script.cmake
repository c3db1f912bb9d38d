# Helpers of the scripts that drive the automation object through
# `kg-ppt call` on one deck, named by KG_CALL_DECK before the include.

# call(<var> <op> <request>): kg-ppt call, which must succeed; the reply in <var>.
function(call var op request)
  execute_process(COMMAND ${KG_TOOL} call ${KG_CALL_DECK} ${op} "${request}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kg-ppt call ${op} ${request}: exit ${rc}\n${out}\n${err}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

function(expect_equal what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what}: ${actual}, expected ${expected}")
  endif()
endfunction()
