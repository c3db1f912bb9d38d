#include "base/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace kg {

namespace {

std::string non_finite_text(double x) {
    if (std::isnan(x)) return "NaN";
    return x < 0 ? "-Infinity" : "Infinity";
}

// NaN, the infinities and zero (either sign) as "NaN", "Infinity",
// "-Infinity" and "0"; false, with nothing written, for any other number.
bool append_if_not_finite_or_zero(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += non_finite_text(x);
        return true;
    }
    if (x == 0) {
        out += '0';
        return true;
    }
    return false;
}

// Shortest round-trip decimal digits of |x| (x finite, non-zero) and the
// decimal exponent n such that |x| = 0.d1d2...dk * 10^n. Held in place: the
// numbers of a drawing are written by the thousand, each without allocating.
struct Digits {
    std::array<char, 24> digits{};  // no leading or trailing zeros
    int count = 0;
    int point = 0;  // position of the decimal point relative to digits
};

Digits shortest_digits(double x) {
    std::array<char, 32> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                         std::chars_format::scientific);
    (void)ec;
    // Form: d[.ddd]e[+-]NN
    Digits d;
    const char* p = buf.data();
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') d.digits[static_cast<std::size_t>(d.count++)] = *p;
    while (d.count > 1 && d.digits[static_cast<std::size_t>(d.count - 1)] == '0') --d.count;
    int exp10 = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exp10);
    d.point = exp10 + 1;
    return d;
}

void append_plain_digits(std::string& out, const Digits& d) {
    const char* digits = d.digits.data();
    const int k = d.count;
    const int n = d.point;
    if (n >= k) {
        out.append(digits, static_cast<std::size_t>(k));
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (n > 0) {
        out.append(digits, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits + n, static_cast<std::size_t>(k - n));
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out.append(digits, static_cast<std::size_t>(k));
    }
}

// Decimal exponent of the leading significant digit of a well-formed decimal
// text (as in d.ddd x 10^result), saturated; used only to tell overflow from
// underflow.
long decimal_magnitude(std::string_view s) {
    long lead = 0;       // exponent of the first significant digit
    bool seen = false;   // a significant digit was found
    long int_digits = 0; // digits before the point
    bool after_point = false;
    long zeros_after_point = 0;
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        const char c = s[i];
        if (c == '.') { after_point = true; continue; }
        if (!seen && c == '0') { if (after_point) ++zeros_after_point; continue; }
        if (!seen) seen = true;
        if (!after_point) ++int_digits;
    }
    if (!seen) return -1;
    lead = int_digits > 0 ? int_digits - 1 : -(zeros_after_point + 1);
    long exp = 0;
    if (i < s.size()) {
        std::size_t j = i + 1;
        bool neg = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) neg = s[j++] == '-';
        for (; j < s.size(); ++j) exp = std::min(exp * 10 + (s[j] - '0'), 1000000L);
        if (neg) exp = -exp;
    }
    return lead + exp;
}

}  // namespace

void append_js_number(std::string& out, double x) {
    if (append_if_not_finite_or_zero(out, x)) return;
    const Digits d = shortest_digits(x);
    const int n = d.point;
    if (x < 0) out += '-';
    if (n >= -5 && n <= 21) {
        append_plain_digits(out, d);
        return;
    }
    out += d.digits[0];
    if (d.count > 1) {
        out += '.';
        out.append(d.digits.data() + 1, static_cast<std::size_t>(d.count - 1));
    }
    out += 'e';
    out += n - 1 >= 0 ? '+' : '-';
    std::array<char, 8> exponent{};
    const auto [end, ec] = std::to_chars(exponent.data(), exponent.data() + exponent.size(), std::abs(n - 1));
    (void)ec;
    out.append(exponent.data(), end);
}

std::string js_number_string(double x) {
    std::string out;
    append_js_number(out, x);
    return out;
}

void append_plain_decimal(std::string& out, double x) {
    if (append_if_not_finite_or_zero(out, x)) return;
    if (x < 0) out += '-';
    append_plain_digits(out, shortest_digits(x));
}

std::string plain_decimal(double x) {
    std::string out;
    append_plain_decimal(out, x);
    return out;
}

std::string fixed_decimals(double x, int decimals) {
    if (!std::isfinite(x)) return non_finite_text(x);
    decimals = std::clamp(decimals, 0, 100);
    // A double's exact decimal expansion has at most 1074 fractional digits;
    // write it out in full and round the digit string by hand, so that exact
    // ties go away from zero (to_chars would round them to even).
    constexpr int kExact = 1100;
    std::string buf(kExact + 400, '\0');
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                   std::chars_format::fixed, kExact);
    (void)ec;
    buf.resize(static_cast<std::size_t>(end - buf.data()));
    const auto dot = buf.find('.');
    std::string int_part = buf.substr(0, dot);
    std::string frac = buf.substr(dot + 1);
    const bool round_up = frac[static_cast<std::size_t>(decimals)] >= '5';
    std::string digits = int_part + frac.substr(0, static_cast<std::size_t>(decimals));
    if (round_up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            int_part.insert(int_part.begin(), '0');  // the integer part grew by a digit
        }
    }
    const std::size_t int_len = int_part.size();
    std::string out = x < 0 ? "-" : "";
    out += digits.substr(0, int_len);
    if (decimals > 0) out += "." + digits.substr(int_len);
    return out;
}

std::optional<double> parse_double(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view body = text;
    if (body.front() == '+') {
        body.remove_prefix(1);
        if (body.empty() || body.front() == '-') return std::nullopt;
    }
    // from_chars accepts "inf" and "nan"; a decimal number must start with a
    // digit or a point after its sign.
    const char c0 = body.front() == '-' && body.size() > 1 ? body[1] : body.front();
    if (!(c0 >= '0' && c0 <= '9') && c0 != '.') return std::nullopt;
    double v = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range && ptr == body.data() + body.size()) {
        // Overflow gives an infinity, underflow zero, keeping the sign.
        const bool neg = body.front() == '-';
        v = decimal_magnitude(body) > 0 ? HUGE_VAL : 0.0;
        if (neg) v = -v;
        ec = {};
    }
    if (ec != std::errc{} || ptr != body.data() + body.size()) return std::nullopt;
    return v;
}

}  // namespace kg
