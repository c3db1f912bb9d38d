// The decimal arithmetic behind every shown number: a number reduced to 15
// significant digits, rounded digit by digit (half up), and the General form
// of a number within a width of characters. Internal to the number formats.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace cellforge::numfmt_detail {

// The first 15 significant digits of a positive finite number (ASCII, the
// first not '0') and the power of ten of the first digit: 123.45 has
// exponent 2, 0.00123 exponent -3. Anything else gives zeros and 0.
struct SignificantDigits {
    std::array<char, 15> digits{'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
    std::int32_t exponent = 0;
};

struct DigitTexts {
    std::string integer;   // may be empty (a value below 1)
    std::string fraction;  // exactly the requested number of digits
};

SignificantDigits significant(double x);

// The digits placed so that digit number `units` is the units digit, rounded
// half up to `fraction_digits` digits after the point.
DigitTexts round_at(const SignificantDigits& d, std::int64_t units, std::int64_t fraction_digits);

// |x| rounded to `fraction_digits` digits; zero and non-finite numbers give
// an empty integer text and zeros.
DigitTexts round_fixed(double x, std::int64_t fraction_digits);

// The General form of x in at most `width` characters: fixed notation while
// it fits, else scientific ("1.23457E+11"); none when x is not finite or
// nothing fits.
std::optional<std::string> general_text(double x, int width);

}  // namespace cellforge::numfmt_detail
