// Character-level helpers for format codes: splitting UTF-8 into characters,
// Unicode white space, ASCII case folding. Internal to the number formats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cellforge::numfmt_detail {

// The characters of a UTF-8 text, each a view of its bytes. A byte that does
// not start a well-formed sequence stands alone, so nothing is lost.
std::vector<std::string_view> utf8_chars(std::string_view text);

// Number of characters as utf8_chars counts them, stopping once `limit` is
// reached (codes are only ever compared with a small bound).
std::size_t utf8_char_count(std::string_view text, std::size_t limit);

// Trims Unicode white space (the White_Space property) from both ends.
std::string_view trim_unicode_space(std::string_view text);

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string ascii_lower(std::string_view text);
bool equals_ascii_ci(std::string_view a, std::string_view b);

// One of $ ¢ £ ¥ ฿ ₩ ₪ ₫ € ₹ ₽.
bool is_currency_sign(std::string_view ch);

}  // namespace cellforge::numfmt_detail
