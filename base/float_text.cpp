/*
 * Handles the words for infinity and NaN itself, after setting one leading sign aside, and leaves
 * other text to parse_double.
 */
#include "base/float_text.h"

#include <limits>

#include "base/number_text.h"
#include "base/unicode_text.h"

namespace kg {

std::optional<double> parse_float_text(std::string_view text) {
    std::string_view body = text;
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (ascii_iequals(body, "inf") || ascii_iequals(body, "infinity")) {
        const double inf = std::numeric_limits<double>::infinity();
        return negative ? -inf : inf;
    }
    if (ascii_iequals(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
    // Passes the whole text, not body, so the sign reaches the number.
    return parse_double(text);
}

}  // namespace kg
