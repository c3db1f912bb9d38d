#include "numfmt/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace cellforge::numfmt_detail {
namespace {

// x in scientific form with `digits` significant digits: the digit string
// and the exponent of the first digit.
std::pair<std::string, std::int32_t> scientific_digits(double x, int digits) {
    std::vector<char> buf(static_cast<std::size_t>(digits) + 32);
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific, digits - 1);
    const std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const std::size_t e = text.find('e');
    std::string out;
    out.reserve(static_cast<std::size_t>(digits));
    for (char c : text.substr(0, e)) {
        if (c != '.') out += c;
    }
    int exponent = 0;
    std::string_view exp_text = text.substr(e + 1);
    if (exp_text.starts_with('+')) exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    return {out, exponent};
}

// Digits from index 15 on read 5 followed only by zeros.
bool is_tie(const std::string& digits) {
    return digits.size() > 15 && digits[15] == '5' &&
           digits.find_first_not_of('0', 16) == std::string::npos;
}

std::string strip_trailing_zeros(std::string s) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

}  // namespace

SignificantDigits significant(double x) {
    SignificantDigits out;
    if (!(x > 0) || !std::isfinite(x)) return out;
    auto [d16, exponent] = scientific_digits(x, 16);
    std::string digits = d16.substr(0, 15);
    const char next = d16[15];
    if (next > '5') {
        int i = 14;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            digits = "1" + std::string(14, '0');
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    } else if (next == '5') {
        // Only an exact tie keeps the 15 digits unrounded; the 800-digit
        // expansion is exact for every double.
        const bool tie = is_tie(scientific_digits(x, 30).first) && is_tie(scientific_digits(x, 800).first);
        if (!tie) std::tie(digits, exponent) = scientific_digits(x, 15);
    }
    std::copy_n(digits.begin(), 15, out.digits.begin());
    out.exponent = exponent;
    return out;
}

DigitTexts round_at(const SignificantDigits& d, std::int64_t units, std::int64_t fraction_digits) {
    constexpr std::int64_t kMaxArithmetic = 400;
    const std::int64_t n = std::clamp<std::int64_t>(fraction_digits, 0, kMaxArithmetic);
    const std::int64_t last = units + n;
    std::string digits;
    if (last == -1) {
        if (d.digits[0] >= '5') digits = "1";
    } else if (last >= 0 && last < 14) {
        digits.assign(d.digits.begin(), d.digits.begin() + last + 1);
        if (d.digits[static_cast<std::size_t>(last + 1)] >= '5') {
            std::int64_t i = last;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
            if (i < 0) digits.insert(digits.begin(), '1');
            else ++digits[static_cast<std::size_t>(i)];
        }
    } else if (last >= 14) {
        digits.assign(d.digits.begin(), d.digits.end());
        digits.append(static_cast<std::size_t>(last - 14), '0');
    }
    const std::size_t lead = std::min(digits.find_first_not_of('0'), digits.size());
    digits.erase(0, lead);

    DigitTexts out;
    const auto un = static_cast<std::size_t>(n);
    if (digits.size() >= un) {
        out.integer = digits.substr(0, digits.size() - un);
        out.fraction = digits.substr(digits.size() - un);
    } else {
        out.fraction = std::string(un - digits.size(), '0') + digits;
    }
    if (fraction_digits > n) out.fraction.append(static_cast<std::size_t>(fraction_digits - n), '0');
    return out;
}

DigitTexts round_fixed(double x, std::int64_t fraction_digits) {
    constexpr std::int64_t kMaxZeros = 1600;
    if (x == 0 || !std::isfinite(x)) {
        return {{}, std::string(static_cast<std::size_t>(std::clamp<std::int64_t>(fraction_digits, 0, kMaxZeros)), '0')};
    }
    const SignificantDigits d = significant(std::fabs(x));
    return round_at(d, d.exponent, fraction_digits);
}

std::optional<std::string> general_text(double x, int width) {
    if (!std::isfinite(x)) return std::nullopt;
    if (x == 0) {
        if (width <= 0) return std::nullopt;
        return "0";
    }
    const SignificantDigits d = significant(std::fabs(x));
    const std::int64_t e = d.exponent;
    const std::int64_t s = x < 0 ? 1 : 0;
    const std::string sign = s ? "-" : "";
    const std::int64_t int_len = std::max<std::int64_t>(e, 0);
    if (e >= -4 && int_len + s < width) {
        const std::int64_t room = width - (int_len + 1) - s;
        const std::int64_t budget = room == 0 ? 0 : room - 1;
        for (std::int64_t b = budget; b >= 0; --b) {
            DigitTexts t = round_at(d, e, b);
            t.fraction = strip_trailing_zeros(std::move(t.fraction));
            if (t.integer.empty() && t.fraction.empty()) break;
            std::string text = sign + (t.integer.empty() ? "0" : t.integer);
            if (!t.fraction.empty()) text += "." + t.fraction;
            if (static_cast<std::int64_t>(text.size()) <= width) return text;
        }
    }
    for (int m = std::min(width, 14); m >= 0; --m) {
        DigitTexts t = round_at(d, 0, m);
        std::int64_t exponent = e;
        if (t.integer.size() > 1) {
            t = round_at(d, -1, m);
            exponent = e + 1;
        }
        t.fraction = strip_trailing_zeros(std::move(t.fraction));
        std::string text = sign + (t.integer.empty() ? "0" : t.integer);
        if (!t.fraction.empty()) text += "." + t.fraction;
        std::string digits = std::to_string(std::llabs(exponent));
        if (digits.size() < 2) digits.insert(digits.begin(), '0');
        text += std::string("E") + (exponent < 0 ? "-" : "+") + digits;
        if (static_cast<std::int64_t>(text.size()) <= width) return text;
    }
    return std::nullopt;
}

}  // namespace cellforge::numfmt_detail
