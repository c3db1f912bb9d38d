/*
 * Checks the conversions between doubles and text, first against recorded rows and then against
 * hand-picked edge values. Each recorded row carries its double as a bit pattern, so the input
 * does not depend on a decimal parser being right. The writers are then tied to the reader:
 * plain_decimal's text must parse back to the same double, and parse_double has its own test of
 * what it accepts.
 */
#include "base/number_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "base/json.h"

namespace kg {
namespace {

// The text is the double's 64 bits in hex: "3ff0000000000000" gives 1.0. This also carries NaN,
// infinities and the sign of zero. std::stoull throws on text that does not start as a number.
double from_bits(const std::string& hex) {
    return std::bit_cast<double>(static_cast<uint64_t>(std::stoull(hex, nullptr, 16)));
}

Json load_vectors() {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/number_text_vectors.json");
    std::stringstream ss;
    ss << in.rdbuf();
    auto parsed = parse_json(ss.str());
    // EXPECT and not ASSERT: a fatal assertion returns void, which a function with a return value
    // cannot do.
    EXPECT_TRUE(parsed.ok());
    return parsed.ok() ? *parsed : Json();
}

// The vectors were written by Node.js: String(x) and x.toFixed(d).
TEST(NumberText, MatchesJavaScriptOnRecordedVectors) {
    const Json v = load_vectors();
    // Without a lower bound, an empty list of rows would pass with nothing compared.
    ASSERT_GT(v["rows"].size(), 100u);
    for (const auto& row : v["rows"]) {
        const double x = from_bits(row["bits"]);
        EXPECT_EQ(js_number_string(x), row["string"].get<std::string>()) << row["bits"];
        // JSON object keys are text, so the number of decimals arrives as a string and goes
        // through std::stoi.
        for (const auto& [d, text] : row["fixed"].items()) {
            EXPECT_EQ(fixed_decimals(x, std::stoi(d)), text.get<std::string>())
                << "x=" << row["string"] << " d=" << d;
        }
    }
}

TEST(NumberText, JsStringOfSpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    // Several cases sit on either side of a change of notation: 1e20 is written in full and 1e21
    // with an exponent, 1.5e-6 in full and 5e-7 with one.
    struct Case { double x; const char* text; } cases[] = {
        {std::nan(""), "NaN"}, {inf, "Infinity"}, {-inf, "-Infinity"}, {-0.0, "0"},
        {1e21, "1e+21"},       {5e-7, "5e-7"},    {1e-7, "1e-7"},       {1.5e-6, "0.0000015"},
        {123e20, "1.23e+22"},
        {-2.5e-8, "-2.5e-8"},  {1e20, "100000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(js_number_string(c.x), c.text) << c.x;
}

TEST(NumberText, AppendJsNumberKeepsWhatTheTextHeld) {
    std::string out = "x=";
    for (double x : {-1.5, 1e21, 5e-7, 0.0, std::nan("")}) {
        append_js_number(out, x);
        out += ' ';
    }
    EXPECT_EQ(out, "x=-1.5 1e+21 5e-7 0 NaN ");
}

TEST(NumberText, PlainDecimalNeverUsesAnExponent) {
    struct Case { double x; const char* text; } cases[] = {
        {5e-7, "0.0000005"}, {1e21, "1000000000000000000000"}, {-0.0, "0"}, {0.1, "0.1"},
        {-123.25, "-123.25"}, {1.5e-10, "0.00000000015"},
    };
    for (const auto& c : cases) EXPECT_EQ(plain_decimal(c.x), c.text) << c.x;
    EXPECT_EQ(plain_decimal(std::nan("")), "NaN");
    // Round trip across magnitudes.
    for (double x : {1.7976931348623157e308, 5e-324, 0.30000000000000004, 123456.789e-30}) {
        // The comparison is exact, so the text must hold enough digits to single out one double,
        // from the largest finite value down to the smallest subnormal.
        EXPECT_EQ(parse_double(plain_decimal(x)), x);
    }
}

TEST(NumberText, FixedDecimalsRoundsExactTiesAwayFromZero) {
    EXPECT_EQ(fixed_decimals(0.5, 0), "1");
    EXPECT_EQ(fixed_decimals(-0.5, 0), "-1");
    // Half-to-even rounding would give "2" here; 2.5 is exact in binary, so it is a true tie.
    EXPECT_EQ(fixed_decimals(2.5, 0), "3");
    EXPECT_EQ(fixed_decimals(1.005, 2), "1.00");  // 1.005 is 1.00499999... in binary
    EXPECT_EQ(fixed_decimals(9.995, 2), "9.99");
    EXPECT_EQ(fixed_decimals(99.5, 0), "100");
    // A negative value that rounds to zero keeps its sign, while negative zero itself, on the next
    // line, loses it.
    EXPECT_EQ(fixed_decimals(-0.0001, 2), "-0.00");
    EXPECT_EQ(fixed_decimals(-0.0, 2), "0.00");
    EXPECT_EQ(fixed_decimals(1e21, 1), "1000000000000000000000.0");
    EXPECT_EQ(fixed_decimals(std::numeric_limits<double>::infinity(), 2), "Infinity");
}

TEST(NumberText, ParseDoubleIsStrictAndLocaleFree) {
    EXPECT_EQ(parse_double("1.5"), 1.5);
    EXPECT_EQ(parse_double("-2e3"), -2000.0);
    EXPECT_EQ(parse_double("+.5"), 0.5);
    // Overflow is a value, not a failure: it gives infinity, and underflow gives zero. The words
    // "inf" and "nan" are still refused below.
    EXPECT_EQ(parse_double("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parse_double("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(parse_double("1e-400"), 0.0);
    EXPECT_EQ(parse_double(std::string(400, '9')), std::numeric_limits<double>::infinity());
    for (const char* bad : {"", " 1", "1 ", "1,5", "inf", "nan", "-", "+", "0x10", "1e", "--1", "+-1"}) {
        EXPECT_FALSE(parse_double(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace kg
