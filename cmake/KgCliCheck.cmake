# expect_run(ARGS <args...> EXIT <code> [STDOUT <regex>] [STDERR <regex>] [INPUT <file>])
# Runs ${KG_TOOL} and checks its exit code and streams. Included by the tools'
# cli_test.cmake scripts, which CTest runs with -DKG_TOOL=<binary>.
function(expect_run)
  cmake_parse_arguments(E "" "EXIT;STDOUT;STDERR;INPUT" "ARGS" ${ARGN})
  if(E_INPUT)
    execute_process(COMMAND ${KG_TOOL} ${E_ARGS} INPUT_FILE ${E_INPUT}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  else()
    execute_process(COMMAND ${KG_TOOL} ${E_ARGS}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  if(NOT rc EQUAL E_EXIT)
    message(FATAL_ERROR "${KG_TOOL} ${E_ARGS}: exit ${rc}, expected ${E_EXIT}\nstdout: ${out}\nstderr: ${err}")
  endif()
  if(DEFINED E_STDOUT AND NOT out MATCHES "${E_STDOUT}")
    message(FATAL_ERROR "${KG_TOOL} ${E_ARGS}: stdout does not match '${E_STDOUT}':\n${out}")
  endif()
  if(DEFINED E_STDERR AND NOT err MATCHES "${E_STDERR}")
    message(FATAL_ERROR "${KG_TOOL} ${E_ARGS}: stderr does not match '${E_STDERR}':\n${err}")
  endif()
endfunction()

# Includes every cli_*.cmake beside the calling script (each subcommand's cases).
macro(include_more_cli_cases)
  file(GLOB _more "${CMAKE_CURRENT_LIST_DIR}/cli_*.cmake")
  foreach(_f IN LISTS _more)
    if(NOT _f STREQUAL CMAKE_CURRENT_LIST_FILE)
      include(${_f})
    endif()
  endforeach()
endmacro()
