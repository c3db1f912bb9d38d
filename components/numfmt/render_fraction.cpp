// Fraction sections ("# ?/?", "# ??/16", "?/?"): the integer part, the
// numerator and the denominator, fixed or the best within its digits.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/numbers.h"
#include "components/core/decimal.h"
#include "components/numfmt/render_assembly.h"
#include "components/numfmt/text_chars.h"

namespace kg::sheet::numfmt_detail {
namespace {

using K = FormatToken::Kind;
constexpr std::size_t npos = static_cast<std::size_t>(-1);
constexpr std::uint64_t kMaxFixedDenominator = 1'000'000'000;

struct Fraction {
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 1;
};

std::uint64_t round_half_away(double v) { return kg::saturating_cast<std::uint64_t>(std::round(v)); }

std::uint64_t fixed_denominator(std::string_view digits) {
    std::uint64_t d = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    if (ec != std::errc{} || ptr != digits.data() + digits.size() || d > kMaxFixedDenominator) {
        return kMaxFixedDenominator;
    }
    return d == 0 ? 1 : d;
}

bool mul_add(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t& out) {
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return false;
    return !__builtin_add_overflow(product, c, &out);
}

std::uint64_t saturating_mul_add(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    std::uint64_t out = 0;
    return mul_add(a, b, c, out) ? out : std::numeric_limits<std::uint64_t>::max();
}

// The fraction closest to f with a denominator below `limit`: continued-
// fraction convergents, then the best semiconvergent.
Fraction best_fraction(double f, std::uint64_t limit) {
    if (f == 0) return {0, 1};
    if (f >= 1e15) return {round_half_away(f), 1};
    std::uint64_t h0 = 0, k0 = 1, h1 = 1, k1 = 0;
    bool accepted = false;
    double r = f;
    for (int term = 0; term < 64; ++term) {
        const double a = std::floor(r);
        if (a > 1e15) break;
        const auto ai = static_cast<std::uint64_t>(a);
        std::uint64_t h = 0, k = 0;
        if (!mul_add(ai, h1, h0, h) || !mul_add(ai, k1, k0, k) || k >= limit) break;
        h0 = h1;
        k0 = k1;
        h1 = h;
        k1 = k;
        accepted = true;
        if (r - a < 1e-12) break;
        r = 1 / (r - a);
    }
    if (!accepted) return {round_half_away(f), 1};
    const std::uint64_t t = (limit - 1 - k0) / k1;
    const std::uint64_t sh = saturating_mul_add(t, h1, h0);
    const std::uint64_t sk = saturating_mul_add(t, k1, k0);
    const auto distance = [f](std::uint64_t h, std::uint64_t k) {
        return k == 0 ? std::numeric_limits<double>::infinity()
                      : std::fabs(static_cast<double>(h) / static_cast<double>(k) - f);
    };
    if (distance(sh, sk) < distance(h1, k1)) return {sh, sk};
    return {h1, k1};
}

std::string spaces_for(const FormatToken& t, bool spaces) {
    if (!spaces) return {};
    if (t.kind == K::Literal || t.kind == K::Denominator) {
        return std::string(utf8_char_count(t.text, std::numeric_limits<std::size_t>::max()), ' ');
    }
    return " ";
}

}  // namespace

SectionText render_fraction(const FormatSection& section, double x) {
    const auto& tokens = section.tokens;
    NumberLayout layout(tokens.size());

    // Regions: integer placeholders, the numerator run nearest before the
    // slash, and a fixed denominator or the digit run after the slash.
    std::size_t slash = npos;
    for (std::size_t i = 0; i < tokens.size() && slash == npos; ++i) {
        if (tokens[i].kind == K::Slash) slash = i;
    }
    if (slash == npos) return assemble(section, layout);
    std::size_t num_end = slash;  // one past the numerator run
    while (num_end > 0 && tokens[num_end - 1].kind == K::Literal) --num_end;
    std::size_t num_begin = num_end;
    while (num_begin > 0 && tokens[num_begin - 1].kind == K::Digit) --num_begin;
    std::vector<std::size_t> int_ph, num_ph, den_ph;
    for (std::size_t i = 0; i < num_begin; ++i) {
        if (tokens[i].kind == K::Digit) int_ph.push_back(i);
    }
    for (std::size_t i = num_begin; i < num_end; ++i) num_ph.push_back(i);
    std::size_t fixed = npos;
    std::size_t den_end = slash;  // the last token of the denominator
    if (slash + 1 < tokens.size() && tokens[slash + 1].kind == K::Denominator) {
        fixed = slash + 1;
        den_end = fixed;
    } else {
        std::size_t i = slash + 1;
        while (i < tokens.size() && tokens[i].kind == K::Literal) ++i;
        while (i < tokens.size() && tokens[i].kind == K::Digit) den_ph.push_back(i++);
        if (!den_ph.empty()) den_end = den_ph.back();
    }
    const auto has = [&](const std::vector<std::size_t>& idx, char ph) {
        for (std::size_t i : idx) {
            if (tokens[i].digit == ph) return true;
        }
        return false;
    };

    // Split, then numerator and denominator.
    double whole = 0;
    double f = x;
    if (!int_ph.empty()) {
        whole = std::floor(x);
        f = x - whole;
    }
    Fraction q;
    double whole_numerator = 0;  // the numerator when it is a rounded double
    if (fixed != npos) {
        q.denominator = fixed_denominator(tokens[fixed].text);
        whole_numerator = f * static_cast<double>(q.denominator);
        q.numerator = round_half_away(whole_numerator);
    } else {
        if (f >= 1e15) whole_numerator = f;
        std::uint64_t limit = 1;
        for (std::size_t i = 0; i < std::clamp<std::size_t>(den_ph.size(), 1, 7); ++i) limit *= 10;
        q = best_fraction(f, limit);
    }
    if (!int_ph.empty() && q.numerator >= q.denominator) {
        whole += static_cast<double>(q.numerator / q.denominator);
        q.numerator %= q.denominator;
    }
    const std::string int_digits = whole >= 1 ? round_to_decimal_digits(whole, 0).integer : std::string();

    if (!int_ph.empty()) {
        const std::vector<char> int_chars = placeholder_chars(section, int_ph);
        if (q.numerator == 0 && !has(num_ph, '0')) {
            // A whole number: the fraction is blanked out.
            deal_placeholders(layout, int_ph, fill_integer_placeholders(int_chars, int_digits, section.grouping, true));
            const bool spaces = has(int_ph, '?') || has(num_ph, '?') || has(den_ph, '?');
            for (std::size_t i = int_ph.back() + 1; i <= den_end && i < tokens.size(); ++i) {
                const FormatToken& t = tokens[i];
                if (t.kind == K::Literal || t.kind == K::Denominator || t.kind == K::Digit || t.kind == K::Slash) {
                    layout.assigned[i] = spaces_for(t, spaces);
                }
            }
            return assemble(section, layout);
        }
        const bool force = whole < 1 && q.numerator == 0 && int_chars.back() != '#';
        const auto texts = fill_integer_placeholders(int_chars, int_digits, section.grouping, force);
        deal_placeholders(layout, int_ph, texts);
        bool shows_digit = false;
        for (const std::string& t : texts) shows_digit |= t.find_first_of("0123456789") != std::string::npos;
        if (!shows_digit) {
            const bool spaces = has(int_ph, '?') || has(num_ph, '?');
            for (std::size_t i = int_ph.back() + 1; i < num_begin; ++i) {
                if (tokens[i].kind == K::Literal) layout.assigned[i] = spaces_for(tokens[i], spaces);
            }
        }
    }

    // An improper fraction of a huge number has a numerator beyond 64 bits:
    // its digits come from the decimal rounding instead.
    const std::string numerator = whole_numerator >= 0x1p64 ? round_to_decimal_digits(whole_numerator, 0).integer
                                                            : std::to_string(q.numerator);
    deal_placeholders(layout, num_ph,
                      fill_integer_placeholders(placeholder_chars(section, num_ph), numerator, false, true));
    layout.assigned[slash] = "/";
    if (fixed != npos) {
        layout.assigned[fixed] = std::to_string(q.denominator);
    } else if (!den_ph.empty()) {
        const std::string d = std::to_string(q.denominator);
        std::size_t zeros = 0;
        for (std::size_t i : den_ph) zeros += tokens[i].digit == '0';
        const std::string text = (zeros > d.size() ? std::string(zeros - d.size(), '0') : std::string()) + d;
        for (std::size_t k = 0; k < den_ph.size(); ++k) {
            const char ph = tokens[den_ph[k]].digit;
            if (k < text.size()) {
                layout.assigned[den_ph[k]] = k + 1 == den_ph.size() ? text.substr(k) : text.substr(k, 1);
            } else {
                layout.assigned[den_ph[k]] = ph == '0' ? "0" : ph == '?' ? " " : "";
            }
        }
    }
    layout.zero = false;  // a fraction always takes its minus sign
    return assemble(section, layout);
}

}  // namespace kg::sheet::numfmt_detail
