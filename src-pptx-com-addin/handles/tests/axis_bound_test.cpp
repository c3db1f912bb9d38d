#include <gtest/gtest.h>

#include <limits>

#include "src-pptx-com-addin/handles/axis_bound.h"

namespace kg::addin::handles {
namespace {

using Steps = std::vector<double>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A left axis from 0 at pixel 300 up to 100 at pixel 100: value = (300 - y) / 2.
AxisBoundInput left_axis(bool is_max, double data_lo = 10, double data_hi = 50) {
    AxisBoundInput in;
    in.scale = AxisGeometry{.lo = 0, .hi = 100, .pixel_start = 300, .pixel_end = 100, .axis_x = 40, .side = 0};
    in.data_lo = data_lo;
    in.data_hi = data_hi;
    in.is_max = is_max;
    return in;
}

const TickStepProbe kNoProbe = [](double, double) { return std::optional<Steps>(); };
TickStepProbe probe_giving(Steps steps) {
    return [steps](double, double) { return std::optional<Steps>(steps); };
}

TEST(AxisBoundHandle, Helpers) {
    EXPECT_TRUE(range_axis_keeps_zero("clusteredBar", "primaryRange"));
    EXPECT_TRUE(range_axis_keeps_zero("waterfall", "secondaryRange"));
    EXPECT_FALSE(range_axis_keeps_zero("line", "primaryRange"));
    EXPECT_FALSE(range_axis_keeps_zero("bar", "primaryrange"));
    // Bound handles: every type whose value axis follows its data.
    for (const char* type : {"stackedBar", "line", "scatter", "barMekko", "waterfall", "combo"})
        EXPECT_TRUE(range_axis_draggable(type, "primaryRange")) << type;
    for (const char* type : {"pie", "mekko", "stackedBar100", "stackedArea100", "Line", ""})
        EXPECT_FALSE(range_axis_draggable(type, "primaryRange")) << type;
    EXPECT_TRUE(range_axis_draggable("line", "secondaryRange"));
    EXPECT_FALSE(range_axis_draggable("line", "domain"));
    EXPECT_EQ(steps_within_span({5, 20, 200, 10}, 0, 100), (Steps{5, 20, 10}));
    EXPECT_EQ(steps_within_span({500, kNaN, 200}, 100, 0), (Steps{200}));
    EXPECT_EQ(steps_within_span({}, 0, 1), Steps{});
    EXPECT_EQ(round_via_decimal_text(0.1 + 0.2), 0.3);
    EXPECT_EQ(round_via_decimal_text(2.5e-12), 0.0);
    EXPECT_EQ(round_via_decimal_text(1e300), 1e300);
    EXPECT_TRUE(std::isnan(round_via_decimal_text(kNaN)));
}

TEST(AxisBoundHandle, SnapStepsAndFallback) {
    const AxisBoundDrag drag = new_axis_bound_drag(left_axis(true));
    EXPECT_EQ(drag.snap_steps, (Steps{2.5, 4, 5, 8, 10, 20, 25, 40, 50, 80, 100}));
    EXPECT_EQ(drag.fallback_step, 1);
    AxisBoundInput in = left_axis(true);
    in.tick_steps = {30, 500};
    EXPECT_EQ(new_axis_bound_drag(in).fallback_step, 30);
    in.tick_steps = {};
    in.preferred_tick_interval = 0;
    in.custom_tick_interval = 7;
    EXPECT_EQ(new_axis_bound_drag(in).fallback_step, 7);
    // A scale of no span offers no steps: the fallback snaps.
    in.scale.hi = 0;
    const AxisBoundDrag flat = new_axis_bound_drag(in);
    EXPECT_TRUE(flat.snap_steps.empty());
    EXPECT_EQ(snap_axis_bound(flat, 13.2, kNoProbe), 14);
    // A span whose 40th is 0 (the smallest doubles) and one past the
    // largest: a drag starts at once, with no steps finer than 11 decimals.
    for (const auto& [lo, hi] : {std::pair{0.0, 4.9e-324}, std::pair{0.0, 1e-322}, std::pair{-1.7e308, 1.7e308}}) {
        in.scale.lo = lo;
        in.scale.hi = hi;
        EXPECT_TRUE(new_axis_bound_drag(in).snap_steps.empty()) << hi;
    }
}

TEST(AxisBoundHandle, Snapping) {
    const AxisBoundDrag drag = new_axis_bound_drag(left_axis(true));
    // 60, kept with step 20: returned when the probe knows nothing, when a
    // step divides it, and as the nearest when nothing passes.
    EXPECT_EQ(snap_axis_bound(drag, 61, kNoProbe), 60);
    EXPECT_EQ(snap_axis_bound(drag, 61, probe_giving({20})), 60);
    EXPECT_EQ(snap_axis_bound(drag, 61, probe_giving({7.3})), 60);
    // A step that divides a farther candidate picks it: 56 = 8 x 7.
    EXPECT_EQ(snap_axis_bound(drag, 61, probe_giving({7})), 56);
    // 60 fails step 25; the next nearest that 25 divides is 50 (62.5 is not a multiple either).
    EXPECT_EQ(snap_axis_bound(drag, 61, probe_giving({25})), 50);
    // Equal distance: 61.25 lies 1.25 from 60 (step 20) and from 62.5 (step 2.5); the larger step wins.
    EXPECT_EQ(snap_axis_bound(drag, 61.25, kNoProbe), 60);
}

TEST(AxisBoundHandle, Refusals) {
    struct Case { bool is_max; double data_lo, data_hi; double y; bool include_zero; std::optional<double> other;
                  std::optional<std::string_view> reason; };
    // y = 300 - 2 * value on the left axis.
    const Case cases[] = {
        {true, 10, 50, 300 - 2 * 40, false, {}, kMaxClipsData},
        {true, 10, 50, 300 - 2 * 80, false, {}, std::nullopt},
        {true, 0.2, 0.8, 300 - 2 * 60, false, {}, kMaxMagnitudeCap},  // cap 100 about 0.5: above 50.5
        {true, 0.2, 0.8, 300 - 2 * 50, false, {}, std::nullopt},
        {true, 10, 50, 300 - 2 * 60, false, 60.0, kCrossesOtherBound},
        {false, 10, 50, 300 - 2 * 20, false, {}, kMinClipsData},
        {false, 10, 50, 300 - 2 * 8, false, 8.0, kCrossesOtherBound},  // min onto the working max
        {false, 10, 50, 300 - 2 * 8, true, {}, kMinAboveDataOrZero},
        {false, 10, 50, 300 - 2 * 8, false, {}, std::nullopt},
        // Each bound may sit on its end of the data, not inside it.
        {true, 10, 50, 300 - 2 * 50, false, {}, std::nullopt},
        {false, 10, 50, 300 - 2 * 10, false, {}, std::nullopt},
        // The minimum's cap: 100 about 0.5 reaches down to -49.5.
        {false, 0.2, 0.8, 300 - 2 * -50, false, {}, kMinMagnitudeCap},
        {false, 0.2, 0.8, 300 - 2 * -40, false, {}, std::nullopt},
        // With the other custom bound beyond it, each bound moves freely.
        {true, 10, 50, 300 - 2 * 60, false, 0.0, std::nullopt},
        {false, 10, 50, 300 - 2 * 8, false, 60.0, std::nullopt},
    };
    for (const Case& c : cases) {
        AxisBoundInput in = left_axis(c.is_max, c.data_lo, c.data_hi);
        in.include_zero = c.include_zero;
        (c.is_max ? in.start_custom_min : in.start_custom_max) = c.other;
        AxisBoundDrag drag = new_axis_bound_drag(in);
        const bool accepted = check_axis_bound(drag, 0, c.y, kNoProbe);
        EXPECT_EQ(accepted, !c.reason) << c.is_max << " y=" << c.y;
        EXPECT_EQ(drag.reason, c.reason) << c.is_max << " y=" << c.y;
        EXPECT_EQ(drag.result.has_value(), accepted);
    }
    // A maximum below zero on a scale reaching down to -100: refused only when zero must stay inside.
    for (const bool include_zero : {true, false}) {
        AxisBoundInput in = left_axis(true, -20, -10);
        in.scale.lo = -100;
        in.scale.hi = 0;
        in.include_zero = include_zero;
        AxisBoundDrag drag = new_axis_bound_drag(in);
        EXPECT_EQ(check_axis_bound(drag, 0, 300 - 2 * (-8 + 100), kNoProbe), !include_zero);
        EXPECT_EQ(drag.reason, include_zero ? std::optional(kMaxBelowDataOrZero) : std::nullopt);
        EXPECT_EQ(drag.result, include_zero ? std::nullopt : std::optional(-8.0));
    }
    // Past the caps of large data, the absolute limit of 1e15 holds for
    // either bound; 1e15 itself is allowed.
    const struct {
        bool is_max;
        double raw;
        std::optional<std::string_view> reason;
    } large[] = {{true, 2e15, kAbsoluteMaximum}, {true, 1e15, std::nullopt},
                 {false, -2e15, kAbsoluteMaximum}, {false, -1e15, std::nullopt}};
    for (const auto& c : large) {
        AxisBoundDrag drag = new_axis_bound_drag(left_axis(c.is_max, 1e14, 5e14));
        EXPECT_EQ(check_axis_bound(drag, 0, 300 - 2 * c.raw, kNoProbe), !c.reason) << c.raw;
        EXPECT_EQ(drag.reason, c.reason) << c.raw;
    }
    // A refusal keeps the last accepted bound and its result.
    AxisBoundDrag drag = new_axis_bound_drag(left_axis(true));
    ASSERT_TRUE(check_axis_bound(drag, 0, 300 - 2 * 80, kNoProbe));
    EXPECT_FALSE(check_axis_bound(drag, 0, 300 - 2 * 20, kNoProbe));
    EXPECT_EQ(drag.working_custom_max, 80);
    EXPECT_EQ(drag.result, 80);
    EXPECT_EQ(drag.reason, kMaxClipsData);
    // A frozen scale of zero pixels refuses every move.
    AxisBoundInput flat = left_axis(true);
    flat.scale.pixel_end = flat.scale.pixel_start;
    AxisBoundDrag none = new_axis_bound_drag(flat);
    EXPECT_FALSE(check_axis_bound(none, 0, 10, kNoProbe));
    EXPECT_EQ(none.reason, kInvalidRawValue);
}

TEST(AxisBoundHandle, BottomAxisAnchorAndWrites) {
    AxisBoundInput in;
    in.scale = AxisGeometry{.lo = 0, .hi = 100, .pixel_start = 50, .pixel_end = 250, .axis_y = 400, .offset = 10, .side = 3};
    in.data_lo = 0;
    in.data_hi = 50;
    in.is_max = true;
    in.start_custom_max = 100;
    AxisBoundDrag drag = new_axis_bound_drag(in);
    // Nothing dragged yet: the working bound (100) sits at the end of the frozen scale.
    EXPECT_EQ(axis_handle_anchor(drag, in.scale), (PixelPoint{260, 400}));
    EXPECT_EQ(axis_bound_writes(drag), HandleWrites{});  // ends on the start value
    // x = offset + 50 + 2 * value.
    ASSERT_TRUE(check_axis_bound(drag, 10 + 50 + 2 * 80, 0, kNoProbe));
    EXPECT_EQ(axis_handle_anchor(drag, in.scale), (PixelPoint{10 + 50 + 160, 400}));
    EXPECT_EQ(axis_bound_writes(drag), (HandleWrites{{"axes.bottom.labels.customMax", 80.0}}));

    // A cleared start bound writes null; no bound at all writes nothing.
    in.is_max = false;
    in.start_custom_min = 0;
    AxisBoundDrag cleared = new_axis_bound_drag(in);
    cleared.working_custom_min.reset();
    EXPECT_EQ(axis_bound_writes(cleared), (HandleWrites{{"axes.bottom.labels.customMin", NullValue{}}}));
    in.start_custom_min.reset();
    EXPECT_EQ(axis_bound_writes(new_axis_bound_drag(in)), HandleWrites{});
    // A left axis without a start bound: one Number.
    AxisBoundDrag left = new_axis_bound_drag(left_axis(false));
    ASSERT_TRUE(check_axis_bound(left, 0, 300 - 2 * 5, kNoProbe));
    EXPECT_EQ(axis_bound_writes(left), (HandleWrites{{"axes.left.labels.customMin", 5.0}}));
    EXPECT_EQ(axis_handle_anchor(left, left.input.scale), (PixelPoint{40, 290}));
}

}  // namespace
}  // namespace kg::addin::handles
