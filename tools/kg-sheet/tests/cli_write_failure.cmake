# A failed write to standard output is a failure: with stdout on a full
# device every command that prints exits 1 with a message on stderr.
foreach(args IN ITEMS "version" "parse;=1+2" "eval;=1+2" "input;42" "format;1;0.00" "functions;SUM" "--help")
  execute_process(COMMAND ${KG_TOOL} ${args} OUTPUT_FILE /dev/full
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "write_failed: cannot write to standard output")
    message(FATAL_ERROR "kg-sheet ${args} > /dev/full: exit ${rc}, stderr: ${err}")
  endif()
endforeach()

# A file that cannot be written is the same failure, whatever writes it; a
# sheet the workbook does not have is one failure too.
set(_book "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
foreach(args IN ITEMS "convert;${_book};no_such_folder/out.json" "calc;${_book};--out;no_such_folder/out.xlsx"
                      "exec;${_book};cell.set;{\"cell\":\"A1\",\"input\":\"1\"};--out;no_such_folder/out.json")
  execute_process(COMMAND ${KG_TOOL} ${args} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "write_failed: ")
    message(FATAL_ERROR "kg-sheet ${args}: exit ${rc}, stderr: ${err}")
  endif()
endforeach()
foreach(args IN ITEMS "cells;${_book};Nope!A1:A2" "chart;${_book};out.png;--sheet;Nope" "pdf;${_book};out.pdf;--sheet;Nope")
  execute_process(COMMAND ${KG_TOOL} ${args} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "no_such_sheet: no sheet named `Nope`")
    message(FATAL_ERROR "kg-sheet ${args}: exit ${rc}, stderr: ${err}")
  endif()
endforeach()
