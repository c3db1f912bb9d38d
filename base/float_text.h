// Reading a decimal floating-point number from an option text.
#pragma once

#include <optional>
#include <string_view>

namespace kg {

// An optional sign, then digits with an optional fraction and exponent, or one
// of the words inf, infinity and nan in any letter case. No surrounding white
// space. Locale-free.
std::optional<double> parse_float_text(std::string_view text);

}  // namespace kg
