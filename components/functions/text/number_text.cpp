// VALUE and NUMBERVALUE (numbers read from text) and FIXED, DOLLAR and
// USDOLLAR (numbers written with fixed decimals).
#include <charconv>
#include <cmath>
#include <string>

#include "components/core/cell_input.h"
#include "components/functions/text/text_functions.h"
#include "components/functions/text/text_support.h"
#include "components/core/rounding.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

namespace {

DateSystem date_system(const FunctionContext& context) {
    return context.uses_1904_dates() ? DateSystem::D1904 : DateSystem::D1900;
}

ValueOr<double> finite(double x) {
    if (!std::isfinite(x)) return CellError::Num;
    return x;
}

// The number already rounded, with the decimals it was rounded to. Negative decimals mean rounding
// to the left of the point.
struct Fixed {
    double rounded = 0;
    int decimals = 0;
};

ValueOr<Fixed> fixed_number_args(FunctionArgs args) {
    const ValueOr<double> number = number_arg(args, 0);
    if (!number.ok()) return number.error();
    const ValueOr<double> d = number_arg_or(args, 1, 2);
    if (!d.ok()) return d.error();
    double decimals = std::trunc(d.value());
    // Written as a negation so that NaN gives #VALUE! too.
    if (!(decimals <= 127)) return CellError::Value;
    // The clamp keeps the conversion to int defined for arguments such as -1e300.
    if (decimals < -308) decimals = -308;
    const double r = round_decimal(number.value(), static_cast<int>(decimals));
    // format_fixed_digits depends on this bound: below 1e300 there are at most 300 integer digits,
    // and with the point and 127 decimals that makes 428 characters, which fit its buffer of 512.
    if (!std::isfinite(r) || std::fabs(r) >= 1e300) return CellError::Num;
    return Fixed{r, static_cast<int>(decimals)};
}

// |x| in fixed notation with max(decimals, 0) places, from its exact binary
// value; optionally with "," between groups of three integer digits.
std::string format_fixed_digits(double x, int decimals, bool grouping) {
    char buf[512];
    // Negative decimals have done their work in the rounding, so 1234 with -2 decimals is written
    // as 1,200 without a point.
    const int places = decimals > 0 ? decimals : 0;
    // The sign is dropped here; fn_fixed and fn_dollar each add their own form of it.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, places);
    std::string digits(buf, res.ptr);
    if (!grouping) return digits;
    const std::size_t point = digits.find('.');
    const std::size_t int_len = point == std::string::npos ? digits.size() : point;
    std::string out;
    for (std::size_t i = 0; i < int_len; ++i) {
        // A comma goes in where the digits left form whole groups: in "1234567" that is with 6 and
        // with 3 left, giving "1,234,567". The test on i keeps "123" from starting with a comma.
        if (i > 0 && (int_len - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    out.append(digits, int_len);
    return out;
}

}  // namespace

// A blank cell is 0, but an empty text goes to the parser like any other text. Kinds without a
// case of their own give #VALUE!.
Value fn_value(FunctionArgs args, FunctionContext& context) {
    if (args.empty()) return finish_result(CellError::Value);
    const Value v = value_to_scalar(args[0].value);
    switch (v.kind()) {
        case ValueKind::Empty: return Value::number(0.0);
        case ValueKind::Number: return finish_result(finite(v.as_number()));
        case ValueKind::Error: return v;
        case ValueKind::Text: {
            const auto parsed = parse_cell_number_text(v.as_text(), date_system(context));
            if (!parsed) return finish_result(CellError::Value);
            return finish_result(finite(*parsed));
        }
        default: return finish_result(CellError::Value);
    }
}

Value fn_numbervalue(FunctionArgs args, FunctionContext& context) {
    const ValueOr<std::string> text = text_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    char32_t decimal = '.';
    char32_t group = ',';
    // Argument 1 is the decimal separator and argument 2 the group separator. Only the first
    // character of each counts, and an empty one gives #VALUE!.
    for (std::size_t i = 1; i < 3 && i < args.size(); ++i) {
        const ValueOr<std::string> sep = text_arg(args, i);
        if (!sep.ok()) return finish_result(sep.error());
        if (sep.value().empty()) return finish_result(CellError::Value);
        std::size_t pos = 0;
        (i == 1 ? decimal : group) = next_scalar(sep.value(), pos);
    }
    // Giving "," as the decimal separator alone ends here, because the group separator is still
    // the default ",".
    if (args.size() >= 2 && decimal == group) return finish_result(CellError::Value);

    std::u32string chars;
    // White space is removed everywhere, not just at the ends, so "1 234" reads as 1234.
    for (char32_t c : text_support::to_chars(text.value()))
        if (!is_unicode_white_space(c)) chars.push_back(c);
    if (chars.empty()) return Value::number(0.0);
    int percents = 0;
    // Each trailing percent sign divides the result by 100 once, so "50%%" is 0.005.
    while (!chars.empty() && chars.back() == '%') {
        chars.pop_back();
        ++percents;
    }
    std::string rewritten;
    bool seen_decimal = false;
    // Rewrites the text with "." as decimal separator and no group separators: with "," and "."
    // given, "1.234,5" becomes "1234.5". A second decimal separator, or a group separator after
    // the first, gives #VALUE!. Other characters are passed on for the parser to judge.
    for (char32_t c : chars) {
        if (c == decimal) {
            if (seen_decimal) return finish_result(CellError::Value);
            seen_decimal = true;
            rewritten += '.';
        } else if (c == group) {
            if (seen_decimal) return finish_result(CellError::Value);
        } else {
            append_utf8(rewritten, c);
        }
    }
    const auto parsed = parse_cell_number_text(rewritten, date_system(context));
    if (!parsed) return finish_result(CellError::Value);
    double x = *parsed;
    for (int i = 0; i < percents; ++i) x /= 100;
    return finish_result(finite(x));
}

Value fn_fixed(FunctionArgs args, FunctionContext&) {
    const ValueOr<Fixed> f = fixed_number_args(args);
    if (!f.ok()) return finish_result(f.error());
    const ValueOr<bool> no_commas = bool_arg_or(args, 2, false);
    if (!no_commas.ok()) return finish_result(no_commas.error());
    const std::string digits = format_fixed_digits(f.value().rounded, f.value().decimals, !no_commas.value());
    // The sign comes from the rounded number, so -0.001 with two decimals is "0.00" without a
    // minus.
    return finish_result(text_value(f.value().rounded < 0 ? "-" + digits : digits));
}

Value fn_dollar(FunctionArgs args, FunctionContext&) {
    const ValueOr<Fixed> f = fixed_number_args(args);
    if (!f.ok()) return finish_result(f.error());
    const std::string digits = format_fixed_digits(f.value().rounded, f.value().decimals, true);
    // Negative amounts stand in parentheses: -1234.5 gives "($1,234.50)".
    return finish_result(text_value(f.value().rounded < 0 ? "($" + digits + ")" : "$" + digits));
}

}  // namespace kg::sheet
