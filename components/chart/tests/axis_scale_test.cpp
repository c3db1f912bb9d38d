// Automatic axis ranges, ticks and value texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/chart/axis_scale.h"

namespace kg::sheet::chart {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct RangeCase {
    double a, b;
    bool include_zero;
    AxisRange expected;
    int most = 8;  // intervals
};

TEST(AutoAxisRange, FollowsTheRuleOfPaddingZeroAndNiceSteps) {
    const RangeCase cases[] = {
        {0, 100, false, {0, 120, 20}},       // top padded to 105, step 20
        {5, 5, false, {0, 6, 1}},            // one value shows against zero
        {kNaN, kInf, false, {0, 1, 0.2}},    // both count as 0
        {50, 60, false, {50, 62, 2}},        // 50 is not below 5/6 of 60: kept, unpadded
        {-10, -100, false, {-120, 0, 20}},   // the top becomes 0
        {60, 50, false, {50, 62, 2}},        // either order
        {10, 60, false, {0, 70, 10}},        // 10 < 5/6 x 60: down to 0
        {3, 7, true, {0, 8, 1}},
        {-5, 5, false, {-6, 6, 2}},
        {0, 0, true, {0, 1, 0.2}},
        {0, 0.001, false, {0, 0.0012, 0.0002}},
        // A short axis: fewer intervals, a larger step of the same kind.
        {0, 35, true, {0, 40, 5}, 8},
        {0, 35, true, {0, 40, 10}, 4},
        {0, 35, true, {0, 50, 50}, 1},
        {-5, 5, false, {-10, 10, 10}, 1},  // across zero one interval a side
        {0, 35, true, {0, 40, 5}, 99},      // more than 8 counts as 8
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " .. " + std::to_string(c.b) + " in " + std::to_string(c.most));
        const AxisRange r = auto_axis_range(c.a, c.b, c.include_zero, c.most);
        EXPECT_NEAR(r.min, c.expected.min, 1e-12);
        EXPECT_NEAR(r.max, c.expected.max, 1e-12);
        EXPECT_NEAR(r.step, c.expected.step, 1e-12);
    }
}

TEST(PercentAxisRange, TakesTheLeastStepOfTenTwentyTwentyFiveOrFiftyThatFits) {
    const struct {
        double min, max;
        int most;
        double step;
    } cases[] = {
        {0, 1, 10, 0.1},   {0, 1, 99, 0.1}, {0, 1, 9, 0.2},  {0, 1, 4, 0.25}, {0, 1, 3, 0.5},
        {0, 1, 1, 1},      {-1, 0, 2, 0.5},
        {-1, 1, 10, 0.2},  {-1, 1, 8, 0.25}, {-1, 1, 7, 0.5},
        {-1, 1, 1, 1},  // across zero one interval a side
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.max) + " in " + std::to_string(c.most));
        const AxisRange r = percent_axis_range(c.min, c.max, c.most);
        EXPECT_EQ(r, (AxisRange{c.min, c.max, c.step}));
    }
    EXPECT_EQ(percent_axis_range(1, 1, 10), (AxisRange{0, 1, 0.2}));  // no span: the unit range
}

TEST(AutoAxisRange, ASpanNoDecadeFitsFallsBackToOneInterval) {
    // Near the top of the double range a span too small for the values'
    // magnitude leaves every candidate with more than 8 intervals.
    const AxisRange r = auto_axis_range(1e300, 1e300 * (1 + 1e-15), false);
    EXPECT_TRUE(std::isfinite(r.min) && std::isfinite(r.max));
    EXPECT_LT(r.min, r.max);
}

TEST(AxisTicks, AreMultiplesOfTheStepAndAtMost51) {
    EXPECT_EQ(axis_ticks({0, 1000, 1}).size(), 51u);
    EXPECT_EQ(axis_ticks({0, 1000, 1}).back(), 50);
    EXPECT_EQ(axis_ticks({5, 1, 1}), std::vector<double>{5});
    EXPECT_EQ(axis_ticks({2, 4, 0}), std::vector<double>{2});
    const std::vector<double> ticks = axis_ticks({-0.6, 0.6, 0.2});
    ASSERT_EQ(ticks.size(), 7u);
    EXPECT_EQ(ticks[3], 0.0);  // exactly zero, not -1.1e-16
    EXPECT_EQ(ticks[4], 0.2);  // round(x / step) x step
    EXPECT_EQ(ticks[6], 0.6000000000000001);  // round(3) x 0.2, the nearest double to 3 x 0.2
}

TEST(AxisFraction, ClampsToHalfAPlotAndMapsNonFiniteToTheMin) {
    const AxisRange r{0, 10, 2};
    EXPECT_EQ(axis_fraction(5, r), 0.5);
    EXPECT_EQ(axis_fraction(1000, r), 1.5);
    EXPECT_EQ(axis_fraction(-1000, r), -0.5);
    EXPECT_EQ(axis_fraction(kNaN, r), 0);
    EXPECT_EQ(axis_fraction(kInf, r), 0);
    EXPECT_EQ(axis_fraction(5, AxisRange{3, 3, 1}), 0);
}

struct TextCase {
    const char* code;
    double x;
    std::optional<double> step;
    const char* expected;
};

TEST(ChartValueText, GeneralDecimalsFollowTheStepAndCodesFormat) {
    const TextCase cases[] = {
        {"General", -0.0001, 0.1, "0"},
        {"General", 1e11, 5, "100000000000"},
        {"General", 12.34, 5, "12"},
        {"General", 12.34, 0.5, "12.3"},
        {"General", 0.05, 0.05, "0.05"},
        {"general", 1.5, std::nullopt, "1.5"},
        {"  ", 7, std::nullopt, "7"},
        {"General", -0.004, 0.2, "0"},         // no minus before 0.0
        {"General", kNaN, 1, "0"},
        {"0%", 0.25, 0.2, "25%"},
        {"0.00", 3, std::nullopt, "3.00"},
        {"0.00", 1e-12, 1, "0.00"},            // zero at the axis' precision
        {"\"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrs\"0", 1, std::nullopt,
         "abcdefghijklmnopqrstuvwxyzabcdefghijklmn"},  // 45 characters cut to 40
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.x));
        EXPECT_EQ(chart_value_text(chart_number_format(c.code), c.x, c.step), c.expected);
    }
}

TEST(ChartNumberFormat, GeneralInAnyCaseOrEmptyIsGeneral) {
    EXPECT_TRUE(chart_number_format("GENERAL").is_general);
    EXPECT_TRUE(chart_number_format("").is_general);
    EXPECT_TRUE(chart_number_format(" General ").is_general);
    EXPECT_FALSE(chart_number_format("0.0").is_general);
}

}  // namespace
}  // namespace kg::sheet::chart
