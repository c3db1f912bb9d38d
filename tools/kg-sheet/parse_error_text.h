// The text of a formula that does not parse, as the tool reports it: the
// parser's message and where in the formula (after its "=") it failed.
#pragma once

#include <string>
#include <string_view>

#include "components/model/formula/token.h"

namespace kg::cli {

// "MESSAGE (at byte N)". The parser puts a fault met at the end of the text
// at position 0 (it has no token there); the tool gives the end's offset.
std::string parse_error_text(const kg::sheet::ParseError& error, std::string_view formula);

}  // namespace kg::cli
