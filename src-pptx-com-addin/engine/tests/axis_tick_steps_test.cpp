#include "src-pptx-com-addin/engine/axis/tick_steps.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kg::chart {
namespace {

using Steps = std::vector<double>;
constexpr OptionalInterval kNone{};

TEST(NiceTickSteps, RangeZeroTo37WithTenTicks) {
    // Tops 40 and 50; 2 and 2.5 would give more than 10 intervals, 1 lies
    // below 40 / 20.
    EXPECT_EQ(nice_tick_steps(0, 37, 10), (Steps{4, 5, 8, 10, 20, 25, 40, 50}));
    EXPECT_EQ(nice_tick_steps(0, 10, 10), (Steps{1, 2, 2.5, 4, 5, 8, 10}));
}

TEST(NiceTickSteps, NegativePartIsRoundedOnItsOwn) {
    EXPECT_EQ(nice_tick_steps(-7, 37, 10), (Steps{5, 8, 10, 20, 25, 40, 50}));
    // All negative: the top is 0.
    EXPECT_EQ(nice_tick_steps(-37, -5, 10), nice_tick_steps(-37, 0, 10));
}

TEST(NiceTickSteps, DegenerateRangesHaveNoCandidates) {
    EXPECT_TRUE(nice_tick_steps(0, 0, 10).empty());
    EXPECT_TRUE(nice_tick_steps(0, 1e-10, 10).empty());
    EXPECT_TRUE(nice_tick_steps(0, NAN, 10).empty());
    // A NaN lower end has no negative part: the range is 0..hi.
    EXPECT_EQ(nice_tick_steps(NAN, 5, 10), nice_tick_steps(0, 5, 10));
    EXPECT_TRUE(nice_tick_steps(0, INFINITY, 10).empty());
    EXPECT_TRUE(nice_tick_steps(-INFINITY, 5, 10).empty());
    EXPECT_TRUE(nice_tick_steps(0, 1e308, 10).empty());
}

TEST(NiceTickSteps, HugeFiniteSpansHaveCandidates) {
    // Data within the document's range (±1e100) summed over many cells: the
    // candidates still bring the tick count within the limit.
    for (double hi : {1e100, 3.7e106, 1e250}) {
        const Steps steps = nice_tick_steps(-hi / 4, hi, 10);
        ASSERT_FALSE(steps.empty()) << hi;
        EXPECT_LE(std::floor(hi * 1.25 / steps.front()), 20) << hi;
    }
}

TEST(CandidateTickSteps, PercentAxesKeepStepsDividing100) {
    EXPECT_EQ(nice_tick_steps(0, 100, 20), (Steps{5, 8, 10, 20, 25, 40, 50, 80, 100}));
    EXPECT_EQ(candidate_tick_steps(0, 100, 20, false, true), (Steps{5, 10, 20, 25, 50, 100}));
}

TEST(CandidateTickSteps, PercentAxisOfFractionsKeepsStepsDividing100WithinRounding) {
    // 0..1 (a percent axis of fractions): every nice step divides 100 once
    // the rounding of 100 / step is forgiven; 0.05, 0.1 ... are not exact in
    // binary.
    EXPECT_EQ(candidate_tick_steps(0, 1, 20, false, true), (Steps{0.05, 0.08, 0.1, 0.2, 0.25, 0.4, 0.5, 0.8, 1}));
}

TEST(NiceStep, IsTheDoubleNearestToTheDecimal) {
    // 2.5 x 1e-6 is 2.4999999999999998e-6 and 10 x 1e-6 is 9.999999999999999e-6.
    struct Case { double multiplier; int power; double want; };
    for (Case c : {Case{2.5, -6, 2.5e-6}, {5, -6, 5e-6}, {10, -6, 1e-5}, {2.5, -11, 2.5e-11}, {10, -11, 1e-10},
                   {7.5, 3, 7500}, {8, 22, 8e22}, {2.5, 99, 2.5e99}, {4, 250, 4e250}, {1, 308, 1e308},
                   {2.5, -300, 2.5e-300}}) {
        EXPECT_EQ(nice_step(c.multiplier, c.power), c.want) << c.multiplier << "e" << c.power;
    }
    EXPECT_EQ(nice_step(2, 308), INFINITY);
    EXPECT_EQ(nice_step(1, -400), 0);
}

// Every candidate at every magnitude is the decimal it stands for, so that a
// custom interval read from a document ("2.5e-6") is one of them and is
// taken by both choices wherever the tick count rule allows it.
TEST(ChooseTickStepFromData, CustomIntervalIsACandidateAtEveryMagnitude) {
    const auto decimal = [](const char* digits, int power) {
        return std::strtod((std::string(digits) + "e" + std::to_string(power)).c_str(), nullptr);
    };
    for (int e = -9; e <= 300; e += e < 15 ? 1 : 57) {
        SCOPED_TRACE("1e" + std::to_string(e));
        const double hi = decimal("10", e);
        for (double c : nice_tick_steps(0, hi, 10)) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1e", c);
            EXPECT_EQ(c, std::strtod(text, nullptr)) << text;
        }
        // Span 10: 2.5 gives 4 intervals, 4 and 5 give 2, all within one of
        // the target 3 (10 labels on 192 px).
        for (const char* digits : {"2.5", "4", "5"}) {
            const OptionalInterval custom{true, decimal(digits, e)};
            EXPECT_EQ(choose_tick_step_from_data(0, hi, 192, 19.2, kNone, custom, false, false), custom.value) << digits;
            EXPECT_EQ(choose_tick_step(0, hi, 192, 19.2, true, false, kNone, custom, false, false), custom.value)
                << digits;
        }
    }
}

TEST(CandidateTickSteps, ZeroFreeAxesUseTheWidthOfARangeWithoutZero) {
    EXPECT_EQ(candidate_tick_steps(1000, 1010, 10, true, false), nice_tick_steps(0, 10, 10));
    EXPECT_EQ(candidate_tick_steps(1000, 1010, 10, false, false), nice_tick_steps(0, 1010, 10));
    // Zero-free but the range holds 0: unchanged.
    EXPECT_EQ(candidate_tick_steps(-5, 5, 10, true, false), nice_tick_steps(-5, 5, 10));
}

TEST(CandidateTickSteps, ZeroTicksIsRaisedToOne) {
    EXPECT_EQ(max_ticks_for(10, 19.19952), 0u);
    EXPECT_FALSE(candidate_tick_steps(0, 37, 0, false, false).empty());
    EXPECT_EQ(target_interval_count(0), 2);
}

TEST(MaxTicks, FromAxisLengthAndLabelHeight) {
    EXPECT_EQ(max_ticks_for(450, 19.19952), 23u);
    EXPECT_EQ(max_ticks_for(450, 0.5), 450u);  // label height raised to 1
    EXPECT_EQ(max_ticks_for(-10, 12), 0u);
    EXPECT_EQ(max_ticks_for(NAN, 12), 0u);
    EXPECT_EQ(max_ticks_for(1e300, 1), UINT64_MAX);
    struct Case { std::uint64_t ticks; int target; };
    for (Case c : {Case{5, 2}, {6, 3}, {13, 3}, {14, 4}, {20, 4}, {21, 5}, {1000, 5}}) {
        EXPECT_EQ(target_interval_count(c.ticks), c.target) << c.ticks;
    }
}

TEST(ChooseTickStepFromData, TickCountRuleTakesTheLargerStepOnTies) {
    // Axis 192 px, labels 19.2 px: 10 ticks, target 3. Span 37: 8 gives 4
    // intervals, 10 gives 3, 20 gives 1.
    EXPECT_EQ(choose_tick_step_from_data(0, 37, 192, 19.2, kNone, kNone, false, false), 10);
    // Span 10, target 3: 2.5, 4 and 5 (4, 2 and 2 intervals) are all one
    // away from the target; the largest wins.
    EXPECT_EQ(choose_tick_step_from_data(0, 10, 192, 19.2, kNone, kNone, false, false), 5);
}

TEST(ChooseTickStepFromData, PreferredAndCustomIntervals) {
    EXPECT_EQ(choose_tick_step_from_data(0, 37, 192, 19.2, {true, 5}, kNone, false, false), 5);
    // A preferred 3 is not a candidate and is ignored.
    EXPECT_EQ(choose_tick_step_from_data(0, 37, 192, 19.2, {true, 3}, kNone, false, false), 10);
    // Custom 8 gives 4 intervals, within 1 of the target 3: taken.
    EXPECT_EQ(choose_tick_step_from_data(0, 37, 192, 19.2, kNone, {true, 8}, false, false), 8);
    // Custom 4 gives 9 intervals, custom 20 only 1: the tick count rule
    // decides, a finer step than the custom one in the second case.
    EXPECT_EQ(choose_tick_step_from_data(0, 37, 192, 19.2, kNone, {true, 4}, false, false), 10);
    EXPECT_EQ(choose_tick_step_from_data(0, 37, 192, 19.2, kNone, {true, 20}, false, false), 10);
    // Custom 7 is no candidate.
    EXPECT_EQ(choose_tick_step_from_data(0, 37, 192, 19.2, kNone, {true, 7}, false, false), 10);
}

TEST(ChooseTickStep, NoCandidatesGiveTen) {
    EXPECT_EQ(choose_tick_step_from_data(0, 0, 192, 19.2, kNone, kNone, false, false), 10);
    EXPECT_EQ(choose_tick_step(0, 0, 192, 19.2, true, false, kNone, kNone, false, false), 10);
}

TEST(ChooseTickStep, CustomMinimumThatNoStepDividesTakesTheSmallestMove) {
    // Candidates 5 8 10 20 25 40 50; snapping -7 down moves it by 3 1 3 13 18
    // 33 43.
    EXPECT_EQ(choose_tick_step(-7, 37, 192, 19.2, true, false, kNone, kNone, false, false), 8);
    // -10 is divided by 5 and 10; span 47 with target 3 picks 10.
    EXPECT_EQ(choose_tick_step(-10, 37, 192, 19.2, true, false, kNone, kNone, false, false), 10);
}

TEST(ChooseTickStep, PreferredIntervalPullsToTheNearestFittingStep) {
    EXPECT_EQ(choose_tick_step(-10, 37, 192, 19.2, true, false, {true, 5}, kNone, false, false), 5);
    EXPECT_EQ(choose_tick_step(-10, 37, 192, 19.2, true, false, {true, 3}, kNone, false, false), 5);
    EXPECT_EQ(choose_tick_step(-10, 37, 192, 19.2, true, false, {true, 9}, kNone, false, false), 10);
}

TEST(ChooseTickStep, CustomMaximumCountsInTheBoundFit) {
    // 0..33 on 192 px with the maximum set: no candidate divides 33, and
    // snapping it up to 35 (step 5) moves it less than to 40 (step 10), so 5
    // wins before the preferred 10 is looked at.
    EXPECT_EQ(choose_tick_step(0, 33, 192, 19.2, false, true, {true, 10}, kNone, false, false), 5);
}

TEST(ChooseTickStep, NonFiniteBoundLetsNoCandidateFit) {
    // No step fits; the bound-fit comparison sees equal (NaN) costs and keeps
    // the first candidate.
    double s = choose_tick_step(-7, 37, 192, 19.2, false, true, kNone, kNone, false, false);
    EXPECT_GT(s, 0);
    EXPECT_EQ(choose_tick_step(-7, NAN, 192, 19.2, false, true, kNone, kNone, false, false),
              nice_tick_steps(-7, 0, 10).front());
}

TEST(CompareBoundFit, CostThenGuide) {
    BoundFit fit{-7, 37, true, false, 0};
    EXPECT_EQ(compare_bound_fit(fit, 8, 5), FitOrder::less);
    EXPECT_EQ(compare_bound_fit(fit, 5, 10), FitOrder::less);  // cost 3 each, 5 nearer 0
    fit.guide = 10;
    EXPECT_EQ(compare_bound_fit(fit, 5, 10), FitOrder::greater);
    EXPECT_EQ(compare_bound_fit(fit, 10, 10), FitOrder::equal);
}

TEST(SnapToStep, MovesBoundsToMultiples) {
    struct Case { double v, s, down, up; };
    for (Case c : {Case{7.3, 2, 6, 8}, {6.0000001, 2, 6.0000001, 6.0000001}, {-7, 8, -8, 0},
                   {5, 0, 5, 5}, {5, -1, 5, 5}, {0.3, 0.1, 0.3, 0.3}, {0.35, 0.1, 0.3, 0.4}}) {
        EXPECT_EQ(snap_down_to_step(c.v, c.s), c.down) << c.v << " / " << c.s;
        EXPECT_EQ(snap_up_to_step(c.v, c.s), c.up) << c.v << " / " << c.s;
    }
}

TEST(StepMultiple, AxisEndsRoundOutToTheStep) {
    struct Case { double v, step, above, below; };
    for (Case c : {Case{37, 10, 40, 30}, {-37, 10, -30, -40}, {40, 10, 40, 40},
                   // 2.5e-6 / 5e-7 is 5.000000000000001: still the fifth step.
                   {2.5e-6, 5e-7, 2.5e-6, 2.5e-6}, {-2.5e-6, 5e-7, -2.5e-6, -2.5e-6},
                   // Just above 0: out to the first step.
                   {2.8e-300, 10, 10, 0}, {0, 10, 0, 0}}) {
        // The multiple in binary (5 x 5e-7 may sit an ulp beside 2.5e-6),
        // never short of v.
        const double above = step_multiple_above(c.v, c.step);
        const double below = step_multiple_below(c.v, c.step);
        EXPECT_DOUBLE_EQ(above, c.above) << c.v << " by " << c.step;
        EXPECT_DOUBLE_EQ(below, c.below) << c.v << " by " << c.step;
        EXPECT_GE(above, c.v);
        EXPECT_LE(below, c.v);
    }
    // A multiple that lands a hair inside the value: the value itself.
    const double step = 100.0 / 998;
    EXPECT_GE(step_multiple_above(100, step), 100);
    EXPECT_LE(step_multiple_below(-100, step), -100);
    EXPECT_EQ(step_multiple_above(5, 0), 5);
}

TEST(SnapToStep, HugeValuesStayFinite) {
    EXPECT_EQ(snap_up_to_step(1e300, 3), std::ceil(1e300 / 3) * 3);
    EXPECT_TRUE(std::isfinite(snap_down_to_step(-1e300, 7)));
}

}  // namespace
}  // namespace kg::chart
