// A format typed into the number-format field: checked (length, allowed
// characters, a digit, the house-style limits of prefix, postfix and
// decimals) and read into the new custom format.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "base/json.h"

namespace kg::addin::numfmt {

// The new `customFormat` object, or the message that refuses the text:
// "a format is 1 to 29 characters", "_ is not allowed in a format", "a
// format needs a digit", or the first house-style violation. A result
// without its own scaleDown takes `current_scale_down`.
std::variant<Json, std::string> apply_number_format_action(std::string_view text, double sample,
                                                           const Json& current_format, const Json& current_scale_down);

}  // namespace kg::addin::numfmt
