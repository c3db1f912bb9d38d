# A failed write to standard output is a failure: with stdout on a full
# device every command that prints exits 1 with a message on stderr.
set(_engine_data ${CMAKE_CURRENT_LIST_DIR}/../../../src-pptx-com-addin/engine/tests/data)
set(_doc ${CMAKE_CURRENT_BINARY_DIR}/kg_engine_write_failure_donut.json)
execute_process(COMMAND ${KG_TOOL} default donut OUTPUT_FILE ${_doc} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kg-engine default donut: exit ${rc}")
endif()
foreach(args IN ITEMS "version" "default;donut" "get;${_doc};canvas" "check;${_doc}"
                      "svg;${_engine_data}/drawing/sample-drawing.json"
                      "build-defaults;--out;${CMAKE_CURRENT_BINARY_DIR}/kg_engine_write_failure_out" "--help")
  execute_process(COMMAND ${KG_TOOL} ${args} OUTPUT_FILE /dev/full
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "write_failed: cannot write to standard output")
    message(FATAL_ERROR "kg-engine ${args} > /dev/full: exit ${rc}, stderr: ${err}")
  endif()
endforeach()
