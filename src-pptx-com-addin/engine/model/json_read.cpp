/*
 * Reads JSON without checks at the call site: lookups return a reference to the value found or to
 * one shared null, and conversions return an empty optional for the wrong kind. The rest trims
 * Unicode white space from UTF-8 text, decoding one code point at a time from either end.
 */
#include "engine/model/json_read.h"

namespace kg::engine {

const Json& json_null() {
    // Static, so that the reference handed out for a miss outlives the call.
    static const Json null_value;
    return null_value;
}

const Json& json_member(const Json& value, std::string_view key) {
    if (!value.is_object()) return json_null();
    auto it = value.find(key);
    return it == value.end() ? json_null() : *it;
}

const Json& json_path(const Json& value, std::initializer_list<std::string_view> keys) {
    const Json* at = &value;
    // After a miss `at` points to the shared null, whose members are null again, so no early exit
    // is needed. With no keys the result is `value` itself.
    for (std::string_view key : keys) at = &json_member(*at, key);
    return *at;
}

const Json& json_element(const Json& value, std::size_t index) {
    if (!value.is_array() || index >= value.size()) return json_null();
    return value[index];
}

std::optional<double> json_number(const Json& value) {
    // Unsigned comes first because is_number_integer is true for unsigned values as well, and one
    // above the signed 64-bit range would come out wrong if read as signed.
    if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
    if (value.is_number_float()) return value.get<double>();
    return std::nullopt;
}

std::optional<std::string_view> json_text(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    // The view points into the JSON value's own string, so it holds only while that value lives
    // unchanged.
    return std::string_view(value.get_ref<const std::string&>());
}

bool json_is_true(const Json& value) { return value.is_boolean() && value.get<bool>(); }
bool json_is_false(const Json& value) { return value.is_boolean() && !value.get<bool>(); }

std::string index_key(std::size_t index) { return std::to_string(index); }

namespace {

bool is_space_code_point(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Decodes the UTF-8 sequence starting at text[i]; returns its length and code
// point, or length 1 and U+FFFD for a malformed byte (never white space).
std::pair<std::size_t, char32_t> decode_at(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) return {1, b0};
    std::size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (len == 0 || i + len > text.size()) return {1, 0xFFFD};
    // Keeps the payload bits of the lead byte. For E3 80 80 the length is 3 and the mask 0x0F,
    // which leaves 3; two continuation bytes add six zero bits each and give U+3000, a white
    // space.
    char32_t c = b0 & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return {1, 0xFFFD};
        c = (c << 6) | (b & 0x3F);
    }
    return {len, c};
}

// Length of the white space character that ends at text[end-1], or 0.
std::size_t space_ending_at(std::string_view text, std::size_t end) {
    // Walk back over continuation bytes to the lead byte (at most 3).
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    auto [len, c] = decode_at(text, start);
    // The decoded character must end exactly at `end`. For "A" followed by a stray 0x80 the walk
    // stops at "A", whose length 1 falls short of `end`, so nothing is trimmed.
    if (start + len != end) return 0;
    return is_space_code_point(c) ? len : 0;
}

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        auto [len, c] = decode_at(text, begin);
        if (!is_space_code_point(c)) break;
        begin += len;
    }
    std::size_t end = text.size();
    // Stopping at `begin` keeps `end - 1` in range and gives an empty view for text that is all
    // white space.
    while (end > begin) {
        const std::size_t len = space_ending_at(text, end);
        if (len == 0) break;
        end -= len;
    }
    return text.substr(begin, end - begin);
}

}  // namespace kg::engine
