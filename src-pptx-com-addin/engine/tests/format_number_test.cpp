/*
 * Checks how doubles become label text. Tables pair a value and a JSON format with the expected
 * string and run them through format_number; direct calls pin the half-up rounding, the count of
 * decimals a value needs, and the functions that pick or adjust a format beforehand. The tests
 * share no state beyond the small helpers, so they can run in any order.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/format/number_format.h"

namespace kg::chart {
namespace {

// Wraps the fields in the envelope that selects custom formatting. custom_number({}) passes a null
// Json, not an empty object, so customFormat is null in those rows; a test that needs an empty
// object has to pass Json::object().
Json custom_number(Json fields) { return Json{{"mode", "custom"}, {"customFormat", std::move(fields)}}; }

// The rows are brace-initialised, which rejects narrowing, so an integer literal used as value
// must be exactly representable as a double. 123456789012345680 qualifies because it is a multiple
// of 16, the spacing of doubles at that size.
struct FormatCase {
    double value;
    Json format;
    std::string expected;
};

// scaleDown is a power of ten to divide by: 1500000 with 6 gives 1.5, and 0.25 with -2 gives 25.
// Rounding comes before grouping, trimming and the sign, which is why 999.999 gains a separator
// and -0.004 loses its minus. Only the boolean false trims trailing zeros; the string "false"
// leaves 1.200 as it is.
TEST(FormatNumber, CustomFormsFollowTheirFields) {
    // Row order matters: cases[3], the row with postfix M, is used again after the loop, so a row
    // inserted above it would change what the prepared format is built from.
    const FormatCase cases[] = {
        {1234567.891, custom_number({{"decimalPlaces", 2}}), "1,234,567.89"},
        {1234567.891, custom_number({{"decimalPlaces", 2}, {"thousandSeparator", "."}, {"decimalSeparator", ","}}),
         "1.234.567,89"},
        {1234567.891, custom_number({{"decimalPlaces", 2}, {"thousandSeparator", ""}}), "1234567.89"},
        {1500000, custom_number({{"scaleDown", 6}, {"decimalPlaces", 1}, {"postfix", "M"}}), "1.5M"},
        {0.25, custom_number({{"scaleDown", -2}}), "25"},
        {999.999, custom_number({{"decimalPlaces", 2}}), "1,000.00"},  // grouping follows the rounding
        {999, custom_number({}), "999"},
        {-0.004, custom_number({{"decimalPlaces", 2}}), "0.00"},  // rounds to zero: no minus
        {-0.005, custom_number({{"decimalPlaces", 2}}), "-0.01"},
        {-1234.5, custom_number({{"prefix", "$"}}), "-$1,235"},  // sign before the prefix
        {1.2, custom_number({{"decimalPlaces", 3}, {"forceDecimals", false}}), "1.2"},
        {2.5, custom_number({{"decimalPlaces", 3}, {"forceDecimals", false}}), "2.5"},
        {1000, custom_number({{"decimalPlaces", 3}, {"forceDecimals", false}}), "1,000"},
        {100, custom_number({{"forceDecimals", false}}), "100"},  // nothing to trim without a point
        {1.2, custom_number({{"decimalPlaces", 3}, {"forceDecimals", "false"}}), "1.200"},
        {1234.6, Json{{"mode", "custom"}}, "1,235"},  // no customFormat: 0 decimals, "," grouping
        {1.5, custom_number({{"decimalPlaces", -2}}), "2"},
        {1.25, custom_number({{"decimalPlaces", 1.9}}), "1.3"},  // fraction of the count dropped
        {1.25, custom_number({{"decimalPlaces", "2"}}), "1"},      // wrong kind counts as absent
        {5, custom_number({{"prefix", 1}, {"postfix", "%"}}), "5%"},
        {2.675, custom_number({{"decimalPlaces", 2}}), "2.67"},  // binary value just below the half
        {1.005, custom_number({{"decimalPlaces", 2}}), "1.00"},
        {0.125, custom_number({{"decimalPlaces", 2}}), "0.13"},  // exact half rounds away from zero
        {2.5, custom_number({}), "3"},
        {-2.5, custom_number({}), "-3"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(format_number(c.value, c.format), c.expected) << c.value << " " << c.format.dump();
    // A format read once writes every value as the document's format does.
    const PreparedNumberFormat prepared = prepare_number_format(cases[3].format);
    EXPECT_EQ(format_number(1500000, prepared), "1.5M");
    // -250000 / 10^6 is -0.25, which binary holds exactly, so this is a true half and moves away
    // from zero to -0.3.
    EXPECT_EQ(format_number(-250000, prepared), "-0.3M");
    // The scaled value has over 300 digits, so the two ways of formatting are compared with each
    // other instead of with a literal.
    EXPECT_EQ(format_number(1e308, prepared), format_number(1e308, cases[3].format));
}

// Only the exact mode "custom" applies customFormat: "linked" ignores its 0 decimals and "Custom"
// fails on case. Plain text never switches to an exponent in these rows and keeps the sign of -0,
// which the custom form drops.
TEST(FormatNumber, OtherModesWriteThePlainShortestText) {
    const FormatCase cases[] = {
        {1234.5, Json(), "1234.5"},
        {1234.5, Json{{"mode", "linked"}, {"customFormat", {{"decimalPlaces", 0}}}}, "1234.5"},
        {3.0, Json::array(), "3"},
        {0.1, Json{{"mode", "Custom"}}, "0.1"},
        {-0.0, Json(), "-0"},
        {1e21, Json(), "1000000000000000000000"},
        {1e-7, Json(), "0.0000001"},
        {std::nan(""), Json(), "NaN"},
        {-std::numeric_limits<double>::infinity(), Json(), "-inf"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(format_number(c.value, c.format), c.expected) << c.value;
}

// Prefix and postfix are left off: NaN with "%" stays NaN. The second value starts finite and
// overflows only through the scale, so the check for finiteness has to cover the scaled result as
// well as the input.
TEST(FormatNumber, NonFiniteValuesInTheCustomFormAreWrittenPlain) {
    EXPECT_EQ(format_number(std::nan(""), custom_number({{"postfix", "%"}})), "NaN");
    EXPECT_EQ(format_number(5, custom_number({{"scaleDown", -400}})), "inf");  // 5e400
}

// Scales beyond the double range and decimals beyond the number's own
// digits: the labels read the number, not 10^-400's zero or the binary
// value's tail.
TEST(FormatNumber, AwkwardScalesAndDecimalsWriteTheNumber) {
    // 5e-300 / 10^-310 is 5e10 although the divisor alone has lost precision. With 20 decimals,
    // 0.1 is padded with zeros after its shortest digits; its binary value would show
    // 0.10000000000000000555.
    const FormatCase cases[] = {
        {0, custom_number({{"scaleDown", -400}}), "0"},                    // not 0 / 0
        {-0.0, custom_number({{"scaleDown", 400}}), "0"},
        {5e-300, custom_number({{"scaleDown", -310}}), "50,000,000,000"},  // 10^-310 alone is subnormal
        {3e300, custom_number({{"scaleDown", 310}, {"decimalPlaces", 11}}), "0.00000000030"},
        {7, custom_number({{"scaleDown", -400}, {"prefix", "$"}}), "inf"},   // 7e400: beyond the doubles
        {0.1, custom_number({{"decimalPlaces", 20}}), "0.10000000000000000000"},
        {0.1, custom_number({{"decimalPlaces", 17}}), "0.10000000000000000"},
        {2.675, custom_number({{"decimalPlaces", 20}}), "2.67500000000000000000"},
        {2.675, custom_number({{"decimalPlaces", 2}}), "2.67"},  // fewer decimals: the binary value rounds
        {1e23, custom_number({}), "100,000,000,000,000,000,000,000"},
        {-1e23, custom_number({{"decimalPlaces", 1}}), "-100,000,000,000,000,000,000,000.0"},
        {123456789012345680, custom_number({}), "123,456,789,012,345,680"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(format_number(c.value, c.format), c.expected) << c.value << " " << c.format.dump();
    // The double nearest to 10^100 is not exactly that power, so printing its binary value in full
    // would not end in zeros. The expected text is the shortest digits, padded.
    const std::string hundred = format_number(1e100, custom_number({{"thousandSeparator", ""}}));
    EXPECT_EQ(hundred, "1" + std::string(100, '0'));
}

TEST(FormatNumber, HugeDecimalCountsAreCappedAtTheSupportedMaximum) {
    // The length is the two characters "1." plus the capped decimals. A count of 1e300 fits no
    // integer type, so the cap must apply before any conversion to one.
    const std::string text = format_number(1.5, custom_number({{"decimalPlaces", 1e12}}));
    EXPECT_EQ(text.size(), 2 + kMaxFormatDecimals);
    EXPECT_EQ(text.substr(0, 4), "1.50");
    EXPECT_EQ(format_number(1.5, custom_number({{"decimalPlaces", 1e300}})), text);
}

// Half-to-even rounding, the usual printf result, would give 2 and 0 for the first two lines.
// 2.675 is no tie, since its stored value lies just below.
TEST(FormatFixedHalfUp, RoundsHalfAwayFromZeroOnTheExactBinaryValue) {
    EXPECT_EQ(format_fixed_half_up(2.5, 0), "3");
    EXPECT_EQ(format_fixed_half_up(0.5, 0), "1");
    EXPECT_EQ(format_fixed_half_up(1234.5, 0), "1235");
    EXPECT_EQ(format_fixed_half_up(0.125, 2), "0.13");
    EXPECT_EQ(format_fixed_half_up(2.675, 2), "2.67");
    EXPECT_EQ(format_fixed_half_up(0, 3), "0.000");
    EXPECT_EQ(format_fixed_half_up(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(format_fixed_half_up(std::numeric_limits<double>::infinity(), 2), "inf");
    EXPECT_EQ(format_fixed_half_up(1e21, 0), "1000000000000000000000");
    // Whole numbers: never half-way, whatever the decimals.
    EXPECT_EQ(format_fixed_half_up(7, 2), "7.00");
    // This is 2^52 + 1. Adding 0.5 or multiplying by 10 gives a number no double can hold, so
    // rounding by such arithmetic would change the last digit.
    EXPECT_EQ(format_fixed_half_up(4503599627370497, 1), "4503599627370497.0");
    EXPECT_EQ(format_fixed_half_up(1e300, 0).size(), 301u);
}

// The limit of six cuts off and does not round: 0.30000000000000004 reports 6, not the 1 of 0.3. A
// fraction below a millionth, as in 3.0000001, counts as none.
TEST(DecimalsNeeded, CountsTheDigitsAfterThePointUpToSix) {
    EXPECT_EQ(decimals_needed(12.5, 0), 1u);
    EXPECT_EQ(decimals_needed(0.30000000000000004, 0), 6u);
    EXPECT_EQ(decimals_needed(3.0000001, 0), 0u);
    EXPECT_EQ(decimals_needed(-12.25, 0), 0u);  // negative fractions count as whole
    EXPECT_EQ(decimals_needed(1250, 3), 2u);    // 1.25 after the scale
    EXPECT_EQ(decimals_needed(std::nan(""), 0), 0u);
}

// The count is raised but not lowered: 0.25 needs 2, yet a format with 3 keeps 3. Negative and
// tiny values leave the format alone, in line with the counts of decimals_needed.
TEST(NumberFormatForValue, RaisesDecimalsToWhatTheValueNeeds) {
    const Json format = custom_number({{"decimalPlaces", 0}});
    EXPECT_EQ(number_format_for_value(format, 12.25)["customFormat"]["decimalPlaces"], 2);
    EXPECT_EQ(number_format_for_value(format, 12), format);
    EXPECT_EQ(number_format_for_value(format, -12.25), format);
    EXPECT_EQ(number_format_for_value(format, 1e-7), format);
    EXPECT_EQ(number_format_for_value(custom_number({{"decimalPlaces", 3}}), 0.25)["customFormat"]["decimalPlaces"], 3);
    // The key is added when missing; other kinds of format come back as they are.
    EXPECT_EQ(number_format_for_value(custom_number(Json::object()), 0.5)["customFormat"]["decimalPlaces"], 1);
    EXPECT_EQ(number_format_for_value(Json(), 0.5), Json());
    // The parentheses round the expected value are needed because the preprocessor ignores braces
    // and would split the macro argument at the comma.
    EXPECT_EQ(number_format_for_value(Json{{"mode", "custom"}}, 0.5), (Json{{"mode", "custom"}}));
}

// An object under labels.format is wrapped as a custom format. labels.numberFormat wins when both
// are present and is returned unchecked, even when it is the number 5.
TEST(AxisNumberFormat, AcceptsTheOlderFormatObject) {
    EXPECT_EQ(axis_number_format(Json{{"labels", {{"format", {{"decimalPlaces", 1}}}}}}),
              (Json{{"customFormat", {{"decimalPlaces", 1}}}, {"mode", "custom"}}));
    const Json current = custom_number({{"decimalPlaces", 2}});
    EXPECT_EQ(axis_number_format(Json{{"labels", {{"numberFormat", current}, {"format", {{"a", 1}}}}}}), current);
    EXPECT_EQ(axis_number_format(Json{{"labels", {{"numberFormat", 5}}}}), Json(5));
    EXPECT_EQ(axis_number_format(Json()), Json());
}

}  // namespace
}  // namespace kg::chart
