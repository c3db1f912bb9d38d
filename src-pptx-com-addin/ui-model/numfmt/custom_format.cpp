/*
 * Writes numbers through a custom format and derives such a format from an example text. Writing
 * goes from the scaled value to a plain fixed text with a point, which is then split, grouped and
 * joined again with the format's own separators. Reading runs the other way:
 * parse_custom_format_text compares the typed text with the digits of the sample to tell a decimal
 * separator from a thousands separator. Both directions read scaleDown through scale_power, so
 * they agree on how many integer digits are visible. Format members may have the wrong JSON type
 * and are converted leniently rather than refused.
 */
#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"

#include <cmath>
#include <limits>

#include "base/float_text.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::numfmt {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint64_t kMaxDecimals = 100;

// Returns a pointer into the format, valid only as long as that object lives unchanged; null when
// the key is absent or the format is no object.
const Json* format_member(const Json& format, std::string_view key) {
    if (!format.is_object()) return nullptr;
    const auto it = format.find(key);
    return it == format.end() ? nullptr : &*it;
}

// A string member read as a number: trimmed, then a decimal literal or
// inf/infinity/nan; nothing for anything else.
std::optional<double> string_number(const Json& value) {
    return parse_float_text(trim_unicode_space(value.get_ref<const std::string&>()));
}

// True for a missing member, null, false, zero and the empty text. The text "0" counts as set, as
// does any array or object.
bool unset(const Json* v) {
    if (!v || v->is_null()) return true;
    if (v->is_boolean()) return !v->get<bool>();
    if (v->is_number()) return v->get<double>() == 0;
    if (v->is_string()) return v->get_ref<const std::string&>().empty();
    return false;
}

// The power of ten that `scaleDown` names: 0 unset, 1 for true, NaN for what
// cannot be read.
double scale_power(const Json* v) {
    // Past this test v is not null and a boolean can only be true. A NaN result is passed on to
    // the division, so an unreadable scale shows up as "NaN" in the written number.
    if (unset(v)) return 0;
    if (v->is_boolean()) return 1;
    if (v->is_number()) return v->get<double>();
    if (v->is_string()) return string_number(*v).value_or(kNaN);
    return kNaN;
}

// Turns the member into a count from 0 to 100: 2.9 gives 2, true gives 1, and negative or
// unreadable values give 0. NaN and large values are handled before the cast, which would be
// undefined for them.
std::uint64_t decimal_places_of(const Json* v) {
    double d = 0;
    if (!v || v->is_null()) d = 0;
    else if (v->is_boolean()) d = v->get<bool>() ? 1 : 0;
    else if (v->is_number()) d = v->get<double>();
    else if (v->is_string()) d = string_number(*v).value_or(0);
    if (std::isnan(d) || d <= 0) return 0;
    d = std::trunc(d);
    return d >= double(kMaxDecimals) ? kMaxDecimals : std::uint64_t(d);
}

// Only a missing or null member takes the fallback. An empty text is kept, which is how a format
// switches grouping off.
std::string member_text(const Json& format, std::string_view key, std::string_view fallback) {
    const Json* v = format_member(format, key);
    return v && !v->is_null() ? json_value_to_text(*v) : std::string(fallback);
}

bool is_word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

// Thousands grouping of the integer text: a separator before a character
// of the same class as the one before it that starts a run of digits whose
// length is a multiple of three.
std::string group_integer(std::string_view integer, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // The class test keeps a separator from following the sign: "-123" stays as it is although
        // three digits follow the minus, while "1234567" gets separators before the 2 and the 5.
        if (i > 0 && is_word_char(integer[i]) == is_word_char(integer[i - 1])) {
            std::size_t run = 0;
            while (i + run < integer.size() && is_digit(char32_t(integer[i + run]))) ++run;
            if (run >= 3 && run % 3 == 0) out += separator;
        }
        out += integer[i];
    }
    return out;
}

}  // namespace

std::string number_to_fixed_text(double x, std::uint64_t decimals) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
    if (std::fabs(x) >= 1e21) return format_number_text(x);
    // Rounding works on the magnitude and the sign is put back afterwards, so both signs round
    // alike. Negative zero is not below zero and gets no sign.
    const std::string sign = x < 0 ? "-" : "";
    return sign + chart::format_fixed_half_up(std::fabs(x), decimals);
}

// The prefix is added before the sign, which is still part of the integer text. With scaleDown 3
// and one decimal, 1234567 becomes 1234.567, then "1234.6", then "1,234.6".
std::string format_with_custom_format(double x, const Json& custom_format) {
    const double factor = std::pow(10.0, scale_power(format_member(custom_format, "scaleDown")));
    const std::uint64_t decimals = decimal_places_of(format_member(custom_format, "decimalPlaces"));
    const std::string t = number_to_fixed_text(x / factor, decimals);
    const std::size_t point = t.find('.');
    const std::string_view integer = std::string_view(t).substr(0, point);
    std::string out = member_text(custom_format, "prefix", "");
    out += group_integer(integer, member_text(custom_format, "thousandSeparator", ","));
    if (point != std::string::npos && point + 1 < t.size()) {
        out += member_text(custom_format, "decimalSeparator", ".");
        out += std::string_view(t).substr(point + 1);
    }
    out += member_text(custom_format, "postfix", "");
    return out;
}

std::uint32_t decimals_needed(double value, double power) {
    const double a = value / std::pow(10.0, power);
    // Values within a millionth above a whole number (in magnitude) count as whole, which also
    // covers zero results.
    if (a == 0 || !std::isfinite(a) || std::fabs(a - std::trunc(a)) < 0.000001) return 0;
    // Ten decimals are enough to round away binary noise before the zeros are stripped:
    // 0.30000000000000004 becomes "0.3000000000", then "0.3", and needs 1. The value 1234.5 at
    // power 3 is 1.2345 and needs 4.
    std::string t = number_to_fixed_text(std::fabs(a), 10);
    t.erase(t.find_last_not_of('0') + 1);
    const std::size_t point = t.find('.');
    if (point == std::string::npos) return 0;
    const std::size_t after = t.size() - point - 1;
    return std::uint32_t(after > 6 ? 6 : after);
}

// Counts characters of any kind, not just digits. In "1.234.56" the point gives 3, since the
// second point ends the count.
std::uint64_t decimal_places_after_separator(const std::u32string& characters, char32_t separator) {
    const std::size_t first = characters.find(separator);
    if (first == std::u32string::npos) return 0;
    const std::size_t next = characters.find(separator, first + 1);
    return (next == std::u32string::npos ? characters.size() : next) - first - 1;
}

Json parse_custom_format_text(std::string_view text, double sample, const Json& current) {
    // The sample is scaled as the label shows it, because the position tests below count its
    // visible integer digits.
    const double s = sample / std::pow(10.0, scale_power(format_member(current, "scaleDown")));
    // Works on code points so that a currency sign or a special minus is one character in the
    // index arithmetic.
    const std::u32string chars = utf8_to_utf32(text);
    std::size_t first = std::u32string::npos;
    std::size_t last = 0;
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (is_digit(chars[i])) {
            if (first == std::u32string::npos) first = i;
            last = i;
        }
    if (first == std::u32string::npos) return current;

    std::u32string prefix = chars.substr(0, first);
    // A minus next to the first digit belongs to the number, not the format: "$-1,234" has the
    // prefix "$".
    if (!prefix.empty() && (prefix.back() == U'-' || prefix.back() == U'\u2212')) prefix.pop_back();
    const std::u32string postfix = chars.substr(last + 1);
    const std::u32string core = chars.substr(first, last - first + 1);
    std::size_t n = 0;
    for (char32_t c : core) n += is_digit(c) ? 0 : 1;

    const std::string shown = format_number_text(std::fabs(s));
    // L is the number of integer digits in the scaled sample, 4 for 1234.56; n counts the
    // non-digits between the first and last digit of the text.
    const std::size_t L = std::min(shown.find('.'), shown.size());

    // The decimal separator: where the sample's integer digits and all but
    // the last separator end, or (below 1000, no grouping shown) the first
    // separator of the core.
    std::optional<char32_t> found;
    // For the sample 1234.56 and "$1,234.6M" the core is "1,234.6" with n = 2, so p = 4 + 2 - 1 =
    // 5, which is the point. For 1234 and "1,234" p is 4, a digit, so the comma is not taken as
    // decimal separator.
    const std::size_t p = L + n - 1;
    if (p < core.size() && !is_digit(core[p])) {
        found = core[p];
    } else if (L < 4) {
        for (char32_t c : core)
            if (!is_digit(c)) {
                found = c;
                break;
            }
    }
    std::uint64_t places = 0;
    std::optional<Json> decimal_separator;
    if (found) {
        places = decimal_places_after_separator(core, *found);
        decimal_separator = Json(utf32_to_utf8(std::u32string(1, *found)));
    } else if (const Json* kept = format_member(current, "decimalSeparator")) {
        // A text without a visible decimal separator says nothing about it, so the current one is
        // kept while the decimal count becomes 0.
        decimal_separator = *kept;
    }

    std::optional<Json> thousand_separator;
    if (L > 3) {
        // With four to six integer digits the first separator stands at index L - 3: 1 in "1,234",
        // 2 in "12,345". Longer numbers such as "1,234,567" are found by the search below instead.
        if (L - 3 < core.size() && !is_digit(core[L - 3])) {
            thousand_separator = Json(utf32_to_utf8(std::u32string(1, core[L - 3])));
        } else {
            const std::string core_text = utf32_to_utf8(core);
            const std::string sep_text = decimal_separator ? json_value_to_text(*decimal_separator) : std::string();
            std::u32string before = core;
            if (decimal_separator && !sep_text.empty())
                before = utf8_to_utf32(std::string_view(core_text).substr(0, std::min(core_text.find(sep_text), core_text.size())));
            // Empty unless a non-digit turns up before the decimal separator: a long number typed
            // without grouping turns grouping off.
            thousand_separator = Json("");
            if (!decimal_separator || !sep_text.empty())
                for (char32_t c : before)
                    if (!is_digit(c)) {
                        thousand_separator = Json(utf32_to_utf8(std::u32string(1, c)));
                        break;
                    }
        }
    } else {
        // Up to three integer digits show no grouping, so the current separator is carried over.
        // If it equals the decimal separator it is emptied: typing "1,5" for 1.5 while the
        // thousands separator is "," makes the comma decimal only.
        const Json* current_thousands = format_member(current, "thousandSeparator");
        if (decimal_separator) {
            if (current_thousands)
                thousand_separator = strict_equal(*current_thousands, *decimal_separator) ? Json("") : *current_thousands;
        } else {
            thousand_separator = current_thousands ? *current_thousands : Json("");
        }
    }

    Json out = Json::object();
    out["prefix"] = utf32_to_utf8(prefix);
    out["postfix"] = utf32_to_utf8(postfix);
    if (thousand_separator) out["thousandSeparator"] = *thousand_separator;
    if (decimal_separator) out["decimalSeparator"] = *decimal_separator;
    out["decimalPlaces"] = places;
    if (const Json* scale = format_member(current, "scaleDown")) out["scaleDown"] = *scale;
    return out;
}

}  // namespace kg::addin::numfmt
