// Small UTF-8 and letter-case helpers: walking and checking UTF-8, Unicode
// white space, ASCII case and splitting at a byte. ASCII-only case mapping:
// nothing here depends on the locale.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kg {

// Unicode White_Space property (tab, line feed, space, NBSP, ideographic
// space, ...).
bool is_unicode_white_space(char32_t c);

// The text without leading and trailing Unicode white space.
std::string_view trim_unicode_space(std::string_view text);

// A-Z become a-z; every other byte is kept.
std::string ascii_lower(std::string_view text);
bool ascii_iequals(std::string_view a, std::string_view b);

// The pieces between the separator bytes, empty pieces kept: "a,,b" gives
// "a", "", "b"; the empty text gives one empty piece. The pieces view `text`.
std::vector<std::string_view> split_at(std::string_view text, char separator);

// Decodes the scalar value at byte `pos` and moves `pos` past it; an invalid
// or truncated sequence gives U+FFFD and advances one byte. `pos` must be
// below text.size().
char32_t next_scalar(std::string_view text, std::size_t& pos);

// True when the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// Decodes UTF-8 into scalar values; each invalid or truncated sequence gives
// one U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view text);

// Appends the UTF-8 encoding of one scalar value.
void append_utf8(std::string& out, char32_t c);
std::string encode_utf8(const char32_t* begin, const char32_t* end);

}  // namespace kg
