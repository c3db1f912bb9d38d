#include "tools/kg-sheet/parse_error_text.h"

namespace kg::cli {

std::string parse_error_text(const kg::sheet::ParseError& error, std::string_view formula) {
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    // Only a formula that stops where an operand was due ("=1+") is placed at
    // its end; any other fault keeps the parser's position, 0 included (a
    // formula ending after a sheet name, "=Sheet1!", fails at 0).
    const bool at_end = error.position == 0 && error.kind == kg::sheet::ParseError::Kind::UnexpectedEnd;
    const std::size_t position = at_end ? formula.size() : error.position;
    return error.message + " (at byte " + std::to_string(position) + ")";
}

}  // namespace kg::cli
