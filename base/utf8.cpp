/*
 * Converts between UTF-8, UTF-16 and scalar values. utf8_sequence_length decides what is well
 * formed; next_scalar builds on it, and the decoders and counters step through a text with one or
 * the other, so the counts agree with what decoding yields. In the other direction append_utf8 and
 * append_utf16 write one character at a time. The converters between UTF-8 and UTF-16 copy ASCII
 * runs directly and send the rest through the scalar path. utf8_prefix stands apart, since it
 * looks only at continuation bits and validates nothing.
 */
#include "base/utf8.h"

#include <cstdint>
#include <type_traits>

namespace kg {

std::size_t utf8_sequence_length(std::string_view text, std::size_t pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) return 1;
    std::size_t len = 0;
    char32_t c = 0;
    char32_t min = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards only values above U+10FFFF, so
    // they are not accepted as lead bytes. min is the smallest value that needs this length.
    if (b0 >= 0xC2 && b0 <= 0xDF) { len = 2; c = b0 & 0x1F; min = 0x80; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; c = b0 & 0x0F; min = 0x800; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; c = b0 & 0x07; min = 0x10000; }
    else return 0;
    // pos is below text.size(), so the subtraction cannot wrap; the check keeps the loop below
    // inside the text.
    if (text.size() - pos < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[pos + k]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // E0 80 AF gives 0x2F, below its min of 0x800, and ED A0 80 gives the surrogate U+D800: both
    // return 0.
    return c >= min && is_scalar_value(c) ? len : 0;
}

char32_t next_scalar(std::string_view text, std::size_t& pos) {
    const std::size_t len = utf8_sequence_length(text, pos);
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (len == 0) {
        ++pos;
        return kReplacementCharacter;
    }
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
    // 82 AC gives 0x2, then 0x82, then U+20AC.
    char32_t c = len == 1 ? b0 : b0 & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
    pos += len;
    return c;
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = utf8_sequence_length(text, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::vector<char32_t> decode_utf8(std::string_view text) {
    std::vector<char32_t> out;
    // Each scalar value consumes at least one byte, so the vector does not grow past this.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(next_scalar(text, i));
    return out;
}

std::u32string utf8_to_utf32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(next_scalar(text, i));
    return out;
}

std::size_t count_scalars(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) {
        const std::size_t len = utf8_sequence_length(text, i);
        i += len == 0 ? 1 : len;
    }
    return n;
}

std::size_t utf16_length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = utf8_sequence_length(text, i);
        // An invalid byte (length 0) counts one unit, the one its U+FFFD takes.
        n += len == 4 ? 2 : 1;
        i += len == 0 ? 1 : len;
    }
    return n;
}

void append_utf8(std::string& out, char32_t c) {
    if (!is_scalar_value(c)) c = kReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encode_utf8(const char32_t* begin, const char32_t* end) {
    std::string out;
    for (const char32_t* p = begin; p != end; ++p) append_utf8(out, *p);
    return out;
}

std::string utf32_to_utf8(std::u32string_view text) { return encode_utf8(text.data(), text.data() + text.size()); }

namespace {

// The length of the run of ASCII bytes (or code units) from `pos`: copied
// whole, one widening or narrowing per unit, without decoding.
template <typename Unit>
std::size_t ascii_run(const Unit* text, std::size_t size, std::size_t pos) {
    std::size_t end = pos;
    while (end < size && static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Unit>>(text[end])) < 0x80) ++end;
    return end - pos;
}

}  // namespace

void append_utf16(std::u16string& out, char32_t c) {
    if (!is_scalar_value(c)) c = kReplacementCharacter;
    if (c >= 0x10000) {
        // U+1F600 leaves 0xF600 here: the upper ten bits give D83D, the lower ten DE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no sequence gives more units than it has bytes (four bytes give
    // two).
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t run = ascii_run(text.data(), text.size(), i)) {
            const std::size_t at = out.size();
            out.resize(at + run);
            for (std::size_t k = 0; k < run; ++k) out[at + k] = static_cast<char16_t>(text[i + k]);
            i += run;
            // next_scalar needs a position below text.size(), so a text ending in ASCII must leave
            // here.
            if (i == text.size()) break;
        }
        append_utf16(out, next_scalar(text, i));
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
    std::string out;
    // Only a starting size: a lone unit from U+0800 up takes three bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t run = ascii_run(text.data(), text.size(), i)) {
            const std::size_t at = out.size();
            out.resize(at + run);
            for (std::size_t k = 0; k < run; ++k) out[at + k] = static_cast<char>(text[i + k]);
            i += run;
            if (i == text.size()) break;
        }
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // Steps onto the low surrogate; the loop's own increment then passes it.
            ++i;
        }
        append_utf8(out, c);  // a lone surrogate becomes U+FFFD
    }
    return out;
}

std::string_view utf8_prefix(std::string_view text, std::size_t limit) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < limit && pos < text.size(); ++n) {
        // The first byte is taken whatever it is, so a run of stray continuation bytes at the
        // start counts as one character, where count_scalars counts each byte.
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    }
    return text.substr(0, pos);
}

}  // namespace kg
