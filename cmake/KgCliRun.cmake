# Runs one file of command-line cases: cmake -DKG_TOOL=<binary> -DKG_CASES=<file> -P KgCliRun.cmake
include(${CMAKE_CURRENT_LIST_DIR}/KgCliCheck.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KgSoffice.cmake)
include(${KG_CASES})
