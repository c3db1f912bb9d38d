// Decimal rounding: every shown number is first reduced to at most 15
// significant decimal digits and then rounded in decimal, digit by digit
// (half up), so binary noise never decides a shown digit. Also the General
// form of a number within a width of characters (11 in cells).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kg::sheet {

// The first 15 significant digits (values 0-9, the first not 0) of a positive
// finite number and the power of ten of the first digit: 123.45 has exponent
// 2, 0.00123 exponent -3. Zero, negative and non-finite inputs give fifteen
// zeros and exponent 0.
struct DecimalDigits {
    std::array<std::uint8_t, 15> digits{};
    std::int32_t exponent = 0;
    friend bool operator==(const DecimalDigits&, const DecimalDigits&) = default;
};

struct RoundedDigits {
    std::string integer;   // digits before the point; empty for a value below 1
    std::string fraction;  // exactly the requested number of digits
    friend bool operator==(const RoundedDigits&, const RoundedDigits&) = default;
};

DecimalDigits significant_digits(double x);
// Digit number `units` (the first digit is 0) becomes the units digit; the
// digits are rounded half up to `fraction_digits` digits after the point.
RoundedDigits round_digits(const DecimalDigits& digits, std::int64_t units, std::int64_t fraction_digits);
// |x| rounded to `fraction_digits` decimals through its 15 significant digits:
// (1.005, 2) gives ("1", "01"), (0.004, 2) gives ("", "00").
RoundedDigits round_to_decimal_digits(double x, std::int64_t fraction_digits);
// The General form in at most `width` characters: fixed notation while it
// fits, else the longest scientific form that fits; none for non-finite
// numbers or when nothing fits.
std::optional<std::string> general_number_text(double x, int width);

}  // namespace kg::sheet
