#include "numfmt/text_chars.h"

#include <array>
#include <cstdint>

namespace cellforge::numfmt_detail {
namespace {

// Length of the well-formed UTF-8 sequence starting at text[i], or 1 for a
// stray byte.
std::size_t sequence_length(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) len = 3;
    else if (b0 >= 0xF0 && b0 <= 0xF4) len = 4;
    if (len == 1 || i + len > text.size()) return 1;
    for (std::size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    if (b0 == 0xE0 && b1 < 0xA0) return 1;  // overlong
    if (b0 == 0xED && b1 > 0x9F) return 1;  // surrogate
    if (b0 == 0xF0 && b1 < 0x90) return 1;  // overlong
    if (b0 == 0xF4 && b1 > 0x8F) return 1;  // beyond U+10FFFF
    return len;
}

char32_t decode(std::string_view ch) {
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(ch[k])); };
    switch (ch.size()) {
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default: return b(0) < 0x80 ? b(0) : 0xFFFD;
    }
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

std::vector<std::string_view> utf8_chars(std::string_view text) {
    std::vector<std::string_view> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = sequence_length(text, i);
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

std::size_t utf8_char_count(std::string_view text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size() && count < limit; ++count) i += sequence_length(text, i);
    return count;
}

std::string_view trim_unicode_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t len = sequence_length(text, begin);
        if (!is_white_space(decode(text.substr(begin, len)))) break;
        begin += len;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Step back to the start of the last character.
        std::size_t start = end - 1;
        while (start > begin && end - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        if (sequence_length(text, start) != end - start) start = end - 1;
        if (!is_white_space(decode(text.substr(start, end - start)))) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

bool equals_ascii_ci(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

bool is_currency_sign(std::string_view ch) {
    static constexpr std::array<std::string_view, 11> kSigns = {
        "$", "\u00A2", "\u00A3", "\u00A5", "\u0E3F", "\u20A9", "\u20AA", "\u20AB", "\u20AC", "\u20B9", "\u20BD"};
    for (std::string_view s : kSigns) {
        if (ch == s) return true;
    }
    return false;
}

}  // namespace cellforge::numfmt_detail
