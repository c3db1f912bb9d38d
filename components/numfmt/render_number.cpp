// Number sections: scaling, digit placeholders, grouping, scientific forms.
// Fractions live in render_fraction.cpp; both share the assembly below.
#include <algorithm>
#include <cmath>
#include <limits>

#include "components/core/decimal.h"
#include "components/numfmt/render_assembly.h"
#include "components/numfmt/section_render.h"

namespace kg::sheet {

using numfmt_detail::NumberLayout;

// Walks the placeholders from right to left, taking digits from the end, and returns one string
// per placeholder so that literals between them keep their place. "##0" with "12345" and grouping
// gives "12,3", "4", "5", which join to 12,345. An empty placeholder list drops the digits, so a
// caller that must show them handles that case itself.
std::vector<std::string> fill_integer_placeholders(std::span<const char> placeholders,
                                                   std::string_view digits, bool grouping,
                                                   bool force_zero) {
    std::vector<std::string> out(placeholders.size());
    std::size_t k = 0;  // characters placed so far, from the right
    std::size_t remaining = digits.size();
    for (std::size_t p = placeholders.size(); p-- > 0;) {
        std::string piece;  // built right to left
        const auto place = [&](char ch, char separator) {
            // k runs on across placeholders, so groups of three span their borders. The separator
            // goes in before the digit because the piece is reversed below.
            if (grouping && k > 0 && k % 3 == 0) piece.push_back(separator);
            piece.push_back(ch);
            ++k;
        };
        if (remaining > 0) {
            // Each placeholder takes one digit; the leftmost loops on until none remain.
            do {
                place(digits[--remaining], ',');
            } while (p == 0 && remaining > 0);
        } else if (placeholders[p] == '0' || (force_zero && p + 1 == placeholders.size())) {
            place('0', ',');
        } else if (placeholders[p] == '?') {
            place(' ', ' ');
        }
        std::reverse(piece.begin(), piece.end());
        out[p] = std::move(piece);
    }
    return out;
}

namespace numfmt_detail {

// A scientific section skips the percent factor, though its "%" signs still print. Otherwise each
// sign multiplies by 100: 0.5 under "0.0%%" becomes 5000.
double scale_for_section(const FormatSection& section, double x) {
    if (section.percent_count > 0 && !section.scientific) {
        x *= std::pow(100.0, std::min(section.percent_count, 20));
    }
    if (section.scale_commas > 0) x /= std::pow(1000.0, std::min(section.scale_commas, 110));
    // Scaling can overflow to infinity, which has no digits to lay out; the largest double stands
    // in.
    if (!std::isfinite(x)) x = std::numeric_limits<double>::max();
    return x;
}

std::string group_digits(std::string_view digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes wherever a multiple of three digits is left: "1234567" gets one at i = 1
        // and i = 4. The i > 0 test keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// indexes and texts run in parallel, so texts needs at least as many entries as indexes.
void deal_placeholders(NumberLayout& layout, const std::vector<std::size_t>& indexes,
                       const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < indexes.size(); ++i) layout.assigned[indexes[i]] = texts[i];
}

// Keeps the order of indexes, so that filled text i belongs to the token at indexes[i].
std::vector<char> placeholder_chars(const FormatSection& section, const std::vector<std::size_t>& indexes) {
    std::vector<char> out;
    out.reserve(indexes.size());
    for (std::size_t i : indexes) out.push_back(section.tokens[i].digit);
    return out;
}

SectionText assemble(const FormatSection& section, const NumberLayout& layout) {
    using K = FormatToken::Kind;
    SectionText out;
    for (std::size_t i = 0; i < section.tokens.size(); ++i) {
        const FormatToken& t = section.tokens[i];
        // Written for every token kind, even those that show nothing themselves, so text hung on
        // any token is not lost.
        out.text += layout.before[i];
        switch (t.kind) {
        // An assigned text replaces the literal's own, and an assigned empty string hides it.
        case K::Literal: out.text += layout.assigned[i] ? *layout.assigned[i] : t.text; break;
        case K::Percent: out.text += '%'; break;
        case K::Fill:
            // The first fill wins; its position is a byte offset into the text built so far.
            if (!out.fill) out.fill = FormatFill{t.text, out.text.size()};
            break;
        case K::Digit:
        case K::DecimalPoint:
        case K::Exponent:
        case K::Slash:
        case K::Denominator:
            if (layout.assigned[i]) out.text += *layout.assigned[i];
            break;
        default: break;  // Comma, TextPlaceholder, General, DatePart show nothing
        }
    }
    out.zero = layout.zero;
    return out;
}

}  // namespace numfmt_detail

namespace {

using numfmt_detail::assemble;
using numfmt_detail::deal_placeholders;
using numfmt_detail::placeholder_chars;

constexpr std::size_t npos = static_cast<std::size_t>(-1);

// True for an empty string as well, so a missing integer part counts as zero.
bool only_zeros(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

}  // namespace

SectionText render_number_section(const FormatSection& section, double x) {
    using K = FormatToken::Kind;
    x = numfmt_detail::scale_for_section(section, x);
    if (section.fraction) return numfmt_detail::render_fraction(section, x);

    const auto& tokens = section.tokens;
    NumberLayout layout(tokens.size());
    std::size_t point = npos;
    std::size_t exponent = npos;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == K::DecimalPoint && point == npos) point = i;
        if (tokens[i].kind == K::Exponent && exponent == npos) exponent = i;
    }
    std::vector<std::size_t> int_ph, frac_ph, exp_ph;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != K::Digit) continue;
        // The exponent is tested first because its digits also lie after the point. "0.00E+00"
        // splits into one integer, two fraction and two exponent placeholders.
        if (exponent != npos && i > exponent) exp_ph.push_back(i);
        else if (point != npos && i > point) frac_ph.push_back(i);
        else int_ph.push_back(i);
    }

    RoundedDigits digits;
    std::int64_t exp_value = 0;
    if (exponent == npos) {
        digits = round_to_decimal_digits(x, static_cast<std::int64_t>(frac_ph.size()));
    } else {
        // The exponent moves in steps of m, the number of integer placeholders, or 1 when there
        // are none.
        const auto m = static_cast<std::int64_t>(std::max<std::size_t>(int_ph.size(), 1));
        const auto n = static_cast<std::int64_t>(frac_ph.size());
        if (x == 0) {
            digits = {"0", std::string(frac_ph.size(), '0')};
        } else {
            const DecimalDigits d = significant_digits(x);
            const std::int64_t e = d.exponent;
            // The remainder in C++ takes the sign of e, so m is added to bring r into 0..m-1. For
            // e = -1 and m = 3, r is 2 and the exponent becomes -3.
            const std::int64_t r = ((e % m) + m) % m;
            digits = round_digits(d, r, n);
            exp_value = e - r;
            // Rounding can carry into one digit too many. Under "##0.0E+0", 999.96 rounds to
            // 1000.0, so the unrounded digits are rounded again one step lower, giving 1.0 with
            // exponent 3.
            if (static_cast<std::int64_t>(digits.integer.size()) > m) {
                digits = round_digits(d, r - m, n);
                exp_value = e - r + m;
            }
            if (digits.integer.empty() && only_zeros(digits.fraction)) exp_value = 0;
        }
        const FormatToken& et = tokens[exponent];
        const std::string letter = et.upper ? "E" : "e";
        const std::string sign = exp_value < 0 ? "-" : (et.plus ? "+" : "");
        const std::string magnitude = std::to_string(exp_value < 0 ? -exp_value : exp_value);
        if (exp_ph.empty()) {
            layout.assigned[exponent] = letter + sign + magnitude;
        } else {
            layout.assigned[exponent] = letter;
            // The sign hangs on the first exponent digit, so a literal between the "E" and that
            // digit comes before the sign.
            layout.before[exp_ph.front()] += sign;
            deal_placeholders(layout, exp_ph,
                              fill_integer_placeholders(placeholder_chars(section, exp_ph), magnitude, false, false));
        }
    }

    if (!int_ph.empty()) {
        deal_placeholders(layout, int_ph,
                          fill_integer_placeholders(placeholder_chars(section, int_ph), digits.integer,
                                                    section.grouping, false));
    } else if (point != npos) {
        // With no integer placeholder the whole part goes in front of the point: 12.5 under ".00"
        // shows 12.50.
        layout.before[point] += section.grouping ? numfmt_detail::group_digits(digits.integer) : digits.integer;
    }

    // Fraction digits up to the last non-zero one; then "0", " " or nothing.
    const std::size_t last_nonzero = digits.fraction.find_last_not_of('0');
    const std::size_t shown = last_nonzero == std::string::npos ? 0 : last_nonzero + 1;
    for (std::size_t i = 0; i < frac_ph.size(); ++i) {
        const char ph = tokens[frac_ph[i]].digit;
        if (i < shown) layout.assigned[frac_ph[i]] = std::string(1, digits.fraction[i]);
        else layout.assigned[frac_ph[i]] = ph == '0' ? "0" : ph == '?' ? " " : "";
    }
    // The point shows even when no fraction digit follows it.
    if (point != npos) layout.assigned[point] = ".";
    // Judged on the rounded digits, not on x: 0.004 under "0.00" counts as zero.
    layout.zero = only_zeros(digits.integer) && only_zeros(digits.fraction);
    return assemble(section, layout);
}

}  // namespace kg::sheet
