# kg_component(NAME <target> [INCLUDE_ROOT <dir>] [DEPS <targets...>])
#
# Declares the static library of the component in the current folder. Every
# .cpp below the folder (except tests/) is compiled in; headers are included as
# "<folder>/<file>.h" relative to INCLUDE_ROOT (default: the parent folder).
# Tests in tests/<group>_*.cpp become the binary <target>_<group>_tests, registered with CTest;
# files in tests/data/ are reachable through the KG_TEST_DATA_DIR macro.
function(kg_component)
  cmake_parse_arguments(KG "" "NAME;INCLUDE_ROOT" "DEPS;TEST_DEPS" ${ARGN})
  if(NOT KG_INCLUDE_ROOT)
    get_filename_component(KG_INCLUDE_ROOT "${CMAKE_CURRENT_SOURCE_DIR}/.." ABSOLUTE)
  endif()
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(FILTER _srcs EXCLUDE REGEX "/tests/")
  if(NOT _srcs)
    # A component whose first sources are still to come.
    set(_srcs "${CMAKE_CURRENT_BINARY_DIR}/${KG_NAME}_empty.cpp")
    file(WRITE "${_srcs}" "// no sources yet\n")
  endif()
  add_library(${KG_NAME} STATIC ${_srcs})
  target_include_directories(${KG_NAME} PUBLIC "${KG_INCLUDE_ROOT}")
  # For the check that no header path resolves under two include roots.
  set_property(GLOBAL APPEND PROPERTY KG_INCLUDE_ROOT_DIRS "${KG_INCLUDE_ROOT}|${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${KG_NAME} PUBLIC ${KG_DEPS})

  if(KG_TESTS AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/tests")
    # One test binary per file-name group: tests/<group>_*.cpp (or
    # tests/<group>.cpp) become <target>_<group>_tests.
    file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
    set(_groups "")
    foreach(_t IN LISTS _tests)
      get_filename_component(_n "${_t}" NAME_WE)
      string(REGEX REPLACE "_.*$" "" _g "${_n}")
      list(APPEND _groups "${_g}")
      list(APPEND _group_${_g} "${_t}")
    endforeach()
    list(REMOVE_DUPLICATES _groups)
    foreach(_g IN LISTS _groups)
      set(_bin ${KG_NAME}_${_g}_tests)
      add_executable(${_bin} ${_group_${_g}})
      target_link_libraries(${_bin} PRIVATE ${KG_NAME} ${KG_TEST_DEPS}
                            GTest::gtest GTest::gmock GTest::gtest_main)
      target_compile_definitions(${_bin} PRIVATE
        KG_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
      gtest_discover_tests(${_bin} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "TZ=UTC;LC_ALL=C")
    endforeach()
  endif()
endfunction()

# kg_bench(NAME <target> SOURCES <files...> DEPS <targets...>)
function(kg_bench)
  cmake_parse_arguments(KG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${KG_NAME} ${KG_SOURCES})
  target_link_libraries(${KG_NAME} PRIVATE ${KG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY KG_BENCHMARKS ${KG_NAME})
endfunction()

# kg_cli_tests(<tool target>)
# One CTest test per tests/cli_*.cmake beside the tool, so the command-line
# cases of different subcommands run in parallel. Each file calls expect_run()
# (cmake/KgCliCheck.cmake) with ${KG_TOOL} set to the tool's binary.
function(kg_cli_tests tool)
  file(GLOB _cases CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/cli_*.cmake")
  foreach(_case IN LISTS _cases)
    get_filename_component(_name "${_case}" NAME_WE)
    set(_dir "${CMAKE_CURRENT_BINARY_DIR}/${_name}")
    file(MAKE_DIRECTORY "${_dir}")
    add_test(NAME ${tool}_${_name}
             COMMAND ${CMAKE_COMMAND} -DKG_TOOL=$<TARGET_FILE:${tool}> -DKG_CASES=${_case}
                     -P ${PROJECT_SOURCE_DIR}/cmake/KgCliRun.cmake
             WORKING_DIRECTORY "${_dir}")
  endforeach()
endfunction()
