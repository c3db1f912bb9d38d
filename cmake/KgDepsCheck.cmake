# kg_check_library_deps(<folder>...)
#
# Configure-time check of the library graph of the static libraries declared
# in the given folders and the folders below them:
#
# - every library must include a header of each library it lists as a
#   dependency: a dependency it does not use fails the configuration, so the
#   graph stays what the code needs (and acyclic where the code is);
# - every header of another checked library that a library includes must
#   belong to a library it links (listed, or reached through those it lists):
#   a library cannot use code it does not declare;
# - no library links itself back through the libraries it links: the link
#   graph of the checked libraries has no loop, so a layer that needs a
#   layer above it cannot list it to make the include check pass;
# - libraries that share a group (the target property KG_LIBRARY_GROUP, e.g.
#   the spreadsheet's command modules) stay apart: none lists another of its
#   group, so (with the rule above) none includes another's headers.
#
# A project library's headers are "<dir>/<file>.h" with <dir> a folder of its
# sources relative to its include root ("core", "model/formula"), or the
# folder above a platform's implementation ("platform/pipe" for
# platform/pipe/linux/); imported
# libraries are known by their header folders below. Dependencies of neither
# kind are not checked.
set(_kg_imported_include_patterns
  "ICU::uc=<unicode/" "ICU::i18n=<unicode/" "OpenSSL::Crypto=<openssl/" "PkgConfig::RE2=<re2/"
  "nlohmann_json::nlohmann_json=<nlohmann/" "ZLIB::ZLIB=<zlib.h>"
  "PkgConfig::LIBDEFLATE=<libdeflate.h>")

# The include folders of a project library: "<dir>/" for each folder holding
# one of its sources, relative to its first include directory.
function(_kg_library_include_dirs target out)
  get_target_property(_srcs ${target} SOURCES)
  get_target_property(_src_dir ${target} SOURCE_DIR)
  get_target_property(_incs ${target} INCLUDE_DIRECTORIES)
  set(_dirs "")
  if(NOT _incs)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  list(GET _incs 0 _root)
  foreach(_s IN LISTS _srcs)
    if(NOT IS_ABSOLUTE "${_s}")
      set(_s "${_src_dir}/${_s}")
    endif()
    get_filename_component(_d "${_s}" DIRECTORY)
    file(RELATIVE_PATH _rel "${_root}" "${_d}")
    if(NOT _rel MATCHES "^\\.\\." AND NOT _rel STREQUAL "")
      list(APPEND _dirs "${_rel}")
      # A platform's implementation (platform/pipe/linux/) stands below the
      # interface its users include (platform/pipe/).
      foreach(_p IN LISTS KG_PLATFORMS)
        if(_rel MATCHES "^(.+)/${_p}$")
          list(APPEND _dirs "${CMAKE_MATCH_1}")
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  set(${out} "${_dirs}" PARENT_SCOPE)
endfunction()

# The static libraries declared in <folder> and every folder below it.
function(_kg_folder_libraries folder out)
  get_property(_targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  set(_libs "")
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    get_target_property(_joined ${_t} KG_JOINED_OBJECTS)
    if(_type STREQUAL "STATIC_LIBRARY" AND NOT _joined)
      list(APPEND _libs ${_t})
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    _kg_folder_libraries("${_sub}" _below)
    list(APPEND _libs ${_below})
  endforeach()
  set(${out} "${_libs}" PARENT_SCOPE)
endfunction()

# Every target <target> links, directly or through the libraries it links.
# A joined library (kg_joined_library) is looked through: it links what all
# its members list, and a member may use only what it lists itself.
function(_kg_link_closure target out)
  set(_done "")
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _done OR NOT TARGET ${_t})
      continue()
    endif()
    get_target_property(_joined ${_t} KG_JOINED_OBJECTS)
    if(_joined)
      continue()
    endif()
    list(APPEND _done ${_t})
    get_target_property(_deps ${_t} LINK_LIBRARIES)
    if(_deps)
      list(APPEND _todo ${_deps})
    endif()
  endwhile()
  list(REMOVE_ITEM _done ${target})
  set(${out} "${_done}" PARENT_SCOPE)
endfunction()

# The files of a library's folders (sources and the headers beside them).
function(_kg_library_files target out)
  get_target_property(_srcs ${target} SOURCES)
  get_target_property(_src_dir ${target} SOURCE_DIR)
  set(_seen_dirs "")
  foreach(_s IN LISTS _srcs)
    if(NOT IS_ABSOLUTE "${_s}")
      set(_s "${_src_dir}/${_s}")
    endif()
    get_filename_component(_d "${_s}" DIRECTORY)
    list(APPEND _seen_dirs "${_d}")
  endforeach()
  list(REMOVE_DUPLICATES _seen_dirs)
  set(_files "")
  foreach(_d IN LISTS _seen_dirs)
    file(GLOB _here "${_d}/*.cpp" "${_d}/*.h")
    list(APPEND _files ${_here})
  endforeach()
  set(${out} "${_files}" PARENT_SCOPE)
endfunction()

function(kg_check_library_deps)
  set(_libs "")
  foreach(_folder IN LISTS ARGN)
    set(_abs "${PROJECT_SOURCE_DIR}/${_folder}")
    if(EXISTS "${_abs}/CMakeLists.txt")
      _kg_folder_libraries("${_abs}" _found)
      list(APPEND _libs ${_found})
    endif()
  endforeach()
  # Which checked library owns each header folder.
  foreach(_t IN LISTS _libs)
    _kg_library_include_dirs(${_t} _dirs)
    foreach(_d IN LISTS _dirs)
      set(_kg_owner_of_${_d} ${_t})
    endforeach()
  endforeach()
  foreach(_t IN LISTS _libs)
    _kg_check_one_library(${_t})
  endforeach()
endfunction()

function(_kg_check_one_library _t)
  _kg_library_files(${_t} _files)
  set(_text "")
  set(_includes "")
  foreach(_f IN LISTS _files)
    file(STRINGS "${_f}" _lines REGEX "^#include ")
    string(APPEND _text "${_lines};")
    foreach(_line IN LISTS _lines)
      if(_line MATCHES "^#include \"([^\"]+)\"")
        list(APPEND _includes "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _includes)
  get_target_property(_deps ${_t} LINK_LIBRARIES)
  if(NOT _deps)
    set(_deps "")
  endif()
  get_target_property(_group ${_t} KG_LIBRARY_GROUP)

  # A loop of links back to it.
  set(_seen "")
  set(_todo ${_deps})
  while(_todo)
    list(POP_FRONT _todo _l)
    if(_l IN_LIST _seen OR NOT TARGET ${_l})
      continue()
    endif()
    if(_l STREQUAL _t)
      message(FATAL_ERROR "library ${_t} links itself back through the libraries it links (${_seen}): "
                          "a layer links only the layers below it")
    endif()
    list(APPEND _seen ${_l})
    get_target_property(_more ${_l} LINK_LIBRARIES)
    if(_more)
      list(APPEND _todo ${_more})
    endif()
  endwhile()

  # Headers of checked libraries it does not link.
  _kg_link_closure(${_t} _closure)
  foreach(_inc IN LISTS _includes)
    get_filename_component(_inc_dir "${_inc}" DIRECTORY)
    if(NOT DEFINED _kg_owner_of_${_inc_dir})
      continue()
    endif()
    set(_owner ${_kg_owner_of_${_inc_dir}})
    if(NOT _owner STREQUAL _t AND NOT _owner IN_LIST _closure)
      message(FATAL_ERROR "library ${_t} includes \"${_inc}\" of library ${_owner}, which it does not link: "
                          "list ${_owner} in its DEPS, or move what it needs to a library both may use")
    endif()
  endforeach()

  # Libraries of its group it lists.
  if(_group)
    foreach(_dep IN LISTS _deps)
      if(TARGET ${_dep} AND NOT _dep STREQUAL _t)
        get_target_property(_dep_group ${_dep} KG_LIBRARY_GROUP)
        if(_dep_group STREQUAL _group)
          message(FATAL_ERROR "library ${_t} lists ${_dep}: the libraries of the group ${_group} stay apart "
                              "(what both need belongs in a library below them)")
        endif()
      endif()
    endforeach()
  endif()

  # Dependencies it lists but does not use (a joined library's members list
  # it for its objects, not for headers).
  foreach(_dep IN LISTS _deps)
    if(TARGET ${_dep})
      get_target_property(_joined ${_dep} KG_JOINED_OBJECTS)
      if(_joined)
        continue()
      endif()
    endif()
    set(_patterns "")
    foreach(_entry IN LISTS _kg_imported_include_patterns)
      string(REPLACE "=" ";" _pair "${_entry}")
      list(GET _pair 0 _name)
      list(GET _pair 1 _pattern)
      if(_name STREQUAL _dep)
        list(APPEND _patterns "${_pattern}")
      endif()
    endforeach()
    if(NOT _patterns AND TARGET ${_dep})
      get_target_property(_dep_type ${_dep} TYPE)
      get_target_property(_imported ${_dep} IMPORTED)
      if(_dep_type STREQUAL "STATIC_LIBRARY" AND NOT _imported)
        _kg_library_include_dirs(${_dep} _dirs)
        foreach(_d IN LISTS _dirs)
          list(APPEND _patterns "\"${_d}/")
        endforeach()
      endif()
    endif()
    if(NOT _patterns)
      continue()
    endif()
    set(_used FALSE)
    foreach(_p IN LISTS _patterns)
      string(FIND "${_text}" "${_p}" _at)
      if(NOT _at EQUAL -1)
        set(_used TRUE)
        break()
      endif()
    endforeach()
    if(NOT _used)
      message(FATAL_ERROR "library ${_t} lists ${_dep} as a dependency but includes none "
                          "of its headers (${_patterns}): drop it from DEPS")
    endif()
  endforeach()
endfunction()
