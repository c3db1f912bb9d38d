/*
 * Parses the numbers and parts that element ids carry between their dashes, and the components of
 * a color text. The number readers share one strict decimal parser that takes the whole text or
 * nothing, and each caller decides what a failure means: skip the id, use 0 or report an error
 * kind. Some functions gather a result from each fitting id, while others stop at the first one
 * that fits, so the order of the ids matters there.
 */
#include "src-pptx-com-addin/ui-model/editing/element_ids.h"

#include <charconv>
#include <limits>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"

namespace kg::addin {

namespace {

// Digits only after an optional "+" (and "-" when `allow_minus`); the whole
// text must be read.
template <class Int>
std::optional<Int> read_id_decimal(std::string_view text, bool allow_minus) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || (allow_minus && text.front() == '-'))) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    if (negative) {
        // The sign goes back in front so the number is parsed as negative from the start. The
        // smallest 64-bit value, -9223372036854775808, would overflow if its digits were read
        // first and negated afterwards.
        const std::string with_sign = "-" + std::string(text);
        Int v{};
        const auto [end, ec] = std::from_chars(with_sign.data(), with_sign.data() + with_sign.size(), v);
        if (ec != std::errc() || end != with_sign.data() + with_sign.size()) return std::nullopt;
        return v;
    }
    Int v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // With the digits checked above, a failure here means the value does not fit in Int.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> split_at_first_dash(std::string_view text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // The text after the dash comes first: "2-5" gives ("5", "2"), and "2-5-7" gives ("5-7", "2").
    return std::pair{std::string(text.substr(dash + 1)), std::string(text.substr(0, dash))};
}

std::vector<std::int64_t> waterfall_connector_indices(const std::vector<std::string>& ids) {
    constexpr std::string_view kPrefix = "waterfallConnector-";
    std::vector<std::int64_t> out;
    for (const std::string& id : ids) {
        if (id.size() <= kPrefix.size() - 1 || !std::string_view(id).starts_with(kPrefix)) continue;
        // A minus is allowed, so "waterfallConnector--1" gives -1; an id that ends at the prefix
        // has no digits and is skipped.
        if (const auto n = read_id_decimal<std::int64_t>(std::string_view(id).substr(kPrefix.size()), true))
            out.push_back(*n);
    }
    return out;
}

// The first id with the prefix and a further dash wins and later ones are not read. The parts stay
// unparsed, so "linePoint-3-1-2" gives ("3", "1-2").
std::optional<std::pair<std::string, std::string>> line_point_id_parts(const std::vector<std::string>& ids) {
    constexpr std::string_view kPrefix = "linePoint-";
    for (const std::string& id : ids) {
        if (!std::string_view(id).starts_with(kPrefix)) continue;
        const std::string_view rest = std::string_view(id).substr(kPrefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == std::string_view::npos) continue;
        return std::pair{std::string(rest.substr(0, dash)), std::string(rest.substr(dash + 1))};
    }
    return std::nullopt;
}

// The first id with the prefix decides, even when its parts are unreadable; later ids are not
// tried.
std::optional<LabelIdIndices> label_id_indices(const std::vector<std::string>& ids, LabelIdKind kind,
                                               bool second_defaults_to_zero) {
    const std::string_view prefix = kind == LabelIdKind::data_label ? "dataLabel-" : "totalLabel-";
    for (const std::string& id : ids) {
        if (!std::string_view(id).starts_with(prefix)) continue;
        const std::vector<std::string_view> chunks = split_at(std::string_view(id).substr(prefix.size()), '-');
        auto number = [](std::string_view chunk) -> std::uint64_t {
            // "total" maps to a reserved index. Other text that is no number becomes 0, so
            // "dataLabel-x-3" gives 0 and 3, and a caller cannot tell a bad part from a real 0.
            if (chunk == "total") return kTotalLabelIndex;
            return read_id_decimal<std::uint64_t>(chunk, false).value_or(0);
        };
        LabelIdIndices out;
        out.first = number(chunks[0]);
        // Parts after the second are ignored. A missing second part stays absent unless the caller
        // asked for 0.
        if (chunks.size() >= 2) out.second = number(chunks[1]);
        else if (second_defaults_to_zero) out.second = 0;
        return out;
    }
    return std::nullopt;
}

std::vector<std::int64_t> id_number_suffixes(const std::vector<std::string>& ids, bool positive_only) {
    std::vector<std::int64_t> out;
    for (const std::string& id : ids) {
        const std::size_t dash = id.rfind('-');
        // An id without a dash is tried as a whole, so "12" gives 12. The last dash is always
        // taken as a separator, so "waterfallConnector--1" gives 1 here, not -1.
        const std::string_view tail = dash == std::string::npos ? std::string_view(id) : std::string_view(id).substr(dash + 1);
        const auto n = read_id_decimal<std::int64_t>(tail, false);
        if (!n || (positive_only && *n == 0)) continue;
        out.push_back(*n);
    }
    return out;
}

std::optional<std::pair<std::string, std::string>> id_part_pair(
    const std::vector<std::string>& ids, const std::function<bool(std::string_view, std::string_view)>& accept) {
    for (const std::string& id : ids) {
        const std::vector<std::string_view> chunks = split_path_segments(id, '-');
        // The pair is the second and third parts, so shorter ids are skipped; parts beyond the
        // third are ignored. The first pair that `accept` approves ends the search.
        if (chunks.size() < 3) continue;
        if (accept(chunks[1], chunks[2])) return std::pair{std::string(chunks[1]), std::string(chunks[2])};
    }
    return std::nullopt;
}

std::vector<std::int64_t> integer_values(const std::vector<Json>& values) {
    std::vector<std::int64_t> out;
    for (const Json& v : values) {
        // Unsigned values also report themselves as integers, so they are kept out of this branch
        // and get their own range check. One above 9223372036854775807 is dropped instead of
        // wrapping to a negative, and floating-point values are dropped too.
        if (v.is_number_integer() && !v.is_number_unsigned()) out.push_back(v.get<std::int64_t>());
        else if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            out.push_back(std::int64_t(v.get<std::uint64_t>()));
    }
    return out;
}

std::vector<RgbComponent> rgb_component_values(std::string_view inner) {
    std::vector<RgbComponent> out;
    std::vector<std::string_view> chunks;
    std::string_view rest = inner;
    // At most three chunks are taken, so "1,2,3,4" ignores the 4, while "1,2" gives just two
    // results. An empty text still makes one chunk, reported as empty.
    while (chunks.size() < 3) {
        const std::size_t comma = rest.find(',');
        chunks.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    for (std::string_view chunk : chunks) {
        chunk = trim_unicode_space(chunk);
        while (!chunk.empty() && chunk.back() == ')') chunk.remove_suffix(1);
        if (chunk.empty()) {
            out.emplace_back(ComponentError::empty);
            continue;
        }
        // `digits` serves the check alone; `chunk` keeps its "+" for the parser, which accepts
        // one. A lone "+" is an invalid digit, not an empty component.
        std::string_view digits = chunk;
        if (digits.front() == '+') digits.remove_prefix(1);
        bool plain = !digits.empty();
        for (char c : digits) plain = plain && c >= '0' && c <= '9';
        if (!plain) {
            out.emplace_back(ComponentError::invalid_digit);
            continue;
        }
        // Bad characters are ruled out by now, so a failed read means overflow of 32 bits. Smaller
        // numbers pass unchanged, 300 included, so a caller that needs 0 to 255 must check that
        // itself.
        const auto n = read_id_decimal<std::uint32_t>(chunk, false);
        if (n) out.emplace_back(*n);
        else out.emplace_back(ComponentError::overflow);
    }
    return out;
}

}  // namespace kg::addin
