# kg_component(NAME <target> [SOURCE_DIRS <subfolders...>] [NO_TESTS]
#              [TEST_GROUPS <groups...>] [DEPS <targets...>] [TEST_DEPS <targets...>]
#              [SHARED EXPORTS <version script>])
#
# Declares a static library of the component in the current folder; with
# SHARED, a shared library exporting what the version script EXPORTS lets
# out (a service that holds one state per process -- the COM stand-in's
# error objects, the message loop -- is shared by the programs and the
# add-in library they load, as the system's own libraries are). Every
# header is included by its path from the repository root
# ("src-pptx-com-addin/engine/axis/axis_scale.h", "components/core/value.h"),
# so one include path names one file; the check include_paths_from_root keeps
# it so.
#
# Sources: without SOURCE_DIRS, every .cpp below the folder except tests/
# and the folders of platforms other than KG_PLATFORM (linux/, windows/);
# with SOURCE_DIRS, every .cpp below the listed subfolders only, so one folder
# can hold several libraries (each kg_component call naming its own subfolders).
#
# Tests: the library's test files link into one binary, <target>_tests,
# registered with CTest in batches of suites (kg_register_gtests; a filter
# runs any selection directly, e.g. <target>_tests --gtest_filter='Axis*'). Test files form groups by their
# names: tests/<group>_*.cpp or tests/<group>.cpp. A group is named
# after the longest source subfolder its file name starts with
# (level_lines_arrows_test.cpp -> level_lines); a file that starts with no
# subfolder name gives the part before its first "_". A library takes the
# groups in TEST_GROUPS; by default every group when SOURCE_DIRS is not given,
# else the groups named after its SOURCE_DIRS. Configuring fails when a test
# file in tests/ is taken by no library of the folder. Files in tests/data/ are
# reachable through the KG_TEST_DATA_DIR macro (a const char* expression, see
# kg_test_data_dir.h). NO_TESTS: the library takes no test group; the folder's
# tests go to one binary of all its libraries (kg_folder_tests).
function(kg_component)
  cmake_parse_arguments(KG "NO_TESTS;SHARED" "NAME;EXPORTS" "SOURCE_DIRS;TEST_GROUPS;DEPS;TEST_DEPS" ${ARGN})
  if(KG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kg_component(${KG_NAME}): unknown arguments ${KG_UNPARSED_ARGUMENTS}")
  endif()
  set(_here "${CMAKE_CURRENT_SOURCE_DIR}")

  if(KG_SOURCE_DIRS)
    set(_globs "")
    foreach(_d IN LISTS KG_SOURCE_DIRS)
      if(NOT IS_DIRECTORY "${_here}/${_d}")
        message(FATAL_ERROR "kg_component(${KG_NAME}): SOURCE_DIRS names ${_d}, which is not a folder of ${_here}")
      endif()
      list(APPEND _globs "${_here}/${_d}/*.cpp")
    endforeach()
  else()
    set(_globs "${_here}/*.cpp")
  endif()
  file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${_globs})
  # Test sources stay out of the library; the filter looks only at the path
  # below this folder, so a checkout under some ".../tests/..." still builds.
  # A folder named after a platform (linux/, windows/) holds that platform's
  # implementation of the folder's interfaces: only the one KG_PLATFORM
  # names is built.
  set(_other_platforms ${KG_PLATFORMS})
  list(REMOVE_ITEM _other_platforms "${KG_PLATFORM}")
  list(JOIN _other_platforms "|" _other_platforms)
  set(_srcs "")
  foreach(_f IN LISTS _found)
    file(RELATIVE_PATH _rel "${_here}" "${_f}")
    if(NOT _rel MATCHES "(^|/)tests/" AND NOT _rel MATCHES "(^|/)(${_other_platforms})/")
      list(APPEND _srcs "${_f}")
    endif()
  endforeach()
  if(NOT _srcs)
    # A component whose first sources are still to come.
    # Written only when missing or changed (file(CONFIGURE)): a reconfigure
    # that changes nothing must not touch it, or the library and every
    # program linking it would be rebuilt.
    set(_srcs "${CMAKE_CURRENT_BINARY_DIR}/${KG_NAME}_empty.cpp")
    file(CONFIGURE OUTPUT "${_srcs}" CONTENT "// no sources yet\n")
  endif()
  if(KG_SHARED)
    if(NOT KG_EXPORTS)
      message(FATAL_ERROR "kg_component(${KG_NAME}): SHARED needs EXPORTS (a version script)")
    endif()
    add_library(${KG_NAME} SHARED)
    target_link_options(${KG_NAME} PRIVATE "-Wl,--version-script=${_here}/${KG_EXPORTS}" ${KG_SHARED_NO_UNDEFINED})
    set_property(TARGET ${KG_NAME} APPEND PROPERTY LINK_DEPENDS "${_here}/${KG_EXPORTS}")
  else()
    add_library(${KG_NAME} STATIC)
  endif()
  get_property(_joined_lib GLOBAL PROPERTY KG_JOINED_LIBRARY_OF_${KG_NAME})
  if(_joined_lib AND NOT KG_SHARED)
    # Its code compiles in the batches of a joined library (kg_joined_library);
    # the library keeps its sources (for the library check and editors) and
    # its DEPS, and brings the joined library's objects to whatever links it.
    target_sources(${KG_NAME} PRIVATE ${_srcs})
    set_source_files_properties(${_srcs} PROPERTIES HEADER_FILE_ONLY ON)
    set_property(GLOBAL PROPERTY KG_JOINED_FILES_OF_${KG_NAME} ${_srcs})
    set_property(GLOBAL APPEND PROPERTY KG_JOINED_${_joined_lib}_DEPS ${KG_DEPS})
    target_link_libraries(${KG_NAME} PUBLIC ${_joined_lib})
  else()
    kg_add_sources(${KG_NAME} ${_srcs})
    kg_library_pch(${KG_NAME})
  endif()
  target_include_directories(${KG_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${KG_NAME} PUBLIC ${KG_DEPS})

  if(KG_TESTS AND NOT KG_NO_TESTS AND IS_DIRECTORY "${_here}/tests")
    _kg_test_groups("${_here}" _groups)
    set(_owned "")
    if(KG_TEST_GROUPS)
      set(_owned ${KG_TEST_GROUPS})
    elseif(KG_SOURCE_DIRS)
      # A group belongs to the library when its subfolder is one of the
      # library's source subfolders or lies below one.
      foreach(_g IN LISTS _groups)
        foreach(_d IN LISTS KG_SOURCE_DIRS)
          if(_kg_group_dir_${_g} STREQUAL _d OR _kg_group_dir_${_g} MATCHES "^${_d}/")
            list(APPEND _owned "${_g}")
          endif()
        endforeach()
      endforeach()
    else()
      set(_owned ${_groups})
    endif()
    list(REMOVE_DUPLICATES _owned)
    set(_test_files "")
    foreach(_g IN LISTS _owned)
      if(NOT _g IN_LIST _groups)
        message(FATAL_ERROR "kg_component(${KG_NAME}): no test file in ${_here}/tests forms the group ${_g}")
      endif()
      list(APPEND _test_files ${_kg_group_files_${_g}})
    endforeach()
    if(_test_files)
      # One test binary per library: one link instead of one per group, and
      # batches that span the groups. CTest still lists every case.
      _kg_joined_binary("${_here}" _joined)
      if(_joined)
        _kg_join_library_tests(${_joined} ${KG_NAME} "${KG_TEST_DEPS}" "${_here}" ${_test_files})
      else()
        _kg_test_binary(${KG_NAME}_tests ${KG_NAME} "${KG_TEST_DEPS}" "${_here}" ${_test_files})
      endif()
      set_property(DIRECTORY APPEND PROPERTY KG_CLAIMED_TESTS ${_test_files})
    endif()
    get_property(_checking DIRECTORY PROPERTY KG_CLAIM_CHECK)
    if(NOT _checking)
      set_property(DIRECTORY PROPERTY KG_CLAIM_CHECK ON)
      # A deferred call reads its arguments when it runs: pass the path
      # as a literal.
      cmake_language(EVAL CODE "cmake_language(DEFER CALL _kg_check_tests_claimed [[${_here}]])")
    endif()
  endif()
endfunction()

# kg_folder_tests(<binary> <targets...>): every test file of the current
# folder's tests/ in one binary linking <targets>, for a folder whose libraries
# are layers of one component (kg_component ... NO_TESTS): one link instead of
# one per layer, and the tests may drive any layer.
function(kg_folder_tests bin)
  if(NOT KG_TESTS)
    return()
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  _kg_test_binary(${bin} "${ARGN}" "" "${CMAKE_CURRENT_SOURCE_DIR}" ${_tests})
endfunction()

# kg_layer_tests(<binary> LIBS <targets...> GROUPS <groups...> [TEST_DEPS <targets...>]):
# the test files of the named groups of the current folder's tests/ in one
# binary linking <targets>, for a folder whose layers are libraries of their
# own (kg_component ... NO_TESTS) beside libraries with their own tests: one
# link instead of one per layer, and the tests may drive any of the layers.
function(kg_layer_tests bin)
  cmake_parse_arguments(KG "" "" "LIBS;GROUPS;TEST_DEPS" ${ARGN})
  if(KG_UNPARSED_ARGUMENTS OR NOT KG_LIBS OR NOT KG_GROUPS)
    message(FATAL_ERROR "kg_layer_tests(${bin}): needs LIBS and GROUPS (unknown: ${KG_UNPARSED_ARGUMENTS})")
  endif()
  if(NOT KG_TESTS)
    return()
  endif()
  set(_here "${CMAKE_CURRENT_SOURCE_DIR}")
  _kg_test_groups("${_here}" _groups)
  set(_test_files "")
  foreach(_g IN LISTS KG_GROUPS)
    if(NOT _g IN_LIST _groups)
      message(FATAL_ERROR "kg_layer_tests(${bin}): no test file in ${_here}/tests forms the group ${_g}")
    endif()
    list(APPEND _test_files ${_kg_group_files_${_g}})
  endforeach()
  _kg_test_binary(${bin} "${KG_LIBS}" "${KG_TEST_DEPS}" "${_here}" ${_test_files})
  set_property(DIRECTORY APPEND PROPERTY KG_CLAIMED_TESTS ${_test_files})
  get_property(_checking DIRECTORY PROPERTY KG_CLAIM_CHECK)
  if(NOT _checking)
    set_property(DIRECTORY PROPERTY KG_CLAIM_CHECK ON)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _kg_check_tests_claimed [[${_here}]])")
  endif()
endfunction()

# _kg_test_groups(<folder> <out>): the test groups of <folder>/tests. Sets
# <out> to the group names and, in the caller's scope, _kg_group_files_<g>
# (the group's files) and _kg_group_dir_<g> (its source subfolder, or empty).
function(_kg_test_groups here out)
  # Every source subfolder, as the prefix a test file name starts with:
  # "level_lines" for level_lines/, "cmd_fill" for cmd/fill/.
  file(GLOB_RECURSE _dirs LIST_DIRECTORIES true "${here}/*")
  set(_prefixes "")
  foreach(_d IN LISTS _dirs)
    if(IS_DIRECTORY "${_d}")
      file(RELATIVE_PATH _rel "${here}" "${_d}")
      if(NOT _rel MATCHES "(^|/)(tests|data)(/|$)")
        string(REPLACE "/" "_" _p "${_rel}")
        list(APPEND _prefixes "${_p}")
        set(_dir_of_${_p} "${_rel}")
      endif()
    endif()
  endforeach()

  file(GLOB _tests CONFIGURE_DEPENDS "${here}/tests/*.cpp")
  set(_groups "")
  foreach(_t IN LISTS _tests)
    get_filename_component(_n "${_t}" NAME_WE)
    set(_g "")
    set(_dir "")
    foreach(_p IN LISTS _prefixes)
      string(LENGTH "${_p}" _len)
      string(LENGTH "${_g}" _glen)
      string(LENGTH "${_n}" _nlen)
      if(_len GREATER _nlen)
        continue()  # a subfolder name longer than the file name
      endif()
      string(SUBSTRING "${_n}_" 0 ${_len} _head)
      string(SUBSTRING "${_n}_" ${_len} 1 _sep)
      if(_head STREQUAL _p AND _sep STREQUAL "_" AND _len GREATER _glen)
        set(_g "${_p}")
        set(_dir "${_dir_of_${_p}}")
      endif()
    endforeach()
    if(NOT _g)
      string(REGEX REPLACE "_.*$" "" _g "${_n}")
    endif()
    list(APPEND _groups "${_g}")
    list(APPEND _files_${_g} "${_t}")
    set(_kg_group_dir_${_g} "${_dir}" PARENT_SCOPE)
  endforeach()
  list(REMOVE_DUPLICATES _groups)
  foreach(_g IN LISTS _groups)
    set(_kg_group_files_${_g} "${_files_${_g}}" PARENT_SCOPE)
  endforeach()
  set(${out} "${_groups}" PARENT_SCOPE)
endfunction()

# kg_test_data_dir(<binary> <folder>): the folder KG_TEST_DATA_DIR names for
# one test binary, compiled into a small generated file of its own (the only
# object that carries the checkout's path, so the test files themselves hit
# the compiler cache from any clone); the binary's files include
# kg_test_data_dir.h, or are given it by the precompiled header.
function(kg_test_data_dir bin folder)
  set(_dir_src "${CMAKE_CURRENT_BINARY_DIR}/${bin}_data_dir.cpp")
  file(CONFIGURE OUTPUT "${_dir_src}" CONTENT
"// Generated by kg_test_data_dir(); do not edit.
namespace kg::test_support {
const char* data_dir() { return \"${folder}\"; }
}  // namespace kg::test_support
")
  target_sources(${bin} PRIVATE "${_dir_src}")
  set_source_files_properties("${_dir_src}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  target_include_directories(${bin} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()

# kg_join_tests(<binary> <folders...>): the tests of every kg_component
# declared below the given folders after this call go into one binary, for
# libraries whose small test binaries each pay for the same headers and
# templates (the command modules, the platform services): a few batches of
# many files instead of one or more per library, and one link. Each library's
# test files, groups and TEST_DEPS stay as kg_component takes them; the
# binary links every such library and its TEST_DEPS. KG_TEST_DATA_DIR still
# names the tests/data folder beside each file: each file is preceded in its
# batch by its own definition. CTest names the tests as each library's own
# binary would (<library>_tests-<suite>, KG_BATCH_PREFIXES), so they run by
# the same names as before; the binary itself runs any selection
# (--gtest_filter).
function(kg_join_tests bin)
  if(NOT KG_TESTS)
    return()
  endif()
  foreach(_f IN LISTS ARGN)
    get_filename_component(_abs "${_f}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY KG_JOINED_TEST_ROOTS "${_abs}")
    set_property(GLOBAL PROPERTY KG_JOINED_TEST_BINARY_OF_${_abs} ${bin})
  endforeach()
  set_property(GLOBAL PROPERTY KG_JOINED_${bin}_COUNT 0)
  # The binary is made at the end of this folder, when the libraries below it
  # have been declared.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _kg_make_joined_tests [[${bin}]])")
endfunction()

# kg_joined_library(<target> BATCH <libraries...> [BATCH <libraries...>]...)
# The code of small libraries that include the same heavy headers (the
# command modules: the engine's headers and the templates they instantiate
# were most of each module's compile) compiles in one static library
# <target>, one unity batch per BATCH: the headers are read and their inline
# and template code generated once per batch instead of once per library.
# Each library named is still declared by its own kg_component (below this
# folder, after this call) with its sources, DEPS, tests and group; it
# compiles nothing itself and links <target>, which links every member's
# DEPS. A library's files never split across batches, so the file-local
# names of the libraries of one BATCH must differ. The library check
# (kg_check_library_deps) looks through <target>: each member keeps exactly
# the links and includes it lists.
function(kg_joined_library target)
  set(_batch -1)
  foreach(_arg IN LISTS ARGN)
    if(_arg STREQUAL "BATCH")
      math(EXPR _batch "${_batch} + 1")
      set_property(GLOBAL PROPERTY KG_JOINED_${target}_BATCH_${_batch} "")
      continue()
    endif()
    if(_batch LESS 0)
      message(FATAL_ERROR "kg_joined_library(${target}): ${_arg} before the first BATCH")
    endif()
    set_property(GLOBAL PROPERTY KG_JOINED_LIBRARY_OF_${_arg} ${target})
    set_property(GLOBAL APPEND PROPERTY KG_JOINED_${target}_BATCH_${_batch} ${_arg})
  endforeach()
  if(_batch LESS 0)
    message(FATAL_ERROR "kg_joined_library(${target}): no BATCH")
  endif()
  set_property(GLOBAL PROPERTY KG_JOINED_${target}_BATCHES ${_batch})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _kg_make_joined_library [[${target}]])")
endfunction()

function(_kg_make_joined_library target)
  add_library(${target} STATIC)
  set_property(TARGET ${target} PROPERTY KG_JOINED_OBJECTS ON)
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/kg_unity/${target}")
  get_property(_last GLOBAL PROPERTY KG_JOINED_${target}_BATCHES)
  foreach(_b RANGE ${_last})
    get_property(_libs GLOBAL PROPERTY KG_JOINED_${target}_BATCH_${_b})
    set(_files "")
    foreach(_lib IN LISTS _libs)
      get_property(_declared GLOBAL PROPERTY KG_JOINED_FILES_OF_${_lib} SET)
      if(NOT _declared)
        message(FATAL_ERROR "kg_joined_library(${target}): ${_lib} was not declared by a kg_component below this folder")
      endif()
      get_property(_f GLOBAL PROPERTY KG_JOINED_FILES_OF_${_lib})
      list(SORT _f)
      list(APPEND _files ${_f})
    endforeach()
    if(KG_UNITY)
      set(_batch "")
      foreach(_f IN LISTS _files)
        file(RELATIVE_PATH _rel "${_dir}" "${_f}")
        string(APPEND _batch "#include \"${_rel}\"\n")
      endforeach()
      _kg_write_batch("${_dir}/batch_${_b}.cpp" "${_batch}")
      target_sources(${target} PRIVATE "${_dir}/batch_${_b}.cpp")
    else()
      # Each file through a one-line file of its own: a member marks its
      # sources as compiled elsewhere (HEADER_FILE_ONLY), which in the
      # member's folder would keep them out of this library too.
      set(_i 0)
      foreach(_f IN LISTS _files)
        file(RELATIVE_PATH _rel "${_dir}" "${_f}")
        _kg_write_batch("${_dir}/alone_${_b}_${_i}.cpp" "#include \"${_rel}\"\n")
        target_sources(${target} PRIVATE "${_dir}/alone_${_b}_${_i}.cpp")
        math(EXPR _i "${_i} + 1")
      endforeach()
    endif()
  endforeach()
  get_property(_deps GLOBAL PROPERTY KG_JOINED_${target}_DEPS)
  list(REMOVE_DUPLICATES _deps)
  # Members that are layers list the layers below them; those links stay
  # the members' own (the joined library holds their code already), so the
  # link graph keeps its layers and has no loop through <target>.
  foreach(_b RANGE ${_last})
    get_property(_libs GLOBAL PROPERTY KG_JOINED_${target}_BATCH_${_b})
    list(REMOVE_ITEM _deps ${_libs})
    # What a member puts on its own include path (the header folder of data
    # it embeds) its code, compiled here, needs too.
    foreach(_lib IN LISTS _libs)
      target_include_directories(${target} PRIVATE "$<TARGET_PROPERTY:${_lib},INTERFACE_INCLUDE_DIRECTORIES>")
    endforeach()
  endforeach()
  kg_library_pch(${target})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${_deps})
endfunction()

# _kg_joined_binary(<folder> <out>): the binary of kg_join_tests that takes
# the tests of <folder>, or empty.
function(_kg_joined_binary here out)
  set(${out} "" PARENT_SCOPE)
  get_property(_roots GLOBAL PROPERTY KG_JOINED_TEST_ROOTS)
  foreach(_r IN LISTS _roots)
    string(FIND "${here}/" "${_r}/" _at)
    if(_at EQUAL 0)
      get_property(_bin GLOBAL PROPERTY KG_JOINED_TEST_BINARY_OF_${_r})
      set(${out} "${_bin}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# A library's tests taken into a joined binary: its files, its folder (for
# the data folder), the libraries to link and the name of its tests.
function(_kg_join_library_tests bin lib test_deps here)
  get_property(_i GLOBAL PROPERTY KG_JOINED_${bin}_COUNT)
  set_property(GLOBAL PROPERTY KG_JOINED_${bin}_FILES_${_i} ${ARGN})
  set_property(GLOBAL PROPERTY KG_JOINED_${bin}_DIR_${_i} "${here}")
  set_property(GLOBAL PROPERTY KG_JOINED_${bin}_NAME_${_i} "${lib}_tests")
  set_property(GLOBAL APPEND PROPERTY KG_JOINED_${bin}_LIBS ${lib} ${test_deps})
  math(EXPR _i "${_i} + 1")
  set_property(GLOBAL PROPERTY KG_JOINED_${bin}_COUNT ${_i})
endfunction()

function(_kg_make_joined_tests bin)
  get_property(_count GLOBAL PROPERTY KG_JOINED_${bin}_COUNT)
  if(_count EQUAL 0)
    message(FATAL_ERROR "kg_join_tests(${bin}): no library below its folders has tests")
  endif()
  get_property(_libs GLOBAL PROPERTY KG_JOINED_${bin}_LIBS)
  list(REMOVE_DUPLICATES _libs)
  set(_files "")
  set(_dirs "")
  set(_prefixes "")
  math(EXPR _last "${_count} - 1")
  foreach(_i RANGE ${_last})
    get_property(_t GLOBAL PROPERTY KG_JOINED_${bin}_FILES_${_i})
    get_property(_d GLOBAL PROPERTY KG_JOINED_${bin}_DIR_${_i})
    get_property(_name GLOBAL PROPERTY KG_JOINED_${bin}_NAME_${_i})
    set_source_files_properties(${_t} PROPERTIES KG_UNITY_PRELUDE
      "#undef KG_TEST_DATA_DIR\n#define KG_TEST_DATA_DIR (::kg::test_support::data_dir_at(${_i}))\n")
    foreach(_f IN LISTS _t)
      file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${_f}")
      list(APPEND _prefixes "${_rel}=${_name}")
    endforeach()
    list(APPEND _files ${_t})
    string(APPEND _dirs "    \"${_d}/tests/data\",\n")
  endforeach()
  set(_dir_src "${CMAKE_CURRENT_BINARY_DIR}/${bin}_data_dir.cpp")
  file(CONFIGURE OUTPUT "${_dir_src}" CONTENT
"// Generated by kg_join_tests(); do not edit.
namespace kg::test_support {
const char* data_dir_at(int folder) {
  static const char* const dirs[] = {
${_dirs}  };
  return dirs[folder];
}
}  // namespace kg::test_support
")
  _kg_test_binary(${bin} "${_libs}" "" "" ${_files})
  set_property(TARGET ${bin} PROPERTY KG_TEST_PREFIXES "${_prefixes}")
  target_sources(${bin} PRIVATE "${_dir_src}")
  set_source_files_properties("${_dir_src}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# _kg_test_binary(<binary> <library> <test deps> <folder> <files...>): <folder>
# empty when the files name their data folders themselves (kg_join_tests).
function(_kg_test_binary bin lib test_deps here)
  # Test files compile in unity batches like the libraries (their template
  # code -- the test framework's macros, the JSON library -- is generated once
  # per batch instead of once per file), so their file-local helper names must
  # differ within a binary; the precompiled test headers take the parsing.
  add_executable(${bin})
  kg_add_sources(${bin} ${ARGN})
  _kg_test_pch(${bin})
  _kg_test_start_cost(${bin})
  target_link_libraries(${bin} PRIVATE ${lib} ${test_deps}
                        GTest::gtest GTest::gmock GTest::gtest_main)
  if(here)
    kg_test_data_dir(${bin} "${here}/tests/data")
  else()
    target_include_directories(${bin} PRIVATE "${PROJECT_SOURCE_DIR}")
  endif()
  # KG_TEST_DATA_DIR and the JSON printer for every test file: the
  # precompiled header carries them; without one they are force-included. (Force-included before the precompiled
  # header, it would keep the compiler from using that at all: a precompiled
  # header counts only before the first declaration.)
  if(NOT KG_PCH)
    target_compile_options(${bin} PRIVATE "SHELL:-include cmake/kg_test_data_dir.h"
                                          "SHELL:-include cmake/kg_test_printers.h")
  endif()
  kg_register_gtests(${bin})
endfunction()

option(KG_TEST_PER_CASE "Register every test case as its own CTest test (one process each) instead of batches of suites" OFF)
set(KG_TEST_BATCH_CASES 12 CACHE STRING "Cases a CTest batch of a test binary holds at least")
# Suites of long cases (many seconds each under the sanitizers): each case
# stays its own test, so no batch runs for minutes and the two-core run
# keeps both cores busy to its end.
set(KG_TEST_SOLO_SUITES
  EditRoadFaults RedrawChart InsertChart RecalcDepth FiniteLayoutOfDefaultDocument
  PptxHostile ScatterDetails BuildAnnotationKinds EvalDepth)

# kg_register_gtests(<binary>): registers a test binary's cases with CTest
# when CTest starts (the binary lists them). By default consecutive test
# suites form batches of at least KG_TEST_BATCH_CASES cases, each one
# process named <binary>-<first suite>: a sanitized binary's start-up costs
# about half a second, more than most cases. With KG_TEST_PER_CASE every case
# is its own test, for `ctest -R Suite.Case`; either way
# `<binary> --gtest_filter=...` runs any selection directly.
function(kg_register_gtests bin)
  if(KG_TEST_PER_CASE)
    gtest_discover_tests(${bin} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "TZ=UTC;LC_ALL=C")
    return()
  endif()
  set(_out "${CMAKE_CURRENT_BINARY_DIR}/${bin}_batches.cmake")
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${bin}_batches_include.cmake")
  set(_script "${PROJECT_SOURCE_DIR}/cmake/KgTestBatches.cmake")
  file(GENERATE OUTPUT "${_include}" CONTENT
"if(EXISTS \"$<TARGET_FILE:${bin}>\")
  if(NOT EXISTS \"${_out}\" OR
     NOT \"${_out}\" IS_NEWER_THAN \"$<TARGET_FILE:${bin}>\" OR
     NOT \"${_out}\" IS_NEWER_THAN \"${_script}\" OR
     NOT \"${_out}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    set(KG_BATCH_EXE \"$<TARGET_FILE:${bin}>\")
    set(KG_BATCH_NAME \"${bin}\")
    set(KG_BATCH_DIR \"${CMAKE_CURRENT_BINARY_DIR}\")
    set(KG_BATCH_CASES ${KG_TEST_BATCH_CASES})
    set(KG_BATCH_OUT \"${_out}\")
    set(KG_BATCH_ENV \"TZ=UTC;LC_ALL=C\")
    set(KG_BATCH_SOLO \"${KG_TEST_SOLO_SUITES}\")
    set(KG_BATCH_PREFIXES \"$<TARGET_PROPERTY:${bin},KG_TEST_PREFIXES>\")
    include(\"${_script}\")
  endif()
  include(\"${_out}\")
else()
  add_test(${bin}_NOT_BUILT ${bin}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()

# CTest starts a test binary once per case, so its start-up cost counts a
# thousand times. A position-independent binary makes the loader apply one
# relocation per pointer in its data before main (millions under the
# sanitizers: every check site has a record), touching every data page; a
# fixed-address binary has them resolved at link time.
function(_kg_test_start_cost target)
  target_link_options(${target} PRIVATE -no-pie)
  _kg_test_code_checks(${target})
endfunction()

# The test code itself compiles without the sanitizers' checks: what it
# tests -- every library and program -- keeps them, and its accesses are
# checked whatever the caller, so a test handing a library a short buffer
# still stops. Instrumenting the tests' own code (fixtures, assertions, the
# test framework's templates) took a quarter of their compile time, half of
# the whole build's. The binaries still link the sanitizers' run-time
# libraries. Inline and template code a test instantiates may be taken from
# the test's unchecked copy; the fuzz build keeps every check.
function(_kg_test_code_checks target)
  if(KG_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()


# Precompiled headers for the test binaries: the test framework (not gmock,
# which no test uses: every compilation maps the whole header), the JSON
# library, its printer for failed checks and the large standard headers, compiled once (in kg_test_pch) and
# reused by every test binary.
option(KG_PCH "Precompile the common headers of libraries, programs and test binaries" ON)
function(_kg_test_pch bin)
  if(NOT KG_PCH)
    return()
  endif()
  if(NOT TARGET kg_test_pch)
    set(_src "${PROJECT_BINARY_DIR}/kg_test_pch.cpp")
    file(CONFIGURE OUTPUT "${_src}" CONTENT "// Precompiled test headers only.\n")
    add_library(kg_test_pch OBJECT "${_src}")
    _kg_test_code_checks(kg_test_pch)
    # The compiler takes a precompiled header only where the macros it was
    # made under match: -pthread (_REENTRANT) comes with some test binaries'
    # libraries, so every test compilation has it. A mismatch after all (a
    # library adding a definition) costs time, not the build: the warning
    # stays a warning under -Werror.
    target_compile_options(kg_test_pch PRIVATE -pthread -Wno-error=invalid-pch)
    target_include_directories(kg_test_pch PRIVATE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(kg_test_pch PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json)
    target_precompile_headers(kg_test_pch PRIVATE
      "${PROJECT_SOURCE_DIR}/cmake/kg_test_data_dir.h"
      <gtest/gtest.h> <nlohmann/json.hpp> "${PROJECT_SOURCE_DIR}/cmake/kg_test_printers.h"
      <algorithm> <functional> <map> <memory> <optional> <sstream> <string>
      <string_view> <unordered_map> <variant> <vector>)
  endif()
  target_precompile_headers(${bin} REUSE_FROM kg_test_pch)
  target_compile_options(${bin} PRIVATE -pthread -Wno-error=invalid-pch)
  target_link_libraries(${bin} PRIVATE nlohmann_json::nlohmann_json)
endfunction()

# kg_library_pch(<target>): the libraries' and programs' precompiled header:
# the JSON library and the large standard headers (about 1.2 s of parsing per
# translation unit under the sanitizers, 0.1 s to load precompiled), made once
# (in kg_lib_pch) with the library flags and reused by every library. Not in
# the fuzz build; -DKG_PCH=OFF turns it off with the test binaries' one.
# Under clang it takes a third off a sanitized library batch (a chart
# builders batch 19–21 CPU-seconds without, 12–14 with).
function(kg_library_pch target)
  if(NOT KG_PCH OR KG_FUZZ)
    return()
  endif()
  if(NOT TARGET kg_lib_pch)
    set(_src "${PROJECT_BINARY_DIR}/kg_lib_pch.cpp")
    file(CONFIGURE OUTPUT "${_src}" CONTENT "// Precompiled library headers only.\n")
    add_library(kg_lib_pch OBJECT "${_src}")
    # As for the test header: -pthread on both sides, so that the macros the
    # header was made under match everywhere.
    target_compile_options(kg_lib_pch PRIVATE -pthread -Wno-error=invalid-pch)
    target_link_libraries(kg_lib_pch PRIVATE nlohmann_json::nlohmann_json)
    target_precompile_headers(kg_lib_pch PRIVATE
      <nlohmann/json.hpp>
      <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <set>
      <span> <string> <string_view> <unordered_map> <utility> <variant> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM kg_lib_pch)
  target_compile_options(${target} PRIVATE -pthread -Wno-error=invalid-pch)
endfunction()

# Runs at the end of a folder's CMakeLists.txt: every test file must belong to
# one of the folder's libraries, so no test is silently left unbuilt.
function(_kg_check_tests_claimed here)
  file(GLOB _tests "${here}/tests/*.cpp")
  get_property(_claimed DIRECTORY PROPERTY KG_CLAIMED_TESTS)
  foreach(_t IN LISTS _tests)
    if(NOT _t IN_LIST _claimed)
      message(FATAL_ERROR "${_t} belongs to no library of ${here}: name it after a source subfolder of one "
                          "or list its group in that kg_component's TEST_GROUPS")
    endif()
  endforeach()
endfunction()

# Unity builds: a target's .cpp files compile in batches of KG_UNITY_BATCH, one
# translation unit per batch, so the common headers are read and their inline
# code generated once per batch instead of once per file. The batch files
# include the sources by paths relative to themselves, so they read the same in
# every checkout and the compiler cache serves a clone elsewhere (CMake's own
# unity files name absolute paths). Files of one batch share one translation
# unit: their file-local names (anonymous namespaces, static functions, macros)
# must differ. A source with SKIP_UNITY_BUILD_INCLUSION compiles alone.
option(KG_UNITY "Compile libraries and test binaries in batches of source files" ON)
set(KG_UNITY_BATCH 32 CACHE STRING "Source files per unity batch")
# Targets listed in KG_UNITY_LARGE_BATCH_TARGETS compile in batches twice
# that size: the large libraries and test binaries of many batches, whose
# batches each generated the same inline and template code again (two
# batches of the add-in's UI model joined: 43 -> 36 CPU-seconds). Their
# files' file-local names must differ over the larger batches too. The list
# is set in the top CMakeLists.txt.

# kg_add_sources(<target> <absolute .cpp files...>)
# A source's KG_UNITY_PRELUDE (source property) is written into its batch
# just before its #include; compiled alone, the source is compiled through a
# generated file of the prelude and the #include.
function(kg_add_sources target)
  set(_files ${ARGN})
  list(LENGTH _files _count)
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/kg_unity/${target}")
  if(NOT KG_UNITY OR _count LESS 2)
    set(_i 0)
    foreach(_f IN LISTS _files)
      get_source_file_property(_prelude "${_f}" KG_UNITY_PRELUDE)
      if(_prelude)
        file(RELATIVE_PATH _rel "${_dir}" "${_f}")
        _kg_write_batch("${_dir}/alone_${_i}.cpp" "${_prelude}#include \"${_rel}\"\n")
        target_sources(${target} PRIVATE "${_dir}/alone_${_i}.cpp")
        set_source_files_properties("${_f}" PROPERTIES HEADER_FILE_ONLY ON)
        math(EXPR _i "${_i} + 1")
      endif()
    endforeach()
    target_sources(${target} PRIVATE ${_files})
    return()
  endif()
  list(SORT _files)
  set(_size ${KG_UNITY_BATCH})
  if(target IN_LIST KG_UNITY_LARGE_BATCH_TARGETS)
    math(EXPR _size "${KG_UNITY_BATCH} * 2")
  endif()
  # A last batch of a few files pays the headers' and the shared templates'
  # cost again for little (the spreadsheet engine's 70 files made batches of
  # 32, 32 and 6, the third 15 s of compilation; the sheet model's 34 made 32
  # and 2, the second 8 s): in a target of standard batches, a rest of up to
  # half a batch joins the batch before it. The batches before keep their
  # files (their file-local names are known to differ), and the large
  # batches keep their size (the test batch of the add-in's libraries took
  # 2.95 GB of compiler memory at 70 files).
  set(_batched 0)
  foreach(_f IN LISTS _files)
    get_source_file_property(_skip "${_f}" SKIP_UNITY_BUILD_INCLUSION)
    if(NOT _skip)
      math(EXPR _batched "${_batched} + 1")
    endif()
  endforeach()
  set(_last_start -1)
  if(NOT target IN_LIST KG_UNITY_LARGE_BATCH_TARGETS)
    math(EXPR _rest "${_batched} % ${_size}")
    math(EXPR _half "${_size} / 2")
    if(_batched GREATER _size AND _rest GREATER 0 AND NOT _rest GREATER _half)
      math(EXPR _last_start "${_batched} - ${_rest} - ${_size}")
    endif()
  endif()
  set(_seen 0)
  set(_batch "")
  set(_n 0)
  set(_b 0)
  set(_alone "")
  foreach(_f IN LISTS _files)
    get_source_file_property(_skip "${_f}" SKIP_UNITY_BUILD_INCLUSION)
    if(_skip)
      list(APPEND _alone "${_f}")
      continue()
    endif()
    file(RELATIVE_PATH _rel "${_dir}" "${_f}")
    get_source_file_property(_prelude "${_f}" KG_UNITY_PRELUDE)
    if(_prelude AND NOT (_n GREATER 0 AND _prelude STREQUAL _last_prelude))
      string(APPEND _batch "${_prelude}")
    endif()
    set(_last_prelude "${_prelude}")
    string(APPEND _batch "#include \"${_rel}\"\n")
    math(EXPR _n "${_n} + 1")
    math(EXPR _seen "${_seen} + 1")
    if(_n EQUAL _size AND NOT (_last_start GREATER_EQUAL 0 AND _seen GREATER _last_start))
      _kg_write_batch("${_dir}/batch_${_b}.cpp" "${_batch}")
      target_sources(${target} PRIVATE "${_dir}/batch_${_b}.cpp")
      set(_batch "")
      set(_n 0)
      math(EXPR _b "${_b} + 1")
    endif()
  endforeach()
  if(_n GREATER 0)
    _kg_write_batch("${_dir}/batch_${_b}.cpp" "${_batch}")
    target_sources(${target} PRIVATE "${_dir}/batch_${_b}.cpp")
  endif()
  # The sources stay in the target (for editors and for dependency scans), as
  # files the batches compile.
  target_sources(${target} PRIVATE ${_files})
  list(REMOVE_ITEM _files ${_alone})
  if(_files)
    set_source_files_properties(${_files} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
endfunction()

# Writes a batch file only when its text changes, so reconfiguring does not
# recompile batches whose files stayed the same.
function(_kg_write_batch path text)
  set(_text "// Generated by kg_component(); do not edit.\n${text}")
  if(EXISTS "${path}")
    file(READ "${path}" _old)
    if(_old STREQUAL _text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${_text}")
endfunction()

# kg_bench(NAME <target> SOURCES <files...> DEPS <targets...>)
# With KG_BENCH_CHECK_ONLY (the sanitized test build) a benchmark is only
# checked to compile: its sources are parsed and checked without making code
# or a program (a third of the cost of compiling and linking them sanitized),
# so a change that breaks a benchmark still fails `make test`; `make bench`
# builds and runs them.
function(kg_bench)
  cmake_parse_arguments(KG "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(KG_BENCH_CHECK_ONLY)
    add_library(${KG_NAME} OBJECT ${KG_SOURCES})
    set_target_properties(${KG_NAME} PROPERTIES
      CXX_COMPILER_LAUNCHER "${PROJECT_SOURCE_DIR}/cmake/kg-syntax-only.sh")
  else()
    add_executable(${KG_NAME} ${KG_SOURCES})
  endif()
  # The libraries' precompiled header: a check spends most of its time
  # parsing, and the JSON library and the standard headers are a third of it.
  kg_library_pch(${KG_NAME})
  target_link_libraries(${KG_NAME} PRIVATE ${KG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY KG_BENCHMARKS ${KG_NAME})
endfunction()

# kg_cli_tests(<tool target> [SUPPRESSED_LEAKS] [USES <tool targets>...])
# One CTest test per tests/cli_*.cmake beside the tool, so the command-line
# cases of different subcommands run in parallel. Each file calls expect_run()
# (cmake/KgCliCheck.cmake) with ${KG_TOOL} set to the tool's binary; each
# tool it USES is passed as a variable named for it (kg-engine as ${KG_ENGINE}).
# SUPPRESSED_LEAKS: the tool's runs end with leaks its suppressions match by
# library (kg-ppt: fontconfig's caches), so its cases run without the
# sanitizers' symbolizer (KgCliRun.cmake says why).
# ENVIRONMENT: variables every case of the tool runs with (a case may still
# set or unset its own).
# _kg_calc_offices(<folder var>): the fixture "calc_offices", defined once:
# a few offices that the office-driven cases of a test run share
# (scripts/calc_shared_offices.py; one per parallel case, each taken by one
# case at a time), started before the first such case and ended after the
# last. A case run by itself, outside CTest, starts its own office.
set(KG_CALC_SHARED_OFFICES 3 CACHE STRING "How many offices the Calc-driven test cases share")
function(_kg_calc_offices var)
  set(_folder "${CMAKE_BINARY_DIR}/calc-offices")
  get_property(_defined GLOBAL PROPERTY KG_CALC_OFFICES_DEFINED)
  if(NOT _defined)
    set_property(GLOBAL PROPERTY KG_CALC_OFFICES_DEFINED TRUE)
    set(_script "${PROJECT_SOURCE_DIR}/scripts/calc_shared_offices.py")
    add_test(NAME calc_offices_start COMMAND /usr/bin/python3 ${_script} start ${_folder} ${KG_CALC_SHARED_OFFICES})
    add_test(NAME calc_offices_stop COMMAND /usr/bin/python3 ${_script} stop ${_folder})
    set_tests_properties(calc_offices_start PROPERTIES FIXTURES_SETUP calc_offices)
    set_tests_properties(calc_offices_stop PROPERTIES FIXTURES_CLEANUP calc_offices)
  endif()
  set(${var} "${_folder}" PARENT_SCOPE)
endfunction()

function(kg_cli_tests tool)
  cmake_parse_arguments(C "SUPPRESSED_LEAKS" "" "USES;ENVIRONMENT" ${ARGN})
  set(_uses "")
  foreach(_used IN LISTS C_USES)
    string(TOUPPER "${_used}" _var)
    string(REPLACE "-" "_" _var "${_var}")
    list(APPEND _uses "-D${_var}=$<TARGET_FILE:${_used}>")
  endforeach()
  file(GLOB _cases CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/cli_*.cmake")
  foreach(_case IN LISTS _cases)
    get_filename_component(_name "${_case}" NAME_WE)
    set(_dir "${CMAKE_CURRENT_BINARY_DIR}/${_name}")
    file(MAKE_DIRECTORY "${_dir}")
    add_test(NAME ${tool}_${_name}
             COMMAND ${CMAKE_COMMAND} -DKG_TOOL=$<TARGET_FILE:${tool}> ${_uses} -DKG_CASES=${_case}
                     -DKG_UNSYMBOLIZED=${C_SUPPRESSED_LEAKS}
                     -P ${PROJECT_SOURCE_DIR}/cmake/KgCliRun.cmake
             WORKING_DIRECTORY "${_dir}")
    set(_environment ${C_ENVIRONMENT})
    # A case that drives an office (Calc or Impress through the bridge, or
    # a conversion) takes one of the run's shared offices.
    file(STRINGS "${_case}" _drives_office REGEX "^require_calc_bridge\\(|(^|[^_A-Za-z])(soffice_convert|impress_to_pdf)\\(")
    if(_drives_office)
      _kg_calc_offices(_offices)
      list(APPEND _environment "KG_CALC_SHARED_OFFICES=${_offices}")
      set_tests_properties(${tool}_${_name} PROPERTIES FIXTURES_REQUIRED calc_offices)
    endif()
    if(_environment)
      set_tests_properties(${tool}_${_name} PROPERTIES ENVIRONMENT "${_environment}")
    endif()
  endforeach()
endfunction()
