// The horizontal scatter axis: its domain for a step, the step choice, the
// pass-to-pass scale, the rounded copy and the ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/tick_steps.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"
#include "src-pptx-com-addin/engine/model/scatter_domain.h"
#include "src-pptx-com-addin/engine/scatter/nice_scale.h"
#include "src-pptx-com-addin/engine/scatter/scatter_x_axis.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"
#include "src-pptx-com-addin/engine/tests/scatter_test_support.h"

namespace kg::chart {
namespace {

using testing::padding_with;
using testing::scale_of;
using testing::scatter_context;
using testing::metrics_of;
using testing::x_labels;

TEST(ScatterXScaleForStep, DomainEndsOnMultiplesOfTheStep) {
    const Json positive = Json::parse(R"([["p", 12, 1], ["q", 31, 2]])");  // padded domain about 11.8 .. 31.2
    const Json negative = Json::parse(R"([["p", -31, 1], ["q", -12, 2]])");
    struct Case {
        std::string name;
        Json rows;
        Json labels;
        double step;
        double min, max;
    };
    const std::vector<Case> cases = {
        {"all positive: starts at 0", positive, Json::object(), 5, 0, 35},
        {"all negative: ends below 0", negative, Json::object(), 5, -35, -10},
        {"customMin 3 snaps down to 0", positive, {{"customMin", 3}}, 5, 0, 35},
        {"customMin 10 is a multiple", positive, {{"customMin", 10}}, 5, 10, 35},
        {"customMax 33 snaps up", positive, {{"customMax", 33}}, 5, 0, 35},
        {"customMax 40 is kept", positive, {{"customMax", 40}}, 5, 0, 40},
        {"customMin within 1e-6 steps is kept", positive, {{"customMin", 10.000001}}, 5, 10.000001, 35},
        {"customMin cutting off data is ignored", positive, {{"customMin", 12}}, 5, 0, 35},
        {"step 0 counts as 1", positive, Json::object(), 0, 0, 32},
        {"step NaN counts as 1", positive, Json::object(), NAN, 0, 32},
        // The lowest circle's room reaches below 0 but opens no step there.
        {"x 0.78 .. 91 runs 0 .. 100", Json::parse(R"([["p", 0.78, 1], ["q", 91, 2]])"), Json::object(), 50, 0, 100},
        {"x -91 .. -0.78 runs -100 .. 0", Json::parse(R"([["p", -91, 1], ["q", -0.78, 2]])"), Json::object(), 50,
         -100, 0},
        {"x from -0.5 keeps a step below 0", Json::parse(R"([["p", -0.5, 1], ["q", 91, 2]])"), Json::object(), 50,
         -50, 100},
        {"customMin 0 under x 0.78 is kept", Json::parse(R"([["p", 0.78, 1], ["q", 91, 2]])"), {{"customMin", 0}},
         50, 0, 100},
    };
    for (const Case& c : cases) {
        const ChartContext context = scatter_context(c.rows, x_labels(c.labels));
        const AxisScale scale = scatter_x_scale_for_step(context, c.step);
        EXPECT_EQ(scale.min, c.min) << c.name;
        EXPECT_EQ(scale.max, c.max) << c.name;
        EXPECT_TRUE(scale.breaks.empty()) << c.name;
    }
    // Data just below 0 end the axis at 0, not at -0 (which labels would write "-0").
    const ChartContext near_zero = scatter_context(Json::parse(R"([["p", -31, 1], ["q", -1, 2]])"));
    const AxisScale scale = scatter_x_scale_for_step(near_zero, 5);
    EXPECT_EQ(scale.max, 0);
    EXPECT_FALSE(std::signbit(scale.max));
}

TEST(ScatterXTickStep, PreferredIntervalNarrowPlotsAndTheTickCap) {
    const ChartContext context = scatter_context(Json::parse(R"([["p", 0, 1], ["q", 100, 2]])"));
    const text::TextMetrics m = metrics_of(context);
    const EdgeBand none = padding_with("leftChartPadding", 0, 0);
    const EdgeBand none_right = padding_with("rightChartPadding", 0, 0);
    const double wide = scatter_x_tick_step(m, 0, 100, none, none_right, false, 0);
    EXPECT_GT(wide, 0);
    // The chart paddings' starts take 700 of the 800 px: fewer labels fit.
    const double narrow = scatter_x_tick_step(m, 0, 100, padding_with("leftChartPadding", 400, 0),
                                              padding_with("rightChartPadding", 300, 0), false, 0);
    EXPECT_GT(narrow, wide);

    const ChartContext preferred = scatter_context(Json::parse(R"([["p", 0, 1], ["q", 100, 2]])"),
                                                   x_labels({{"preferredTickInterval", 25}}));
    EXPECT_EQ(scatter_x_tick_step(metrics_of(preferred), 0, 100, none, none_right, false, 0), 25);

    // A canvas 10^7 px wide with tiny labels lets the preferred interval 1
    // ask for a million ticks: the step is raised to stay within the cap.
    const ChartContext huge = scatter_context(Json::parse(R"([["p", 0, 1], ["q", 1e6, 2]])"),
                                              x_labels({{"fontSize", 0.01}, {"preferredTickInterval", 1}}), 1e7);
    const double step = scatter_x_tick_step(metrics_of(huge), 0, 1e6, none, none_right, false, 0);
    EXPECT_LE(1e6 / step, kMaxTickIntervals);
}

TEST(ScatterXAxisScale, FirstPassAndLaterPasses) {
    const ChartContext context =
        scatter_context(Json::parse(R"([["p", 12, 1], ["q", 31, 2]])"), x_labels({{"customMin", 3}}));
    const text::TextMetrics m = metrics_of(context);
    PlotEdgeState previous;
    previous.bands.left = padding_with("leftChartPadding", 30, 0);
    previous.bands.right = padding_with("rightChartPadding", 20, 0);

    const AxisScale first = scatter_x_axis_scale(m, previous);
    ASSERT_GT(first.step, 0);
    EXPECT_EQ(first.min, snap_down_to_step(3, first.step));
    EXPECT_EQ(first.max, std::ceil(scatter_axis_domain(context, true).second / first.step) * first.step);

    // A later pass keeps the previous start (customMin is set), snapped to its
    // own step; the end follows the data.
    previous.scatter_scale = scale_of(-7, 40, 5);
    const AxisScale later = scatter_x_axis_scale(m, previous);
    EXPECT_EQ(later.min, snap_down_to_step(-7, later.step));
    EXPECT_EQ(later.max, std::ceil(scatter_axis_domain(context, true).second / later.step) * later.step);

    // Restepping keeps the domain and chooses for the paddings given.
    const AxisScale restepped = restep_scatter_x_scale(m, previous, padding_with("leftChartPadding", 400, 0),
                                                       padding_with("rightChartPadding", 300, 0), later);
    EXPECT_EQ(restepped.min, later.min);
    EXPECT_EQ(restepped.max, later.max);
    EXPECT_GE(restepped.step, later.step);
}

TEST(ScatterXAxisScale, CustomTickIntervalOnlyInTheFirstPass) {
    // About 0 .. 100 in whole numbers: left to itself the step is 20; 25
    // also gives a tick count within one of the target.
    const Json rows = Json::parse(R"([["p", 1, 1], ["q", 99, 2]])");
    const Json whole = {{"mode", "custom"}, {"customFormat", {{"decimalPlaces", 0}}}};
    const ChartContext plain = scatter_context(rows, x_labels({{"numberFormat", whole}}));
    const ChartContext context = scatter_context(rows, x_labels({{"numberFormat", whole}, {"customTickInterval", 25}}));
    PlotEdgeState previous;
    EXPECT_EQ(scatter_x_axis_scale(metrics_of(plain), previous).step, 20);
    EXPECT_EQ(scatter_x_axis_scale(metrics_of(context), previous).step, 25);
    // Later passes offer the previous step instead of customTickInterval.
    previous.scatter_scale = scale_of(0, 120, 20);
    EXPECT_EQ(scatter_x_axis_scale(metrics_of(context), previous).step, 20);
}

TEST(ScatterNiceScale, RoundsTheDomainOutwards) {
    struct Case {
        double min, max;
        double nice_min, nice_max;
    };
    const std::vector<Case> cases = {
        {0.13, 9.7, 0, 10},      // step 1
        {0, 37, 0, 40},          // step 5
        {-3.2, 47, -5, 50},      // step 5
        {0.012, 0.987, 0, 1},    // step 0.1, computed as 1 / 10
        {5, 5, 5, 5},            // empty domain: unchanged
        {7, 3, 7, 3},            // reversed: unchanged
        {0, INFINITY, 0, INFINITY},
    };
    for (const Case& c : cases) {
        AxisScale s = scale_of(c.min, c.max, 2.5);
        s.breaks = {AxisBreak{1, 2, 4}};
        const AxisScale nice = nice_axis_scale(s);
        EXPECT_EQ(nice.min, c.nice_min) << c.min << " " << c.max;
        EXPECT_EQ(nice.max, c.nice_max) << c.min << " " << c.max;
        EXPECT_EQ(nice.step, 2.5);  // only the domain changes
        EXPECT_EQ(nice.breaks, s.breaks);
    }
}

TEST(ScatterAxisTicks, ValuesFromTheScalePixelsFromItsNiceCopy) {
    const Rect plot{10, 0, 400, 300};
    // 0 .. 37 by 5: eight ticks; pixels over the nice domain 0 .. 40.
    const std::vector<TickPixel> ticks = scatter_axis_ticks(scale_of(0, 37, 5), plot);
    ASSERT_EQ(ticks.size(), 8u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].value, 5.0 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(ticks[i].pixel, 10 + ticks[i].value / 40 * 400);
    }
    // Values are rounded to ten decimals: 3 x 0.1 is 0.3, not 0.30000000000000004.
    const std::vector<TickPixel> tenths = scatter_axis_ticks(scale_of(0, 0.3, 0.1), plot);
    ASSERT_EQ(tenths.size(), 4u);
    EXPECT_EQ(tenths[3].value, 0.3);

    const std::vector<AxisScale> none = {scale_of(5, 5, 1), scale_of(5, 0, 1), scale_of(0, 10, 0),
                                         scale_of(0, 10, NAN), scale_of(0, 100, 1e-9)};
    for (const AxisScale& s : none) EXPECT_TRUE(scatter_axis_ticks(s, plot).empty()) << s.min << " " << s.step;
}

}  // namespace
}  // namespace kg::chart
