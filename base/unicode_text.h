// Small text helpers: Unicode white space, ASCII case and splitting at a
// byte. ASCII-only case mapping: nothing here depends on the locale. The
// UTF-8 codec itself is base/utf8.h (included here for the callers that walk
// texts with it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"

namespace kg {

// Unicode White_Space property (tab, line feed, space, NBSP, ideographic
// space, ...).
bool is_unicode_white_space(char32_t c);

// The text without leading and trailing Unicode white space.
std::string_view trim_unicode_space(std::string_view text);

// A-Z become a-z; every other byte is kept.
std::string ascii_lower(std::string_view text);
// a-z become A-Z; every other byte is kept.
std::string ascii_upper(std::string_view text);
bool ascii_iequals(std::string_view a, std::string_view b);

// The pieces between the separator bytes, empty pieces kept: "a,,b" gives
// "a", "", "b"; the empty text gives one empty piece. The pieces view `text`.
std::vector<std::string_view> split_at(std::string_view text, char separator);

}  // namespace kg
