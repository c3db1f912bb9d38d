/*
 * Rewrites R1C1 reference text as A1 text, working on the characters alone and resolving relative
 * indexes against a zero-based row and column. A sheet prefix is set aside, the rest is split at a
 * colon, and each corner is converted by reading its row index and then its column index. Three
 * outcomes travel back up: converted, no such form, or outside the sheet, and the last outranks
 * the second when both occur.
 */
#include "components/calc/eval/r1c1.h"

#include <charconv>

#include "components/core/cell_ref.h"
#include "components/core/value.h"

namespace kg::sheet {

namespace {

// Kept apart because INDIRECT answers OutOfRange with #REF! at once, while text with NoForm may
// still turn out to be a name.
enum class PartOutcome { Ok, NoForm, OutOfRange };

// One row or column index: empty (the current one), "[n]" (relative) or
// digits n (absolute, 1-based).
PartOutcome read_index(std::string_view t, std::uint32_t current, std::uint32_t limit, std::int64_t& out, bool& absolute) {
    // Succeeds only when the whole text is digits and the number fits in 64 bits.
    auto digits = [](std::string_view d, std::int64_t& v) {
        if (d.empty()) return false;
        for (char c : d) {
            if (c < '0' || c > '9') return false;
        }
        const auto [p, ec] = std::from_chars(d.data(), d.data() + d.size(), v);
        return ec == std::errc() && p == d.data() + d.size();
    };
    absolute = false;
    if (t.empty()) {
        out = current;
        return PartOutcome::Ok;
    }
    std::int64_t n = 0;
    if (t.front() == '[') {
        // At least three characters guarantee something between the brackets, so reading the first
        // inner character below is valid.
        if (t.size() < 3 || t.back() != ']') return PartOutcome::NoForm;
        std::string_view inner = t.substr(1, t.size() - 2);
        bool negative = false;
        if (inner.front() == '+' || inner.front() == '-') {
            negative = inner.front() == '-';
            inner.remove_prefix(1);
        }
        if (inner.empty()) return PartOutcome::NoForm;
        for (char c : inner) {
            if (c < '0' || c > '9') return PartOutcome::NoForm;
        }
        // The text is known to be digits by now, so a failed read can only mean a number too
        // large. The cap keeps the sum below small.
        if (!digits(inner, n) || n > 100'000'000) return PartOutcome::OutOfRange;
        out = std::int64_t{current} + (negative ? -n : n);
    } else {
        for (char c : t) {
            if (c < '0' || c > '9') return PartOutcome::NoForm;
        }
        if (!digits(t, n) || n > 100'000'000) return PartOutcome::OutOfRange;
        // Absolute indexes count from 1 in the text and from 0 here: "1" becomes 0, and "0"
        // becomes -1, which the range check below refuses.
        out = n - 1;
        absolute = true;
    }
    if (out < 0 || out >= limit) return PartOutcome::OutOfRange;
    return PartOutcome::Ok;
}

PartOutcome convert_part(std::string_view part, std::uint32_t row, std::uint32_t col, std::string& out) {
    const std::string upper = ascii_upper(part);
    if (upper.empty() || upper.front() != 'R') return PartOutcome::NoForm;
    // The first C after the leading R ends the row part. With the formula in row 5, "R[-1]C2"
    // splits into "[-1]" and "2" and comes out as "$B4".
    const std::size_t c_at = upper.find('C', 1);
    if (c_at == std::string::npos) return PartOutcome::NoForm;
    std::int64_t r = 0, c = 0;
    bool r_abs = false, c_abs = false;
    const PartOutcome ro = read_index(std::string_view(upper).substr(1, c_at - 1), row, kSheetRows, r, r_abs);
    const PartOutcome co = read_index(std::string_view(upper).substr(c_at + 1), col, kSheetCols, c, c_abs);
    if (ro == PartOutcome::OutOfRange || co == PartOutcome::OutOfRange) return PartOutcome::OutOfRange;
    if (ro == PartOutcome::NoForm || co == PartOutcome::NoForm) return PartOutcome::NoForm;
    out = std::string(c_abs ? "$" : "") + column_letters(static_cast<std::uint32_t>(c)) + (r_abs ? "$" : "") +
          std::to_string(r + 1);
    return PartOutcome::Ok;
}

}  // namespace

R1C1Conversion r1c1_to_a1(std::string_view text, std::uint32_t row, std::uint32_t col) {
    std::string prefix;
    // Split at the last "!", so one inside a quoted sheet name stays in the prefix, which is
    // carried over unchanged.
    if (const std::size_t bang = text.rfind('!'); bang != std::string_view::npos) {
        prefix = std::string(text.substr(0, bang + 1));
        text = text.substr(bang + 1);
    }
    const std::size_t colon = text.find(':');
    std::string first, second;
    // Without a colon the position is npos, and substr then takes the whole text as the first
    // corner.
    const PartOutcome a = convert_part(text.substr(0, colon), row, col, first);
    PartOutcome b = PartOutcome::Ok;
    if (colon != std::string_view::npos) b = convert_part(text.substr(colon + 1), row, col, second);
    if (a == PartOutcome::OutOfRange || b == PartOutcome::OutOfRange) return R1C1Conversion{std::nullopt, true};
    if (a == PartOutcome::NoForm || b == PartOutcome::NoForm) return R1C1Conversion{};
    std::string out = prefix + first;
    if (colon != std::string_view::npos) out += ":" + second;
    return R1C1Conversion{std::move(out), false};
}

}  // namespace kg::sheet
