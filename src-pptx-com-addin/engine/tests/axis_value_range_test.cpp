/*
 * Checks the range of values an axis has to cover before any rounding to a step. Samples are drawn
 * from the chart by type: sums per category for stacked bars, single values for clustered bars and
 * lines, running sums for a waterfall. Their lowest and highest value give the data range, and
 * bounds set in the document are then held against the data and taken only where nothing is cut
 * off. The secondary axis has a range of its own, which exists only when the chart has such an
 * axis.
 */
#include "src-pptx-com-addin/engine/axis/value_range.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/tests/axis_test_documents.h"

namespace kg::chart {
namespace {

using test::chart_doc;
using test::model_of;
using Values = std::vector<double>;
using Range = std::pair<double, double>;

StackTotals totals_of(const ChartModel& m) { return category_stack_totals(m); }
// The range and the custom bounds below start from the same samples, so the two helpers describe
// one and the same axis.
Range data_range_of(const ChartModel& m) { return value_data_range(primary_axis_samples(m)); }
CustomBounds bounds_of(const ChartModel& m) { return primary_custom_bounds(m, primary_axis_samples(m)); }

TEST(StackTotals, PositiveAndNegativeSumsPerCategory) {
    Json rows = Json::array({Json::array({"A", 3, -2, 5}), Json::array({"B", 4, -1, 0})});
    StackTotals t = totals_of(model_of(chart_doc("stackedBar", rows)));
    // Signs are summed apart: the second category has -2 and -1, so its positive total is 0 and
    // its negative one -3, and neither offsets the other.
    EXPECT_EQ(t.positive, (Values{7, 0, 5}));
    EXPECT_EQ(t.negative, (Values{0, -3, 0}));
    EXPECT_EQ(data_range_of(model_of(chart_doc("stackedBar", rows))), (Range{-3, 7}));
    EXPECT_EQ(data_range_of(model_of(chart_doc("stackedBar", Json::array({Json::array({"A", 3}), Json::array({"B", 4})})))),
              (Range{0, 7}));
}

TEST(StackTotals, RangeByChartType) {
    struct Case { const char* type; Json rows; Range range; };
    // Clustered bars are not added up, so 5, 7 and 9 give a top of 9. The areas are: 2 + 4 = 6 in
    // the first category, 3 + 1 = 4 in the second.
    std::vector<Case> cases{
        {"clusteredBar", Json::array({Json::array({"A", 5, 7, 9})}), {0, 9}},
        {"clusteredBar", Json::array({Json::array({"A", -5, 7})}), {-5, 7}},
        {"stackedBar100", Json::array({Json::array({"A", 5, -7})}), {0, 100}},
        {"line", Json::array({Json::array({"A", -5, -2})}), {-5, -2}},  // top not widened
        {"clusteredBar", Json::array({Json::array({"A", -5, -2})}), {-5, 0}},
        {"stackedBar", Json::array({Json::array({"A", -5, -2})}), {-5, 0}},
        {"stackedArea", Json::array({Json::array({"A", 2, 3}), Json::array({"B", 4, 1})}), {0, 6}},
        {"stackedBar", Json::array(), {0, 0}},
        {"line", Json::array({Json::array({"A", nullptr, "x"})}), {0, 0}},  // no samples: max 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data_range_of(model_of(chart_doc(c.type, c.rows))), c.range)
            << c.type << " " << c.rows.dump();
    }
}

TEST(StackTotals, ChartWithoutSeriesHasZeroTotals) {
    Json doc = chart_doc("stackedBar", Json::array());
    // Only the header row is left: a corner cell and two categories. The totals have one entry per
    // category even when no series fills them.
    doc["seriesData"] = Json::array({Json::array({"", "a", "b"})});
    StackTotals t = totals_of(model_of(doc));
    EXPECT_EQ(t.positive, (Values{0, 0}));
    EXPECT_EQ(t.negative, (Values{0, 0}));
}

TEST(StackTotals, ValuesBeyondTheCategoriesAreNotAdded) {
    Json doc = chart_doc("stackedBar", Json::array({Json::array({"A", 1, 2, 50})}));
    // The header is cut to two categories, so the third value, 50, has no category and must reach
    // neither the totals nor the range.
    doc["seriesData"][0] = Json::array({"", "a", "b"});
    StackTotals t = totals_of(model_of(doc));
    EXPECT_EQ(t.positive, (Values{1, 2}));
    EXPECT_EQ(data_range_of(model_of(doc)).second, 2);
}

TEST(StackTotals, ComboStacksBarsAndTakesLinePoints) {
    // Series 0 is a line (default), 1 and 2 stacked bars.
    Json rows = Json::array({Json::array({"L", 30, -8}), Json::array({"B1", 5, 6}),
                             Json::array({"B2", 7, -2})});
    ChartModel m = model_of(chart_doc("combo", rows));
    // The points of the line come first, then the positive totals 5 + 7 = 12 and 6, then the
    // negative ones 0 and -2. The line is not stacked on the bars.
    EXPECT_EQ(value_extent_samples(m, false), (Values{30, -8, 12, 6, 0, -2}));
    EXPECT_EQ(data_range_of(m), (Range{-8, 30}));
}

TEST(StackTotals, WaterfallReach) {
    // 100, -130 (reaches -30), total column: end -30 widens the min only.
    Json doc = chart_doc("waterfall", Json::array({Json::array({"V", 100, -130, 0})}),
                         {{"waterfall", {{"columns", {{"2", {{"isTotal", true}}}}}}}});
    EXPECT_EQ(data_range_of(model_of(doc)), (Range{-30, 100}));
}

TEST(SecondaryDataRange, OnlyWithASecondaryAxis) {
    Json rows = Json::array({Json::array({"B", 5, 6}), Json::array({"L", -3, -47})});
    Json extra{{"combo", {{"seriesTypes", {{"1", "line"}}}}},
               {"axes", {{"right", {{"id", "secondaryRange"}, {"boundSeries", {1}}}}}}};
    // The top is widened to 0 although the series is a line; on the primary axis a line of
    // negative values keeps its negative top. Series 1 alone is bound to this axis, so 5 and 6 do
    // not count.
    EXPECT_EQ(secondary_data_range(model_of(chart_doc("combo", rows, extra))), (Range{-47, 0}));
    EXPECT_FALSE(secondary_data_range(model_of(chart_doc("combo", rows))));
}

TEST(CustomBounds, TakenOnlyWhenTheyKeepTheData) {
    // The arguments are the custom minimum and maximum, then the lowest and highest value of the
    // data.
    auto bounds = [](std::optional<double> min, std::optional<double> max, double lo, double hi) {
        AxisLabelOptions labels;
        labels.custom_min = min;
        labels.custom_max = max;
        return axis_custom_bounds(labels, lo, hi);
    };
    CustomBounds b = bounds(-10, 50, -5, 40);
    EXPECT_TRUE(b.min_set && b.max_set);
    EXPECT_EQ(b.min, -10);
    EXPECT_EQ(b.max, 50);
    // A bound that cuts off data is ignored, the other stays.
    b = bounds(0, 30, -5, 40);
    EXPECT_FALSE(b.min_set);
    EXPECT_FALSE(b.max_set);
    b = bounds(-10, 30, -5, 40);
    EXPECT_TRUE(b.min_set);
    EXPECT_FALSE(b.max_set);
    // Equal bounds cross: neither.
    b = bounds(10, 10, 10, 10);
    EXPECT_FALSE(b.min_set || b.max_set);
    // A lone minimum at or above the data maximum, a lone maximum at or below
    // the data minimum.
    EXPECT_FALSE(bounds(5, std::nullopt, 5, 5).min_set);
    EXPECT_FALSE(bounds(std::nullopt, 5, 5, 5).max_set);
    // Absent (a value of the wrong type reads as absent) and NaN bounds.
    for (std::optional<double> v : {std::optional<double>{}, std::optional<double>{NAN}}) {
        // Comparisons with NaN are false, so a NaN bound has to end up the same as an absent one.
        b = bounds(v, v, 5, 9);
        EXPECT_FALSE(b.min_set || b.max_set);
    }
}

// A bound equal to the end of the data keeps it, at either end; infinite
// bounds never apply.
TEST(CustomBounds, BoundsAtTheEndsOfTheData) {
    // The columns are the two custom bounds, the two ends of the data, and whether each bound is
    // expected to apply. In the rows with -4.5 and 39.5 one bound cuts off half a unit and falls
    // away while its partner stays.
    const struct {
        std::optional<double> min, max;
        double lo, hi;
        bool min_set, max_set;
    } cases[] = {
        {-5, 40, -5, 40, true, true},
        {-5, std::nullopt, -5, 40, true, false},
        {std::nullopt, 40, -5, 40, false, true},
        {-5.5, 40.5, -5, 40, true, true},
        {-4.5, 40, -5, 40, false, true},
        {-5, 39.5, -5, 40, true, false},
        {-INFINITY, INFINITY, 0, 1, false, false},
    };
    for (const auto& c : cases) {
        AxisLabelOptions labels;
        labels.custom_min = c.min;
        labels.custom_max = c.max;
        const CustomBounds b = axis_custom_bounds(labels, c.lo, c.hi);
        EXPECT_EQ(b.min_set, c.min_set) << c.min.value_or(NAN) << " " << c.max.value_or(NAN);
        EXPECT_EQ(b.max_set, c.max_set) << c.min.value_or(NAN) << " " << c.max.value_or(NAN);
    }
}

TEST(CustomBounds, PrimaryAxisChecksAgainstTheDrawnValues) {
    Json rows = Json::array({Json::array({"A", 5, 7, 9})});
    auto with_min = [&](double v) {
        return chart_doc("clusteredBar", rows, {{"axes", {{"left", {{"labels", {{"customMin", v}}}}}}}});
    };
    // Clustered bars check customMin against 5, not against the 0 of the axis.
    EXPECT_TRUE(bounds_of(model_of(with_min(4))).min_set);
    EXPECT_FALSE(bounds_of(model_of(with_min(6))).min_set);
    // 100 % charts never take custom bounds.
    Json pct = chart_doc("stackedBar100", rows,
                         {{"axes", {{"left", {{"labels", {{"customMin", -5}, {"customMax", 200}}}}}}}});
    // Both bounds would keep the data, so it is the chart type alone that leaves the result at its
    // defaults.
    EXPECT_EQ(bounds_of(model_of(pct)), CustomBounds{});
}

TEST(CustomBounds, HorizontalChartsReadTheBottomAxis) {
    Json rows = Json::array({Json::array({"A", 5, 7, 9})});
    // In a horizontal chart the values run along the bottom and the left side holds the
    // categories. The maximum of 20 is found only if the side is chosen by orientation.
    Json doc = chart_doc("clusteredBar", rows,
                         {{"orientation", "horizontal"},
                          {"axes", {{"left", {{"id", "domain"}}},
                                    {"bottom", {{"id", "primaryRange"}, {"labels", {{"customMax", 20}}}}}}}});
    CustomBounds b = bounds_of(model_of(doc));
    EXPECT_TRUE(b.max_set);
    EXPECT_EQ(b.max, 20);
}

}  // namespace
}  // namespace kg::chart
