/*
 * Checks where categories lie along their axis: centre positions as fractions of its length, bands
 * in pixels, and the data-driven columns of mekko charts. Each test builds a chart document, turns
 * it into a context and queries its model. When mekko_column_widths yields columns, positions and
 * bands follow them; otherwise they come from equal slots or line alignment. Columns and bands are
 * indexed by category in document order, even if sorting moves them, and category_order_along_axis
 * gives the drawn order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/category/category_positions.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

using test::category_doc;
using test::context_of;
using test::numbered_labels;

std::vector<double> starts(const std::vector<CategoryBand>& bands) {
    std::vector<double> out;
    for (const CategoryBand& band : bands) out.push_back(band.start);
    return out;
}

TEST(CategoryBands, BarBandsAreCentredInTheirSlots) {
    // 400 px, 4 categories, padding 0.3: slots of 100, bands of 70.
    const auto ctx = context_of(category_doc("stackedBar", numbered_labels(4), {{"A", 1, 2, 3, 4}}));
    // The last two arguments are the axis's start and end, not a start and a length: 100 to 500
    // below is again 400 px long, so its first band starts at 100 + 15.
    const std::vector<CategoryBand> bands = category_bands_px(ctx.model, 0, 400);
    ASSERT_EQ(bands.size(), 4u);
    // Half of the padding goes on either side of a band: 100 * 0.3 / 2 = 15 into its slot.
    const double expected[] = {15, 115, 215, 315};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(bands[i].start, expected[i], 1e-9);
        EXPECT_NEAR(bands[i].width, 70, 1e-9);
    }
    // The axis may start anywhere.
    EXPECT_NEAR(category_bands_px(ctx.model, 100, 500)[0].start, 115, 1e-9);
}

TEST(CategoryBands, PaddingComesFromTheDocument) {
    const auto ctx = context_of(
        category_doc("clusteredBar", numbered_labels(2), {{"A", 1, 2}}, {{"bar", {{"padding", 0.5}}}}));
    const auto bands = category_bands_px(ctx.model, 0, 200);
    // Two slots of 100 px with half of each left empty: bands of 50 that start 25 into their
    // slots.
    EXPECT_NEAR(bands[0].start, 25, 1e-9);
    EXPECT_NEAR(bands[0].width, 50, 1e-9);
    EXPECT_NEAR(bands[1].start, 125, 1e-9);
}

// Edge alignment puts category i at i / (n - 1) and centre alignment at (i + 0.5) / n, so three
// centred categories sit at 1/6, 1/2 and 5/6. A single category has no n - 1 to divide by and sits
// at 0.5 in both modes.
TEST(CategoryPositions, LineChartsAlignToTheEdgesUnlessCentred) {
    struct Case {
        std::size_t n;
        const char* alignment;  // nullptr: key absent
        std::vector<double> positions;
    };
    const Case cases[] = {
        {3, nullptr, {0, 0.5, 1}},
        {3, "edge", {0, 0.5, 1}},
        {3, "center", {1.0 / 6, 0.5, 5.0 / 6}},
        {1, nullptr, {0.5}},
        {1, "center", {0.5}},
        {0, nullptr, {}},
    };
    for (const Case& c : cases) {
        Json extra = Json::object();
        if (c.alignment) extra = {{"axes", {{"bottom", {{"categoryAlignment", c.alignment}}}}}};
        // The row needs its name first and then one value per category, to match the header that
        // category_doc builds.
        Json row = Json::array({"A"});
        for (std::size_t i = 0; i < c.n; ++i) row.push_back(1);
        const auto ctx = context_of(category_doc("line", numbered_labels(c.n), {row}, extra));
        const std::vector<double> got = category_positions(ctx.model);
        ASSERT_EQ(got.size(), c.positions.size()) << c.n;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.positions[i], 1e-12) << c.n;
    }
}

TEST(CategoryBands, LineBandsAreOneSlotAroundThePosition) {
    const auto ctx = context_of(category_doc("line", numbered_labels(3), {{"A", 1, 2, 3}}));
    // Edge alignment: the outer bands reach half a slot past the ends.
    const auto bands = category_bands_px(ctx.model, 0, 300);
    // The positions are 0, 150 and 300 and a slot is 300 / 3 = 100 px, so the first band starts at
    // 0 - 50. Callers must expect bands that leave the axis range.
    EXPECT_EQ(starts(bands), (std::vector<double>{-50, 100, 250}));
    EXPECT_EQ(bands[0].width, 100);
    // Area bands: 0.8 x L / (n - 1) wide.
    const auto area = area_category_bands(ctx.model, 0, 300);
    // 0.8 * 300 / 2 = 120; centred on 150, the middle band starts at 150 - 60 = 90.
    EXPECT_EQ(area[1].width, 120);
    EXPECT_EQ(area[1].start, 90);
}

TEST(MekkoColumns, BarMekkoWidthsSortAscending) {
    // Widths 2, -1, 3 (the negative one counts as 0), W = 5.
    const auto ctx = context_of(category_doc("barMekko", numbered_labels(3), {{"W", 2, -1, 3}, {"A", 1, 1, 1}},
                                             {{"barMekko", {{"sort", "widthAsc"}}}}));
    const auto columns = mekko_column_widths(ctx.model);
    ASSERT_TRUE(columns);
    // Listed by category, not by drawn order: category 1 has no width and comes first along the
    // axis, category 0 takes 2/5, and category 2 the remaining 3/5.
    EXPECT_EQ(*columns, (std::vector<MekkoColumn>{{0, 0.4}, {0, 0}, {0.4, 1}}));
    EXPECT_EQ(category_order_along_axis(ctx.model), (std::vector<std::size_t>{1, 0, 2}));
    const auto bands = category_bands_px(ctx.model, 0, 500);
    EXPECT_EQ(bands[0].start, 0);
    // Mekko bands fill their column without padding: 0.4 * 500 = 200 px.
    EXPECT_EQ(bands[0].width, 200);
    EXPECT_EQ(bands[2].start, 200);
    EXPECT_EQ(bands[2].width, 300);
}

// Unknown texts, a number and a missing key all act as heightDesc, so a bad sort value never fails
// or falls back to data order.
TEST(MekkoColumns, BarMekkoSortsByHeightDescendingByDefault) {
    // Heights 1, 5, 5, 3: ties keep category order.
    for (const Json& sort : {Json("heightDesc"), Json("desc"), Json("bogus"), Json(7), Json()}) {
        Json extra = Json::object();
        // A null sort stands for the missing key, so the document then gets no barMekko object.
        if (!sort.is_null()) extra = {{"barMekko", {{"sort", sort}}}};
        const auto ctx = context_of(
            category_doc("barMekko", numbered_labels(4), {{"W", 1, 1, 1, 1}, {"A", 1, 5, 5, 3}}, extra));
        EXPECT_EQ(category_order_along_axis(ctx.model), (std::vector<std::size_t>{1, 2, 3, 0})) << sort;
    }
    const auto ascending = context_of(category_doc("barMekko", numbered_labels(3), {{"W", 1, 1, 1}, {"A", 3, -1, 2}},
                                                   {{"barMekko", {{"sort", "heightAsc"}}}}));
    EXPECT_EQ(category_order_along_axis(ascending.model), (std::vector<std::size_t>{1, 2, 0}));
    const auto data_order = context_of(category_doc("barMekko", numbered_labels(3), {{"W", 3, 1, 2}, {"A", 3, -1, 2}},
                                                    {{"barMekko", {{"sort", "dataOrder"}}}}));
    EXPECT_EQ(category_order_along_axis(data_order.model), (std::vector<std::size_t>{0, 1, 2}));
}

// The absolute sums are 1 + 3 = 4 and 6 + 0 = 6, giving shares of 0.4 and 0.6. Positions are the
// column middles: 0.4 / 2 = 0.2 and (0.4 + 1) / 2 = 0.7.
TEST(MekkoColumns, MekkoWidthsAreShareOfAbsoluteSums) {
    const auto ctx = context_of(category_doc("mekko", numbered_labels(2), {{"A", 1, -6}, {"B", 3, 0}}));
    const auto columns = mekko_column_widths(ctx.model);
    ASSERT_TRUE(columns);
    EXPECT_EQ(*columns, (std::vector<MekkoColumn>{{0, 0.4}, {0.4, 1}}));
    EXPECT_EQ(category_positions(ctx.model), (std::vector<double>{0.2, 0.7}));
}

// With a total of 0 there are no shares to compute, so no columns are returned and positions and
// bands use the equal slots of a bar chart, padding included.
TEST(MekkoColumns, AllZeroMekkoFallsBackToBarBands) {
    const auto ctx = context_of(category_doc("mekko", numbered_labels(4), {{"A", 0, 0, 0, 0}}));
    EXPECT_FALSE(mekko_column_widths(ctx.model));
    EXPECT_EQ(category_positions(ctx.model), (std::vector<double>{0.125, 0.375, 0.625, 0.875}));
    EXPECT_EQ(starts(category_bands_px(ctx.model, 0, 400)), (std::vector<double>{15, 115, 215, 315}));
}

TEST(MekkoColumns, NoneForOtherChartsAndNoCategories) {
    EXPECT_FALSE(mekko_column_widths(context_of(category_doc("stackedBar", numbered_labels(2), {{"A", 1, 2}})).model));
    // No categories is a valid document: every look-up below returns an empty result instead of
    // failing.
    const auto empty = context_of(category_doc("mekko", Json::array(), {{"A"}}));
    EXPECT_FALSE(mekko_column_widths(empty.model));
    EXPECT_TRUE(category_positions(empty.model).empty());
    EXPECT_TRUE(category_bands_px(empty.model, 0, 100).empty());
    EXPECT_TRUE(category_order_along_axis(empty.model).empty());
}

}  // namespace
}  // namespace kg::chart
