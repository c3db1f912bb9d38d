/*
 * Checks the pixel positions, along the category axis, at which a vertical level line can stand.
 * Each variant lists a position before the first column, then centres and the boundaries between
 * columns, then a position past the last one. The two end positions depend on the edge bands: room
 * reserved for level arrows or lines puts them in its middle, otherwise they are derived from the
 * bars, points or plot end. The tests build bands by hand, pass them with a pixel range and
 * compare with values computed on a 1000 x 600 canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/level_lines/vertical_line_positions.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

using test::category_doc;
using test::context_of;
using test::numbered_labels;

// A band of the given spans (measured from its canvas edge) and total.
EdgeBand band(std::vector<NamedSpan> spans, double total) { return edge_band_from_spans(spans, total); }

// Holds no spans, so the end positions have to come from the bars, columns or points.
const EdgeBand kNoBand = band({}, 0);

void expect_positions(const std::vector<double>& actual, const std::vector<double>& expected) {
    // The sizes must match before the loop indexes both lists. A failed ASSERT leaves just this
    // helper, and the calling test runs on.
    ASSERT_EQ(actual.size(), expected.size());
    // The tolerance absorbs rounding from factors such as 0.15, which have no exact binary form.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << "position " << i;
}

// Takes the bar starts from the same band layout the chart model uses, so they fit the context
// under test. The bar width is passed separately, as 70.
std::vector<double> starts_of(const ChartContext& ctx, double from, double to) {
    std::vector<double> out;
    for (const CategoryBand& b : category_bands_px(ctx.model, from, to)) out.push_back(b.start);
    return out;
}

// Canvas 1000 x 600; bars over 0..300: slots of 100, bars 70 wide at 15, 115, 215.
TEST(VerticalLinePositions, VerticalBarsListEndsSlotsAndGaps) {
    struct Case {
        std::string name;
        Json doc;
        std::vector<double> expected;
    };
    const EdgeBand end = band({{"rightChartPadding", 0, 20, 20}}, 20);  // far end 1000 - 20 + 10
    // The first position is 15 - 10.5 = 4.5, which is 0.15 of a bar width before the first bar. A
    // stacked bar gives its centre, 15 + 35 = 50. With two visible series each bar splits into
    // halves 35 wide, centred at 32.5 and 67.5. Hiding one series brings back the stacked
    // positions. Slot boundaries at 100 and 200 are listed in every case.
    const Case cases[] = {
        {"stacked: 7 positions",
         category_doc("stackedBar", numbered_labels(3), {{"A", 1, 2, 3}, {"B", 1, 2, 3}}),
         {15 - 0.15 * 70, 50, 100, 150, 200, 250, 990}},
        {"clustered with 2 visible series: 10 positions",
         category_doc("clusteredBar", numbered_labels(3), {{"A", 1, 2, 3}, {"B", 1, 2, 3}}),
         {15 - 0.15 * 70, 32.5, 67.5, 100, 132.5, 167.5, 200, 232.5, 267.5, 990}},
        {"a hidden series takes no slot",
         category_doc("clusteredBar", numbered_labels(3), {{"A", 1, 2, 3}, {"B", 1, 2, 3}},
                      {{"seriesVisibility", {{"overrides", {{"1", false}}}}}}),
         {15 - 0.15 * 70, 50, 100, 150, 200, 250, 990}},
    };
    for (const Case& c : cases) {
        // The comparison happens in a helper shared by the cases, so the trace is what names the
        // failing one.
        SCOPED_TRACE(c.name);
        const auto ctx = context_of(c.doc);
        const std::vector<double> bars = starts_of(ctx, 0, 300);
        expect_positions(vertical_bar_line_positions(ctx, 0, 300, kNoBand, end, bars, 70), c.expected);
    }
}

TEST(VerticalLinePositions, BarFarEndWithoutChartPaddingIsThePlotEnd) {
    const auto ctx = context_of(category_doc("stackedBar", numbered_labels(3), {{"A", 1, 2, 3}}));
    const std::vector<double> bars = starts_of(ctx, 0, 300);
    // The band is as large as in the test above but holds no rightChartPadding, so the half
    // padding of 10 is not added and the line stands at 980, not 990.
    const EdgeBand end = band({{"boundPadding", 0, 20, 20}}, 20);
    EXPECT_DOUBLE_EQ(vertical_bar_line_positions(ctx, 0, 300, kNoBand, end, bars, 70).back(), 1000 - 20);
}

TEST(VerticalLinePositions, EndsSitInTheMiddleOfTheLevelRoom) {
    const auto ctx = context_of(category_doc("stackedBar", numbered_labels(3), {{"A", 1, 2, 3}}));
    const std::vector<double> bars = starts_of(ctx, 0, 300);
    // Arrow room 4..24 and line room 24..60 from the left edge: middle 32.
    const EdgeBand start =
        band({{"boundPadding", 0, 4, 4}, {"levelArrowLeftEdge", 4, 24, 20}, {"levelLineLeftEdge", 24, 60, 36}}, 60);
    // Only the line room on the right, 0..40 from the right edge: 1000 - 20.
    const EdgeBand end = band({{"levelLineRightEdge", 0, 40, 40}, {"rightChartPadding", 40, 60, 20}}, 60);
    // Spans are measured inward from their own canvas edge. Adjoining arrow and line room counts
    // as one stretch, (4 + 60) / 2 = 32, and the padding beside it is left out.
    const auto positions = vertical_bar_line_positions(ctx, 0, 300, start, end, bars, 70);
    EXPECT_DOUBLE_EQ(positions.front(), 32);
    EXPECT_DOUBLE_EQ(positions.back(), 980);
    // A part of size 0 is no room.
    const EdgeBand empty_part = band({{"levelArrowLeftEdge", 4, 4, 0}}, 4);
    // The empty span falls back to the bar rule, 15 - 10.5 = 4.5, although a part with a level
    // name is present.
    EXPECT_DOUBLE_EQ(vertical_bar_line_positions(ctx, 0, 300, empty_part, end, bars, 70).front(), 15 - 0.15 * 70);
}

TEST(VerticalLinePositions, MekkoColumnsWithAndWithoutArrowRoom) {
    // Column sums 10 and 30: columns 0..100 and 100..400.
    const auto ctx = context_of(category_doc("mekko", numbered_labels(2), {{"A", 4, 10}, {"B", 6, 20}}));
    const auto plain = mekko_line_positions(ctx, 0, 400, kNoBand, kNoBand);
    ASSERT_TRUE(plain);
    // The ends use the width of the column next to them, so they differ: 0.15 x 100 = 15 before
    // the first and 0.15 x 300 = 45 after the last. The first lands at -15, as it is not held
    // inside the canvas.
    expect_positions(*plain, {0 - 0.15 * 100, 50, 100, 250, 400 + 0.15 * 300});

    const EdgeBand start = band({{"boundPadding", 0, 4, 4}, {"levelArrowLeftEdge", 4, 24, 20}}, 24);
    const EdgeBand end = band({{"levelArrowRightEdge", 0, 30, 30}}, 30);
    const auto roomy = mekko_line_positions(ctx, 0, 400, start, end);
    ASSERT_TRUE(roomy);
    // The arrow room 4..24 has its middle at 14, and 0..30 from the right edge has it 15 from that
    // edge.
    EXPECT_DOUBLE_EQ(roomy->front(), 14);
    EXPECT_DOUBLE_EQ(roomy->back(), 1000 - 15);

    // All-zero columns: no columns, an empty list; other charts: none.
    EXPECT_TRUE(mekko_line_positions(context_of(category_doc("mekko", numbered_labels(2), {{"A", 0, 0}})), 0,
                                     400, kNoBand, kNoBand)
                    ->empty());
    // The missing value keeps a chart of another type apart from a Mekko chart that has no
    // columns.
    EXPECT_FALSE(mekko_line_positions(context_of(category_doc("stackedBar", numbered_labels(2), {{"A", 1, 2}})), 0,
                                      400, kNoBand, kNoBand));
}

TEST(VerticalLinePositions, LineChartPointsAndMidpoints) {
    const auto ctx = context_of(category_doc("line", numbered_labels(3), {{"A", 1, 2, 3}}));
    // Points 100, 200, 300: spacing 100, ends 0.15 x 100 outside unless the
    // padded plot end lies further out.
    const EdgeBand end = band({{"rightChartPadding", 0, 20, 20}}, 20);
    const auto positions = line_chart_line_positions(ctx, 100, 300, kNoBand, end);
    ASSERT_TRUE(positions);
    // The near end is 100 - 15 = 85. The far end is the larger of 300 + 15 = 315 and the padded
    // plot end 980 + 10 = 990.
    expect_positions(*positions, {85, 100, 150, 200, 250, 300, 990});
    const EdgeBand wide = band({{"boundPadding", 0, 800, 800}}, 800);  // plot end 200 < 315
    EXPECT_DOUBLE_EQ(line_chart_line_positions(ctx, 100, 300, kNoBand, wide)->back(), 315);

    const auto single = context_of(category_doc("line", numbered_labels(1), {{"A", 1}}));
    // A single point sits in the middle of 100..300. There is no spacing to step outward by, so
    // the near end falls on the point itself and 200 appears twice.
    expect_positions(*line_chart_line_positions(single, 100, 300, kNoBand, end), {200, 200, 990});

    // Horizontal line charts and bar charts are not this variant.
    EXPECT_FALSE(line_chart_line_positions(
        context_of(category_doc("line", numbered_labels(3), {{"A", 1, 2, 3}}, {{"orientation", "horizontal"}})), 0,
        300, kNoBand, kNoBand));
    EXPECT_FALSE(line_chart_line_positions(context_of(category_doc("stackedBar", numbered_labels(1), {{"A", 1}})),
                                           0, 300, kNoBand, kNoBand));
}

TEST(VerticalLinePositions, HorizontalBarsUseTheCanvasHeight) {
    const auto ctx = context_of(
        category_doc("stackedBar", numbered_labels(2), {{"A", 1, 2}}, {{"orientation", "horizontal"}}));
    // Two slots of 100 with bars 70 wide, so the last bar ends at 115 + 70 = 185 and the far
    // position is 185 + 10.5 = 195.5.
    const std::vector<double> bars{15, 115};
    expect_positions(horizontal_bar_line_positions(ctx, 0, 200, kNoBand, kNoBand, bars, 70),
                     {15 - 0.15 * 70, 50, 100, 150, 185 + 0.15 * 70});
    const EdgeBand start = band({{"levelArrowTopEdge", 0, 10, 10}}, 10);
    const EdgeBand end = band({{"levelArrowBottomEdge", 0, 30, 30}}, 30);
    // The bottom band is measured from the canvas height of 600, so its middle lies at 585; the
    // top band 0..10 gives 5.
    const auto roomy = horizontal_bar_line_positions(ctx, 0, 200, start, end, bars, 70);
    EXPECT_DOUBLE_EQ(roomy.front(), 5);
    EXPECT_DOUBLE_EQ(roomy.back(), 600 - 15);
    // The dispatcher picks the horizontal variant; without bars there is no list.
    EXPECT_EQ(vertical_line_positions(ctx, 0, 200, start, end, bars, 70), roomy);
    // The bands offer room at both ends, yet no bars means no positions at all.
    EXPECT_TRUE(vertical_line_positions(ctx, 0, 200, start, end, {}, 70).empty());
}

}  // namespace
}  // namespace kg::chart
