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
include(${CMAKE_CURRENT_LIST_DIR}/KgLineCheck.cmake)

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

# What the rules let pass: appending to a log is not replacing a file; the
# safe save's fresh temporary file (O_EXCL), an O_APPEND log and /dev/null.
function(kg_file_write_passes code result)
  set(_ok FALSE)
  if(code MATCHES "(^|[^A-Za-z0-9_])(basic_)?o?fstream([^A-Za-z0-9_]|$)" AND code MATCHES "ios(_base)?::app"
     AND NOT code MATCHES "O_TRUNC|O_WRONLY|O_RDWR|fopen|overwrite_existing")
    set(_ok TRUE)
  endif()
  if(code MATCHES "(^|[^A-Za-z0-9_])(O_WRONLY|O_RDWR)([^A-Za-z0-9_]|$)"
     AND (code MATCHES "O_APPEND|O_EXCL|\"/dev/null\"") AND NOT code MATCHES "O_TRUNC")
    set(_ok TRUE)
  endif()
  set(${result} ${_ok} PARENT_SCOPE)
endfunction()

kg_check_lines(FAILURES _failures WORDS "fstream|open|O_TRUNC|O_WRONLY|O_RDWR|overwrite_existing|truncate|resize_file|creat|write_to_png"
               PATTERNS _patterns ALLOWED _allowed PASS kg_file_write_passes)

if(_failures)
  message(FATAL_ERROR "files written in place instead of through replace_file or FileReplacement "
                      "(base/file_replace.h):${_failures}")
endif()
