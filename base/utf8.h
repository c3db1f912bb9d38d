// The program's one UTF-8 codec: code point to bytes, bytes to code points,
// UTF-8 to and from UTF-16 (char16_t).
//
// Decoding rule, the same for every function here: a well-formed sequence
// (the shortest form, no surrogate, nothing above U+10FFFF, every
// continuation byte present) gives its scalar value; any other byte gives
// U+FFFD on its own and decoding goes on at the next byte. So "\xE2\x82A"
// (a sequence cut short) gives U+FFFD U+FFFD 'A', and an overlong "\xC0\xAF"
// two U+FFFD. A U+FFFD written out in the text (EF BF BD) is an ordinary
// character, not an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kg {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// True for U+0000..U+10FFFF outside the surrogates.
constexpr bool is_scalar_value(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The length (1 to 4) of the well-formed sequence that starts at byte `pos`,
// 0 when none does. `pos` must be below text.size().
std::size_t utf8_sequence_length(std::string_view text, std::size_t pos);

// Decodes the scalar value at byte `pos` and moves `pos` past it (one byte
// for an invalid one, which gives U+FFFD). `pos` must be below text.size().
char32_t next_scalar(std::string_view text, std::size_t& pos);

// True when the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// Decodes UTF-8 into scalar values.
std::vector<char32_t> decode_utf8(std::string_view text);
std::u32string utf8_to_utf32(std::string_view text);

// The number of characters decoding gives.
std::size_t count_scalars(std::string_view text);
// The number of UTF-16 code units the decoded text takes (characters above
// U+FFFF count two).
std::size_t utf16_length(std::string_view text);

// The first `limit` characters of the text (counted by lead bytes, so a
// broken sequence is never cut in two), the whole text when it is shorter.
std::string_view utf8_prefix(std::string_view text, std::size_t limit);

// Appends the UTF-8 form of one character; a value that is not a scalar
// value (a surrogate, above U+10FFFF) is written as U+FFFD.
void append_utf8(std::string& out, char32_t c);
std::string encode_utf8(const char32_t* begin, const char32_t* end);
std::string utf32_to_utf8(std::u32string_view text);

// Appends the UTF-16 form of one character (a surrogate pair above
// U+FFFF); a value that is not a scalar value is written as U+FFFD.
void append_utf16(std::u16string& out, char32_t c);
// UTF-8 to UTF-16 under the decoding rule above.
std::u16string utf8_to_utf16(std::string_view text);
// UTF-16 to UTF-8: a surrogate pair gives its character, a lone surrogate
// U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);

}  // namespace kg
