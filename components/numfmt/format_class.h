// The short class of a number format that CELL("format") answers: "G" for
// General, "F2" for fixed with two decimals, ",0", "C2", "P1", "S2", "D1"
// for dates and "D9" for times.
#pragma once

#include <string>
#include <string_view>

namespace kg::sheet {

std::string format_code_class(std::string_view code_text);

}  // namespace kg::sheet
