// Analysis of a section's raw tokens: its kind, then the rules of date,
// text, General and number sections.
#include <algorithm>

#include "components/numfmt/format_compile.h"

namespace kg::sheet {
namespace {

using K = FormatToken::Kind;

bool is_date_part(const FormatToken& t, DatePartKind a, DatePartKind b) {
    return t.kind == K::DatePart && (t.part == a || t.part == b);
}

// Merges adjacent literals and drops empty ones.
std::vector<FormatToken> merge_literals(std::vector<FormatToken> tokens) {
    std::vector<FormatToken> out;
    out.reserve(tokens.size());
    for (FormatToken& t : tokens) {
        if (t.kind == K::Literal) {
            if (t.text.empty()) continue;
            if (!out.empty() && out.back().kind == K::Literal) {
                out.back().text += t.text;
                continue;
            }
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Every token but the kept kinds becomes its literal text.
std::vector<FormatToken> keep_only(std::vector<FormatToken> tokens, K keep1, K keep2) {
    for (FormatToken& t : tokens) {
        if (t.kind != keep1 && t.kind != keep2) t = FormatToken::literal(format_token_text(t));
    }
    return tokens;
}

// "m" and "mm" next to hours or seconds are minutes: in "h:mm" and "mm:ss"
// they are minutes, in "m/d/yyyy" and "mm yyyy" months.
void resolve_minutes(std::vector<FormatToken>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        FormatToken& t = tokens[i];
        if (t.kind != K::DatePart || t.part != DatePartKind::Month || t.count > 2) continue;
        bool minute = false;
        bool decided = false;
        for (std::size_t j = i; j-- > 0;) {
            if (tokens[j].kind != K::DatePart) continue;
            minute = is_date_part(tokens[j], DatePartKind::Hour, DatePartKind::ElapsedHours);
            decided = minute;
            break;
        }
        if (!decided) {
            for (std::size_t j = i + 1; j < tokens.size(); ++j) {
                if (tokens[j].kind != K::DatePart) continue;
                minute = is_date_part(tokens[j], DatePartKind::Second, DatePartKind::ElapsedSeconds);
                break;
            }
        }
        if (minute) t.part = DatePartKind::Minute;
    }
}

std::vector<FormatToken> build_date_tokens(std::vector<FormatToken> raw) {
    resolve_minutes(raw);
    std::vector<FormatToken> out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].kind == K::DecimalPoint && i + 1 < raw.size() && raw[i + 1].is_digit('0')) {
            std::size_t zeros = 0;
            while (i + 1 < raw.size() && raw[i + 1].is_digit('0')) {
                ++zeros;
                ++i;
            }
            out.push_back(FormatToken::date_part(DatePartKind::FractionalSecond,
                                                 static_cast<std::uint8_t>(std::min<std::size_t>(zeros, 255))));
            continue;
        }
        out.push_back(std::move(raw[i]));
    }
    return keep_only(std::move(out), K::Fill, K::DatePart);
}

void analyse_number(std::vector<FormatToken> raw, FormatSection& s) {
    const std::size_t n = raw.size();
    constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // "A digit follows": the next token that is not a comma is a digit.
    std::vector<bool> digit_follows(n, false);
    for (std::size_t i = n; i-- > 0;) {
        if (i + 1 < n) {
            digit_follows[i] = raw[i + 1].kind == K::Digit ||
                               (raw[i + 1].kind == K::Comma && digit_follows[i + 1]);
        }
    }
    std::size_t first_digit = npos;
    std::size_t last_exponent = npos;
    for (std::size_t i = 0; i < n; ++i) {
        if (raw[i].kind == K::Digit && first_digit == npos) first_digit = i;
        if (raw[i].kind == K::Exponent && first_digit != npos) last_exponent = i;
    }
    const bool has_exponent = last_exponent != npos;

    bool digit_seen = false;
    bool point_seen = false;
    bool exponent_seen = false;
    std::size_t fraction_slash = npos;
    std::vector<FormatToken> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        FormatToken& t = raw[i];
        switch (t.kind) {
        case K::Digit:
            digit_seen = true;
            out.push_back(std::move(t));
            break;
        case K::DecimalPoint:
            if (!point_seen && !exponent_seen) {
                point_seen = true;
                out.push_back(std::move(t));
            } else {
                out.push_back(FormatToken::literal("."));
            }
            break;
        case K::Comma:
            if (!digit_seen) {
                out.push_back(FormatToken::literal(","));
            } else if (digit_follows[i]) {
                if (!point_seen && !exponent_seen) s.grouping = true;
                else if (!has_exponent) out.push_back(FormatToken::literal(","));
            } else if (!has_exponent) {
                ++s.scale_commas;
            }
            break;
        case K::Percent:
            ++s.percent_count;
            out.push_back(std::move(t));
            break;
        case K::Exponent:
            if (digit_seen && !exponent_seen) {
                s.scientific = true;
                exponent_seen = true;
                out.push_back(std::move(t));
            } else {
                out.push_back(FormatToken::literal(format_token_text(t)));
            }
            break;
        case K::Slash: {
            bool digit_after = false;
            if (i + 1 < n && raw[i + 1].kind == K::Denominator) {
                digit_after = true;
            } else {
                for (std::size_t j = i + 1; j < n; ++j) {
                    if (raw[j].kind == K::Literal) continue;
                    digit_after = raw[j].kind == K::Digit;
                    break;
                }
            }
            const bool starts = !exponent_seen && digit_seen && digit_after && fraction_slash == npos &&
                                (!has_exponent || last_exponent < i) && !point_seen;
            if (starts) {
                s.fraction = true;
                fraction_slash = i;
                out.push_back(std::move(t));
            } else {
                out.push_back(FormatToken::literal("/"));
            }
            break;
        }
        case K::Denominator:
            if (fraction_slash != npos && fraction_slash + 1 == i) {
                out.push_back(std::move(t));
            } else {
                out.push_back(FormatToken::literal(t.text));
            }
            break;
        default:  // Literal, Fill, TextPlaceholder
            out.push_back(std::move(t));
            break;
        }
    }
    if (s.fraction) {
        for (FormatToken& t : out) {
            if (t.kind == K::DecimalPoint) t = FormatToken::literal(".");
        }
    }
    s.tokens = std::move(out);
}

}  // namespace

FormatSection build_format_section(RawFormatSection raw) {
    FormatSection s;
    s.condition = raw.condition;
    s.color = raw.color;
    s.currency = raw.currency;
    bool any_date = false, any_general = false, any_digit = false;
    for (const FormatToken& t : raw.tokens) {
        any_date |= t.kind == K::DatePart;
        any_general |= t.kind == K::General;
        any_digit |= t.kind == K::Digit;
        s.has_text_placeholder |= t.kind == K::TextPlaceholder;
        s.has_fill |= t.kind == K::Fill;
    }
    if (any_date) {
        s.kind = SectionKind::DateTime;
        s.tokens = build_date_tokens(std::move(raw.tokens));
    } else if (any_general) {
        s.kind = SectionKind::General;
        s.tokens = keep_only(std::move(raw.tokens), K::Fill, K::General);
    } else if (!any_digit && s.has_text_placeholder) {
        s.kind = SectionKind::Text;
        s.tokens = keep_only(std::move(raw.tokens), K::Fill, K::TextPlaceholder);
    } else {
        s.kind = SectionKind::Number;
        s.has_digits = any_digit;
        analyse_number(std::move(raw.tokens), s);
    }
    s.tokens = merge_literals(std::move(s.tokens));
    return s;
}

}  // namespace kg::sheet
