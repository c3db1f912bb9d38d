// Small UTF-8 and case-mapping helpers the worksheet functions share: texts
// are sequences of Unicode scalar values, compared through their lower-case
// mappings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kg::sheet::unicode {

// Decodes the next scalar value at `pos` and advances it. A malformed or
// truncated sequence gives U+FFFD and advances by one byte.
char32_t next_code_point(std::string_view text, std::size_t& pos);

// The scalar values of a UTF-8 text.
std::u32string decode_utf8(std::string_view text);

// Appends the UTF-8 form of one scalar value.
void append_utf8(std::string& out, char32_t cp);

// Number of scalar values (the length the text functions report).
std::size_t count_code_points(std::string_view text);

// Number of UTF-16 code units (characters above U+FFFF count two).
std::size_t utf16_length(std::string_view text);

// Appends the full lower-case mapping of one character (one character may
// map to several, as U+0130 does).
void append_lower(std::u32string& out, char32_t cp);

// The first character of the lower-case mapping.
char32_t lower_first(char32_t cp);

// The flat list of the lower-case mappings of every character of a text.
std::u32string lower_code_points(std::string_view text);

// Unicode White_Space.
bool is_white_space(char32_t cp);

// The text without White_Space characters at both ends.
std::string_view trim_white_space(std::string_view text);

}  // namespace kg::sheet::unicode
