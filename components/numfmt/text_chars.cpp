#include "components/numfmt/text_chars.h"

#include <array>
#include <cstdint>

#include "base/utf8.h"

namespace kg::sheet::numfmt_detail {
namespace {

// Length of the well-formed UTF-8 sequence starting at text[i], or 1 for a
// stray byte.
std::size_t sequence_length(std::string_view text, std::size_t i) {
    const std::size_t len = kg::utf8_sequence_length(text, i);
    return len == 0 ? 1 : len;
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

bool is_currency_sign(std::string_view ch) {
    static constexpr std::array<std::string_view, 11> kSigns = {
        "$", "\u00A2", "\u00A3", "\u00A5", "\u0E3F", "\u20A9", "\u20AA", "\u20AB", "\u20AC", "\u20B9", "\u20BD"};
    for (std::string_view s : kSigns) {
        if (ch == s) return true;
    }
    return false;
}

}  // namespace kg::sheet::numfmt_detail
