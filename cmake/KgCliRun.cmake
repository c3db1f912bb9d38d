# Runs one file of command-line cases: cmake -DKG_TOOL=<binary> -DKG_CASES=<file> -P KgCliRun.cmake
# The cases run in a folder of their own, named for the file; it is emptied
# first, so a case meets only the files it makes (a command that refuses to
# overwrite a file would otherwise fail on the second run).
# A script run by -P sets no policies: the cases split texts into lists whose
# empty elements count ("id_only;" is two elements), as a project's lists
# do, and a case file's own policy settings stay within it.
cmake_policy(SET CMP0007 NEW)
cmake_policy(SET CMP0011 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/KgCliCheck.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KgSoffice.cmake)
# -DKG_UNSYMBOLIZED=ON (kg_cli_tests' SUPPRESSED_LEAKS): the tool's runs end
# with leaks that its leak suppressions match by library. The leak checker
# matches a leak's frames one by one, and the first frame (the allocator's,
# in the sanitizer's own library) is not in a suppressed library: to read its
# function name the symbolizer loads the line tables of the program and of
# every library it has loaded, a third of a short run's time and 75 MB. The
# match by library needs no symbols, so these cases run with symbolize=0.
# A sanitizer report then names each frame by its file and offset;
# expect_run() looks them up when it shows a failed run's errors, and a
# symbolize= setting already in ASAN_OPTIONS (symbolize=1 to see every
# report with its symbols) is left alone.
if(KG_UNSYMBOLIZED AND NOT "$ENV{ASAN_OPTIONS}" MATCHES "(^|:)symbolize=")
  if("$ENV{ASAN_OPTIONS}" STREQUAL "")
    set(ENV{ASAN_OPTIONS} "symbolize=0")
  else()
    set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:symbolize=0")
  endif()
endif()
get_filename_component(_kg_case_name "${KG_CASES}" NAME_WE)
get_filename_component(_kg_here "${CMAKE_CURRENT_BINARY_DIR}" NAME)
if(_kg_here STREQUAL _kg_case_name)
  file(GLOB _kg_left LIST_DIRECTORIES true "${CMAKE_CURRENT_BINARY_DIR}/*" "${CMAKE_CURRENT_BINARY_DIR}/.*")
  if(_kg_left)
    file(REMOVE_RECURSE ${_kg_left})
  endif()
endif()
include(${KG_CASES})
