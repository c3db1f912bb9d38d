// 15-digit decimal rounding and the General number text within a width.
#include "components/core/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace kg::sheet {

namespace {

// The fraction arithmetic works on at most this many digits; longer requests
// are padded with zeros (digits past the fifteenth are zeros anyway).
constexpr std::int64_t kMaxFractionArith = 400;
// Zero is written with at most this many fraction digits.
constexpr std::int64_t kMaxZeroFraction = 1600;

// x in scientific notation with `sig` significant digits: the digit string
// and the exponent of the first digit.
struct Expansion {
    std::string digits;
    std::int32_t exponent = 0;
};

Expansion expand(double x, int sig) {
    std::vector<char> buf(static_cast<std::size_t>(sig) + 32);
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific, sig - 1);
    std::string_view s(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
    Expansion e;
    auto epos = s.find('e');
    for (char c : s.substr(0, epos)) {
        if (c >= '0' && c <= '9') e.digits.push_back(c);
    }
    std::string_view exp = s.substr(epos + 1);
    // from_chars does not accept a plus sign, so the sign printed by to_chars is taken off and
    // applied by hand.
    bool neg = exp.front() == '-';
    exp.remove_prefix(1);
    std::int32_t v = 0;
    std::from_chars(exp.data(), exp.data() + exp.size(), v);
    e.exponent = neg ? -v : v;
    return e;
}

bool five_then_zeros(std::string_view tail) {
    if (tail.empty() || tail.front() != '5') return false;
    return std::all_of(tail.begin() + 1, tail.end(), [](char c) { return c == '0'; });
}

DecimalDigits from_expansion(const Expansion& e) {
    DecimalDigits d;
    for (std::size_t i = 0; i < 15 && i < e.digits.size(); ++i) d.digits[i] = static_cast<std::uint8_t>(e.digits[i] - '0');
    d.exponent = e.exponent;
    return d;
}

void strip_trailing_zeros(std::string& s) {
    while (!s.empty() && s.back() == '0') s.pop_back();
}

std::string exponent_text(std::int64_t e) {
    std::string digits = std::to_string(e < 0 ? -e : e);
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return std::string("E") + (e < 0 ? "-" : "+") + digits;
}

}  // namespace

// Sixteen digits settle the rounding unless the last is 5: below 5 rounds down and above 5 rounds
// up, whatever follows. A 5 is ambiguous, since it may itself have been rounded up from 4.5 or
// more, so only then is the number expanded further.
DecimalDigits significant_digits(double x) {
    if (!(x > 0) || !std::isfinite(x)) return DecimalDigits{};
    Expansion e16 = expand(x, 16);
    DecimalDigits d = from_expansion(e16);
    if (e16.digits.size() < 16) return d;
    const int sixteenth = e16.digits[15] - '0';
    if (sixteenth < 5) return d;
    if (sixteenth > 5) {
        // Nines turn to zeros until a smaller digit takes the carry; if all fifteen are nines, the
        // value becomes 1 followed by zeros with the next exponent.
        int i = 14;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == 9) d.digits[static_cast<std::size_t>(i--)] = 0;
        if (i < 0) {
            d.digits.fill(0);
            d.digits[0] = 1;
            d.exponent += 1;
        } else {
            d.digits[static_cast<std::size_t>(i)] += 1;
        }
        return d;
    }
    // The sixteenth digit is 5: a tie only if the exact value says so.
    Expansion e30 = expand(x, 30);
    // Thirty digits are only a first filter, being rounded themselves; 800 exceed the longest
    // exact decimal form of a double (767 significant digits), so zeros there prove the tie. A
    // proven tie is cut, not rounded up: 1234567890123455 keeps 123456789012345.
    if (five_then_zeros(std::string_view(e30.digits).substr(15))) {
        Expansion e800 = expand(x, 800);
        if (five_then_zeros(std::string_view(e800.digits).substr(15))) return from_expansion(e800);
    }
    // Not a tie, so to_chars rounds by the exact value to whichever side is nearer.
    return from_expansion(expand(x, 15));
}

// Here last is the index of the final kept digit. For 1.005 with units 0 and two decimals it is 2:
// digits 100 are kept, the next digit 5 rounds them to 101, and the split gives 1 and 01.
RoundedDigits round_digits(const DecimalDigits& d, std::int64_t units, std::int64_t fraction_digits) {
    const std::int64_t requested = std::max<std::int64_t>(fraction_digits, 0);
    const std::int64_t n = std::min(requested, kMaxFractionArith);
    const std::int64_t last = units + n;
    std::string digits;
    // No digit is kept, but the first one still decides the rounding: 0.6 to no decimals gives 1,
    // 0.4 gives nothing.
    if (last == -1) {
        if (d.digits[0] >= 5) digits = "1";
    } else if (last < -1) {
        // no digit remains
    } else if (last < 14) {
        for (std::int64_t i = 0; i <= last; ++i) digits.push_back(static_cast<char>('0' + d.digits[static_cast<std::size_t>(i)]));
        if (d.digits[static_cast<std::size_t>(last + 1)] >= 5) {
            std::int64_t i = last;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
            if (i < 0) digits.insert(digits.begin(), '1');
            else digits[static_cast<std::size_t>(i)] += 1;
        }
    } else {
        // All fifteen digits are kept, so there is nothing to round and further places are filled
        // with zeros.
        for (auto v : d.digits) digits.push_back(static_cast<char>('0' + v));
        digits.append(static_cast<std::size_t>(last - 14), '0');
    }
    auto first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);

    RoundedDigits out;
    const auto nn = static_cast<std::size_t>(n);
    if (digits.size() >= nn) {
        out.integer = digits.substr(0, digits.size() - nn);
        out.fraction = digits.substr(digits.size() - nn);
    } else {
        // Zeros between the point and the first digit are restored: 0.05 to three decimals arrives
        // as 50 and becomes 050.
        out.fraction = std::string(nn - digits.size(), '0') + digits;
    }
    if (requested > n) out.fraction.append(static_cast<std::size_t>(requested - n), '0');
    return out;
}

RoundedDigits round_to_decimal_digits(double x, std::int64_t fraction_digits) {
    if (x == 0 || !std::isfinite(x)) {
        std::int64_t n = std::clamp<std::int64_t>(fraction_digits, 0, kMaxZeroFraction);
        return RoundedDigits{"", std::string(static_cast<std::size_t>(n), '0')};
    }
    DecimalDigits d = significant_digits(std::fabs(x));
    return round_digits(d, d.exponent, fraction_digits);
}

std::optional<std::string> general_number_text(double x, int width) {
    if (!std::isfinite(x)) return std::nullopt;
    if (x == 0) {
        if (width <= 0) return std::nullopt;
        return std::string("0");
    }
    const DecimalDigits d = significant_digits(std::fabs(x));
    const std::int64_t e = d.exponent;
    const std::int64_t s = x < 0 ? 1 : 0;
    const std::int64_t int_digits = std::max<std::int64_t>(e, 0) + 1;
    const std::int64_t w = width;

    // Fixed notation needs an exponent of at least -4 and room for the sign and the whole integer
    // part.
    if (e >= -4 && std::max<std::int64_t>(e, 0) + s < w) {
        // The budget is the width less integer digits, sign and point: -1234567.125 in 11 leaves 2
        // decimals. A carry may lengthen the integer part, so the size is tested again and the
        // budget lowered.
        std::int64_t budget = std::max<std::int64_t>(w - int_digits - s - 1, 0);
        for (; budget >= 0; --budget) {
            RoundedDigits r = round_digits(d, e, budget);
            strip_trailing_zeros(r.fraction);
            // A small number that rounds to nothing would be shown as 0; it goes to scientific
            // form instead.
            if (r.integer.empty() && r.fraction.empty()) break;
            std::string text = s ? "-" : "";
            text += r.integer.empty() ? "0" : r.integer;
            if (!r.fraction.empty()) text += "." + r.fraction;
            if (static_cast<std::int64_t>(text.size()) <= w) return text;
        }
    }
    for (std::int64_t m = std::min<std::int64_t>(w, 14); m >= 0; --m) {
        RoundedDigits r = round_digits(d, 0, m);
        std::int64_t exp = e;
        // A mantissa such as 9.99 can round up to 10; moving the units place one digit left turns
        // it into 1, and the exponent grows to match.
        if (r.integer.size() > 1) {
            r = round_digits(d, -1, m);
            exp = e + 1;
        }
        strip_trailing_zeros(r.fraction);
        std::string text = s ? "-" : "";
        text += r.integer.empty() ? "0" : r.integer;
        if (!r.fraction.empty()) text += "." + r.fraction;
        text += exponent_text(exp);
        if (static_cast<std::int64_t>(text.size()) <= w) return text;
    }
    return std::nullopt;
}

}  // namespace kg::sheet
