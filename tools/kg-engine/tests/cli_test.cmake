# Runs kg-engine and checks its exit codes and streams.
# Called by CTest with -DKG_ENGINE=<binary> -DDATA_DIR=<folder>.

function(expect_run)
  cmake_parse_arguments(E "" "EXIT;STDOUT;STDERR;INPUT" "ARGS" ${ARGN})
  if(E_INPUT)
    execute_process(COMMAND ${KG_ENGINE} ${E_ARGS} INPUT_FILE ${E_INPUT}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  else()
    execute_process(COMMAND ${KG_ENGINE} ${E_ARGS}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  if(NOT rc EQUAL E_EXIT)
    message(FATAL_ERROR "kg-engine ${E_ARGS}: exit ${rc}, expected ${E_EXIT}\nstdout: ${out}\nstderr: ${err}")
  endif()
  if(DEFINED E_STDOUT AND NOT out MATCHES "${E_STDOUT}")
    message(FATAL_ERROR "kg-engine ${E_ARGS}: stdout does not match '${E_STDOUT}':\n${out}")
  endif()
  if(DEFINED E_STDERR AND NOT err MATCHES "${E_STDERR}")
    message(FATAL_ERROR "kg-engine ${E_ARGS}: stderr does not match '${E_STDERR}':\n${err}")
  endif()
endfunction()

expect_run(ARGS --help EXIT 0 STDOUT "usage: kg-engine")
expect_run(ARGS version EXIT 0 STDOUT "\"generator\": \"kg-pptx-engine\"")
expect_run(EXIT 2 STDERR "missing command")
expect_run(ARGS no-such-command EXIT 2 STDERR "unknown command 'no-such-command'")

# Extra cases added by later subcommands go in files beside this one.
file(GLOB _more "${CMAKE_CURRENT_LIST_DIR}/cli_*.cmake")
foreach(_f IN LISTS _more)
  if(NOT _f STREQUAL CMAKE_CURRENT_LIST_FILE)
    include(${_f})
  endif()
endforeach()
