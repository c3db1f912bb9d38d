#include "tools/kg-sheet/parse_error_text.h"

namespace kg::cli {

std::string parse_error_text(const kg::sheet::ParseError& error, std::string_view formula) {
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    constexpr std::string_view kAtEnd = "end of formula";
    const bool at_end = error.position == 0 && error.message.size() >= kAtEnd.size() &&
                        std::string_view(error.message).substr(error.message.size() - kAtEnd.size()) == kAtEnd;
    const std::size_t position = at_end ? formula.size() : error.position;
    return error.message + " (at byte " + std::to_string(position) + ")";
}

}  // namespace kg::cli
