# ASCII case maps, case-blind compares and white-space trims come from
# base/ascii_text.h (and base/unicode_text.h for Unicode spaces), never from
# a private copy: one rule for which bytes are letters and blanks, and no
# locale-dependent C function deciding it:
#   cmake -DKG_SOURCE_DIR=<repository> -P KgCheckAsciiText.cmake
#
# Sources (.h, .cpp) of every folder but base/ itself, the build folders,
# fuzz/ and bench/ are read; files below a tests/ folder are left out. A line
# fails when, outside a // comment, it
# - calls the C library's case or space classifiers (tolower, toupper,
#   isspace, towlower, towupper, strcasecmp, strncasecmp; ICU's u_tolower
#   is Unicode and passes);
# - maps a letter's case by arithmetic: 'a' - 'A', - 'A' + 'a' and their
#   mirrors, or a quoted letter beside +/- 32, | 0x20, ^ 0x20 or & 0xDF;
# - defines a function or lambda whose name says it lowers, uppers, trims or
#   compares without case (lower, upper, ascii_lower, to_lower, trim_ws,
#   iequals) instead of calling base's;
# - tells C-locale white space by listing it (c == ' ' || ... c == '\f').
# Keep every pattern's [ and ] balanced: CMake does not split a list at a
# semicolon inside brackets.
# The allow-list below names the few lines that may, each with its reason;
# an entry whose line is gone fails too, so the list stays true.

cmake_policy(SET CMP0057 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/KgLineCheck.cmake)

# "<file>~~<text of the line>~~<why>" (no semicolon in an entry: it would
# split the list).
set(_allowed
  "components/kg-mcp-connect/json5_read.cpp~~if (c == ' ' || c == '\\t' || c == '\\n' || c == '\\r' || c == '\\v' || c == '\\f') {~~JSON5's own white space, which goes on past ASCII (the lines after it), not the C locale's"
  "platform/print/page_geometry.cpp~~bool pdf_space(char c) { return c == ' ' || c == '\\t' || c == '\\r' || c == '\\n' || c == '\\f' || c == '\\0'~~PDF's own white space, which counts NUL and has no vertical tab"
  "components/engine/cmd/support/data/data_routines.cpp~~const auto lower = [](char32_t c) {~~asks whether a code point is lower case (ICU's property), for the order of two texts equal without case, and maps no case"
)

set(_patterns
  "(^|[^A-Za-z0-9_])(std::)?(tolower|toupper|isspace|towlower|towupper|strcasecmp|strncasecmp)[ \t]*\\("
  "[uUL]?'a'[ \t]*-[ \t]*[uUL]?'A'"
  "[uUL]?'A'[ \t]*-[ \t]*[uUL]?'a'"
  "-[ \t]*[uUL]?'A'[ \t]*\\+[ \t]*[uUL]?'a'"
  "-[ \t]*[uUL]?'a'[ \t]*\\+[ \t]*[uUL]?'A'"
  "'[A-Za-z]'.*([-+][ \t]*32|[|^][ \t]*0x20|&[ \t]*0[xX][dD][fF])([^0-9A-Za-z_]|$)"
  "([-+][ \t]*32|[|^][ \t]*0x20|&[ \t]*0[xX][dD][fF])[^0-9A-Za-z_].*'[A-Za-z]'"
  "(^|[^A-Za-z0-9_])(bool|char|char16_t|char32_t|wchar_t|auto|std::string|std::string_view)[ \t]+(ascii_)?(lower|upper|to_lower|to_upper|lower_ascii|upper_ascii|ascii_lower|ascii_upper|ascii_iequal|iequals?_ascii|trim_ws|trim_ascii)[ \t]*\\("
  "(^|[^A-Za-z0-9_])(const[ \t]+)?auto[ \t]+(lower|upper|lo|fold|is_space)[ \t]*=[ \t]*\\[[&=]?\\][ \t]*\\((const[ \t]+)?(unsigned[ \t]+)?(char|char16_t|char32_t|int)[ \t]"
  "== ' '.*== '\\\\[fv]'"
)

kg_check_lines(FAILURES _failures WORDS "tolower|toupper|isspace|towlower|towupper|casecmp|'[aA]'|32|0x20|0[xX][dD][fF]|lower|upper|trim|iequal|fold|is_space|auto lo |== ' '"
               PATTERNS _patterns ALLOWED _allowed SKIP_TOPS "base")

if(_failures)
  message(FATAL_ERROR "private ASCII case maps, compares or trims instead of base/ascii_text.h's "
                      "(ascii_lower, ascii_upper, ascii_iequals, ascii_istarts_with, ascii_iends_with, "
                      "trim_ascii_space) or base/unicode_text.h's trim_unicode_space:${_failures}")
endif()
