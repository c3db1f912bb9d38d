# kg_check_no_simulator_links(<folder>...)   (after cmake/KgDepsCheck.cmake)
#
# Configure-time check of the link graph: no static library declared in the
# given folders links, directly or through other libraries, a simulator of
# another program (a library whose sources lie below platform/sim/). The
# simulators stand in for the programs the product runs inside; only tests,
# benchmarks, fuzz targets and tools/ link them.

# The project libraries `target` links, directly or through others.
function(_kg_link_closure target out)
  set(_todo ${target})
  set(_seen "")
  while(_todo)
    list(POP_FRONT _todo _t)
    if(NOT TARGET ${_t} OR _t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_imported ${_t} IMPORTED)
    if(_imported)
      continue()
    endif()
    get_target_property(_direct ${_t} LINK_LIBRARIES)
    get_target_property(_iface ${_t} INTERFACE_LINK_LIBRARIES)
    foreach(_d IN LISTS _direct _iface)
      if(_d AND NOT _d MATCHES "^\\$<" AND TARGET ${_d})
        list(APPEND _todo ${_d})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM _seen ${target})
  set(${out} "${_seen}" PARENT_SCOPE)
endfunction()

function(kg_check_no_simulator_links)
  set(_sim_root "${PROJECT_SOURCE_DIR}/platform/sim/")
  foreach(_folder IN LISTS ARGN)
    kg_folder_static_libraries("${_folder}" _targets)
    foreach(_t IN LISTS _targets)
      _kg_link_closure(${_t} _linked)
      foreach(_l IN LISTS _linked)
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
