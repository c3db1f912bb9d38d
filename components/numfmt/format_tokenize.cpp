// Splitting a code into sections and a section into raw tokens.
#include <array>
#include <cmath>
#include <limits>

#include "base/ascii_text.h"
#include "base/number_text.h"
#include "components/core/value.h"
#include "components/numfmt/format_compile.h"
#include "components/numfmt/text_chars.h"

namespace kg::sheet {

using numfmt_detail::is_currency_sign;
using numfmt_detail::utf8_chars;

std::vector<std::string_view> split_format_sections(std::string_view code) {
    constexpr std::size_t kMaxSections = 4;
    std::vector<std::string_view> sections;
    const std::size_t last_close = code.rfind(']');
    std::size_t start = 0;
    std::size_t i = 0;
    bool in_quotes = false;
    // Byte-wise is enough: every character with a meaning here is ASCII, and
    // the bytes of a multi-byte character are never ASCII.
    while (i < code.size()) {
        const char c = code[i];
        if (in_quotes) {
            if (c == '"') in_quotes = false;
            ++i;
        } else if (c == '"') {
            in_quotes = true;
            ++i;
        } else if (c == '*' || c == '\\' || c == '_') {
            i += 2;  // the next character goes in as is
        } else if (c == ';') {
            sections.push_back(code.substr(start, i - start));
            if (sections.size() == kMaxSections) return sections;
            start = ++i;
        } else if (c == '[' && last_close != std::string_view::npos && i < last_close) {
            i = code.find(']', i) + 1;
        } else {
            ++i;
        }
    }
    sections.push_back(code.substr(start, std::min(i, code.size()) - start));
    return sections;
}

namespace {

struct Tokenizer {
    std::vector<std::string_view> chars;
    RawFormatSection out;

    void push_literal(std::string_view text) {
        if (text.empty()) return;
        if (!out.tokens.empty() && out.tokens.back().kind == FormatToken::Kind::Literal) {
            out.tokens.back().text.append(text);
        } else {
            out.tokens.push_back(FormatToken::literal(std::string(text)));
        }
    }

    // A literal character; a currency sign marks the section.
    void push_char(std::string_view ch) {
        if (is_currency_sign(ch)) out.currency = true;
        push_literal(ch);
    }

    char ascii_at(std::size_t i) const {
        return i < chars.size() && chars[i].size() == 1 ? chars[i][0] : '\0';
    }
    char lower_at(std::size_t i) const { return ascii_lower(ascii_at(i)); }

    // Whether the characters from i read `word` (ASCII, any case).
    bool reads_ci(std::size_t i, std::string_view word) const {
        if (i + word.size() > chars.size()) return false;
        for (std::size_t k = 0; k < word.size(); ++k) {
            if (lower_at(i + k) != word[k]) return false;
        }
        return true;
    }

    void bracket(std::string_view content);
    void run();
};

std::optional<FormatColor> parse_color(std::string_view lc) {
    static constexpr std::array<std::string_view, 8> kNames = {"black", "blue",  "cyan",  "green",
                                                               "magenta", "red", "white", "yellow"};
    for (std::size_t k = 0; k < kNames.size(); ++k) {
        if (lc == kNames[k]) return FormatColor{static_cast<FormatColor::Kind>(k), 0};
    }
    if (!lc.starts_with("color")) return std::nullopt;
    std::string_view number = trim_unicode_space(lc.substr(5));
    if (number.starts_with('+')) number.remove_prefix(1);
    if (number.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > std::numeric_limits<std::uint8_t>::max()) return std::nullopt;
    }
    if (value < 1 || value > 56) return std::nullopt;
    return FormatColor{FormatColor::Kind::Indexed, static_cast<std::uint8_t>(value)};
}

// Some(condition), or none when the bracket has no valid one.
std::optional<FormatCondition> parse_condition(std::string_view lc) {
    struct Op { std::string_view text; ConditionOp op; };
    static constexpr std::array<Op, 6> kOps = {{{"<=", ConditionOp::Le},
                                                {">=", ConditionOp::Ge},
                                                {"<>", ConditionOp::Ne},
                                                {"<", ConditionOp::Lt},
                                                {">", ConditionOp::Gt},
                                                {"=", ConditionOp::Eq}}};
    for (const Op& op : kOps) {
        if (!lc.starts_with(op.text)) continue;
        const auto value = kg::parse_double(trim_unicode_space(lc.substr(op.text.size())));
        if (!value || !std::isfinite(*value)) return std::nullopt;
        return FormatCondition{op.op, *value};
    }
    return std::nullopt;
}

void Tokenizer::bracket(std::string_view content) {
    const std::string lc = ascii_lower(trim_unicode_space(content));
    if (auto color = parse_color(lc)) {
        out.color = color;
        return;
    }
    if (lc.find_first_of("<>=") != std::string::npos) {
        if (auto condition = parse_condition(lc)) out.condition = condition;
        return;
    }
    if (content.starts_with('$')) {
        std::string_view sign = content.substr(1);
        sign = sign.substr(0, sign.find('-'));
        if (!sign.empty()) out.currency = true;
        push_literal(sign);
        return;
    }
    if (!lc.empty() && (lc[0] == 'h' || lc[0] == 'm' || lc[0] == 's') &&
        lc.find_first_not_of(lc[0]) == std::string::npos) {
        const DatePartKind kind = lc[0] == 'h'   ? DatePartKind::ElapsedHours
                                  : lc[0] == 'm' ? DatePartKind::ElapsedMinutes
                                                 : DatePartKind::ElapsedSeconds;
        out.tokens.push_back(FormatToken::date_part(kind, static_cast<std::uint8_t>(std::min<std::size_t>(lc.size(), 255))));
    }
    // Anything else ([DBNum1], [Color57], other words) shows nothing.
}

void Tokenizer::run() {
    using K = FormatToken::Kind;
    std::size_t last_close = std::string_view::npos;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        if (chars[k] == "]") last_close = k;
    }
    const std::size_t n = chars.size();
    std::size_t i = 0;
    while (i < n) {
        const std::string_view ch = chars[i];
        const char c = ascii_at(i);
        const char lc = ascii_lower(c);
        if (c == '"') {
            ++i;
            while (i < n && chars[i] != "\"") push_char(chars[i++]);
            ++i;  // the closing quote, if any
        } else if (c == '#' || c == '0' || c == '?') {
            out.tokens.push_back(FormatToken::digit_of(c));
            ++i;
        } else if (c == '%') {
            out.tokens.push_back(FormatToken::of(K::Percent));
            ++i;
        } else if (c == ',') {
            out.tokens.push_back(FormatToken::of(K::Comma));
            ++i;
        } else if (c == '.') {
            out.tokens.push_back(FormatToken::of(K::DecimalPoint));
            ++i;
        } else if (c == '@') {
            out.tokens.push_back(FormatToken::of(K::TextPlaceholder));
            ++i;
        } else if (c == '*') {
            if (i + 1 < n) out.tokens.push_back(FormatToken::fill(std::string(chars[i + 1])));
            i += 2;
        } else if (c == '\\') {
            if (i + 1 < n) push_char(chars[i + 1]);
            i += 2;
        } else if (c == '_') {
            if (i + 1 < n) push_literal(" ");
            i += 2;
        } else if (c == '/') {
            out.tokens.push_back(FormatToken::of(K::Slash));
            ++i;
            if (i < n && ascii_at(i) >= '1' && ascii_at(i) <= '9') {
                std::string digits;
                while (i < n && ascii_at(i) >= '0' && ascii_at(i) <= '9') digits += ascii_at(i++);
                out.tokens.push_back(FormatToken::denominator(std::move(digits)));
            }
        } else if (lc == 'e' && (ascii_at(i + 1) == '+' || ascii_at(i + 1) == '-')) {
            out.tokens.push_back(FormatToken::exponent(c == 'E', ascii_at(i + 1) == '+'));
            i += 2;
        } else if (lc == 'g') {
            if (reads_ci(i, "general")) {
                out.tokens.push_back(FormatToken::of(K::General));
                i += 7;
            } else {
                push_char(ch);
                ++i;
            }
        } else if (lc == 'a') {
            if (reads_ci(i, "am/pm")) {
                out.tokens.push_back(FormatToken::date_part(DatePartKind::AmPm, 1));
                i += 5;
            } else if (reads_ci(i, "a/p")) {
                out.tokens.push_back(FormatToken::ap_marker(c, ascii_at(i + 2)));
                i += 3;
            } else {
                push_char(ch);
                ++i;
            }
        } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's' || lc == 'e') {
            std::size_t run = 0;
            while (i < n && lower_at(i) == lc) {
                ++run;
                ++i;
            }
            std::uint8_t count = static_cast<std::uint8_t>(std::min<std::size_t>(run, 255));
            DatePartKind kind = DatePartKind::Year;
            switch (lc) {
            case 'm': kind = DatePartKind::Month; break;
            case 'd': kind = DatePartKind::Day; break;
            case 'h': kind = DatePartKind::Hour; break;
            case 's': kind = DatePartKind::Second; break;
            case 'e': count = 4; break;  // "e" is the four-digit year
            default: break;
            }
            out.tokens.push_back(FormatToken::date_part(kind, count));
        } else if (c == '[' && last_close != std::string_view::npos && i < last_close) {
            std::size_t close = i + 1;
            while (chars[close] != "]") ++close;
            std::string content;
            for (std::size_t k = i + 1; k < close; ++k) content.append(chars[k]);
            bracket(content);
            i = close + 1;
        } else {
            push_char(ch);
            ++i;
        }
    }
}

}  // namespace

RawFormatSection tokenize_format_section(std::string_view text) {
    Tokenizer t;
    t.chars = utf8_chars(text);
    t.run();
    return std::move(t.out);
}

}  // namespace kg::sheet
