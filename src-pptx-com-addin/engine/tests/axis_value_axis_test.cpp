/*
 * Checks how a value axis gets its minimum, maximum, step and breaks. Each case builds a chart
 * document as JSON, turns it into a model, and compares what the axis code returns with numbers
 * that can be worked out by hand. Cases that pass a step to layout_value_axis_with_breaks look at
 * rounding and breaks alone, while layout_value_axis has to find the step itself, from the canvas,
 * the document or a shared scale. Tick counts and the edges of bar segments are checked on the
 * same kind of model. No state passes from one test to the next.
 */
#include "src-pptx-com-addin/engine/axis/value_axis_layout.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/tests/axis_test_documents.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/model/axis_samples.h"

namespace kg::chart {
namespace {

using test::chart_doc;
using test::model_of;
using Values = std::vector<double>;

// Puts label options where the left axis of a document keeps them, so a test names just the
// options it is about.
Json left_labels(Json labels) { return Json{{"axes", {{"left", {{"labels", std::move(labels)}}}}}}; }
Json left_axis(Json axis) { return Json{{"axes", {{"left", std::move(axis)}}}}; }

// Each category holds both series, so the totals are 37 above zero and 12 below. With step 10 they
// go outwards to the next multiples, 40 and -20, so no bar passes the end of the axis.
TEST(ValueAxis, StackedTotalsRoundedOutToTheStep) {
    Json rows = Json::array({Json::array({"A", 37}), Json::array({"B", -12})});
    AxisScale s = layout_value_axis_with_breaks(model_of(chart_doc("stackedBar", rows)), true, 10);
    EXPECT_EQ(s.min, -20);
    EXPECT_EQ(s.max, 40);
    EXPECT_EQ(s.step, 10);
}

TEST(ValueAxis, CustomMinimumSnapsDownToTheStep) {
    Json rows = Json::array({Json::array({"A", 5, 7, 9})});
    struct Case { double custom_min, min, max; };
    // Step 2 keeps 4 as it is and takes 3 down to 2. The top is the data's 9 rounded up to 10 in
    // both cases, so a custom minimum does not move it.
    for (Case c : {Case{4, 4, 10}, {3, 2, 10}}) {
        Json doc = chart_doc("clusteredBar", rows, left_labels({{"customMin", c.custom_min}}));
        AxisScale s = layout_value_axis_with_breaks(model_of(doc), true, 2);
        EXPECT_EQ(s.min, c.min) << c.custom_min;
        EXPECT_EQ(s.max, c.max) << c.custom_min;
    }
}

// The same two values give different tops by chart type: bars grow from zero, so their axis must
// contain it, while a line may end at its highest value, -2.
TEST(ValueAxis, LineChartsKeepANegativeTop) {
    Json rows = Json::array({Json::array({"A", -5, -2})});
    AxisScale line = layout_value_axis_with_breaks(model_of(chart_doc("line", rows)), true, 1);
    EXPECT_EQ(line.min, -5);
    EXPECT_EQ(line.max, -2);
    AxisScale bars = layout_value_axis_with_breaks(model_of(chart_doc("clusteredBar", rows)), true, 1);
    EXPECT_EQ(bars.max, 0);
}

// A line of one negative value that is a multiple of the step would have its
// top on its bottom (an empty axis, a chart with nothing to draw): it reaches
// 0 instead, with at most a thousand ticks on the way.
TEST(ValueAxis, LinesOfOneNegativeValueReachZero) {
    struct Case { double value, step; };
    // At -1e100 a step of 10 would need 1e99 intervals, so that case passes only if the axis ends
    // up with a larger step than the one given.
    for (Case c : {Case{-10, 2}, {-10, 10}, {-1e100, 10}, {-1e100, 1e100}}) {
        Json rows = Json::array({Json::array({"A", c.value, c.value})});
        AxisScale s = layout_value_axis_with_breaks(model_of(chart_doc("line", rows)), true, c.step);
        EXPECT_EQ(s.max, 0) << c.value;
        EXPECT_LE(s.min, c.value) << c.value;
        // The bound uses the step of the result, not the given one: -1e100 - 10 is the same double
        // as -1e100, and the strict comparison could then not hold.
        EXPECT_GT(s.min, c.value - s.step) << c.value;
        EXPECT_GT(tick_count(s), 1u) << c.value;
        EXPECT_LE(tick_count(s), 1001u) << c.value;
    }
    // Values that differ keep their negative top.
    Json rows = Json::array({Json::array({"A", -10, -20})});
    EXPECT_EQ(layout_value_axis_with_breaks(model_of(chart_doc("line", rows)), true, 10).max, -10);
}

TEST(ValueAxis, NothingPresentGetsZeroToTen) {
    AxisScale missing = layout_value_axis_with_breaks(
        model_of(chart_doc("stackedBar", Json::array({Json::array({"A", nullptr, "x"})}))), true, 2);
    EXPECT_EQ(missing.min, 0);
    EXPECT_EQ(missing.max, 10);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of the zero needs a check of its own.
    EXPECT_FALSE(std::signbit(missing.min));
    AxisScale line_zeros = layout_value_axis_with_breaks(
        model_of(chart_doc("line", Json::array({Json::array({"A", 0, 0})}))), true, 2);
    // A line of zeros gets the same top of 10 as a chart with no numbers, whereas the bars of
    // zeros below stay flat.
    EXPECT_EQ(line_zeros.max, 10);
    // Bars whose values are all 0 keep 0..0: every offset is 0, no ticks.
    AxisScale bar_zeros = layout_value_axis_with_breaks(
        model_of(chart_doc("stackedBar", Json::array({Json::array({"A", 0, 0})}))), true, 2);
    EXPECT_EQ(bar_zeros.max, 0);
    // With minimum and maximum both 0 there is no span to divide by; the offset must still come
    // out as 0 on a 300 px axis.
    EXPECT_EQ(bar_zeros.value_to_offset(0, 300), 0);
    EXPECT_EQ(tick_count(bar_zeros), 0u);
}

TEST(ValueAxis, HundredPercentChartsIgnoreBoundsAndBreaks) {
    // The bounds would widen 0..100 to -50..300 and the break lies inside the range, so both would
    // show in the result if a 100 % chart read them.
    Json axis{{"id", "primaryRange"},
              {"labels", {{"customMin", -50}, {"customMax", 300}}},
              {"breaks", {{{"domainStart", 20}, {"domainEnd", 40}}}}};
    AxisScale s = layout_value_axis_with_breaks(
        model_of(chart_doc("stackedBar100", Json::array({Json::array({"A", 5, 6})}), left_axis(axis))),
        true, 25);
    EXPECT_EQ(s.min, 0);
    EXPECT_EQ(s.max, 100);
    EXPECT_TRUE(s.breaks.empty());
}

TEST(ValueAxis, StepFallsBackToPreferredIntervalThenOne) {
    Json rows = Json::array({Json::array({"A", 7})});
    // With the flag false the step argument is not used, and the document names no interval, which
    // leaves 1.
    EXPECT_EQ(layout_value_axis_with_breaks(model_of(chart_doc("stackedBar", rows)), false, 0).step, 1);
    Json doc = chart_doc("stackedBar", rows, left_labels({{"preferredTickInterval", 4}}));
    AxisScale s = layout_value_axis_with_breaks(model_of(doc), false, 0);
    EXPECT_EQ(s.step, 4);
    // 7 rounded up to a multiple of 4.
    EXPECT_EQ(s.max, 8);
    // A given step that is no positive finite number counts as not given.
    EXPECT_EQ(layout_value_axis_with_breaks(model_of(doc), true, NAN).step, 4);
    EXPECT_EQ(layout_value_axis_with_breaks(model_of(doc), true, -2).step, 4);
}

TEST(ValueAxis, BreaksAreNarrowedBetweenBarEnds) {
    // Bars end at 0, 10, 100 and 150 (stacked 100 + 50).
    Json rows = Json::array({Json::array({"A", 10, 100}), Json::array({"B", 0, 50})});
    Json axis{{"id", "primaryRange"},
              {"breaks", {{{"domainStart", 90}, {"domainEnd", 130}},                    // over 100
                          {{"domainStart", 20}, {"domainEnd", 90}, {"gapPixels", 8}},   // kept
                          {{"domainStart", 60}, {"domainEnd", 95}, {"gapPixels", 12}},  // merged
                          {{"domainStart", 80}, {"domainEnd", 120}},  // middle on 100: dropped
                          {{"domainStart", 150}, {"domainEnd", 200}},                   // beyond max
                          {{"domainStart", 5}, {"domainEnd", 3}},                       // reversed
                          {{"domainStart", "x"}, {"domainEnd", 3}}}}};                  // not numbers
    AxisScale s = layout_value_axis_with_breaks(
        model_of(chart_doc("stackedBar", rows, left_axis(axis))), true, 50);
    EXPECT_EQ(s.min, 0);
    EXPECT_EQ(s.max, 150);
    // 90..130 (middle 110 between the ends 100 and 150) is narrowed to keep
    // 5 % of that space above 100: 102.5..130.
    ASSERT_EQ(s.breaks.size(), 2u);
    // 20..90 and 60..95 overlap from 60 to 90 and become one break from the lowest start to the
    // highest end, with the gap of 12 in place of 8.
    EXPECT_EQ(s.breaks[0], (AxisBreak{20, 95, 12}));
    // This break came first in the document but stands second here, as the result is ordered by
    // position. It names no gap, and 4 is the default.
    EXPECT_EQ(s.breaks[1], (AxisBreak{102.5, 130, 4}));
}

TEST(ValueAxis, OnlyTheFirstHundredBreaksAreRead) {
    Json breaks = Json::array();
    // The breaks are 1..2, 11..12, 21..22 and so on, with 9 units between neighbours, so none of
    // them merge and the count shows how many were read.
    for (int i = 0; i < 150; ++i) breaks.push_back({{"domainStart", i * 10 + 1}, {"domainEnd", i * 10 + 2}});
    Json rows = Json::array({Json::array({"A", 2000})});
    AxisScale s = layout_value_axis_with_breaks(
        model_of(chart_doc("clusteredBar", rows, left_axis({{"id", "primaryRange"}, {"breaks", breaks}}))),
        true, 100);
    // ASSERT leaves the test on a wrong count, so back() below is not called on an empty list.
    ASSERT_EQ(s.breaks.size(), kMaxAxisBreaks);
    // 99 x 10 + 1, the start of the hundredth break.
    EXPECT_EQ(s.breaks.back().start, 991);
}

TEST(ValueAxis, MekkoAndHundredPercentHaveNoEdges) {
    // The result is an optional: for these chart types it is empty, which differs from a list
    // without edges.
    EXPECT_FALSE(segment_edge_values(model_of(chart_doc("stackedBar100", Json::array({Json::array({"A", 1})})))));
    EXPECT_FALSE(segment_edge_values(model_of(chart_doc("mekko", Json::array({Json::array({"A", 1})})))));
}

TEST(ValueAxis, SegmentEdges) {
    Json rows = Json::array({Json::array({"A", 10, -4}), Json::array({"B", 5, -6})});
    // The first category stacks 10 and then 5 to 15, the second stacks -4 and then -6 to -10.
    // Zero, where the bars begin, belongs to the list, which is sorted and holds each edge once.
    EXPECT_EQ(*segment_edge_values(model_of(chart_doc("stackedBar", rows))), (Values{-10, -4, 0, 10, 15}));
    // Clustered bars: the values themselves.
    EXPECT_EQ(*segment_edge_values(model_of(chart_doc("clusteredBar", rows))), (Values{-6, -4, 0, 5, 10}));
    // Waterfall: the total column after 100, -30 shows 0..70.
    Json wf = chart_doc("waterfall", Json::array({Json::array({"V", 100, -30, 0})}),
                        {{"waterfall", {{"columns", {{"2", {{"isTotal", true}}}}}}}});
    // The running sum goes from 100 to 70. The total column ends at 70 as well, and that edge is
    // listed a single time.
    EXPECT_EQ(*segment_edge_values(model_of(wf)), (Values{0, 70, 100}));
}

TEST(ValueAxis, OwnStepFromCanvasAndFont) {
    // 450 px high, 12 pt labels: 18 labels fit at 0.8 of the height, target 4;
    // over 0..37 the step 8 gives exactly 4 intervals.
    AxisScale s = layout_value_axis(model_of(chart_doc("stackedBar", Json::array({Json::array({"A", 37})}))));
    EXPECT_EQ(s.step, 8);
    // 37 / 8 is 4.625, so rounding out adds a fifth interval and the axis ends at 5 x 8.
    EXPECT_EQ(s.max, 40);
    Json doc = chart_doc("stackedBar", Json::array({Json::array({"A", 37})}),
                         left_labels({{"customTickInterval", 5}}));
    // An interval set in the document takes the place of the one worked out from the canvas.
    EXPECT_EQ(layout_value_axis(model_of(doc)).step, 5);
}

TEST(ValueAxis, SharedScaleWhenTheDataFits) {
    Json link{{"scaleLink", {{"id", "a"}, {"range", {{"min", 0}, {"max", 100}, {"interval", 20}}}}}};
    // 90 lies within the linked 0..100, so the axis takes the range and the interval of the link
    // unchanged.
    AxisScale s = layout_value_axis(model_of(chart_doc("stackedBar", Json::array({Json::array({"A", 90})}), link)));
    EXPECT_EQ(s.min, 0);
    EXPECT_EQ(s.max, 100);
    EXPECT_EQ(s.step, 20);
    AxisScale own = layout_value_axis(model_of(chart_doc("stackedBar", Json::array({Json::array({"A", 120})}), link)));
    // A bar of 120 would pass the shared top of 100, so the chart falls back to a scale of its
    // own.
    EXPECT_NE(own.max, 100);
}

TEST(ValueAxis, TinyIntervalsAreCappedNotHung) {
    struct Case { const char* key; double interval; };
    // An interval of 1e-9 over 0..100 would mean 1e11 ticks. 5e-324 is the smallest positive
    // double, and 100 divided by it overflows to infinity, hence the check that the maximum is
    // finite.
    for (Case c : {Case{"customTickInterval", 1e-9}, {"customTickInterval", 5e-324},
                   {"preferredTickInterval", 1e-12}}) {
        Json doc = chart_doc("stackedBar", Json::array({Json::array({"A", 100})}), left_labels({{c.key, c.interval}}));
        // The first letter of the key picks the call: customTickInterval is read when the axis
        // finds its own step, preferredTickInterval when a call gives none.
        AxisScale s = c.key[0] == 'c' ? layout_value_axis(model_of(doc))
                                      : layout_value_axis_with_breaks(model_of(doc), false, 0);
        EXPECT_TRUE(std::isfinite(s.max)) << c.interval;
        EXPECT_GE(s.max, 100) << c.interval;
        std::uint64_t n = tick_count(s);
        EXPECT_GT(n, 1u) << c.interval;
        EXPECT_LE(n, 1001u) << c.interval;
    }
    Json link{{"scaleLink", {{"id", "a"}, {"range", {{"min", 0}, {"max", 100}, {"interval", 1e-300}}}}}};
    AxisScale linked = layout_value_axis(model_of(chart_doc("stackedBar", Json::array({Json::array({"A", 90})}), link)));
    EXPECT_EQ(linked.max, 100);
    // The shared range stays exactly 0..100. Its interval is coarsened just enough to bound the
    // ticks, so more than a hundred remain.
    EXPECT_GT(tick_count(linked), 100u);
    EXPECT_LE(tick_count(linked), 1001u);
}

}  // namespace
}  // namespace kg::chart
