// ASCII text: white space as the C locale has it (blank, tab, line feed,
// vertical tab, form feed, carriage return) and trimming it, case mapping
// and case-blind comparing of the 26 letters. Every byte above 127 is kept
// as it is and nothing depends on the locale: the rule of the readers of
// numbers, names, keys, file extensions and markup words (the wider Unicode
// spaces are base/unicode_text.h's, Unicode case is base/unicode_case.h's).
// These are the program's only ASCII case maps, compares and trims; the
// check `ascii_text_helpers_in_base` (cmake/KgCheckAsciiText.cmake) keeps
// private copies out.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace kg {

constexpr bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text without leading and trailing ASCII white space.
constexpr std::string_view trim_ascii_space(std::string_view text) {
    while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
    return text;
}

// A-Z become a-z (a-z become A-Z); every other code unit is kept. Any
// character type: a byte, a UTF-16 or UTF-32 code unit.
template <std::integral C>
constexpr C ascii_lower(C c) {
    return c >= C('A') && c <= C('Z') ? static_cast<C>(c - C('A') + C('a')) : c;
}
template <std::integral C>
constexpr C ascii_upper(C c) {
    return c >= C('a') && c <= C('z') ? static_cast<C>(c - C('a') + C('A')) : c;
}

// The same for each byte of a text.
inline void ascii_lower_in_place(std::string& text) {
    for (char& c : text) c = ascii_lower(c);
}
inline void ascii_upper_in_place(std::string& text) {
    for (char& c : text) c = ascii_upper(c);
}
inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    ascii_lower_in_place(out);
    return out;
}
inline std::string ascii_upper(std::string_view text) {
    std::string out(text);
    ascii_upper_in_place(out);
    return out;
}

// Equal, starting with or ending with, when A-Z and a-z count as the same.
constexpr bool ascii_iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}
constexpr bool ascii_iequals(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}
constexpr bool ascii_istarts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && ascii_iequals(text.substr(0, prefix.size()), prefix);
}
constexpr bool ascii_iends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && ascii_iequals(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace kg
