# Every file the code writes goes through the safe file save
# (base/file_replace.h: a temporary file renamed over the target), never by
# opening the file itself for writing, which truncates it or writes over it
# in place (a crash or a full disk part-way leaves less than it held):
#   cmake -DKG_SOURCE_DIR=<repository> -P KgCheckFileWrites.cmake
#
# Sources (.h, .cpp) of every folder but the build folders, fuzz/ and
# bench/ are read; files below a tests/ folder are left out (fixtures are
# written as tests like). A line fails when, outside a // comment, it
# - names an output file stream (std::ofstream, std::fstream) without
#   std::ios::app on the line (appending to a log is not replacing a file);
# - opens a C stream for writing (fopen or freopen with a "w" mode);
# - asks for O_TRUNC, or opens with O_WRONLY or O_RDWR but neither O_APPEND
#   nor O_EXCL (the safe save's own fresh temporary file) nor "/dev/null";
# - copies over an existing file (copy_options::overwrite_existing), or
#   calls truncate, ftruncate, resize_file or creat;
# - writes a picture with Cairo's own file writer (cairo_surface_write_to_png;
#   its _stream form hands the bytes to the caller).
# The allow-list below names the few lines that may, each with its reason;
# an entry whose line is gone fails too, so the list stays true.

cmake_policy(SET CMP0057 NEW)

# "<file>~~<text of the line>~~<why>"
set(_allowed
  "base/test_files.h~~std::ofstream out(path, std::ios::binary | std::ios::trunc)~~the tests' whole-file helper for their fixtures (a failed write is not reported), included by tests only"
  "base/file_replace.cpp~~::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC)~~the safe save itself: another user's file this process may write is rewritten in place, once a complete copy beside it has proved the room, so that it keeps its owner"
  "base/file_replace.cpp~~::ftruncate(fd, static_cast<off_t>(old_bytes.size()))~~the same in-place rewrite failing part-way where the copy cannot take the file's place: the old bytes are put back"
  "base/file_replace.cpp~~::ftruncate(fd, static_cast<off_t>(bytes.size()))~~the same in-place rewrite, cutting the file to its new length after the whole new content is written"
  "install/src/locations.cpp~~::open(target.c_str(), O_WRONLY | O_CLOEXEC)~~opens a program file for writing only to learn whether it is busy (running), and closes it unwritten"
)

set(_patterns
  "(^|[^A-Za-z0-9_])(basic_)?o?fstream([^A-Za-z0-9_]|$)"
  "(^|[^A-Za-z0-9_])f(re)?open[ \t]*\\([^;]*\"w"
  "O_TRUNC"
  "(^|[^A-Za-z0-9_])(O_WRONLY|O_RDWR)([^A-Za-z0-9_]|$)"
  "overwrite_existing"
  "(^|[^A-Za-z0-9_.>])(f?truncate|resize_file|creat)[ \t]*\\("
  "write_to_png[ \t]*\\("
)

file(GLOB _tops LIST_DIRECTORIES true "${KG_SOURCE_DIR}/*")
set(_files "")
foreach(_top IN LISTS _tops)
  get_filename_component(_name "${_top}" NAME)
  if(IS_DIRECTORY "${_top}" AND NOT _name MATCHES "^(build|fuzz|bench|\\..*)$")
    file(GLOB_RECURSE _here RELATIVE "${KG_SOURCE_DIR}" "${_top}/*.h" "${_top}/*.cpp")
    list(APPEND _files ${_here})
  endif()
endforeach()
list(SORT _files)

set(_failures "")
set(_used "")
foreach(_file IN LISTS _files)
  if(_file MATCHES "(^|/)tests/")
    continue()
  endif()
  # Only lines that mention one of the words are read closely.
  file(STRINGS "${KG_SOURCE_DIR}/${_file}" _lines
       REGEX "fstream|open|O_TRUNC|O_WRONLY|O_RDWR|overwrite_existing|truncate|resize_file|creat|write_to_png")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^[ \t]*#[ \t]*include")
      continue()
    endif()
    string(REGEX REPLACE "//.*$" "" _code "${_line}")
    set(_bad FALSE)
    foreach(_p IN LISTS _patterns)
      if(_code MATCHES "${_p}")
        set(_bad TRUE)
        break()
      endif()
    endforeach()
    if(NOT _bad)
      continue()
    endif()
    # What the rules let pass.
    if(_code MATCHES "(^|[^A-Za-z0-9_])(basic_)?o?fstream([^A-Za-z0-9_]|$)" AND _code MATCHES "ios(_base)?::app"
       AND NOT _code MATCHES "O_TRUNC|O_WRONLY|O_RDWR|fopen|overwrite_existing")
      continue()
    endif()
    if(_code MATCHES "(^|[^A-Za-z0-9_])(O_WRONLY|O_RDWR)([^A-Za-z0-9_]|$)"
       AND (_code MATCHES "O_APPEND|O_EXCL|\"/dev/null\"") AND NOT _code MATCHES "O_TRUNC")
      continue()
    endif()
    string(STRIP "${_code}" _code)
    set(_listed FALSE)
    foreach(_entry IN LISTS _allowed)
      string(REPLACE "~~" ";" _parts "${_entry}")
      list(GET _parts 0 _afile)
      list(GET _parts 1 _atext)
      if(_afile STREQUAL _file)
        string(FIND "${_code}" "${_atext}" _at)
        if(NOT _at EQUAL -1)
          set(_listed TRUE)
          list(APPEND _used "${_entry}")
          break()
        endif()
      endif()
    endforeach()
    if(NOT _listed)
      string(APPEND _failures "\n  ${_file}: ${_code}")
    endif()
  endforeach()
endforeach()

foreach(_entry IN LISTS _allowed)
  if(NOT _entry IN_LIST _used)
    string(REPLACE "~~" ";" _parts "${_entry}")
    list(GET _parts 0 _afile)
    list(GET _parts 1 _atext)
    string(APPEND _failures "\n  ${_afile}: the allowed line \"${_atext}\" is gone; take it off the list")
  endif()
endforeach()

if(_failures)
  message(FATAL_ERROR "files written in place instead of through replace_file or FileReplacement "
                      "(base/file_replace.h):${_failures}")
endif()
