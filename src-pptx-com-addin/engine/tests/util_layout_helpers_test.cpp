// Opposite paddings, arrow endpoint order, category boundaries and bar spans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/util/arrow_endpoint_order.h"
#include "engine/util/category_boundaries.h"
#include "engine/util/side_padding.h"

namespace kg::engine {
namespace {

// Builds one side with a single real part, whose entry runs from start to start + size, and a
// zero-width entry placed at size. The total is passed separately, so a side can start away from
// 0: padding(60, 10, 50) has total 60 and an entry from 10 to 60.
SidePadding padding(double total, double start, double size) {
    SidePadding p;
    p.parts = {{"boundPadding", total, 1}};
    p.total = total;
    p.entries["boundPadding"] = {start, start + size, size};
    p.entries["topChartPadding"] = {size, size, 0};
    return p;
}

TEST(UtilOppositePaddings, ScaleOnlyWhenTheyOverfill) {
    {  // 200 + 100 fit into 500 - 12.
        SidePadding a = padding(200, 0, 200), b = padding(100, 0, 100);
        // The fit changes both sides in place, so copies taken beforehand are needed to show that
        // nothing moved.
        const SidePadding a0 = a, b0 = b;
        fit_opposite_paddings(500, a, b);
        EXPECT_EQ(a, a0);
        EXPECT_EQ(b, b0);
    }
    {  // 60 + 40 in 100: k = 88 / 100.
        SidePadding a = padding(60, 10, 50), b = padding(40, 0, 40);
        fit_opposite_paddings(100, a, b);
        EXPECT_DOUBLE_EQ(a.total, 52.8);
        EXPECT_DOUBLE_EQ(b.total, 35.2);
        // Only the first two numbers of an entry, its start and end, are scaled: 10 becomes 8.8
        // and 60 becomes 52.8. The third, its size, stays 50, so after a fit the end minus the
        // start no longer equals the size.
        EXPECT_EQ(a.entries["boundPadding"], (PaddingEntry{10 * 0.88, 60 * 0.88, 50}));
        EXPECT_EQ(a.entries["topChartPadding"], (PaddingEntry{50 * 0.88, 50 * 0.88, 0}));
        EXPECT_EQ(b.entries["boundPadding"], (PaddingEntry{0, 40 * 0.88, 40}));
        EXPECT_EQ(a.parts[0].amount, 60);  // parts are kept
    }
    {  // Not even 12 px: everything collapses to 0, sizes stay.
        // The room left is 10 - 12 = -2; the factor stops at 0 instead of turning negative, which
        // would flip the positions.
        SidePadding a = padding(6, 1, 5), b = padding(4, 0, 4);
        fit_opposite_paddings(10, a, b);
        EXPECT_EQ(a.total, 0);
        EXPECT_EQ(b.total, 0);
        EXPECT_EQ(a.entries["boundPadding"], (PaddingEntry{0, 0, 5}));
    }
    {  // Empty sides never change, whatever the extent.
        // The totals add up to 0, so there is no ratio to scale by. Side b starts at 3 so that a
        // collapse to 0 would show up as a change.
        SidePadding a = padding(0, 0, 0), b = padding(0, 3, 0);
        const SidePadding b0 = b;
        fit_opposite_paddings(-50, a, b);
        EXPECT_EQ(b, b0);
    }
}

TEST(UtilArrowEndpoints, KeysAndOrder) {
    const Json a = {{"startSeries", 0}, {"endSeries", 1}};
    const Json odd = {{"startSeries", 1.5}, {"endSeries", 1.0}};
    const Json neg = {{"startSeries", -1}, {"endSeries", "2"}};
    // The items hold the addresses of the objects above, which must therefore outlive them. Item
    // "e" has none.
    const std::vector<ArrowItem> items = {
        {"b", 3, 12, &a}, {"a", 3, 2, &a}, {"c", 10, 2, &odd}, {"d", 2, 2, &neg}, {"e", 2, 0, nullptr},
    };
    // The flag picks the endpoint: false joins the item's first number with startSeries, true its
    // second number with endSeries. Item 0 thus gives 3:0 and 12:1.
    EXPECT_EQ(arrow_endpoint_key(items, 0, false), "3:0");
    EXPECT_EQ(arrow_endpoint_key(items, 0, true), "12:1");
    EXPECT_EQ(arrow_endpoint_key(items, 2, false), "10:0");  // 1.5 -> 0
    EXPECT_EQ(arrow_endpoint_key(items, 2, true), "2:0");    // 1.0 is a fraction-typed number
    EXPECT_EQ(arrow_endpoint_key(items, 3, false), "2:0");   // -1
    EXPECT_EQ(arrow_endpoint_key(items, 3, true), "2:0");    // a string
    // With no object to read a series from, the series part falls back to 0.
    EXPECT_EQ(arrow_endpoint_key(items, 4, true), "0:0");

    // Same key 3:0: arrow "a" first.
    EXPECT_TRUE(arrow_endpoint_less(items, {1, false}, {0, false}));
    EXPECT_FALSE(arrow_endpoint_less(items, {0, false}, {1, false}));
    // An endpoint is never less than itself; the sort below relies on this strict ordering.
    EXPECT_FALSE(arrow_endpoint_less(items, {0, false}, {0, false}));
    // Text order: "10:0" < "2:0" and "12:1" < "3:0".
    EXPECT_TRUE(arrow_endpoint_less(items, {2, false}, {3, false}));
    EXPECT_TRUE(arrow_endpoint_less(items, {0, true}, {0, false}));

    std::vector<ArrowEndpoint> ends = {{0, false}, {1, false}, {2, false}, {3, false}, {3, true}};
    // Both ends of "d" share the key 2:0 and the id, so neither is less than the other. Only a
    // stable sort guarantees that they keep their list order.
    std::stable_sort(ends.begin(), ends.end(),
                     [&](const ArrowEndpoint& x, const ArrowEndpoint& y) { return arrow_endpoint_less(items, x, y); });
    // 10:0 (c), 2:0 (d start), 2:0 (d end; same id, list order), 3:0 (a), 3:0 (b).
    const std::vector<std::pair<std::size_t, bool>> want = {{2, false}, {3, false}, {3, true}, {1, false}, {0, false}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(ends[i].item, want[i].first) << i;
        EXPECT_EQ(ends[i].end, want[i].second) << i;
    }
}

TEST(UtilCategoryBoundaries, MiddleOfEachGap) {
    // A band is a start and a size. The first ends at 30 and the next starts at 40, giving 35; the
    // second ends at 60 and the third starts at 70, giving 65.
    const std::vector<CategoryBand> three = {{10, 20}, {40, 20}, {70, 20}};
    EXPECT_EQ(category_boundaries_from_bands(three), (std::vector<double>{35, 65}));
    const std::vector<CategoryBand> touching = {{0, 10}, {10, 10}};
    EXPECT_EQ(category_boundaries_from_bands(touching), (std::vector<double>{10}));
    const std::vector<CategoryBand> one = {{0, 10}};
    // There is one boundary fewer than there are bands, and an empty list must give none as well.
    EXPECT_TRUE(category_boundaries_from_bands(one).empty());
    EXPECT_TRUE(category_boundaries_from_bands({}).empty());
}

TEST(UtilBarValueSpan, ByOrientationAndSign) {
    BarRectMap bars;
    // The map key is category first, then series, while the calls below pass series first, then
    // category: this bar is series 1 in category 0.
    bars[{0, 1}] = {5, 100, 10, 40};
    struct Case { bool horizontal; double value; BarValueSpan span; };
    // A span holds the bar's centre across its width, then the value end, then the base end.
    // Upright, the centre is 5 + 10 / 2 = 10 and a positive bar runs from its top at 100 to its
    // base at 140; a negative one swaps the two. Zero and NaN take the positive order. On its
    // side, the centre is 100 + 40 / 2 = 120 and a positive value ends at the right edge, 15.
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
}  // namespace kg::engine

// The same look-ups through a chart's context.
#include "engine/tests/category_test_documents.h"
#include "engine/util/chart_boundaries.h"

namespace kg::engine {
namespace {

TEST(UtilChartBoundaries, ThroughTheContext) {
    // 400 px, 4 categories, padding 0.3: bands of 70 at 15, 115, 215, 315.
    const auto vertical = test::context_of(test::category_doc("stackedBar", test::numbered_labels(4),
                                                              {{"A", 1, -2, 3, 4}}));
    // The first band ends at 15 + 70 = 85 and the second starts at 115, so the first boundary is
    // 100; the others follow at steps of 100.
    const auto b = category_boundaries_px(vertical, 0, 400);
    ASSERT_EQ(b.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(b[i], 100.0 * static_cast<double>(i + 1), 1e-9);

    BarRectMap bars;
    bars[{0, 0}] = {5, 100, 10, 40};
    bars[{1, 0}] = {5, 100, 10, 40};
    // Here the sign comes from the document's value for that series and category instead of from
    // an argument.
    EXPECT_EQ(bar_value_span(bars, vertical, 0, 0), (BarValueSpan{10, 100, 140}));
    EXPECT_EQ(bar_value_span(bars, vertical, 0, 1), (BarValueSpan{10, 140, 100}));  // value -2
    // The document has a value for category 2, but the map has no rectangle for it, so there is no
    // span.
    EXPECT_EQ(bar_value_span(bars, vertical, 0, 2), std::nullopt);

    const auto horizontal = test::context_of(test::category_doc(
        "stackedBar", test::numbered_labels(2), {{"A", 1, -2}}, {{"orientation", "horizontal"}}));
    // The value is -2, so the bar's value end is its left edge, 5, and its base the right edge,
    // 15.
    EXPECT_EQ(bar_value_span(bars, horizontal, 0, 1), (BarValueSpan{120, 5, 15}));
}

}  // namespace
}  // namespace kg::engine
