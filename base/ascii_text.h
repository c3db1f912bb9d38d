// ASCII white space as the C locale has it (blank, tab, line feed, vertical
// tab, form feed, carriage return) and trimming it: the rule of the readers
// of numbers, names and keys that ignore blanks around them but keep every
// byte above 127 (the wider Unicode spaces are base/unicode_text.h's).
#pragma once

#include <string_view>

namespace kg {

constexpr bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text without leading and trailing ASCII white space.
constexpr std::string_view trim_ascii_space(std::string_view text) {
    while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace kg
