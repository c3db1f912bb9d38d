// Tests on the first character of a name, shared by the table-name rules of
// the commands and the spreadsheet package writer.
#pragma once

#include <string_view>

namespace kg::sheet {

// Not empty, and the first character is alphabetic (ASCII letters and every
// Unicode alphabetic character), "_" or "\\".
bool starts_like_name(std::string_view text);
// Not empty, and the first character is a decimal digit, an ASCII letter, or
// a Unicode alphabetic or numeric character.
bool starts_alphanumeric(std::string_view text);

}  // namespace kg::sheet
