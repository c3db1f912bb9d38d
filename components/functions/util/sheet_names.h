// How ADDRESS writes a sheet name before "!".
#pragma once

#include <string>
#include <string_view>

namespace kg::sheet {

// Not empty, only ASCII letters and digits, ".", "_" and non-ASCII letters or
// numerals, and no leading ASCII digit: such a name needs no quotes.
bool is_plain_sheet_name(std::string_view text);

// The sheet name as written before "!": unchanged when plain (optionally after
// a "[book]" part made of plain characters), otherwise in single quotes with
// inner quotes doubled.
std::string sheet_prefix_for_address(std::string_view sheet);

}  // namespace kg::sheet
