// Section choice for numbers, the minus sign, and formatting of every kind
// of value, including formatting by a code text.
#include <cmath>
#include <limits>
#include <vector>

#include "components/core/cell_input.h"
#include "components/core/decimal.h"
#include "components/numfmt/section_render.h"
#include "components/numfmt/text_chars.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kOverflowText = "########";

FormattedText general_rendering(double x) {
    FormattedText out;
    const auto text = general_number_text(x, 11);
    out.text = text ? *text : std::string(kOverflowText);
    out.overflow = !text;
    out.is_number = true;
    return out;
}

// The section for x, or none for General rendering.
std::optional<std::size_t> choose_section(const NumberFormat& format, double x) {
    const std::uint32_t n = format.numeric_section_count;
    const auto holds = [&](std::size_t i) {
        return !format.sections[i].condition || format.sections[i].condition->holds(x);
    };
    if (n == 1) return holds(0) ? std::optional<std::size_t>(0) : std::nullopt;
    const bool c0 = format.sections[0].condition.has_value();
    const bool c1 = format.sections[1].condition.has_value();
    if (!c0 && !c1) {
        if (x < 0) return 1;
        if (x == 0 && n >= 3) return 2;
        return 0;
    }
    if (c0 && !c1) return holds(0) ? 0 : 1;
    if (!c0 && c1) return holds(1) ? 1 : 0;
    if (holds(0)) return 0;
    if (holds(1)) return 1;
    if (n == 2) return std::nullopt;
    return 2;
}

// Whether zero or a positive number can reach the section. A section only
// negative numbers reach (the second of a plain format, one chosen by
// "[<0]" or "[<-5]") shows the absolute value: a minus it needs is written
// into it as literal text. A section that zero or positive numbers also
// reach cannot carry that literal minus (0 would show it), so a negative
// number there keeps its own; else "[<1000]0;0.0,\"k\"" would show -7 and 7
// alike, and "[>0]0;0" would show -7 as 7. The conditions cut the numbers
// at their values: zero, the smallest and largest positive doubles, and
// each value at or above zero with the double just above it stand for every
// part from zero up.
bool section_takes_non_negative(const NumberFormat& format, std::size_t index) {
    std::vector<double> probes{0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()};
    for (std::size_t i = 0; i < 2 && i < format.sections.size(); ++i) {
        const auto& condition = format.sections[i].condition;
        if (!condition || condition->value < 0) continue;
        probes.push_back(condition->value);
        probes.push_back(std::nextafter(condition->value, std::numeric_limits<double>::infinity()));
    }
    for (const double p : probes)
        if (std::isfinite(p) && choose_section(format, p) == index) return true;
    return false;
}

}  // namespace

FormattedText format_number_with_format(const NumberFormat& format, double x, DateSystem date_system) {
    const std::uint32_t n = format.numeric_section_count;
    if (format.is_general || n == 0 || n > format.sections.size()) return general_rendering(x);
    const auto chosen = choose_section(format, x);
    if (!chosen) return general_rendering(x);
    const FormatSection& section = format.sections[*chosen];
    const bool minus = x < 0 && (n == 1 || section_takes_non_negative(format, *chosen));
    const double magnitude = std::fabs(x);

    FormattedText out;
    out.color = section.color;
    out.is_number = true;
    SectionText body;
    switch (section.kind) {
    case SectionKind::Number: body = render_number_section(section, magnitude); break;
    case SectionKind::DateTime: {
        auto date = minus ? std::nullopt : render_date_section(section, magnitude, date_system);
        if (!date) {
            out.text = kOverflowText;
            out.overflow = true;
            return out;
        }
        body = std::move(*date);
        break;
    }
    case SectionKind::Text:
        body = render_text_section(section, general_number_text(x, 11).value_or(""));
        break;
    case SectionKind::General: body = render_general_section(section, magnitude, minus ? 10 : 11); break;
    }
    const bool zero_number = section.kind == SectionKind::Number && !section.fraction && body.zero;
    if (minus && section.kind != SectionKind::Text && !zero_number) {
        body.text.insert(0, 1, '-');
        if (body.fill) ++body.fill->position;
    }
    out.text = std::move(body.text);
    out.fill = std::move(body.fill);
    return out;
}

std::optional<std::string> number_shown_characters(const NumberFormat& format) {
    // A number no section takes is shown in General, one a date section
    // cannot show as "########": both among General's characters.
    std::string chars(kGeneralNumberCharacters);
    const std::uint32_t n = format.numeric_section_count;
    if (format.is_general || n == 0 || n > format.sections.size()) return chars;
    for (std::uint32_t i = 0; i < n; ++i) {
        const FormatSection& section = format.sections[i];
        if (section.kind != SectionKind::DateTime) return std::nullopt;
        for (const FormatToken& t : section.tokens) {
            if (t.kind == FormatToken::Kind::Fill) {
                chars += ' ';
            } else if (t.kind == FormatToken::Kind::DatePart) {
                // Digits, a minus sign or a fraction's point otherwise.
                if (t.part == DatePartKind::AmPm) return std::nullopt;
                if ((t.part == DatePartKind::Month || t.part == DatePartKind::Day) && t.count > 2) return std::nullopt;
            } else {
                const std::string text = format_token_text(t);
                for (const char c : text)
                    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
                chars += text;
            }
        }
    }
    return chars;
}

FormattedText format_text_with_format(const NumberFormat& format, std::string_view text) {
    FormattedText out;
    if (format.text_section && *format.text_section < format.sections.size()) {
        const FormatSection& section = format.sections[*format.text_section];
        SectionText body = render_text_section(section, text);
        out.text = std::move(body.text);
        out.fill = std::move(body.fill);
        out.color = section.color;
        return out;
    }
    out.text = std::string(text);
    return out;
}

FormattedText format_value(const Value& value, const NumberFormat& format, DateSystem date_system) {
    FormattedText out;
    switch (value.kind()) {
    case ValueKind::Number:
        if (std::isfinite(value.as_number())) return format_number_with_format(format, value.as_number(), date_system);
        out.text = cell_error_text(CellError::Num);
        return out;
    case ValueKind::Text: return format_text_with_format(format, value.as_text());
    case ValueKind::Bool: out.text = value.as_bool() ? "TRUE" : "FALSE"; return out;
    case ValueKind::Error: out.text = cell_error_text(value.as_error()); return out;
    case ValueKind::Array: {
        const Array& array = value.as_array();
        if (array.data.empty() || array.data.front().is_array()) return out;
        return format_value(array.data.front(), format, date_system);
    }
    case ValueKind::Empty: return out;
    }
    return out;
}

ValueOr<std::string> format_value_by_code_text(const Value& value, std::string_view code,
                                               DateSystem date_system) {
    if (code.empty()) return std::string();
    if (code.size() >= kMaxFormatCodeChars &&
        numfmt_detail::utf8_char_count(code, kMaxFormatCodeChars) >= kMaxFormatCodeChars) {
        return CellError::Value;
    }
    const NumberFormatPtr format = compile_number_format_thread_cached(code);
    const Value scalar = value_to_scalar(value);
    double x = 0;
    switch (scalar.kind()) {
    case ValueKind::Empty: break;
    case ValueKind::Number: x = scalar.as_number(); break;
    case ValueKind::Text: {
        const auto number = parse_cell_number_text(scalar.as_text(), date_system);
        if (!number) return format_text_with_format(*format, scalar.as_text()).text;
        x = *number;
        break;
    }
    case ValueKind::Bool: return format_text_with_format(*format, scalar.as_bool() ? "TRUE" : "FALSE").text;
    case ValueKind::Error: return scalar.as_error();
    case ValueKind::Array: return CellError::Value;
    }
    if (!std::isfinite(x)) return CellError::Num;
    FormattedText r = format_number_with_format(*format, x, date_system);
    if (r.overflow) return CellError::Value;
    return std::move(r.text);
}

}  // namespace kg::sheet
