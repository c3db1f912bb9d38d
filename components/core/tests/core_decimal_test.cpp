/*
 * Checks the decimal path stage by stage: the fifteen significant digits of a double, their
 * rounding to a number of decimals, and the text within a width. Each stage feeds the next, so a
 * failure in the first may explain those after it. Inputs are chosen where binary and decimal
 * values part, where a carry adds a digit, and where a limit applies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/core/decimal.h"

namespace kg::sheet {
namespace {

// Joins the fifteen digits and the exponent into one text, so a failed comparison shows both:
// 123.45 becomes 123450000000000e2.
std::string digits_text(const DecimalDigits& d) {
    std::string s;
    for (auto v : d.digits) s.push_back(static_cast<char>('0' + v));
    return s + "e" + std::to_string(d.exponent);
}

TEST(Decimal, SignificantDigits) {
    EXPECT_EQ(digits_text(significant_digits(123.45)), "123450000000000e2");
    EXPECT_EQ(digits_text(significant_digits(0.00123)), "123000000000000e-3");
    // The sum prints as 0.30000000000000004; its stray digit is the seventeenth and is gone after
    // rounding to sixteen.
    EXPECT_EQ(digits_text(significant_digits(0.1 + 0.2)), "300000000000000e-1");
    EXPECT_EQ(digits_text(significant_digits(1.005)), "100500000000000e0");
    EXPECT_EQ(digits_text(significant_digits(2.675)), "267500000000000e0");
    // An exact tie (16 digits ending in 5) keeps its first 15 digits.
    EXPECT_EQ(digits_text(significant_digits(1234567890123455.0)), "123456789012345e15");
    // 9.9999999999999995 rounds up and carries into a new exponent.
    EXPECT_EQ(digits_text(significant_digits(9.99999999999999999)), "100000000000000e1");
    EXPECT_EQ(digits_text(significant_digits(0.0)), "000000000000000e0");
    EXPECT_EQ(digits_text(significant_digits(-1.0)), "000000000000000e0");
    EXPECT_EQ(digits_text(significant_digits(std::numeric_limits<double>::infinity())), "000000000000000e0");
    EXPECT_EQ(significant_digits(5e-324).exponent, -324);
    EXPECT_EQ(significant_digits(1.7976931348623157e308).exponent, 308);
}

TEST(Decimal, RoundToDecimalDigits) {
    struct Case { double x; int n; const char* integer; const char* fraction; };
    // The sign is dropped (-1.25 gives 1 and 3), and a value that rounds below 1 has an empty
    // integer part. 999.96 carries through all its nines to 1000.0.
    const Case cases[] = {
        {1.005, 2, "1", "01"},   {2.675, 2, "2", "68"},  {0.004, 2, "", "00"},
        {0.5, 0, "1", ""},       {999.96, 1, "1000", "0"}, {0, 3, "", "000"},
        {-1.25, 1, "1", "3"},    {0.05, 3, "", "050"},   {1e20, 0, "100000000000000000000", ""},
        {0.4, 0, "", ""},        {0.6, 0, "1", ""},      {123.456, 5, "123", "45600"},
    };
    for (const auto& c : cases) {
        RoundedDigits r = round_to_decimal_digits(c.x, c.n);
        EXPECT_EQ(r.integer, c.integer) << c.x << " " << c.n;
        EXPECT_EQ(r.fraction, c.fraction) << c.x << " " << c.n;
    }
    // Rounding works on 400 places at most and pads the rest with zeros, while zero itself is
    // capped at 1600 digits.
    EXPECT_EQ(round_to_decimal_digits(0.25, 450).fraction.size(), 450u);
    EXPECT_EQ(round_to_decimal_digits(0, 5000).fraction.size(), 1600u);
    EXPECT_EQ(round_to_decimal_digits(std::nan(""), 2).fraction, "00");
}

TEST(Decimal, RoundDigitsLastBeforeUnits) {
    EXPECT_EQ(round_digits(significant_digits(0.6), -1, 0), (RoundedDigits{"1", ""}));
    EXPECT_EQ(round_digits(significant_digits(0.4), -1, 0), (RoundedDigits{"", ""}));
    // The units place lies two before the first digit, so not even a rounding digit is in reach.
    EXPECT_EQ(round_digits(significant_digits(0.04), -2, 0), (RoundedDigits{"", ""}));
}

TEST(Decimal, GeneralNumberText) {
    struct Case { double x; int width; const char* text; };
    // Width drives the form: 99999999999.6 rounds to twelve characters, too many for 11, and falls
    // to 1E+11, while 9.9999999 in 3 tries one decimal, carries, and loses its zero to give 10.
    const Case cases[] = {
        {0, 11, "0"},
        {1e15, 11, "1E+15"},
        {0.1 + 0.2, 11, "0.3"},
        {1234567.125, 11, "1234567.125"},
        {-1234567.125, 11, "-1234567.13"},
        {123456789.125, 11, "123456789.1"},
        {12345678901.0, 11, "12345678901"},
        {123456789012.0, 11, "1.23457E+11"},
        {-123456789012.0, 11, "-1.2346E+11"},
        {0.0001, 11, "0.0001"},
        {0.00001, 11, "1E-05"},
        {0.0001234, 11, "0.0001234"},
        {0.00001234, 11, "1.234E-05"},
        {1234567890123455.0, 11, "1.23457E+15"},
        {-0.5, 2, "-1"},
        {1e100, 11, "1E+100"},
        {1.5e-10, 11, "1.5E-10"},
        {9.9999999, 3, "10"},
        {99999999999.6, 11, "1E+11"},
    };
    for (const auto& c : cases) EXPECT_EQ(general_number_text(c.x, c.width), c.text) << c.x << " @" << c.width;
    EXPECT_EQ(general_number_text(-0.5, 1), std::nullopt);
    EXPECT_EQ(general_number_text(0, 0), std::nullopt);
    EXPECT_EQ(general_number_text(std::numeric_limits<double>::infinity(), 11), std::nullopt);
    EXPECT_EQ(general_number_text(1e100, 4), std::nullopt);
}

}  // namespace
}  // namespace kg::sheet
