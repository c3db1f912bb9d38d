// The functions a spreadsheet package writes with a prefix: those added to
// the file format after its first edition carry "_xlfn." (FILTER and SORT
// "_xlfn._xlws."). The parser reads such a prefix away only before these
// names (and the operator forms it reads as operators); before any other
// name, a function this program does not know, it keeps what the file
// spelled, so that the name is written back as it came.
#pragma once

#include <string_view>

namespace kg::sheet {

// "_xlfn.", "_xlfn._xlws." or "" for a function name in upper case.
std::string_view file_function_prefix(std::string_view upper_name);

}  // namespace kg::sheet
