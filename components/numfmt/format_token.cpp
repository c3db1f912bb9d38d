// Tokens, conditions and colours of compiled formats.
#include "components/numfmt/number_format.h"

#include <array>

namespace kg::sheet {

FormatToken FormatToken::literal(std::string text) {
    FormatToken t;
    t.kind = Kind::Literal;
    t.text = std::move(text);
    return t;
}

FormatToken FormatToken::digit_of(char placeholder) {
    FormatToken t;
    t.kind = Kind::Digit;
    t.digit = placeholder;
    return t;
}

FormatToken FormatToken::of(Kind kind) {
    FormatToken t;
    t.kind = kind;
    return t;
}

FormatToken FormatToken::exponent(bool upper, bool plus) {
    FormatToken t;
    t.kind = Kind::Exponent;
    t.upper = upper;
    t.plus = plus;
    return t;
}

FormatToken FormatToken::denominator(std::string digits) {
    FormatToken t;
    t.kind = Kind::Denominator;
    t.text = std::move(digits);
    return t;
}

FormatToken FormatToken::fill(std::string character) {
    FormatToken t;
    t.kind = Kind::Fill;
    t.text = std::move(character);
    return t;
}

FormatToken FormatToken::date_part(DatePartKind part, std::uint8_t count) {
    FormatToken t;
    t.kind = Kind::DatePart;
    t.part = part;
    t.count = count;
    return t;
}

FormatToken FormatToken::ap_marker(char first, char second) {
    FormatToken t = date_part(DatePartKind::AmPm, 1);
    t.ap = ApMarker{first, second};
    return t;
}

std::string format_token_text(const FormatToken& token) {
    using K = FormatToken::Kind;
    switch (token.kind) {
    case K::Literal:
    case K::Denominator: return token.text;
    case K::Digit: return std::string(1, token.digit);
    case K::DecimalPoint: return ".";
    case K::Comma: return ",";
    case K::Percent: return "%";
    case K::Exponent: return std::string(token.upper ? "E" : "e") + (token.plus ? "+" : "-");
    case K::Slash: return "/";
    case K::Fill:
    case K::TextPlaceholder:
    case K::General:
    case K::DatePart: return {};
    }
    return {};
}

bool FormatCondition::holds(double x) const {
    switch (op) {
    case ConditionOp::Eq: return x == value;
    case ConditionOp::Ne: return x != value;
    case ConditionOp::Lt: return x < value;
    case ConditionOp::Le: return x <= value;
    case ConditionOp::Gt: return x > value;
    case ConditionOp::Ge: return x >= value;
    }
    return false;
}

std::string FormatColor::name() const {
    static constexpr std::array<const char*, 8> kNames = {"Black", "Blue",  "Cyan",  "Green",
                                                          "Magenta", "Red", "White", "Yellow"};
    if (kind == Kind::Indexed) return "Color" + std::to_string(index);
    return kNames[static_cast<std::size_t>(kind)];
}

std::string_view number_format_category_name(NumberFormatCategory category) {
    static constexpr std::array<std::string_view, 12> kNames = {
        "General",    "Number",   "Currency",   "Accounting", "Date", "Time",
        "Percentage", "Fraction", "Scientific", "Text",       "Special", "Custom"};
    return kNames[static_cast<std::size_t>(category)];
}

}  // namespace kg::sheet
