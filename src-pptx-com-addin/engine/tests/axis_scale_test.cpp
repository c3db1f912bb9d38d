#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace kg::chart {
namespace {

AxisScale scale_of_range(double min, double max, double step, std::vector<AxisBreak> breaks = {}) {
    AxisScale s;
    s.min = min;
    s.max = max;
    s.step = step;
    s.breaks = std::move(breaks);
    return s;
}

TEST(ValueToOffset, StraightProportionWithoutBreaks) {
    AxisScale s = scale_of_range(-20, 40, 10);
    EXPECT_EQ(s.value_to_offset(-20, 300), 0);
    EXPECT_EQ(s.value_to_offset(0, 300), 100);
    EXPECT_EQ(s.value_to_offset(40, 300), 300);
    EXPECT_EQ(s.value_to_offset(70, 300), 450);  // extrapolated, not clamped
}

TEST(ValueToOffset, DegenerateScaleMapsEverythingToTheStart) {
    for (double v : {0.0, 5.0, -3.0, std::nan("")}) EXPECT_EQ(scale_of_range(0, 0, 10).value_to_offset(v, 300), 0);
    EXPECT_EQ(scale_of_range(5, 1, 10).value_to_offset(3, 300), 0);
}

TEST(ValueToOffset, OneBreakLeavesItsSpanOut) {
    // Segments 0..40 and 60..100 share 410 - 10 pixels: 200 each.
    AxisScale s = scale_of_range(0, 100, 10, {{40, 60, 10}});
    struct Case { double v, px; };
    for (Case c : {Case{0, 0}, {20, 100}, {40, 200}, {60, 210}, {80, 310}, {100, 410},
                   {50, 250},    // inside the break: equally near both, first wins
                   {55, 210 - 25},  // nearer the second segment
                   {120, 510}}) {
        EXPECT_DOUBLE_EQ(s.value_to_offset(c.v, 410), c.px) << c.v;
    }
}

TEST(ValueToOffset, GapsLargerThanTheAxisLeaveNoRoom) {
    AxisScale s = scale_of_range(0, 100, 10, {{40, 60, 500}});
    EXPECT_EQ(s.value_to_offset(30, 410), 0);
    EXPECT_EQ(s.value_to_offset(80, 410), 500);
}

TEST(ParseAxisBreak, NumbersAndDefaultGap) {
    const auto parsed = [](const Json& element) { return parse_axis_break(read_axis_break_entry(element)); };
    EXPECT_EQ(parsed(Json{{"domainStart", 10}, {"domainEnd", 20.5}}), (AxisBreak{10, 20.5, 4}));
    EXPECT_EQ(parsed(Json{{"domainStart", 10}, {"domainEnd", 20}, {"gapPixels", 12}}), (AxisBreak{10, 20, 12}));
    EXPECT_EQ(parsed(Json{{"domainStart", 10}, {"domainEnd", 20}, {"gapPixels", "x"}}), (AxisBreak{10, 20, 4}));
    EXPECT_FALSE(parsed(Json{{"domainStart", 10}}));
    EXPECT_FALSE(parsed(Json{{"domainStart", "10"}, {"domainEnd", 20}}));
    EXPECT_FALSE(parsed(Json::array({10, 20})));
}

TEST(NarrowBreaks, KeepsNarrowsOrDrops) {
    std::vector<double> anchors{0, 10, 20};
    std::vector<AxisBreak> breaks{
        {12, 15, 4},  // inside 10..20: kept
        {8, 14, 4},   // middle 11 between 10 and 20: narrowed to 10.5..14
        {5, 15, 4},   // middle 10 is an anchor, not strictly between two: dropped
        {25, 30, 6},  // beyond the last anchor: upper is +infinity, kept
    };
    std::vector<AxisBreak> out = narrow_breaks_to_anchors(breaks, anchors);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], (AxisBreak{12, 15, 4}));
    EXPECT_EQ(out[1], (AxisBreak{10.5, 14, 4}));
    EXPECT_EQ(out[2], (AxisBreak{25, 30, 6}));
}

TEST(NarrowBreaks, NarrowingKeepsFivePercentOfTheSpaceOnEachSide) {
    std::vector<double> anchors{10, 10.1, 20};
    // Middle 15: lower 10.1, upper 20; narrowed to 10.595..19.505 within 14..16.
    EXPECT_EQ(narrow_breaks_to_anchors(std::vector<AxisBreak>{{14, 16, 4}}, anchors).size(), 1u);
    // Middle 10.05 between 10 and 10.1: narrowed to 10.005..10.095, kept.
    auto out = narrow_breaks_to_anchors(std::vector<AxisBreak>{{0, 20.1, 4}}, anchors);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].start, 10.005, 1e-12);
    EXPECT_NEAR(out[0].end, 10.095, 1e-12);
    // No anchors at all: lower and upper are infinite, every break stays.
    EXPECT_EQ(narrow_breaks_to_anchors(std::vector<AxisBreak>{{5, 15, 4}}, {}).size(), 1u);
}

TEST(MergeBreaks, SortsAndMergesOverlaps) {
    auto out = sort_and_merge_breaks({{50, 60, 4}, {10, 20, 8}, {20, 30, 2}, {55, 58, 12}});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (AxisBreak{10, 30, 8}));
    EXPECT_EQ(out[1], (AxisBreak{50, 60, 12}));
}

TEST(TickValues, ToleranceKeepsTheLastTick) {
    // 0.3 / 0.1 is 2.9999999999999996 in double precision.
    AxisScale s = scale_of_range(0, 0.3, 0.1);
    EXPECT_EQ(tick_count(s), 4u);
    auto ticks = tick_values(s, Rect{10, 20, 300, 200}, false);
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_EQ(ticks[0], (TickPixel{0, 220}));
    EXPECT_DOUBLE_EQ(ticks[3].value, 0.30000000000000004);
    EXPECT_NEAR(ticks[3].pixel, 20, 1e-9);
}

TEST(TickValues, HorizontalChartsRunAlongX) {
    auto ticks = tick_values(scale_of_range(-20, 40, 20), Rect{10, 20, 300, 200}, true);
    EXPECT_EQ(ticks, (std::vector<TickPixel>{{-20, 10}, {0, 110}, {20, 210}, {40, 310}}));
}

TEST(TickValues, TicksInBreaksAreLeftOut) {
    AxisScale s = scale_of_range(0, 100, 10, {{20, 40, 4}, {59.9999999999, 65, 4}});
    std::vector<double> values;
    for (const TickPixel& t : tick_values(s, Rect{0, 0, 100, 100}, true)) values.push_back(t.value);
    EXPECT_EQ(values, (std::vector<double>{0, 10, 50, 70, 80, 90, 100}));
}

TEST(TickValues, NoTicksForDegenerateScales) {
    for (AxisScale s : {scale_of_range(0, 0, 10), scale_of_range(0, 10, 0), scale_of_range(0, 10, -1),
                        scale_of_range(0, 10, NAN), scale_of_range(10, 0, 1), scale_of_range(0, INFINITY, 1)}) {
        EXPECT_EQ(tick_count(s), 0u);
        EXPECT_TRUE(tick_values(s, Rect{0, 0, 100, 100}, false).empty());
    }
}

TEST(TickCap, TinyStepsAreWidenedOrRefused) {
    // A scale built elsewhere with a billion ticks gives none instead of
    // hanging the build.
    EXPECT_EQ(tick_count(scale_of_range(0, 100, 1e-7)), 0u);
    EXPECT_EQ(tick_count(scale_of_range(0, 100, 0.1)), 1001u);
    EXPECT_EQ(cap_tick_step(0.1, 99.8), 0.1);
    EXPECT_EQ(cap_tick_step(10, 100), 10);
    // 0.001 over 100 would be 100000 intervals: 200 x 0.001 gives 500.
    EXPECT_DOUBLE_EQ(cap_tick_step(0.001, 100), 0.2);
    EXPECT_DOUBLE_EQ(cap_tick_step(0.1, 100), 0.2);  // 1000 intervals leave no room to round out
    EXPECT_DOUBLE_EQ(cap_tick_step(1e-9, 100), 0.2);
    // Too small for any multiple to be finite.
    EXPECT_DOUBLE_EQ(cap_tick_step(5e-324, 998), 1);
    EXPECT_EQ(cap_tick_step(1, 0), 1);
    EXPECT_EQ(cap_tick_step(1, NAN), 1);
    EXPECT_EQ(cap_tick_step(0, 100), 0);
}

}  // namespace
}  // namespace kg::chart
