# kg_check_layers_now(README <README, from the root> ROOTS <folders...>):
# runs the ordered include-table check (KgCheckLayers.cmake) while CMake
# configures, so a source that includes a room above its own stops the
# configuration with the include named. The table's README is a configure
# dependency: editing the table checks again.
function(kg_check_layers_now)
  cmake_parse_arguments(KG "" "README" "ROOTS" ${ARGN})
  string(REPLACE ";" "," _roots "${KG_ROOTS}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DKG_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DKG_README=${KG_README}
                          -DKG_ROOTS=${_roots} -DKG_ORDERED=ON -P ${PROJECT_SOURCE_DIR}/cmake/KgCheckLayers.cmake
                  RESULT_VARIABLE _result ERROR_VARIABLE _errors OUTPUT_QUIET)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${KG_README})
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${_errors}")
  endif()
endfunction()
