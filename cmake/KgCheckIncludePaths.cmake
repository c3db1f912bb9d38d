# Every quoted include names a file by its path from the repository root, and
# the repository root is the only include folder inside the source tree, so
# one include path names one file whichever library includes it:
#   cmake -DKG_SOURCE_DIR=<root> -DKG_COMPILE_COMMANDS=<compile_commands.json>
#         -P KgCheckIncludePaths.cmake
# Headers generated into the build tree ("embedded/...") are the one exception.
set(_failures "")

# 1. Include folders: the root, or folders of the build tree.
if(EXISTS "${KG_COMPILE_COMMANDS}")
  file(READ "${KG_COMPILE_COMMANDS}" _commands)
  string(REGEX MATCHALL "-I[^ \"]+|-isystem [^ \"]+" _flags "${_commands}")
  list(REMOVE_DUPLICATES _flags)
  foreach(_flag IN LISTS _flags)
    string(REGEX REPLACE "^-I|^-isystem " "" _dir "${_flag}")
    get_filename_component(_dir "${_dir}" ABSOLUTE)
    string(FIND "${_dir}/" "${KG_SOURCE_DIR}/" _at)
    if(_at EQUAL 0 AND NOT _dir STREQUAL KG_SOURCE_DIR AND NOT _dir MATCHES "/build/")
      string(APPEND _failures "\n  include folder ${_dir}: only the repository root may be one")
    endif()
  endforeach()
endif()

# 2. Quoted includes: a file at that path from the root.
file(GLOB _tops LIST_DIRECTORIES true "${KG_SOURCE_DIR}/*")
set(_files "")
foreach(_top IN LISTS _tops)
  get_filename_component(_name "${_top}" NAME)
  if(IS_DIRECTORY "${_top}" AND NOT _name MATCHES "^(build|\\..*)$")
    file(GLOB_RECURSE _here "${_top}/*.h" "${_top}/*.cpp")
    list(APPEND _files ${_here})
  endif()
endforeach()
foreach(_file IN LISTS _files)
  file(STRINGS "${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(_inc IN LISTS _includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" _path "${_inc}")
    if(_path MATCHES "^embedded/")
      continue()
    endif()
    if(NOT EXISTS "${KG_SOURCE_DIR}/${_path}" OR _path MATCHES "(^|/)\\.\\.?/")
      file(RELATIVE_PATH _rel "${KG_SOURCE_DIR}" "${_file}")
      string(APPEND _failures "\n  ${_rel}: \"${_path}\" is not a path from the repository root")
    endif()
  endforeach()
endforeach()
if(_failures)
  message(FATAL_ERROR "include paths must start at the repository root:${_failures}")
endif()
