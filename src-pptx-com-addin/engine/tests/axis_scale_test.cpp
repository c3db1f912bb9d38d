/*
 * Checks how value axis scales turn numbers into pixel positions and back. An AxisScale holds a
 * range, a step and optional breaks, and value_to_offset spreads it over a length counted from the
 * axis start. ValueScale places such a scale on a plot, on a span or between two pixels, so its
 * results also depend on origin and direction. Helpers that read, narrow and merge breaks, and the
 * tick count and step cap, are tested with literal numbers. Degenerate input has a fixed outcome
 * throughout: a finite position, no ticks or an unchanged step.
 */
#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/category_value_point.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace kg::chart {
namespace {

// Copies its arguments in without checking them, so tests can also build reversed, empty or
// non-finite scales.
AxisScale scale_of_range(double min, double max, double step, std::vector<AxisBreak> breaks = {}) {
    AxisScale s;
    s.min = min;
    s.max = max;
    s.step = step;
    s.breaks = std::move(breaks);
    return s;
}

TEST(ValueToOffset, StraightProportionWithoutBreaks) {
    // The span is 60 over 300 pixels, 5 pixels per unit: 0 lies 20 above the minimum, hence 100,
    // and 70 lies 90 above it, hence 450.
    AxisScale s = scale_of_range(-20, 40, 10);
    EXPECT_EQ(s.value_to_offset(-20, 300), 0);
    EXPECT_EQ(s.value_to_offset(0, 300), 100);
    EXPECT_EQ(s.value_to_offset(40, 300), 300);
    EXPECT_EQ(s.value_to_offset(70, 300), 450);  // extrapolated, not clamped
}

TEST(ValueToOffset, DegenerateScaleMapsEverythingToTheStart) {
    // A zero span would divide by zero. A NaN result would fail here too, because EXPECT_EQ never
    // finds NaN equal to 0.
    for (double v : {0.0, 5.0, -3.0, std::nan("")}) EXPECT_EQ(scale_of_range(0, 0, 10).value_to_offset(v, 300), 0);
    EXPECT_EQ(scale_of_range(5, 1, 10).value_to_offset(3, 300), 0);
}

TEST(ValueToOffset, OneBreakLeavesItsSpanOut) {
    // Segments 0..40 and 60..100 share 410 - 10 pixels: 200 each.
    AxisScale s = scale_of_range(0, 100, 10, {{40, 60, 10}});
    struct Case { double v, px; };
    // Each segment runs at 5 pixels per unit, the second from 200 + 10 = 210. A value inside the
    // break extends the line of the nearer segment: 50 gives 50 x 5 = 250, while 55 gives 210 - 5
    // x 5 = 185. Positions are therefore not monotonic within a break.
    for (Case c : {Case{0, 0}, {20, 100}, {40, 200}, {60, 210}, {80, 310}, {100, 410},
                   {50, 250},    // inside the break: equally near both, first wins
                   {55, 210 - 25},  // nearer the second segment
                   {120, 510}}) {
        EXPECT_DOUBLE_EQ(s.value_to_offset(c.v, 410), c.px) << c.v;
    }
}

TEST(ValueToOffset, GapsLargerThanTheAxisLeaveNoRoom) {
    AxisScale s = scale_of_range(0, 100, 10, {{40, 60, 500}});
    // A gap of 500 exceeds the 410 available, so both segments shrink to length 0 instead of going
    // negative. Values before the break land on 0 and values after it on 0 + 500, past the end of
    // the axis.
    EXPECT_EQ(s.value_to_offset(30, 410), 0);
    EXPECT_EQ(s.value_to_offset(80, 410), 500);
}

TEST(ParseAxisBreak, NumbersAndDefaultGap) {
    // Runs both stages, reading the JSON entry and then parsing it, so the expectations hold for
    // the pair and not for either one alone.
    const auto parsed = [](const Json& element) { return parse_axis_break(read_axis_break_entry(element)); };
    EXPECT_EQ(parsed(Json{{"domainStart", 10}, {"domainEnd", 20.5}}), (AxisBreak{10, 20.5, 4}));
    EXPECT_EQ(parsed(Json{{"domainStart", 10}, {"domainEnd", 20}, {"gapPixels", 12}}), (AxisBreak{10, 20, 12}));
    // A gap that is not a number falls back to the default of 4, but a missing or non-numeric
    // bound below rejects the whole break.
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
    std::vector<AxisBreak> out = fit_breaks_between_ticks(breaks, anchors);
    // The third break is dropped, so out[2] is the fourth input. For the second, 5 % of 10..20 is
    // 0.5: the start moves from 8 to 10.5, and the end stays at 14 because it is already below
    // 19.5.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], (AxisBreak{12, 15, 4}));
    EXPECT_EQ(out[1], (AxisBreak{10.5, 14, 4}));
    EXPECT_EQ(out[2], (AxisBreak{25, 30, 6}));
}

TEST(NarrowBreaks, NarrowingKeepsFivePercentOfTheSpaceOnEachSide) {
    std::vector<double> anchors{10, 10.1, 20};
    // Middle 15: lower 10.1, upper 20; narrowed to 10.595..19.505 within 14..16.
    EXPECT_EQ(fit_breaks_between_ticks(std::vector<AxisBreak>{{14, 16, 4}}, anchors).size(), 1u);
    // Middle 10.05 between 10 and 10.1: narrowed to 10.005..10.095, kept.
    auto out = fit_breaks_between_ticks(std::vector<AxisBreak>{{0, 20.1, 4}}, anchors);
    ASSERT_EQ(out.size(), 1u);
    // The break reaches far beyond both anchors, so both ends come from the narrowing: 5 % of 0.1
    // is 0.005 on each side.
    EXPECT_NEAR(out[0].start, 10.005, 1e-12);
    EXPECT_NEAR(out[0].end, 10.095, 1e-12);
    // No anchors at all: lower and upper are infinite, every break stays.
    EXPECT_EQ(fit_breaks_between_ticks(std::vector<AxisBreak>{{5, 15, 4}}, {}).size(), 1u);
}

TEST(MergeBreaks, SortsAndMergesOverlaps) {
    // Breaks that only touch, such as 10..20 and 20..30, merge as well. The merged break takes the
    // larger gap, not the sum or the first: 8 from 8 and 2, and 12 from 4 and 12. The contained
    // 55..58 leaves the end at 60.
    auto out = sort_and_merge_breaks({{50, 60, 4}, {10, 20, 8}, {20, 30, 2}, {55, 58, 12}});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (AxisBreak{10, 30, 8}));
    EXPECT_EQ(out[1], (AxisBreak{50, 60, 12}));
}

TEST(TickValues, ToleranceKeepsTheLastTick) {
    // 0.3 / 0.1 is 2.9999999999999996 in double precision.
    AxisScale s = scale_of_range(0, 0.3, 0.1);
    // Both ends count: 3 intervals make 4 ticks. Plain rounding down of the quotient would give 2
    // intervals and lose the tick at 0.3.
    EXPECT_EQ(tick_count(s), 4u);
    auto ticks = ValueScale::on_plot(s, Rect{10, 20, 300, 200}, false).ticks();
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_EQ(ticks[0], (TickPixel{0, 220}));
    // The last tick keeps its computed value and is not set to the maximum. It lies a hair above
    // 0.3, so its pixel is compared with a tolerance.
    EXPECT_DOUBLE_EQ(ticks[3].value, 0.30000000000000004);
    EXPECT_NEAR(ticks[3].pixel, 20, 1e-9);
}

TEST(TickValues, HorizontalChartsRunAlongX) {
    // 60 units over 300 pixels give 5 pixels per unit, counted from the plot's left edge at 10: 0
    // lands on 10 + 20 x 5 = 110.
    auto ticks = ValueScale::on_plot(scale_of_range(-20, 40, 20), Rect{10, 20, 300, 200}, true).ticks();
    EXPECT_EQ(ticks, (std::vector<TickPixel>{{-20, 10}, {0, 110}, {20, 210}, {40, 310}}));
}

TEST(TickValues, TicksInBreaksAreLeftOut) {
    // The ends of a break belong to it, so 20 and 40 go along with 30. The second break starts
    // just below 60 and takes that tick too.
    AxisScale s = scale_of_range(0, 100, 10, {{20, 40, 4}, {59.9999999999, 65, 4}});
    std::vector<double> values;
    for (const TickPixel& t : ValueScale::on_plot(s, Rect{0, 0, 100, 100}, true).ticks()) values.push_back(t.value);
    EXPECT_EQ(values, (std::vector<double>{0, 10, 50, 70, 80, 90, 100}));
}

TEST(TickValues, NoTicksForDegenerateScales) {
    // Covers an empty range, a zero, negative and NaN step, a reversed range and an infinite one.
    // Both the count and the tick list must come out empty.
    for (AxisScale s : {scale_of_range(0, 0, 10), scale_of_range(0, 10, 0), scale_of_range(0, 10, -1),
                        scale_of_range(0, 10, NAN), scale_of_range(10, 0, 1), scale_of_range(0, INFINITY, 1)}) {
        EXPECT_EQ(tick_count(s), 0u);
        EXPECT_TRUE(ValueScale::on_plot(s, Rect{0, 0, 100, 100}, false).ticks().empty());
    }
}

TEST(TickCap, TinyStepsAreWidenedOrRefused) {
    // A scale built elsewhere with a billion ticks gives none instead of
    // hanging the build.
    EXPECT_EQ(tick_count(scale_of_range(0, 100, 1e-7)), 0u);
    // 1000 intervals have 1001 ticks, which tick_count still accepts.
    EXPECT_EQ(tick_count(scale_of_range(0, 100, 0.1)), 1001u);
    // 99.8 / 0.1 is 998 intervals and the step stays. At 1000 intervals it is widened below, so
    // this cap is stricter than the limit in tick_count.
    EXPECT_EQ(cap_tick_step(0.1, 99.8), 0.1);
    EXPECT_EQ(cap_tick_step(10, 100), 10);
    // 0.001 over 100 would be 100000 intervals: 200 x 0.001 gives 500.
    EXPECT_DOUBLE_EQ(cap_tick_step(0.001, 100), 0.2);
    EXPECT_DOUBLE_EQ(cap_tick_step(0.1, 100), 0.2);  // 1000 intervals leave no room to round out
    EXPECT_DOUBLE_EQ(cap_tick_step(1e-9, 100), 0.2);
    // Too small for any multiple to be finite.
    EXPECT_DOUBLE_EQ(cap_tick_step(5e-324, 998), 1);
    // With a zero or NaN span, or a zero step, there is no interval count to limit, and the step
    // comes back unchanged.
    EXPECT_EQ(cap_tick_step(1, 0), 1);
    EXPECT_EQ(cap_tick_step(1, NAN), 1);
    EXPECT_EQ(cap_tick_step(0, 100), 0);
}

// One scale with the values to send through it and back; the name identifies the case in a failure
// message.
struct InvertCase {
    std::string name;
    ValueScale scale;
    std::vector<double> values;
};

// invert(to_pixel(v)) == v within rounding, inside and outside the range, on
// every kind of value axis the charts lay out.
TEST(ValueScale, InvertUndoesToPixel) {
    const Rect plot{50, 20, 400, 300};
    const std::vector<AxisBreak> one_break{{40, 60, 10}};
    const std::vector<AxisBreak> two_breaks{{100, 900, 8}, {1200, 4000, 4}};
    // Values strictly inside a break are left out where the scale follows its breaks, because they
    // do not survive the round trip. The vertical span case can include 50 despite the break at
    // 40..60, since it ignores breaks.
    const std::vector<InvertCase> cases{
        {"linear vertical", ValueScale::on_plot(scale_of_range(0, 100, 20), plot, false), {0, 12.5, 50, 100, -30, 170}},
        {"linear horizontal", ValueScale::on_plot(scale_of_range(-40, 60, 20), plot, true), {-40, 0, 33.3, 60, 99}},
        {"secondary", ValueScale::on_plot(scale_of_range(-5, 25, 5), plot, false), {-5, 0, 7.25, 25, 40}},
        {"broken vertical", ValueScale::on_plot(scale_of_range(0, 100, 10, one_break), plot, false),
         {0, 20, 39, 61, 80, 100, -10, 120}},
        {"broken horizontal, two breaks", ValueScale::on_plot(scale_of_range(0, 5000, 500, two_breaks), plot, true),
         {0, 50, 99, 901, 1100, 4001, 4800, 5000, 5600}},
        {"100 %", ValueScale::on_plot(scale_of_range(0, 100, 10), plot, false), {0, 1.0 / 3, 33.333, 66.7, 100}},
        {"span, vertical", ValueScale::on_span(scale_of_range(0, 100, 10, one_break), 500, 90, false), {0, 50, 100, -5}},
        {"span, horizontal broken", ValueScale::on_span(scale_of_range(0, 100, 10, one_break), 0, 410, true),
         {0, 30, 61, 100, 130}},
        {"between, upwards broken", ValueScale::between(scale_of_range(0, 100, 10, one_break), 450, 40),
         {0, 39, 61, 100, -20}},
        {"between, rightwards", ValueScale::between(scale_of_range(-40, 60, 20), 100, 700), {-40, 0, 60, 75}},
    };
    for (const InvertCase& c : cases) {
        for (double v : c.values) {
            const double px = c.scale.to_pixel(v);
            // The tolerance grows with values above 1, so 5600 may be off by 5.6e-6. Below that it
            // stays at 1e-9, as a purely relative one would be zero at v = 0.
            EXPECT_NEAR(c.scale.invert(px), v, 1e-9 * std::max(1.0, std::fabs(v))) << c.name << " at " << v;
        }
    }
}

TEST(ValueScale, PixelsOnThePlotAndAcrossBreaks) {
    const ValueScale up = ValueScale::on_plot(scale_of_range(0, 100, 20), Rect{50, 20, 400, 300}, false);
    // Pixels grow downwards, so the minimum sits at 20 + 300 = 320 and the maximum at the top, 20.
    EXPECT_EQ(up.to_pixel(0), 320);  // the plot bottom
    EXPECT_EQ(up.to_pixel(100), 20);
    const ValueScale across = ValueScale::on_plot(scale_of_range(0, 100, 10, {{40, 60, 10}}), Rect{0, 0, 410, 50}, true);
    EXPECT_EQ(across.to_pixel(40), 200);
    EXPECT_EQ(across.to_pixel(60), 210);
    // A pixel in the gap gives the nearer end of the break.
    EXPECT_EQ(across.invert(203), 40);
    EXPECT_EQ(across.invert(208), 60);
    // No tick in the break.
    std::vector<double> ticks;
    for (const TickPixel& t : across.ticks()) ticks.push_back(t.value);
    // 40 and 60 have pixels of their own, yet get no tick because they are the ends of the break.
    EXPECT_EQ(ticks, (std::vector<double>{0, 10, 20, 30, 70, 80, 90, 100}));
}

// Between two pixels in either direction: the range's start at the first.
TEST(ValueScale, BetweenTwoPixels) {
    // The order of the two pixels sets the direction, with no orientation flag: 25 lies a quarter
    // of the way from 450 to 50, at 350.
    const ValueScale up = ValueScale::between(scale_of_range(0, 100, 20), 450, 50);
    EXPECT_EQ(up.to_pixel(0), 450);
    EXPECT_EQ(up.to_pixel(25), 350);
    EXPECT_EQ(up.to_pixel(100), 50);
    const ValueScale right = ValueScale::between(scale_of_range(0, 10, 2), 100, 700);
    EXPECT_EQ(right.to_pixel(5), 400);
    EXPECT_EQ(right.invert(160), 1);
}

// While the paddings are worked out: horizontal charts follow the breaks,
// vertical ones take a straight proportion of the span.
TEST(ValueScale, SpanPositions) {
    const AxisScale broken = scale_of_range(0, 100, 10, {{40, 60, 10}});
    const ValueScale across = ValueScale::on_span(broken, 0, 410, true);
    for (auto [v, p] : {std::pair{40.0, 200.0}, {60.0, 210.0}, {100.0, 410.0}, {50.0, 250.0}})
        EXPECT_DOUBLE_EQ(across.to_pixel(v), p) << v;
    // The break is ignored here: 40 gives 500 - 0.4 x 410 = 336, where the horizontal span put it
    // at the end of its 200 pixel segment.
    const ValueScale up = ValueScale::on_span(broken, 500, 90, false);
    for (auto [v, p] : {std::pair{0.0, 500.0}, {40.0, 336.0}, {50.0, 295.0}, {100.0, 90.0}})
        EXPECT_DOUBLE_EQ(up.to_pixel(v), p) << v;
    const ValueScale straight = ValueScale::on_span(scale_of_range(0, 100, 10), 0, 410, true);
    EXPECT_DOUBLE_EQ(straight.to_pixel(40), 164);
    EXPECT_DOUBLE_EQ(straight.to_pixel(150), 615);  // extrapolated
    EXPECT_DOUBLE_EQ(straight.to_pixel(-50), -205);
}

TEST(ValueScale, DegenerateScalesStayFinite) {
    const ValueScale flat = ValueScale::on_plot(scale_of_range(5, 5, 1), Rect{0, 0, 100, 100}, false);
    EXPECT_EQ(flat.to_pixel(7), 100);
    // With an empty range each pixel inverts to the minimum, 5.
    EXPECT_EQ(flat.invert(40), 5);
    const ValueScale span = ValueScale::on_span(scale_of_range(0, 0, 1), 500, 90, false);
    EXPECT_EQ(span.to_pixel(3), 500);
    // Here the span has no length while the range is fine. Inverting would divide by zero pixels,
    // and the range's start is returned instead.
    const ValueScale empty = ValueScale::on_span(scale_of_range(0, 100, 10), 75, 75, true);
    EXPECT_EQ(empty.to_pixel(50), 75);
    EXPECT_EQ(empty.invert(75), 0);
}

TEST(CategoryValuePoint, LinePointsOnBothOrientations) {
    const AxisScale scale = scale_of_range(0, 100, 10);
    CategoryValuePoint vertical(scale, Rect{10, 20, 300, 200}, false, {50, 150});
    // The category coordinate becomes x and the value becomes y: 220 - 25 x 2 = 170. The point
    // also carries the category index and the value itself.
    EXPECT_EQ(vertical(1, 25.0), (LinePoint{1, 150, 170, 25}));
    EXPECT_FALSE(vertical(0, std::nullopt));
    EXPECT_FALSE(vertical(2, 25.0));  // no coordinate for category 2
    CategoryValuePoint horizontal(scale, Rect{10, 20, 300, 200}, true, {50, 150});
    // In a horizontal chart the two swap: the value gives x = 10 + 50 x 3 = 160 and the category
    // coordinate 50 becomes y.
    EXPECT_EQ(horizontal(0, 50.0), (LinePoint{0, 160, 50, 50}));
}

}  // namespace
}  // namespace kg::chart
