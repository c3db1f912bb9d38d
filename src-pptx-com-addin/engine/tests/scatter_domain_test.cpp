// The padded data domain of scatter axes, the bubble radius, and the value
// ranges that read the vertical domain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/value_axis_layout.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/model/bubble_radius.h"
#include "src-pptx-com-addin/engine/model/scatter_domain.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"
#include "src-pptx-com-addin/engine/tests/scatter_test_support.h"

namespace kg::chart {
namespace {

using testing::scatter_context;

TEST(ScatterBubbleRadius, MarkerRadiusUnlessSizesVary) {
    ScatterData fixed;
    fixed.marker_radius = 5;
    EXPECT_EQ(bubble_radius(fixed, 100), 5);
    EXPECT_EQ(bubble_radius(fixed, NAN), 5);

    ScatterData bubbles;
    bubbles.marker_radius = 5;
    bubbles.largest_size = 100;
    bubbles.sizes_vary = true;
    struct Case {
        double size;
        double radius;
    };
    const std::vector<Case> cases = {
        {100, 7.5},                   // the largest: R x 1.5
        {-25, 0.5 * 7.5},             // by |size|: sqrt(1/4) x 7.5
        {1, 1.5},                     // sqrt(0.01) x 7.5 = 0.75, raised to 1.5
        {0, 2.5},                     // no size
        {NAN, 2.5},
        {INFINITY, 2.5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(bubble_radius(bubbles, c.size), c.radius) << c.size;
}

TEST(ScatterAxisDomain, DegenerateCharts) {
    // No scatter data at all, no rows, and every point's category hidden.
    const ChartContext bars = testing::layout_context("stackedBar", Json::parse(R"([["S", 1, 2, 3]])"));
    EXPECT_EQ(scatter_axis_domain(bars, true), (std::pair{0.0, 1.0}));
    EXPECT_EQ(scatter_axis_domain(scatter_context(Json::array()), false), (std::pair{0.0, 1.0}));
    const ChartContext hidden = scatter_context(Json::parse(R"([["a", 10, 20, 1, "A"], ["b", 30, 5, 1, "A"]])"),
                                                {{"scatter", {{"categoryVisibility", {{"A", false}}}}}});
    EXPECT_EQ(scatter_axis_domain(hidden, true), (std::pair{0.0, 1.0}));
    EXPECT_EQ(scatter_axis_domain(hidden, false), (std::pair{0.0, 1.0}));
}

TEST(ScatterAxisDomain, CirclesPlusThreePixelsFitTheExpectedPlot) {
    struct Case {
        std::string name;
        Json rows;
        Json options;
        double width;
        bool horizontal;
        double low, high;
    };
    // Marker radius 5 unless said otherwise; default plot 0.1 .. 0.9 of the canvas.
    const std::vector<Case> cases = {
        // One x: 50 -+ 5. Plot 800, usable 784; 50 + 8 x 10 / 784 already fits.
        {"single point", Json::parse(R"([["p", 50, 1]])"), {}, 1000, true, 45, 55},
        // 0 .. 100 over 784 px: each end moves by 8 px worth of units.
        {"two points", Json::parse(R"([["p", 0, 1], ["q", 100, 2]])"), {}, 1000, true, -800.0 / 784,
         100 + 800.0 / 784},
        // Vertical: height 450 x (0.7 - 0.2) = 225; usable 225 - 16 = 209.
        {"vertical with chart position", Json::parse(R"([["p", 0, 10], ["q", 1, 30]])"),
         {{"chartPositionPercentages", {{"top", 0.2}, {"bottom", 0.7}}}}, 800, false, 10 - 8 * 20.0 / 209,
         30 + 8 * 20.0 / 209},
        // No canvas width: 400 px, usable 384.
        {"no canvas", Json::parse(R"([["p", 0, 1], ["q", 96, 2]])"), {}, 0, true, -8 * 96.0 / 384, 96 + 8 * 96.0 / 384},
        // Bubbles: radii 7.5 (size 100) and 3.75 (size 25); usable 800 - 2 x 10.5 = 779.
        {"bubbles", Json::parse(R"([["p", 0, 1, 100], ["q", 100, 2, 25]])"), {}, 1000, true, -10.5 * 100 / 779,
         100 + 6.75 * 100 / 779},
        // Ends at the ends of the double range are read as the document's
        // finite range, ±1e100: the domain stays finite.
        {"extreme values", Json::parse(R"([["p", -1e308, 1], ["q", 1e308, 2]])"), {}, 1000, true,
         -1e100 - 8 * 2e100 / 784, 1e100 + 8 * 2e100 / 784},
        // A hidden category takes no part.
        {"hidden category", Json::parse(R"([["p", 0, 1, 1, "A"], ["q", 100, 2, 1, "B"], ["r", 500, 3, 1, "C"]])"),
         {{"scatter", {{"categoryVisibility", {{"C", false}}}}}}, 1000, true, -800.0 / 784, 100 + 800.0 / 784},
    };
    for (const Case& c : cases) {
        const ChartContext context = scatter_context(c.rows, c.options, c.width);
        const auto [low, high] = scatter_axis_domain(context, c.horizontal);
        EXPECT_DOUBLE_EQ(low, c.low) << c.name;
        EXPECT_DOUBLE_EQ(high, c.high) << c.name;
    }
}

// The room kept for the outermost circles would carry a domain end across
// 0; the range an axis is laid over holds that end at 0.
TEST(ScatterAxisRange, PaddingNeverCarriesAnEndAcrossZero) {
    struct Case {
        std::string name;
        Json rows;
        bool horizontal;
        bool low_at_zero, high_at_zero;  // else the padded domain's end
    };
    const std::vector<Case> cases = {
        {"x 0.78 .. 91 starts at 0", Json::parse(R"([["p", 0.78, 1], ["q", 91, 2]])"), true, true, false},
        {"x from 0 starts at 0", Json::parse(R"([["p", 0, 1], ["q", 100, 2]])"), true, true, false},
        {"x -91 .. -0.78 ends at 0", Json::parse(R"([["p", -91, 1], ["q", -0.78, 2]])"), true, false, true},
        {"x across 0 keeps both ends", Json::parse(R"([["p", -0.5, 1], ["q", 91, 2]])"), true, false, false},
        {"x all 0 keeps the spread", Json::parse(R"([["p", 0, 1], ["q", 0, 2]])"), true, false, false},
        {"y 0.78 .. 91 starts at 0", Json::parse(R"([["p", 1, 0.78], ["q", 2, 91]])"), false, true, false},
    };
    for (const Case& c : cases) {
        const ChartContext context = scatter_context(c.rows);
        const auto [padded_low, padded_high] = scatter_axis_domain(context, c.horizontal);
        const auto [low, high] = scatter_axis_range(context, c.horizontal);
        EXPECT_EQ(low, c.low_at_zero ? 0.0 : padded_low) << c.name;
        EXPECT_EQ(high, c.high_at_zero ? 0.0 : padded_high) << c.name;
    }
}

TEST(ScatterAxisDomain, TheValueAxisRangeReadsTheVerticalDomain) {
    // y 10 .. 30 on a 450 px canvas: plot 360, usable 344.
    const ChartContext context = scatter_context(Json::parse(R"([["p", 1, 10], ["q", 2, 30]])"),
                                                 {{"axes", {{"left", {{"id", "primaryRange"},
                                                                      {"labels", {{"customMin", 9.8}}}}}}}});
    const double low = 10 - 8 * 20.0 / 344;
    const double high = 30 + 8 * 20.0 / 344;
    const auto [data_min, data_max] = value_data_range(primary_axis_samples(context.model));
    EXPECT_EQ(data_min, 0);  // widened down to 0
    EXPECT_DOUBLE_EQ(data_max, high);
    // customMin 9.8 lies below every y but would cut into the lowest circle.
    ASSERT_GT(9.8, low);
    EXPECT_FALSE(primary_custom_bounds(context.model, primary_axis_samples(context.model)).min_set);

    // y 0.78 .. 91: the lowest circle's room does not open a step below 0.
    const ChartContext near_zero = scatter_context(Json::parse(R"([["p", 1, 0.78], ["q", 2, 91]])"));
    const AxisScale axis = layout_value_axis(near_zero.model);
    EXPECT_EQ(axis.min, 0);
    EXPECT_EQ(axis.max, 100);
}

}  // namespace
}  // namespace kg::chart
