# kg_check_no_simulator_links(<folder>...)   (after cmake/KgDepsCheck.cmake)
#
# Configure-time check of the link graph: no static library declared in the
# given folders links, directly or through other libraries, a simulator of
# another program (a library whose sources lie below sim/), or a test-support
# library (target property KG_TEST_SUPPORT). The simulators stand in for the
# programs the product runs inside; only tests, benchmarks, fuzz targets,
# tools/ and the simulators link them and the test support.

# The static libraries declared in a folder of the source tree and the
# folders below it; the link closure comes from cmake/KgDepsCheck.cmake.
function(kg_folder_static_libraries folder out)
  set(_libs "")
  if(EXISTS "${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt")
    _kg_folder_libraries("${PROJECT_SOURCE_DIR}/${folder}" _libs)
  endif()
  set(${out} "${_libs}" PARENT_SCOPE)
endfunction()

function(kg_check_no_simulator_links)
  set(_sim_root "${PROJECT_SOURCE_DIR}/sim/")
  foreach(_folder IN LISTS ARGN)
    kg_folder_static_libraries("${_folder}" _targets)
    foreach(_t IN LISTS _targets)
      get_target_property(_own_support ${_t} KG_TEST_SUPPORT)
      if(_own_support)
        continue()
      endif()
      _kg_link_closure(${_t} _linked)
      foreach(_l IN LISTS _linked)
        get_target_property(_support ${_l} KG_TEST_SUPPORT)
        if(_support)
          message(FATAL_ERROR "library ${_t} (${_folder}) links the test support ${_l}, directly or through another "
                              "library: only tests, simulators, benchmarks, fuzz targets and tools/ may link it")
        endif()
        get_target_property(_dir ${_l} SOURCE_DIR)
        string(FIND "${_dir}/" "${_sim_root}" _at)
        if(_at EQUAL 0)
          message(FATAL_ERROR "library ${_t} (${_folder}) links the simulator ${_l} (${_dir}), directly or through "
                              "another library: "
                              "only tests (TEST_DEPS), benchmarks, fuzz targets and tools/ may link a simulator")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
