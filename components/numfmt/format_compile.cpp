// compile_number_format and number_format_category.
#include "components/numfmt/format_compile.h"

#include "components/core/value.h"
#include "components/numfmt/text_chars.h"

namespace kg::sheet {

using numfmt_detail::utf8_char_count;

namespace {

bool compiles_to_general(std::string_view code) {
    const std::string_view trimmed = trim_unicode_space(code);
    if (trimmed.empty() || trimmed == "checkbox" || ascii_iequals(trimmed, "general")) return true;
    return code.size() >= kMaxFormatCodeChars &&
           utf8_char_count(code, kMaxFormatCodeChars) >= kMaxFormatCodeChars;
}

}  // namespace

NumberFormatPtr compile_number_format(std::string_view code) {
    auto format = std::make_shared<NumberFormat>();
    format->code = std::string(code);
    if (compiles_to_general(code)) {
        format->is_general = true;
        return format;
    }
    for (std::string_view text : split_format_sections(code)) {
        format->sections.push_back(build_format_section(tokenize_format_section(text)));
    }
    const std::size_t n = format->sections.size();
    const bool last_is_text = format->sections.back().kind == SectionKind::Text;
    if (n == 4 || last_is_text) format->text_section = n - 1;
    format->numeric_section_count =
        static_cast<std::uint32_t>(last_is_text && n < 4 ? n - 1 : std::min<std::size_t>(n, 3));
    return format;
}

NumberFormatCategory number_format_category(const NumberFormat& format) {
    using C = NumberFormatCategory;
    if (format.is_general) return C::General;
    if (format.numeric_section_count == 0 && format.text_section) return C::Text;
    const std::string& code = format.code;
    if (code == "00000" || code == "00000-0000" || code == "[<=9999999]###-####;(###) ###-####" ||
        code == "000-00-0000") {
        return C::Special;
    }
    if (format.sections.empty()) return C::Custom;
    const FormatSection& s = format.sections.front();
    switch (s.kind) {
    case SectionKind::Number:
        if (s.fraction) return C::Fraction;
        if (s.scientific) return C::Scientific;
        if (s.percent_count > 0) return C::Percentage;
        if (!s.has_digits) return C::Custom;
        if (s.has_fill) return C::Accounting;
        if (s.currency) return C::Currency;
        return C::Number;
    case SectionKind::DateTime:
        for (const FormatToken& t : s.tokens) {
            if (t.kind == FormatToken::Kind::DatePart &&
                (t.part == DatePartKind::Year || t.part == DatePartKind::Month || t.part == DatePartKind::Day)) {
                return C::Date;
            }
        }
        return C::Time;
    case SectionKind::Text: return C::Text;
    case SectionKind::General: return C::General;
    }
    return C::Custom;
}

}  // namespace kg::sheet
