// Boundaries between category bands and bar spans along the value axis.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "src-pptx-com-addin/engine/category/category_boundaries.h"

namespace kg::chart {
namespace {

// A band is {start, width}: the first ends at 10 + 20 = 30 and the next starts at 40, so the
// midpoint is 35. The result has one entry fewer than the bands, touching bands give their shared
// edge, and one band or none gives an empty vector.
TEST(CategoryBoundaries, MiddleOfEachGap) {
    const std::vector<CategoryBand> three = {{10, 20}, {40, 20}, {70, 20}};
    EXPECT_EQ(band_gap_midpoints(three), (std::vector<double>{35, 65}));
    const std::vector<CategoryBand> touching = {{0, 10}, {10, 10}};
    EXPECT_EQ(band_gap_midpoints(touching), (std::vector<double>{10}));
    const std::vector<CategoryBand> one = {{0, 10}};
    EXPECT_TRUE(band_gap_midpoints(one).empty());
    EXPECT_TRUE(band_gap_midpoints({}).empty());
}

TEST(BarValueSpan, ByOrientationAndSign) {
    BarRectMap bars;
    // The key is {category, series}, while bar_value_span takes the series before the category, so
    // this bar is asked for with 1, 0.
    bars[{0, 1}] = {5, 100, 10, 40};
    // The span holds the bar's centre across the value axis, then the end at its value, then the
    // end at its base. For the vertical case, y 100 and height 40 give 100 then 140 for value 3,
    // and the reverse for -3; zero and NaN follow the positive case.
    struct Case { bool horizontal; double value; BarValueSpan span; };
    const Case cases[] = {
        {false, -3, {10, 140, 100}},
        {false, 3, {10, 100, 140}},
        {false, 0, {10, 100, 140}},
        {false, std::nan(""), {10, 100, 140}},
        {true, 3, {120, 15, 5}},
        {true, -3, {120, 5, 15}},
    };
    for (const auto& c : cases) EXPECT_EQ(bar_value_span(bars, c.horizontal, 1, 0, c.value), c.span) << c.value;
    EXPECT_EQ(bar_value_span(bars, false, 0, 0, 1), std::nullopt);  // no bar for series 0
    EXPECT_EQ(bar_value_span(bars, false, 1, 1, 1), std::nullopt);
}

}  // namespace
}  // namespace kg::chart

// The same look-ups through a chart's context.
#include "src-pptx-com-addin/engine/category/chart_boundaries.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

TEST(ChartBoundaries, ThroughTheContext) {
    // 400 px, 4 categories, padding 0.3: bands of 70 at 15, 115, 215, 315.
    const auto vertical = test::context_of(test::category_doc("stackedBar", test::numbered_labels(4),
                                                              {{"A", 1, -2, 3, 4}}));
    const auto b = category_boundaries_px(vertical, 0, 400);
    ASSERT_EQ(b.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(b[i], 100.0 * static_cast<double>(i + 1), 1e-9);

    BarRectMap bars;
    bars[{0, 0}] = {5, 100, 10, 40};
    bars[{1, 0}] = {5, 100, 10, 40};
    EXPECT_EQ(bar_value_span(bars, vertical, 0, 0), (BarValueSpan{10, 100, 140}));
    EXPECT_EQ(bar_value_span(bars, vertical, 0, 1), (BarValueSpan{10, 140, 100}));  // value -2
    // Category 2 has a value in the document but no rectangle in the map, and the rectangle
    // decides whether there is a span.
    EXPECT_EQ(bar_value_span(bars, vertical, 0, 2), std::nullopt);

    const auto horizontal = test::context_of(test::category_doc(
        "stackedBar", test::numbered_labels(2), {{"A", 1, -2}}, {{"orientation", "horizontal"}}));
    EXPECT_EQ(bar_value_span(bars, horizontal, 0, 1), (BarValueSpan{120, 5, 15}));
}

}  // namespace
}  // namespace kg::chart
