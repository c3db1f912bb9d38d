# Runs one file of command-line cases: cmake -DKG_TOOL=<binary> -DKG_CASES=<file> -P KgCliRun.cmake
# The cases run in a folder of their own, named for the file; it is emptied
# first, so a case meets only the files it makes (a command that refuses to
# overwrite a file would otherwise fail on the second run).
include(${CMAKE_CURRENT_LIST_DIR}/KgCliCheck.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KgSoffice.cmake)
get_filename_component(_kg_case_name "${KG_CASES}" NAME_WE)
get_filename_component(_kg_here "${CMAKE_CURRENT_BINARY_DIR}" NAME)
if(_kg_here STREQUAL _kg_case_name)
  file(GLOB _kg_left LIST_DIRECTORIES true "${CMAKE_CURRENT_BINARY_DIR}/*" "${CMAKE_CURRENT_BINARY_DIR}/.*")
  if(_kg_left)
    file(REMOVE_RECURSE ${_kg_left})
  endif()
endif()
include(${KG_CASES})
