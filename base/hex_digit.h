// The value of one hexadecimal digit: 0-9, a-f and A-F, nothing else (no
// locale, no byte above 127). Every reader of hex text (colours, escapes,
// percent-encoded names, numbers in base 16) takes its digits from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kg {

constexpr std::optional<int> hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

constexpr bool is_hex_digit(char c) { return hex_digit_value(c).has_value(); }

// One or more hex digits whose value fits in 32 bits, nothing around them
// (no sign, no "0x", no blanks); none otherwise. Leading zeros are free.
constexpr std::optional<std::uint32_t> hex_uint32(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const std::optional<int> d = hex_digit_value(c);
        if (!d) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(*d);
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace kg
