#include "components/core/rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <string_view>

namespace kg::sheet {

namespace {

// Reads back a number this file printed ("d.ddde+N" or "0.ddde+N"). A text
// past the largest double reads as an infinity and one below the smallest
// as 0, as a correctly rounded reading gives them: from_chars reports both
// as out of range and leaves the value alone.
double read_double(const char* begin, const char* end) {
    double value = 0;
    const auto res = std::from_chars(begin, end, value);
    if (res.ec == std::errc::result_out_of_range) {
        const std::string_view text(begin, static_cast<std::size_t>(end - begin));
        const std::size_t e = text.find_first_of("eE");
        const bool huge = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] != '-';
        value = huge ? HUGE_VAL : 0.0;
        if (!text.empty() && text.front() == '-') value = -value;
    }
    return value;
}

}  // namespace

double round_decimal(double x, int digits) {
    if (x == 0 || !std::isfinite(x)) return x;
    digits = std::clamp(digits, -400, 400);

    // Shortest scientific form of |x|: d1.d2...dk e E, i.e. 0.d1...dk x 10^(E+1).
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t epos = text.find('e');
    std::string mantissa;
    for (char c : text.substr(0, epos))
        if (c != '.') mantissa.push_back(c);
    int exponent = 0;
    {
        std::string_view exp_text = text.substr(epos + 1);
        if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
        std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    }

    const int k = static_cast<int>(mantissa.size());
    const int keep = digits + exponent + 1;
    if (keep >= k) return x;
    if (keep < 0) return 0.0;

    std::string kept = mantissa.substr(0, static_cast<std::size_t>(keep));
    int new_exponent = exponent + 1;
    if (mantissa[static_cast<std::size_t>(keep)] >= '5') {
        int i = keep - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++kept[static_cast<std::size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++new_exponent;
        }
    } else if (keep == 0) {
        return 0.0;
    }
    const std::string number = "0." + kept + "e" + std::to_string(new_exponent);
    const double magnitude = read_double(number.data(), number.data() + number.size());
    return std::signbit(x) ? -magnitude : magnitude;
}

double round_significant(double x, int n) {
    if (x == 0 || !std::isfinite(x)) return x;
    // A whole number of at most 15 digits has no digit beyond the 15th to
    // round away: printing and reading it back gives it unchanged.
    if (n >= 15 && std::fabs(x) < 1e15 && x == std::trunc(x)) return x;
    const int precision = std::min(std::max(n - 1, 0), 30);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision);
    return read_double(buf, res.ptr);
}

}  // namespace kg::sheet
