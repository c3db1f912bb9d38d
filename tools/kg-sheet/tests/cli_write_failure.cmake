# A failed write to standard output is a failure: with stdout on a full
# device every command that prints exits 1 with a message on stderr.
foreach(args IN ITEMS "version" "parse;=1+2" "eval;=1+2" "input;42" "format;1;0.00" "functions;SUM" "--help")
  execute_process(COMMAND ${KG_TOOL} ${args} OUTPUT_FILE /dev/full
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "write_failed: cannot write to standard output")
    message(FATAL_ERROR "kg-sheet ${args} > /dev/full: exit ${rc}, stderr: ${err}")
  endif()
endforeach()
