# Checks include lines against a layer table in a README:
#   cmake -DKG_SOURCE_DIR=<repository> -DKG_README=<README, from the root>
#         -DKG_ROOTS=<folders the table covers, comma-separated> -P KgCheckLayers.cmake
#
# The table follows a line "<!-- include table -->". Each row names folders
# (second column) and what they may include (third column), as backticked
# paths from the repository root; a folder may also include every folder of
# its own row. A source (.h, .cpp; tests/ excluded: tests may drive a library
# with anything) belongs to the row of the longest listed folder it lies in.
# An include "p" is allowed when p starts with an allowed path followed by
# "/". Every folder below KG_ROOTS with sources must lie in a listed folder;
# listed folders that do not exist yet are the places of things to come.
#
# With -DKG_ORDERED=ON the table itself runs from the ground up: a row may
# name in its third column only folders of the rows above it, so a loop can
# not be written into the table, and an include that would close one fails
# however the table is edited.
file(STRINGS "${KG_SOURCE_DIR}/${KG_README}" _readme)
set(_in_table FALSE)
set(_rows 0)
set(_folders "")
foreach(_line IN LISTS _readme)
  if(_line MATCHES "^<!-- include table -->")
    set(_in_table TRUE)
  elseif(_in_table AND _line MATCHES "^\\|")
    if(_line MATCHES "^\\|[^|]*\\|([^|]*)\\|([^|]*)\\|")
      set(_cells_folders "${CMAKE_MATCH_1}")
      set(_cells_allowed "${CMAKE_MATCH_2}")
      string(REGEX MATCHALL "`[a-z][a-z0-9_/.-]*`" _fs "${_cells_folders}")
      if(_fs)
        string(REGEX MATCHALL "`[a-z][a-z0-9_/.-]*`" _as "${_cells_allowed}")
        string(REPLACE "`" "" _fs "${_fs}")
        string(REPLACE "`" "" _as "${_as}")
        math(EXPR _rows "${_rows} + 1")
        set(_allowed_${_rows} ${_fs} ${_as})
        foreach(_f IN LISTS _fs)
          string(REGEX REPLACE "/$" "" _f "${_f}")
          list(APPEND _folders "${_f}")
          set(_row_of_${_f} ${_rows})
        endforeach()
      endif()
    endif()
  elseif(_in_table AND _rows GREATER 0)
    break()
  endif()
endforeach()
if(_rows EQUAL 0)
  message(FATAL_ERROR "no include table (a line '<!-- include table -->' before it) in ${KG_README}")
endif()

set(_failures "")
if(KG_ORDERED)
  # Every allowed path that is, holds or lies in a listed folder must point
  # at a row above its own.
  foreach(_r RANGE 1 ${_rows})
    foreach(_a IN LISTS _allowed_${_r})
      string(REGEX REPLACE "/$" "" _a "${_a}")
      foreach(_f IN LISTS _folders)
        string(FIND "${_a}/" "${_f}/" _a_in_f)
        string(FIND "${_f}/" "${_a}/" _f_in_a)
        if(NOT _a_in_f EQUAL 0 AND NOT _f_in_a EQUAL 0)
          continue()
        endif()
        if(_row_of_${_f} EQUAL _r)
          continue()  # its own row
        endif()
        if(_row_of_${_f} GREATER _r)
          string(APPEND _failures "\n  row ${_r} may include `${_a}`, which row ${_row_of_${_f}} below it holds (`${_f}`)")
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _failures)
  if(_failures)
    message(FATAL_ERROR "the include table in ${KG_README} runs from the ground up; rows that name a later row:${_failures}")
  endif()
endif()

string(REPLACE "," ";" KG_ROOTS "${KG_ROOTS}")
foreach(_root IN LISTS KG_ROOTS)
  file(GLOB_RECURSE _sources RELATIVE "${KG_SOURCE_DIR}" "${KG_SOURCE_DIR}/${_root}/*.h" "${KG_SOURCE_DIR}/${_root}/*.cpp")
  list(SORT _sources)
  string(LENGTH "${_root}/" _root_len)
  foreach(_file IN LISTS _sources)
    # Tests below the root are left out (the root itself may lie in a
    # tests/ folder, as the checks' own fixtures do).
    string(SUBSTRING "${_file}" ${_root_len} -1 _below)
    if(_below MATCHES "(^|/)tests/")
      continue()
    endif()
    # The row of the longest listed folder holding the file.
    set(_row "")
    set(_best 0)
    foreach(_f IN LISTS _folders)
      string(LENGTH "${_f}/" _len)
      string(SUBSTRING "${_file}" 0 ${_len} _head)
      if(_head STREQUAL "${_f}/" AND _len GREATER _best)
        set(_best ${_len})
        set(_row ${_row_of_${_f}})
      endif()
    endforeach()
    if(NOT _row)
      get_filename_component(_dir "${_file}" DIRECTORY)
      string(APPEND _failures "\n  ${_dir}/: not in the include table")
      continue()
    endif()
    file(STRINGS "${KG_SOURCE_DIR}/${_file}" _includes REGEX "^#include \"")
    foreach(_inc IN LISTS _includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" _path "${_inc}")
      set(_ok FALSE)
      foreach(_a IN LISTS _allowed_${_row})
        string(REGEX REPLACE "/$" "" _a "${_a}")
        string(LENGTH "${_a}/" _len)
        string(SUBSTRING "${_path}" 0 ${_len} _head)
        if(_head STREQUAL "${_a}/")
          set(_ok TRUE)
          break()
        endif()
      endforeach()
      if(NOT _ok)
        string(APPEND _failures "\n  ${_file}: ${_inc}")
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _failures)
if(_failures)
  message(FATAL_ERROR "includes against the include table in ${KG_README}:${_failures}")
endif()
