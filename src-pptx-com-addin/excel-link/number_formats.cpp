/*
 * Turns the first section of a number format code into a JSON object in one left-to-right scan.
 * Literal text goes to the prefix until a digit placeholder or decimal point starts the number,
 * and to the postfix after that, while flags and counters gather decimals, grouping and scaling
 * commas. A mark of a date, fraction or exponent ends the scan with no result. The chart wrapper
 * nests whatever the parser returns.
 */
#include "src-pptx-com-addin/excel-link/number_formats.h"

#include <string>

#include "base/unicode_text.h"
#include "base/utf8.h"

namespace kg::addin::excel {
namespace {

bool is_placeholder(char c) { return c == '#' || c == '0' || c == '?'; }
// A semicolon inside quotes is text and does not split: "0.0;-0.0" gives "0.0".
std::string_view first_section(std::string_view code) {
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '"') quoted = !quoted;
        else if (code[i] == ';' && !quoted) return code.substr(0, i);
    }
    return code;
}

}  // namespace

std::optional<Json> parse_excel_number_format(std::string_view code) {
    const std::string_view section = first_section(code);
    // The trimmed copy serves this test alone; the scan runs over the untrimmed section.
    const std::string lowered = ascii_lower(trim_unicode_space(section));
    if (lowered.empty() || lowered == "general" || lowered == "@") return std::nullopt;

    bool in_number = false, closed = false, thousands = false, after_point = false, percent = false;
    int commas = 0, decimals = 0;
    std::string prefix, postfix;
    auto append = [&](std::string_view text) { (in_number ? postfix : prefix).append(text); };

    const std::size_t n = section.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = section[i];
        const bool number_before = in_number;
        // Applied after the branches, so that the date letters below still see `closed` as the
        // previous character left it.
        bool closes = number_before && !(is_placeholder(c) || c == '.' || c == ',');
        const bool next_is_placeholder = i + 1 < n && is_placeholder(section[i + 1]);
        if (is_placeholder(c)) {
            if (closed) {
                // More digits after the number seemed to end: the commas counted so far stood
                // between digits, so they group and do not scale.
                if (commas > 0) thousands = true;
                commas = 0;
            }
            if (after_point) ++decimals;
            in_number = true;
        } else if (c == '.') {
            // A point before any digit belongs to the number only when a placeholder follows, as
            // in ".00".
            if (in_number || next_is_placeholder) {
                decimals = 0;
                after_point = true;
                in_number = true;
            }
        } else if (c == ',') {
            if (in_number) {
                // A comma right before a digit groups thousands; otherwise it scales by 1000.
                // "#,##0,," sets the separator and counts two commas, hence scaleDown 6.
                if (next_is_placeholder && !after_point) {
                    thousands = true;
                } else {
                    ++commas;
                    closes = true;
                }
            }
        } else if (c == '%') {
            append("%");
            percent = true;
        } else if (c == ' ') {
            append(" ");
        } else if (c == '"') {
            const auto end = section.find('"', i + 1);
            // An unclosed quote takes the rest of the section as text.
            const std::size_t stop = end == std::string_view::npos ? n : end;
            append(section.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '\\') {
            if (i + 1 < n) {
                // The next character whole, also when it is a multi-byte one.
                std::size_t len = kg::utf8_sequence_length(section, i + 1);
                if (len == 0) len = 1;
                append(section.substr(i + 1, len));
                i += len;
            }
        } else if (c == '[') {
            const auto end = section.find(']', i + 1);
            const std::size_t stop = end == std::string_view::npos ? n : end;
            const std::string_view inner = section.substr(i + 1, stop - i - 1);
            // "[$€-407]" adds "€", the part before the hyphen. Other brackets, such as colours,
            // add nothing, but elapsed time like "[h]" gives no format.
            if (!inner.empty() && inner.front() == '$') {
                const std::string_view rest = inner.substr(1);
                append(rest.substr(0, rest.find('-')));
            } else {
                const std::string low = ascii_lower(inner);
                if (low == "h" || low == "m" || low == "s" || low == "hh" || low == "mm" || low == "ss")
                    return std::nullopt;
            }
            i = stop;
        } else if (c == '*' || c == '_') {
            ++i;
        } else if (std::string_view("!$&'+-:<=>^{}~").find(c) != std::string_view::npos) {
            append(std::string_view(&c, 1));
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            append(std::string_view(&c, 1));
        } else if (std::string_view("DHMSYdhmsy").find(c) != std::string_view::npos) {
            // A date letter is tolerated, and dropped, only directly after the digits.
            if (!in_number || closed) return std::nullopt;
            closed = true;
        } else if (c == '/' || c == 'E' || c == 'e') {
            return std::nullopt;
        }
        if (closes) closed = true;
    }
    if (!in_number) return std::nullopt;

    // Only the outer ends are trimmed, so a space beside the number survives: "0 "kg"" keeps the
    // postfix " kg".
    const auto ltrim = [](std::string s) {
        std::size_t at = 0;
        while (at < s.size() && is_ascii_space(s[at])) ++at;
        return s.substr(at);
    };
    const auto rtrim = [](std::string s) {
        while (!s.empty() && is_ascii_space(s.back())) s.pop_back();
        return s;
    };
    // A percent sign multiplies by 100, so "0.0%" gives one decimal, postfix "%" and scaleDown -2.
    return Json{{"decimalPlaces", after_point ? decimals : 0},
                {"forceDecimals", true},
                {"thousandSeparator", thousands ? "," : ""},
                {"decimalSeparator", "."},
                {"prefix", ltrim(prefix)},
                {"postfix", rtrim(postfix)},
                {"scaleDown", 3 * commas - (percent ? 2 : 0)}};
}

std::optional<Json> chart_number_format_from_excel(std::string_view code) {
    auto custom = parse_excel_number_format(code);
    if (!custom) return std::nullopt;
    return Json{{"mode", "custom"}, {"customFormat", std::move(*custom)}};
}

}  // namespace kg::addin::excel
