/*
 * Converts between JSON values, numbers and their display texts, and measures or cuts texts in
 * UTF-16 units. Text is decoded one scalar at a time from UTF-8, so multi-byte characters are
 * handled whole. Number formatting serves the JSON conversion, and trimming serves the colour
 * normalisation; the functions keep no state between calls.
 */
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/number_text.h"
#include "base/utf8.h"
#include "base/unicode_text.h"

namespace kg::addin {

namespace {

bool is_js_space(char32_t c) { return c == 0xFEFF || is_unicode_white_space(c); }

}  // namespace

// Scans forward only: the first loop finds the start, the second moves the end past each character
// that is not white space. Inner spaces therefore stay, so " a b " gives "a b", and a text of
// nothing but spaces gives an empty view. The result is valid only as long as the caller's text.
std::string_view trim_whitespace_and_bom(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t pos = begin;
        if (!is_js_space(next_scalar(text, pos))) break;
        begin = pos;
    }
    // The end of the last character that is not white space.
    std::size_t end = begin;
    for (std::size_t pos = begin; pos < text.size();)
        if (!is_js_space(next_scalar(text, pos))) end = pos;
    return text.substr(begin, end - begin);
}

std::string format_number_text(double x) {
    // A whole number below 10^21 is written with all its exact digits (2^60
    // as 1152921504606846976); others with the shortest round-trip digits.
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e21) {
        // Negative zero also compares equal to 0, so it is written without a sign.
        if (x == 0) return "0";
        // Below 10^21 a whole number has at most 21 digits plus a sign, so 32 characters suffice.
        char buf[32];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 0);
        if (ec == std::errc()) return std::string(buf, end);
    }
    return plain_decimal(x);
}

// Scans for the longest acceptable prefix, tidies it, and leaves the conversion to parse_double.
// Unlike the trimming above, U+FEFF is not skipped here, so a text starting with it gives NaN.
double parse_number_text(std::string_view text) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    while (!text.empty()) {
        std::size_t pos = 0;
        if (!is_unicode_white_space(next_scalar(text, pos))) break;
        text.remove_prefix(pos);
    }
    if (text.empty()) return kNaN;
    const bool negative = text.front() == '-';
    const std::size_t start = text.front() == '+' || text.front() == '-' ? 1 : 0;
    if (start == text.size()) return kNaN;
    // The match is case-sensitive and ignores what follows, so "-Infinity px" is negative
    // infinity.
    if (text.substr(start).starts_with("Infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    bool digit = false;
    bool point = false;
    bool exponent = false;
    // Moves only when the text up to that point forms a number, so an unfinished tail is dropped:
    // in "1e+" the exponent and its sign are scanned but end stays after the 1, giving 1.
    std::size_t end = start;  // end of the accepted text
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            end = i + 1;
        } else if (c == '.' && !point && !exponent) {
            point = true;
            // A point before any digit is not accepted yet; a later digit takes it in, so "."
            // alone ends as NaN while ".5" is kept whole.
            if (digit) end = i + 1;
        } else if ((c == 'e' || c == 'E') && !exponent) {
            if (!digit) return kNaN;
            exponent = true;
            if (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) ++i;
        } else {
            break;
        }
    }
    if (!digit) return kNaN;
    std::string accepted(text.substr(0, end));
    while (!accepted.empty() && accepted.back() == '.') accepted.pop_back();
    // A sign alone before the point (".5" accepted as "-.5") reads as "-0.5".
    if (accepted.size() > start && accepted[start] == '.') accepted.insert(start, "0");
    // The plus goes last because start still counts it when the zero is inserted: "+.5" becomes
    // "+0.5", then "0.5".
    if (accepted.front() == '+') accepted.erase(0, 1);
    return parse_double(accepted).value_or(kNaN);
}

std::string json_value_to_text(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        // Integers too are written as the float they round to (the largest
        // unsigned 64-bit integer reads 2^64), as the toolbars show them.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return format_number_text(value.get<double>());
        case Json::value_t::string: return value.get<std::string>();
        case Json::value_t::array: {
            std::string out;
            bool first = true;
            for (const Json& item : value) {
                if (!first) out += ',';
                first = false;
                // A null element adds no text but keeps its comma, and nested arrays are flattened
                // by the recursion: [1,[2,3],null] gives "1,2,3,".
                if (!item.is_null()) out += json_value_to_text(item);
            }
            return out;
        }
        default: return "[object Object]";
    }
}

std::vector<Json> normalized_colour_values(const std::vector<Json>& values) {
    std::vector<Json> out;
    out.reserve(values.size());
    for (const Json& value : values) {
        // get_ref gives a reference to the string inside the value, so the trimmed view stays
        // valid through the loop body; a copy would leave it dangling.
        const std::string_view text = value.is_string() ? trim_whitespace_and_bom(value.get_ref<const std::string&>()) : "";
        if (text.empty() || (text.front() != '#' && text != "spreadsheet")) out.emplace_back("#" + std::string(text));
        else out.emplace_back(std::string(text));
    }
    return out;
}

std::size_t utf16_units(std::string_view text) { return utf16_length(text); }

std::string utf16_prefix(std::string_view text, std::size_t units) {
    std::string out;
    std::size_t taken = 0, pos = 0;
    while (pos < text.size() && taken < units) {
        const char32_t c = next_scalar(text, pos);
        const std::size_t width = c > 0xFFFF ? 2 : 1;
        // Only a character above U+FFFF can overrun, as it needs two units. Cutting "a😀" to 2
        // units takes the a, finds one unit left, and writes U+FFFD there, so the result still
        // measures 2 units.
        if (taken + width > units) {
            append_utf8(out, kReplacementCharacter);
            break;
        }
        append_utf8(out, c);
        taken += width;
    }
    return out;
}

}  // namespace kg::addin
