/*
 * Checks bar rectangles, series fill colours and line points against pixel values worked out by
 * hand. Each test builds a chart document with category_doc, turns it into a context with
 * context_of and passes that to the layout or colour function, usually with a scale and a plot
 * rectangle. The bar results are looked up by a (category, series) pair, while the line results
 * come as a list of series that each hold their points. Screen y grows downwards, so helpers turn
 * rectangles back into value spans before stacks are compared.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/category/line_points.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

using test::category_doc;
using test::context_of;
using test::numbered_labels;

// Value axis 0..10 on a plot 400 x 100 at (0, 0): one unit is 10 px tall.
AxisScale bars_scale_0_10() {
    AxisScale scale;
    // Tests that need another range change min or max on their own copy. The step stays at 2 then,
    // and the expected pixels follow from min and max alone.
    scale.min = 0;
    scale.max = 10;
    scale.step = 2;
    return scale;
}

// The value span (bottom, top) of a vertical bar on scale_0_10.
std::pair<double, double> value_span(const Rect& r) { return {(100 - r.y - r.height) / 10, (100 - r.y) / 10}; }

// The expected numbers depend on this size: value_span has the height of 100 built in, and the 400
// px width gives the bar positions 60 and 280.
constexpr Rect kPlot{0, 0, 400, 100};

TEST(BarRects, StackedSegmentsGrowAwayFromZero) {
    AxisScale scale = bars_scale_0_10();
    scale.min = -5;
    scale.max = 5;  // 0 sits 50 px above the bottom
    // Positive and negative values stack separately from zero: A covers 0 to 3, C goes on from 3
    // to 7, and B hangs from 0 down to -2 without moving C.
    const auto ctx = context_of(category_doc("stackedBar", numbered_labels(1), {{"A", 3}, {"B", -2}, {"C", 4}}));
    const BarRectMap rects = layout_bar_rects(ctx, scale, kPlot);
    auto span = [&](std::uint64_t s) {
        const Rect& r = rects.at({0, s});
        return std::pair{(50 - r.y - r.height) / 10, (50 - r.y) / 10};
    };
    EXPECT_EQ(span(0), (std::pair{0.0, 3.0}));
    EXPECT_EQ(span(1), (std::pair{-2.0, 0.0}));
    // 7 lies above the scale's maximum of 5, so this also shows that a rectangle is not clipped to
    // the plot: its top is at y = 50 - 70 = -20.
    EXPECT_EQ(span(2), (std::pair{3.0, 7.0}));
    // One category of 400 px with padding 0.3: the bar is 280 px wide at 60.
    EXPECT_EQ(rects.at({0, 0}).x, 60);
    EXPECT_EQ(rects.at({0, 0}).width, 280);
}

TEST(BarRects, ReversedStackPutsTheLastSeriesAtTheZeroLine) {
    const auto ctx = context_of(
        category_doc("stackedBar", numbered_labels(1), {{"A", 1}, {"B", 2}}, {{"bar", {{"reverseStackOrder", true}}}}));
    const BarRectMap rects = layout_bar_rects(ctx, bars_scale_0_10(), kPlot);
    // Reversing changes the stacking order but not the keys: B is still series 1, now at 0 to 2,
    // and A is still series 0, now at 2 to 3.
    EXPECT_EQ(value_span(rects.at({0, 1})), (std::pair{0.0, 2.0}));
    EXPECT_EQ(value_span(rects.at({0, 0})), (std::pair{2.0, 3.0}));
}

TEST(BarRects, HundredPercentSegmentsAreSharesOfTheAbsoluteSum) {
    AxisScale scale = bars_scale_0_10();
    scale.max = 100;  // one unit is 1 px
    // Each row is a series name followed by one value per category, so category 0 holds 1, -1 and
    // 2, and category 1 holds only zeros.
    const auto ctx =
        context_of(category_doc("stackedBar100", numbered_labels(2), {{"A", 1, 0}, {"B", -1, 0}, {"C", 2, 0}}));
    const BarRectMap rects = layout_bar_rects(ctx, scale, kPlot);
    auto span = [&](std::uint64_t c, std::uint64_t s) {
        const Rect& r = rects.at({c, s});
        return std::pair{100 - r.y - r.height, 100 - r.y};
    };
    // The absolute sum is 1 + 1 + 2 = 4, which gives shares of 25, 25 and 50. A plain sum would be
    // 2 and the shares would no longer end at 100.
    EXPECT_EQ(span(0, 0), (std::pair{0.0, 25.0}));
    EXPECT_EQ(span(0, 1), (std::pair{25.0, 50.0}));  // negative values stack upwards by their share
    EXPECT_EQ(span(0, 2), (std::pair{50.0, 100.0}));
    // All zero: empty rectangles on the zero line.
    for (std::uint64_t s = 0; s < 3; ++s) EXPECT_EQ(span(1, s), (std::pair{0.0, 0.0}));
}

TEST(BarRects, HorizontalBarsRunAlongX) {
    const auto ctx = context_of(
        category_doc("stackedBar", numbered_labels(2), {{"A", 3, 1}, {"B", 2, 1}}, {{"orientation", "horizontal"}}));
    // Plot 100 wide (value axis), 400 tall (category axis).
    const BarRectMap rects = layout_bar_rects(ctx, bars_scale_0_10(), Rect{0, 0, 100, 400});
    // Category 1 has the band from y = 200 to 400; with padding 0.3 the bar is 140 tall and starts
    // at 200 + 30 = 230. Series 1 stacks on the value 1 of series 0, so it covers 1 to 2, or x =
    // 10 to 20.
    const Rect& r = rects.at({1, 1});
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.width, 10);
    EXPECT_EQ(r.y, 230);
    EXPECT_EQ(r.height, 140);
}

TEST(BarRects, ClusteredBarsSplitTheBandAmongVisibleSeries) {
    const std::vector<Json> rows = {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}};
    const Json hide = {{"seriesVisibility", {{"overrides", {{"1", false}}}}}};
    const auto ctx = context_of(category_doc("clusteredBar", numbered_labels(1), rows, hide));
    const BarRectMap rects = layout_bar_rects(ctx, bars_scale_0_10(), kPlot);
    // A hidden series gets no entry at all, and the others keep their original indexes, so the
    // keys have a gap at 1.
    EXPECT_FALSE(rects.contains({0, 1}));
    // Band 60..340 split in three of 280 / 3.
    const double w = 280.0 / 3;
    EXPECT_DOUBLE_EQ(rects.at({0, 0}).x, 60);
    EXPECT_DOUBLE_EQ(rects.at({0, 2}).x, 60 + w);
    EXPECT_DOUBLE_EQ(rects.at({0, 3}).x, 60 + 2 * w);
    EXPECT_DOUBLE_EQ(rects.at({0, 3}).width, w);
    EXPECT_EQ(value_span(rects.at({0, 3})), (std::pair{0.0, 4.0}));

    Json reversed = hide;
    reversed["bar"] = {{"reverseStackOrder", true}};
    const auto rev = context_of(category_doc("clusteredBar", numbered_labels(1), rows, reversed));
    // The visible series now run D, C, A from the left, so series 3 takes the slot at 60 that
    // series 0 had before.
    EXPECT_DOUBLE_EQ(layout_bar_rects(rev, bars_scale_0_10(), kPlot).at({0, 3}).x, 60);
}

TEST(BarRects, ClusteredZeroValueIsAnEmptyBarOnTheZeroLine) {
    const auto ctx = context_of(category_doc("clusteredBar", numbered_labels(1), {{"A", 0}}));
    // Copied, not bound by reference, because the map is a temporary that is gone after this
    // statement.
    const Rect r = layout_bar_rects(ctx, bars_scale_0_10(), kPlot).at({0, 0});
    EXPECT_EQ(r.height, 0);
    EXPECT_EQ(r.y, 100);
}

TEST(BarRects, WaterfallSegmentsAreAtLeastOnePixelAndTotalsSortLast) {
    AxisScale scale = bars_scale_0_10();
    scale.max = 1000;  // 0.1 px per unit
    // Column 0 is a total of its own values; column 1 floats; column 2 is a total.
    const Json extra = {{"waterfall", {{"columns", {{"2", {{"isTotal", true}}}}}}}};
    const auto ctx = context_of(category_doc("waterfall", numbered_labels(3), {{"A", 500, 0.1, 0}}, extra));
    const BarRectMap rects = layout_bar_rects(ctx, scale, kPlot);
    // The value 0.1 floats from 500 to 500.1 and would be only 0.01 px tall. It is raised to 1 px
    // with its top edge left at 100 - 50.01 = 49.99, so the extra height goes downwards.
    const Rect& small = rects.at({1, 0});
    EXPECT_EQ(small.height, 1);
    EXPECT_NEAR(small.y, 100 - 50.01, 1e-9);  // keeps lo as its start
    // The total is stored under TOTAL_BAR_SERIES instead of a series index. Its height is the
    // running sum of 500.1 at 0.1 px per unit.
    ASSERT_TRUE(rects.contains({2, TOTAL_BAR_SERIES}));
    EXPECT_NEAR(rects.at({2, TOTAL_BAR_SERIES}).height, 50.01, 1e-9);
    EXPECT_EQ(std::prev(rects.end())->first, (std::pair<std::uint64_t, std::uint64_t>{2, TOTAL_BAR_SERIES}));
}

TEST(BarRects, WaterfallTotalWithSegmentsStacksItsCarries) {
    AxisScale scale = bars_scale_0_10();
    // The range is now 20 units over 100 px, which puts zero at y = 50.
    scale.min = -10;
    const Json extra = {{"waterfall", {{"columns", {{"2", {{"isTotal", true}, {"showSegments", true}}}}}}}};
    const auto ctx = context_of(category_doc("waterfall", numbered_labels(3), {{"A", 2, 3, 0}, {"B", 1, -4, 0}}, extra));
    const BarRectMap rects = layout_bar_rects(ctx, scale, kPlot);
    // Carries after column 1: A = 5, B = -3.
    EXPECT_FALSE(rects.contains({2, TOTAL_BAR_SERIES}));
    // With showSegments the total column has one rectangle per series, sized by that series'
    // running sum: A from zero up to 5, B from zero down to -3, where y runs from 50 to 65.
    const Rect a = rects.at({2, 0});
    const Rect b = rects.at({2, 1});
    EXPECT_EQ(a.height, 25);  // 5 units of 5 px
    EXPECT_EQ(a.y, 25);
    EXPECT_EQ(b.height, 15);
    EXPECT_EQ(b.y, 50);
}

TEST(SeriesFillColor, OverridesLegendDefaultsAndSpreadsheet) {
    const std::vector<Json> rows = {{"A", 1}, {"B", 2}};
    // Always asks for category 0, so the override keys below use "0" for the category.
    auto color = [&](const std::string& type, Json extra, std::size_t s) {
        return series_fill_color(context_of(category_doc(type, numbered_labels(1), rows, extra)).model, 0, s);
    };
    EXPECT_EQ(color("stackedBar", Json::object(), 1), "#FF4500");
    EXPECT_EQ(color("clusteredBar", Json::object(), 1), "#333333");
    EXPECT_EQ(color("stackedBar", {{"legend", {{"colors", {"", "red"}}}}}, 1), "red");
    EXPECT_EQ(color("stackedBar", {{"legend", {{"colors", {"", "red"}}}}}, 0), "#8B0000");
    // An override for a single category of a series wins over the legend colour, which would be
    // red here.
    EXPECT_EQ(color("stackedBar",
                    {{"bar", {{"series", {Json::object(), {{"overrides", {{"0", {{"color", "#ABCDEF"}}}}}}}}}},
                     {"legend", {{"colors", {"", "red"}}}}},
                    1),
              "#ABCDEF");
    EXPECT_EQ(color("mekko", {{"mekko", {{"overrides", {{"0", {{"1", {{"color", "blue"}}}}}}}}}}, 1), "blue");
    EXPECT_EQ(color("mekko", Json::object(), 1), "#333333");
    // "spreadsheet" is not a colour but a switch to the seriesDataColors table. With no such table
    // the result is this fixed colour, not the palette entry.
    EXPECT_EQ(color("stackedBar", {{"legend", {{"colors", {"spreadsheet"}}}}}, 0), "#4a90e2");
    EXPECT_EQ(color("stackedBar",
                    {{"legend", {{"colors", {"spreadsheet"}}}}, {"seriesDataColors", {{}, {"", ""}}}}, 0),
              "");
    // Category 0 of series 0 is read from the second entry of the second row, so both indexes are
    // shifted by one.
    EXPECT_EQ(color("stackedBar",
                    {{"legend", {{"colors", {"spreadsheet"}}}}, {"seriesDataColors", {{}, {"", "#010203"}}}}, 0),
              "#010203");

    // Series 9 of a stacked chart takes palette entry 1.
    std::vector<Json> many;
    for (int s = 0; s < 10; ++s) many.push_back({"S", 1});
    // The colour equals that of series 1 in the first check, as 9 - 8 = 1: the palette starts
    // again instead of running out.
    EXPECT_EQ(series_fill_color(context_of(category_doc("stackedBar", numbered_labels(1), many)).model, 0, 9),
              "#FF4500");
}

TEST(LinePoints, ComboLinesRunThroughBarCentresAndLinesThroughPositions) {
    const Json combo = {{"combo", {{"seriesTypes", {{"0", "bar"}, {"1", "line"}}}}}};
    const auto ctx =
        context_of(category_doc("combo", numbered_labels(4), {{"A", 1, 1, 1, 1}, {"L", 2, nullptr, 4, 5}}, combo));
    const auto series = line_series_points(ctx, bars_scale_0_10(), nullptr, kPlot);
    // ASSERT stops the test on a wrong size, because indexing past the end of a vector is
    // undefined.
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].series, 1u);
    ASSERT_EQ(series[0].points.size(), 3u);  // the missing value gives no point
    // Four categories of 100 px have their centres at 50, 150, 250 and 350, and the value 2 lies
    // at y = 100 - 20 = 80. The next point belongs to category 2, so a point's place in the list
    // is not its category.
    EXPECT_EQ(series[0].points[0], (LinePoint{0, 50, 80, 2}));
    EXPECT_EQ(series[0].points[1], (LinePoint{2, 250, 60, 4}));

    const auto line = context_of(category_doc("line", numbered_labels(3), {{"A", 1, 2, 3}}));
    const auto points = line_series_points(line, bars_scale_0_10(), nullptr, kPlot);
    ASSERT_EQ(points.size(), 1u);
    // A pure line chart spreads its categories from edge to edge: three of them lie 400 / 2 = 200
    // px apart, at 0, 200 and 400.
    EXPECT_EQ(points[0].points[1].x, 200);
    EXPECT_EQ(points[0].points[2].x, 400);

    // A bar chart has no line block; a hidden line series is left out, an
    // empty one keeps its entry.
    EXPECT_TRUE(line_series_points(context_of(category_doc("stackedBar", numbered_labels(1), {{"A", 1}})),
                                   bars_scale_0_10(), nullptr, kPlot)
                    .empty());
    const auto hidden = context_of(category_doc("line", numbered_labels(2), {{"A", 1, 2}, {"B", nullptr, nullptr}},
                                                {{"seriesVisibility", {{"overrides", {{"0", false}}}}}}));
    const auto rest = line_series_points(hidden, bars_scale_0_10(), nullptr, kPlot);
    ASSERT_EQ(rest.size(), 1u);
    // The entry is first in the list but still carries its original index 1, so it has to be
    // matched by this field and not by position.
    EXPECT_EQ(rest[0].series, 1u);
    EXPECT_TRUE(rest[0].points.empty());
}

}  // namespace
}  // namespace kg::chart
