#include <gtest/gtest.h>

#include "src-pptx-com-addin/handles/tick_interval.h"

namespace kg::addin::handles {
namespace {

using Steps = std::vector<double>;

// A left axis from lo at pixel 300 to hi at pixel 100, its line at x 40.
AxisGeometry left_range(double lo, double hi) {
    return AxisGeometry{.lo = lo, .hi = hi, .pixel_start = 300, .pixel_end = 100, .axis_x = 40, .side = 0};
}

TEST(TickIntervalHandle, CandidatesAndStart) {
    const auto drag = new_tick_interval_drag(left_range(0, 8), {1, 2, 5, 10}, std::nullopt, std::nullopt, false, false);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->candidates, (Steps{1, 2, 5}));
    EXPECT_EQ(drag->start_interval, 1);
    EXPECT_EQ(drag->selected, 0u);
    // Preferred beats custom; a preferred 0 or NaN counts as unset; no candidate equal: nothing selected.
    struct Case { std::optional<double> preferred, custom; double start; std::optional<std::size_t> selected; };
    const Case cases[] = {{2, 5, 2, 1}, {0, 5, 5, 2}, {std::nan(""), std::nullopt, 1, 0}, {3, std::nullopt, 3, std::nullopt}};
    for (const Case& c : cases) {
        const auto d = new_tick_interval_drag(left_range(0, 8), {1, 2, 5, 10}, c.preferred, c.custom, false, false);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->start_interval, c.start);
        EXPECT_EQ(d->selected, c.selected);
    }
    // All steps beyond the span leave one candidate: no handle.
    EXPECT_FALSE(new_tick_interval_drag(left_range(0, 8), {20, 50}, std::nullopt, std::nullopt, false, false));
    EXPECT_EQ(effective_tick_interval(std::nullopt, std::nullopt, {0, 5}), std::make_pair(1.0, 1.0));
    EXPECT_EQ(effective_tick_interval(std::nullopt, 4.0, {2, 5}), std::make_pair(4.0, 4.0));
    EXPECT_EQ(effective_tick_interval(std::nullopt, std::nullopt, {}), std::make_pair(1.0, 1.0));
}

TEST(TickIntervalHandle, Positions) {
    // 0..8 over 200 px: 25 px per unit upwards from 300.
    EXPECT_EQ(tick_value_point(left_range(0, 8), 2), (PixelPoint{50, 250}));
    // An axis at or below zero: interval 10 sits at -10.
    EXPECT_EQ(tick_value_point(left_range(-50, 0), 10), (PixelPoint{50, 140}));
    // Clamped into the range; a flat range takes the middle.
    EXPECT_EQ(tick_value_point(left_range(0, 8), 20), (PixelPoint{50, 100}));
    EXPECT_EQ(tick_value_point(left_range(3, 3), 1), (PixelPoint{50, 200}));
    AxisGeometry g{.lo = 0, .hi = 10, .pixel_start = 0, .pixel_end = 100, .axis_x = 0, .axis_y = 80, .offset = 5};
    g.side = 1;
    EXPECT_EQ(tick_value_point(g, 5), (PixelPoint{-10, 50}));
    g.side = 2;
    EXPECT_EQ(tick_value_point(g, 5), (PixelPoint{55, 90}));
    g.side = 3;
    EXPECT_EQ(tick_value_point(g, 5), (PixelPoint{55, 70}));
}

TEST(TickIntervalHandle, MovesAndWrites) {
    auto drag = *new_tick_interval_drag(left_range(0, 8), {1, 2, 5, 10}, std::nullopt, std::nullopt, true, false);
    // Candidate positions: 1 at 275, 2 at 250, 5 at 175.
    EXPECT_FALSE(tick_interval_move(drag, 0, 175 - 30));  // 30 px from every candidate
    EXPECT_FALSE(tick_interval_move(drag, 0, 276));       // already selected
    EXPECT_TRUE(tick_interval_move(drag, 0, 175 - 24));
    EXPECT_EQ(tick_interval_value(drag), 5);
    EXPECT_EQ(tick_interval_handle_point(drag), (PixelPoint{50, 175}));
    EXPECT_EQ(tick_interval_writes(drag), (HandleWrites{{"axes.left.labels.customMin", NullValue{}},
                                                        {"axes.left.labels.preferredTickInterval", 5.0}}));
    // Back to the start candidate: the custom bound is still cleared, no interval written.
    EXPECT_TRUE(tick_interval_move(drag, 0, 275));
    EXPECT_EQ(tick_interval_writes(drag), (HandleWrites{{"axes.left.labels.customMin", NullValue{}}}));
    // Untouched: nothing.
    const auto still = *new_tick_interval_drag(left_range(0, 8), {1, 2}, std::nullopt, std::nullopt, true, true);
    EXPECT_EQ(tick_interval_writes(still), HandleWrites{});
    // A flat range puts all candidates in the middle: the first wins.
    auto flat = *new_tick_interval_drag(left_range(0, 8), {1, 2}, 2.0, std::nullopt, false, false);
    flat.geometry.hi = flat.geometry.lo;
    EXPECT_TRUE(tick_interval_move(flat, 0, 200));
    EXPECT_EQ(flat.selected, 0u);
}

TEST(TickIntervalHandle, Markers) {
    auto drag = *new_tick_interval_drag(left_range(0, 8), {1, 2}, std::nullopt, std::nullopt, false, false);
    EXPECT_EQ(tick_candidate_markers(drag), (std::vector<TickMarker>{{"#E65100", 1, 40, 275, 54, 275, 2.5},
                                                                     {"#F57C00", 2, 40, 250, 50, 250, 2}}));
    drag.geometry.side = 3;
    drag.geometry.axis_y = 90;
    drag.geometry.offset = 0;
    const auto bottom = tick_candidate_markers(drag);
    EXPECT_EQ(bottom[1], (TickMarker{"#F57C00", 2, 250, 90, 250, 80, 2}));
}

}  // namespace
}  // namespace kg::addin::handles
