# Runs when CTest starts (included from the test directory's CTestTestfile):
# lists a test binary's cases and registers them as batches of whole test
# suites, one process per batch. A test binary costs about half a second of
# start-up under the sanitizers, which one process per case paid two thousand
# times a run.
#
# Input variables (set by the generated include file):
#   KG_BATCH_EXE      the test binary
#   KG_BATCH_NAME     the prefix of the registered tests (the binary's name)
#   KG_BATCH_DIR      the working directory of the tests
#   KG_BATCH_CASES    a batch is closed once it holds this many cases
#   KG_BATCH_OUT      the file the add_test lines are written to
#   KG_BATCH_ENV      the ENVIRONMENT property of every batch
#   KG_BATCH_SOLO     suites whose cases run one process each: cases of many
#                     seconds (fault tables, sweeps, deep chains), which in a
#                     batch would make one test of many minutes
#   KG_BATCH_PREFIXES optional "<source file>=<prefix>" pairs (paths from the
#                     repository's root): a suite whose first case is
#                     written in that file is registered under <prefix>
#                     instead of KG_BATCH_NAME (a joined binary of several
#                     libraries' tests, kg_join_tests); a batch holds the
#                     suites of one prefix only
#
# A batch is named <binary>-<first suite> and runs with a filter of its
# suites ("A.*:B.*"); --output-on-failure prints the failing cases' names.
# -DKG_TEST_PER_CASE=ON registers one test per case instead.

set(_json_listing "${KG_BATCH_OUT}.listing.json")
set(_json_flag "")
if(KG_BATCH_PREFIXES)
  set(_json_flag "--gtest_output=json:${_json_listing}")
endif()
execute_process(
  COMMAND "${KG_BATCH_EXE}" --gtest_list_tests ${_json_flag}
  WORKING_DIRECTORY "${KG_BATCH_DIR}"
  OUTPUT_VARIABLE _listing
  ERROR_VARIABLE _errors
  RESULT_VARIABLE _rc
  TIMEOUT 120)

set(_content "")
if(NOT _rc EQUAL 0)
  # A binary that cannot list its cases fails as one test that says why.
  string(REPLACE "\n" " " _errors "${_errors}")
  string(APPEND _content
    "add_test([==[${KG_BATCH_NAME}-NOT_LISTED]==] \"${CMAKE_COMMAND}\" -E echo "
    "[==[listing the cases failed (${_rc}): ${_errors}]==])\n"
    "set_tests_properties([==[${KG_BATCH_NAME}-NOT_LISTED]==] PROPERTIES WILL_FAIL TRUE)\n")
  file(WRITE "${KG_BATCH_OUT}" "${_content}")
  return()
endif()

# The listing: "Suite." lines (a "  # TypeParam = ..." comment may follow),
# each followed by its "  Case" lines. Disabled cases do not run and are not
# counted.
string(REPLACE ";" "\\;" _listing "${_listing}")
string(REPLACE "\n" ";" _lines "${_listing}")
set(_suites "")
set(_suite "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(_suite "${CMAKE_MATCH_1}")
    list(APPEND _suites "${_suite}")
    set(_cases_${_suite} 0)
    set(_names_${_suite} "")
  elseif(_line MATCHES "^  ([^ ]+)" AND NOT _suite STREQUAL "")
    # (A failed MATCHES clears CMAKE_MATCH_1: keep the name first.)
    set(_case "${CMAKE_MATCH_1}")
    if(NOT _case MATCHES "^DISABLED_" AND NOT _suite MATCHES "(^|/)DISABLED_")
      math(EXPR _cases_${_suite} "${_cases_${_suite}} + 1")
      list(APPEND _names_${_suite} "${_case}")
    endif()
  endif()
endforeach()

# Each suite's prefix: by the file of its first case in the JSON listing
# (gtest writes a suite's "name" at six spaces' indent, a case's "file" at ten).
foreach(_suite IN LISTS _suites)
  set(_prefix_${_suite} "${KG_BATCH_NAME}")
endforeach()
if(KG_BATCH_PREFIXES)
  foreach(_pair IN LISTS KG_BATCH_PREFIXES)
    string(FIND "${_pair}" "=" _eq)
    string(SUBSTRING "${_pair}" 0 ${_eq} _source)
    math(EXPR _eq "${_eq} + 1")
    string(SUBSTRING "${_pair}" ${_eq} -1 _prefix_of_file_${_source})
  endforeach()
  # Only these lines: the listing's others hold unpaired "[", which would
  # join list elements.
  file(STRINGS "${_json_listing}" _json_lines REGEX "^      \"name\": |^          \"file\": ")
  file(REMOVE "${_json_listing}")
  set(_suite "")
  set(_split_suites "")
  foreach(_line IN LISTS _json_lines)
    if(_line MATCHES "^      \"name\": \"(.*)\",$")
      set(_suite "${CMAKE_MATCH_1}")
      set(_mapped OFF)
    elseif(_line MATCHES "^          \"file\": \"(.*)\",$" AND NOT _suite STREQUAL "")
      # The file as the compiler named it: JSON writes "/" as "\/", and the
      # path may be absolute or pass through a batch's "../": the part after
      # the last "../", then that without its first folders one by one, until
      # it is a path from the root.
      string(REPLACE "\\/" "/" _file "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "^.*\\.\\./" "" _file "${_file}")
      set(_prefix "${KG_BATCH_NAME}")
      while(NOT _file STREQUAL "")
        if(DEFINED _prefix_of_file_${_file})
          set(_prefix "${_prefix_of_file_${_file}}")
          break()
        endif()
        string(FIND "${_file}" "/" _slash)
        if(_slash EQUAL -1)
          break()
        endif()
        math(EXPR _slash "${_slash} + 1")
        string(SUBSTRING "${_file}" ${_slash} -1 _file)
      endwhile()
      if(NOT _mapped)
        set(_prefix_${_suite} "${_prefix}")
        set(_mapped ON)
      elseif(NOT _prefix STREQUAL _prefix_${_suite})
        # Two libraries' files use one suite name: the framework makes them
        # one suite, which would run under the first library's name.
        list(APPEND _split_suites "${_suite}")
      endif()
    endif()
  endforeach()
  if(_split_suites)
    list(REMOVE_DUPLICATES _split_suites)
    string(APPEND _content
      "add_test([==[${KG_BATCH_NAME}-SUITES_OF_TWO_LIBRARIES]==] \"${CMAKE_COMMAND}\" -E echo "
      "[==[suites named in the tests of two libraries of this binary (rename one): ${_split_suites}]==])\n"
      "set_tests_properties([==[${KG_BATCH_NAME}-SUITES_OF_TWO_LIBRARIES]==] PROPERTIES WILL_FAIL TRUE)\n")
  endif()
endif()

macro(_kg_add_test _test _filter)
  string(APPEND _content
    "add_test([==[${_test}]==] [==[${KG_BATCH_EXE}]==] [==[--gtest_filter=${_filter}]==])\n"
    "set_tests_properties([==[${_test}]==] PROPERTIES WORKING_DIRECTORY [==[${KG_BATCH_DIR}]==]"
    " ENVIRONMENT [==[${KG_BATCH_ENV}]==])\n")
endmacro()

set(_batch_filter "")
set(_batch_first "")
set(_batch_cases 0)
macro(_kg_close_batch)
  if(_batch_cases GREATER 0)
    string(REPLACE "/" "_" _batch_label "${_batch_first}")
    _kg_add_test("${_prefix_${_batch_first}}-${_batch_label}" "${_batch_filter}")
  endif()
  set(_batch_filter "")
  set(_batch_first "")
  set(_batch_cases 0)
endmacro()

foreach(_suite IN LISTS _suites)
  if(_cases_${_suite} EQUAL 0)
    continue()
  endif()
  string(REGEX REPLACE "^.*/" "" _bare "${_suite}")
  # (CTest reads this file under the old policies: no IN_LIST.)
  list(FIND KG_BATCH_SOLO "${_bare}" _solo_at)
  if(NOT _solo_at EQUAL -1)
    foreach(_case IN LISTS _names_${_suite})
      _kg_add_test("${_prefix_${_suite}}-${_suite}.${_case}" "${_suite}.${_case}")
    endforeach()
    continue()
  endif()
  if(NOT _batch_first STREQUAL "" AND NOT _prefix_${_suite} STREQUAL _prefix_${_batch_first})
    _kg_close_batch()
  endif()
  if(_batch_first STREQUAL "")
    set(_batch_first "${_suite}")
    set(_batch_filter "${_suite}.*")
  else()
    string(APPEND _batch_filter ":${_suite}.*")
  endif()
  math(EXPR _batch_cases "${_batch_cases} + ${_cases_${_suite}}")
  if(NOT _batch_cases LESS KG_BATCH_CASES)
    _kg_close_batch()
  endif()
endforeach()
_kg_close_batch()

file(WRITE "${KG_BATCH_OUT}" "${_content}")
