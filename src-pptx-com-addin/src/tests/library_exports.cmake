# The add-in library lets out its COM entry points and nothing else: the
# defined dynamic symbols of kg_ppt_addin, compared with the list below.
# Run as: cmake -DLIBRARY=<path> -P library_exports.cmake
set(_expected DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer)
execute_process(COMMAND nm -D --defined-only "${LIBRARY}" OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" _lines "${_out}")
set(_found)
foreach(_line IN LISTS _lines)
  # "<address> <type> <name>"; version nodes (type A) are not symbols of ours
  if(_line MATCHES "^[0-9a-fA-F]+ ([A-Za-z]) (.+)$" AND NOT CMAKE_MATCH_1 STREQUAL "A")
    list(APPEND _found "${CMAKE_MATCH_2}")
  endif()
endforeach()
list(SORT _found)
if(NOT _found STREQUAL _expected)
  message(FATAL_ERROR "kg_ppt_addin exports [${_found}], expected [${_expected}]")
endif()
