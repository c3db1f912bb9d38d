/*
 * Converts between menu texts and numbers and trims strings, keeping no state between calls. Both
 * index readers share one template, so the result type's width alone decides which digit strings
 * are too large.
 */
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"

#include <charconv>
#include <cmath>

#include "base/number_text.h"

namespace kg::addin::menu {

namespace {

template <class T>
std::optional<T> parse_index(std::string_view text) {
    // std::from_chars accepts no leading plus, so one is dropped first; a second, as in "++5",
    // fails the digit check.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    T value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still overflow: "4294967296" gives none at 32 bits but parses at 64.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::uint32_t> parse_index_u32(std::string_view text) { return parse_index<std::uint32_t>(text); }
std::optional<std::uint64_t> parse_index_u64(std::string_view text) { return parse_index<std::uint64_t>(text); }

std::string number_text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return plain_decimal(value);
}

std::string without_line_feeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\n') out.push_back(c);
    return out;
}

std::string_view strip_repeated_prefix(std::string_view text, std::string_view prefix) {
    // Every text starts with an empty prefix, and removing nothing would loop forever.
    if (prefix.empty()) return text;
    while (text.starts_with(prefix)) text.remove_prefix(prefix.size());
    return text;
}

}  // namespace kg::addin::menu
