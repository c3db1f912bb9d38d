/*
 * Checks three stages of a waterfall chart: folding a table of values into columns, choosing bar
 * colours, and placing the connector lines between bars. Tables are indexed by series, then by
 * column, and a JSON document keyed by column index marks totals and start bars. The folded
 * columns feed the connector tests, where each line's level comes from the running total at which
 * its right-hand bar starts. Colour tests skip the folding and read their options straight from a
 * document.
 */
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"
#include "src-pptx-com-addin/engine/waterfall/waterfall_connectors.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/tests/axis_test_documents.h"

namespace kg::chart {
namespace {

using Segments = std::vector<WaterfallSegment>;
using Table = std::vector<std::vector<double>>;

// Column keys are decimal strings such as "3", so the argument must be a JSON object rather than
// an array.
Json columns_doc(Json columns) { return Json{{"waterfall", {{"columns", std::move(columns)}}}}; }

TEST(WaterfallColumns, RunningTotalAndATotalColumn) {
    auto cols = compute_waterfall_columns(Table{{100, -30, 20, 0}}, 4,
                                          columns_doc({{"3", {{"isTotal", true}}}}));
    ASSERT_EQ(cols.size(), 4u);
    // In each row start + delta = end. The extents split the bar's segments by sign, so a total
    // can have delta 0 and still a positive extent of 90.
    struct Row { double start, delta, end, pos, neg; bool total, opens; };
    std::vector<Row> expected{
        {0, 100, 100, 100, 0, true, true},  // column 0 is always a total from zero
        {100, -30, 70, 0, -30, false, false},
        {70, 20, 90, 20, 0, false, false},
        {90, 0, 90, 90, 0, true, false},    // total bar from 0 to 90
    };
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const auto& c = cols[i];
        const Row& r = expected[i];
        EXPECT_EQ(c.start_total, r.start) << i;
        EXPECT_EQ(c.delta, r.delta) << i;
        EXPECT_EQ(c.end_total, r.end) << i;
        EXPECT_EQ(c.positive_extent, r.pos) << i;
        EXPECT_EQ(c.negative_extent, r.neg) << i;
        EXPECT_EQ(c.is_total, r.total) << i;
        EXPECT_EQ(c.opens_run, r.opens) << i;
    }
    EXPECT_EQ(cols[1].segments, (Segments{{0, -30}}));
    EXPECT_EQ(cols[3].segments, (Segments{{0, 90}}));
    // A total passes on the same carries it shows, so the run continues from 90 unchanged.
    EXPECT_EQ(cols[3].carries, (Segments{{0, 90}}));
}

TEST(WaterfallColumns, DefaultDocumentShape) {
    // Start 100, contribution 50, total column 2.
    auto cols = compute_waterfall_columns(Table{{100, 50, 0}}, 3,
                                          columns_doc({{"2", {{"isTotal", true}}}}));
    // A total's start is the running total, not zero: its own cell adds nothing, so start and end
    // are both 150 while the bar's extent is still measured from zero.
    EXPECT_EQ(cols[2].start_total, 150);
    EXPECT_EQ(cols[2].end_total, 150);
    EXPECT_EQ(cols[2].positive_extent, 150);
}

TEST(WaterfallColumns, StartBarResetsRunAndCarries) {
    Json doc = columns_doc({{"2", {{"startBar", true}}}, {"3", {{"isTotal", true}}}});
    // The two series sum to 11, 7 and 10 in columns 0 to 2. Without the reset column 2 would end
    // at 28; with it the run restarts at zero and ends at 10.
    auto cols = compute_waterfall_columns(Table{{10, 5, 7, 0}, {1, 2, 3, 0}}, 4, doc);
    EXPECT_EQ(cols[2].start_total, 0);
    EXPECT_TRUE(cols[2].opens_run);
    EXPECT_FALSE(cols[2].is_total);
    EXPECT_EQ(cols[2].end_total, 10);
    // The total after the start bar shows only what came since.
    EXPECT_EQ(cols[3].end_total, 10);
    EXPECT_EQ(cols[3].segments, (Segments{{0, 7}, {1, 3}}));
}

TEST(WaterfallColumns, StartBarMarkedTotalTakesItsOwnValues) {
    Json doc = columns_doc({{"1", {{"startBar", true}, {"isTotal", true}, {"showSegments", true}}}});
    // With both flags set, the column shows its own cells, 4 and -6, instead of the carried 10 and
    // 1. Delta is the net -2, but the extents keep the signs apart, so the bar reaches from -6 to
    // 4.
    auto cols = compute_waterfall_columns(Table{{10, 4}, {1, -6}}, 2, doc);
    EXPECT_TRUE(cols[1].is_total);
    EXPECT_TRUE(cols[1].opens_run);
    EXPECT_EQ(cols[1].start_total, 0);
    EXPECT_EQ(cols[1].delta, -2);
    EXPECT_EQ(cols[1].segments, (Segments{{0, 4}, {1, -6}}));
    EXPECT_EQ(cols[1].positive_extent, 4);
    EXPECT_EQ(cols[1].negative_extent, -6);
}

TEST(WaterfallColumns, CancellingContributionsLeaveNoCarry) {
    Json doc = columns_doc({{"3", {{"isTotal", true}, {"showSegments", true}}}});
    // Series 1 carries 5, then -5 brings it back to zero. Its entry is dropped rather than kept as
    // a zero, so the later total has one segment.
    auto cols = compute_waterfall_columns(Table{{10, 0, 0, 0}, {0, 5, -5, 0}}, 4, doc);
    EXPECT_EQ(cols[1].carries, (Segments{{0, 10}, {1, 5}}));
    EXPECT_EQ(cols[2].carries, (Segments{{0, 10}}));
    EXPECT_EQ(cols[3].segments, (Segments{{0, 10}}));
    EXPECT_EQ(cols[3].positive_extent, 10);
}

TEST(WaterfallColumns, AReopenedCarryJoinsAtTheEnd) {
    // Carries are ordered by when a series opened, not by its index. Series 0 falls to zero and
    // leaves the list, so its later 3 goes in behind series 1.
    auto cols = compute_waterfall_columns(Table{{10, -10, 3}, {5, 0, 0}}, 3, Json::object());
    EXPECT_EQ(cols[0].carries, (Segments{{0, 10}, {1, 5}}));
    EXPECT_EQ(cols[1].carries, (Segments{{1, 5}}));
    EXPECT_EQ(cols[2].carries, (Segments{{1, 5}, {0, 3}}));
}

TEST(WaterfallColumns, TotalWithSegmentsAndNoCarriesHasNoSegments) {
    Json doc = columns_doc({{"2", {{"isTotal", true}, {"showSegments", true}}}});
    // The run is back at zero when the total is reached, so there is nothing to stack and both
    // extents stay zero.
    auto cols = compute_waterfall_columns(Table{{5, -5, 0}}, 3, doc);
    EXPECT_TRUE(cols[2].segments.empty());
    EXPECT_EQ(cols[2].positive_extent, 0);
    EXPECT_EQ(cols[2].negative_extent, 0);
}

TEST(WaterfallColumns, ZeroNaNAndMissingValuesMakeNoSegment) {
    // The second row is shorter than the column count, and its absent cells count as nothing. The
    // NaN is skipped too, so the running total stays at 5 + 2 = 7 instead of turning into NaN.
    auto cols = compute_waterfall_columns(Table{{5, NAN, 0}, {2}}, 3, Json::object());
    EXPECT_EQ(cols[0].segments, (Segments{{0, 5}, {1, 2}}));
    EXPECT_TRUE(cols[1].segments.empty());
    EXPECT_EQ(cols[1].end_total, 7);
    EXPECT_TRUE(cols[2].segments.empty());
}

TEST(WaterfallColumns, FlagsMustBeBooleans) {
    // The string "true" and the number 1 are not accepted as flags, so column 1 stays an ordinary
    // contribution: 5 + 3 = 8.
    Json doc = columns_doc({{"1", {{"isTotal", "true"}, {"startBar", 1}}}});
    auto cols = compute_waterfall_columns(Table{{5, 3}}, 2, doc);
    EXPECT_FALSE(cols[1].is_total);
    EXPECT_FALSE(cols[1].start_bar);
    EXPECT_EQ(cols[1].end_total, 8);
    // Column 0 is a total whatever its key says.
    EXPECT_TRUE(compute_waterfall_columns(Table{{5}}, 1, columns_doc({{"0", {{"isTotal", false}}}}))[0].is_total);
}

TEST(WaterfallColors, TotalBars) {
    struct Case { Json waterfall; const char* expected; };
    // A usable override beats totalBarColor, and grey is the fallback. An override of
    // "spreadsheet" goes to grey even though totalBarColor is set, whereas a non-string override
    // is ignored and totalBarColor applies. Key "01" does not match column 1.
    std::vector<Case> cases{
        {Json::object(), "#808080"},
        {{{"totalBarColor", "#123456"}}, "#123456"},
        {{{"totalBarColor", "#123456"}, {"overrides", {{"1", {{"total", {{"color", "#ABCDEF"}}}}}}}}, "#ABCDEF"},
        {{{"totalBarColor", "#123456"}, {"overrides", {{"1", {{"total", {{"color", "spreadsheet"}}}}}}}}, "#808080"},
        {{{"totalBarColor", "spreadsheet"}}, "#808080"},
        {{{"totalBarColor", ""}}, "#808080"},
        {{{"totalBarColor", 5}}, "#808080"},
        {{{"totalBarColor", "#123456"}, {"overrides", {{"1", {{"total", {{"color", 7}}}}}}}}, "#123456"},
        {{{"totalBarColor", "#123456"}, {"overrides", {{"01", {{"total", {{"color", "#ABCDEF"}}}}}}}}, "#123456"},
    };
    for (const Case& c : cases) {
        const Json document{{"waterfall", c.waterfall}};
        // The column is fixed at 1, which is why the overrides use key "1"; the dumped JSON
        // identifies a failing case.
        EXPECT_EQ(waterfall_bar_color(read_waterfall_color_options(document), 1), c.expected) << c.waterfall.dump();
    }
}

TEST(WaterfallColors, Segments) {
    // Overrides are keyed by column, then by series. Series 0 has one in column 2, so in column 1
    // it falls back to its legend colour.
    Json doc{{"legend", {{"colors", {"#111111", ""}}}},
             {"waterfall", {{"overrides", {{"2", {{"0", {{"color", "#222222"}}}, {"1", {{"color", "spreadsheet"}}}}}}}}}};
    const auto color = [](const Json& document, std::size_t column, std::size_t series) {
        return waterfall_segment_color(read_waterfall_color_options(document), read_legend_options(document), column,
                                       series);
    };
    EXPECT_EQ(color(doc, 2, 0), "#222222");
    EXPECT_EQ(color(doc, 1, 0), "#111111");
    EXPECT_EQ(color(doc, 2, 1), "#FF4500");  // empty legend entry: palette
    EXPECT_EQ(color(doc, 0, 9), "#FF4500");  // 9 mod 8
    // Series 7 is the last palette entry before the index wraps, and an empty document supplies
    // neither override nor legend colour.
    EXPECT_EQ(color(Json::object(), 0, 7), "#FF00FF");
}

TEST(WaterfallConnectors, BetweenBarsAtTheStartTotal) {
    // Three categories over 300 px with padding 0.3: slots of 100, bars 70
    // wide starting at 15, 115, 215 (plus the plot x 10).
    EXPECT_EQ(bar_bands(3, 0.3, 0, 300).first_start, 15);
    auto cols = compute_waterfall_columns(Table{{100, -30, 20}}, 3, Json::object());
    AxisScale scale;
    scale.min = 0;
    scale.max = 200;
    Rect plot{10, 20, 300, 400};
    // Each line runs from the right edge of one bar to the left edge of the next. The first spans
    // x = 10 + 15 + 70 = 95 to 10 + 115 = 125, at y = 20 + 400 * (1 - 100 / 200) = 220, since y
    // grows downwards.
    auto lines = waterfall_connector_lines(cols, 0.3, false, scale, plot);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (WaterfallConnector{1, 95, 220, 125, 220}));  // level 100
    EXPECT_EQ(lines[1], (WaterfallConnector{2, 195, 280, 225, 280}));  // level 70

    // With the flag true, values run along x and categories along y. Width and height are swapped
    // so the slots stay 100 long: x = 10 + 400 * 100 / 200 = 210, and y goes from 20 + 85 to 20 +
    // 115.
    auto across = waterfall_connector_lines(cols, 0.3, true, scale, Rect{10, 20, 400, 300});
    ASSERT_EQ(across.size(), 2u);
    EXPECT_EQ(across[0], (WaterfallConnector{1, 210, 105, 210, 135}));
}

TEST(WaterfallConnectors, NoneIntoStartBars) {
    auto cols = compute_waterfall_columns(Table{{1, 2, 3}}, 3,
                                          columns_doc({{"1", {{"startBar", true}}}}));
    AxisScale scale;
    scale.max = 10;
    auto lines = waterfall_connector_lines(cols, 0.3, false, scale, Rect{0, 0, 300, 100});
    ASSERT_EQ(lines.size(), 1u);
    // A connector carries the index of the bar it leads into. Column 1 restarts from zero and gets
    // none, while column 2 continues that run and does.
    EXPECT_EQ(lines[0].column, 2u);
    EXPECT_TRUE(waterfall_connector_lines({}, 0.3, false, scale, Rect{}).empty());
}

TEST(WaterfallConnectors, FromAChartModel) {
    Json doc = test::chart_doc("waterfall", Json::array({Json::array({"V", 100, -30, 20})}),
                               {{"bar", {{"padding", 0.5}}}});
    ChartModel model = test::model_of(doc);
    AxisScale scale;
    scale.max = 200;
    // This overload takes the padding from the model: at 0.3 the line would span 85 to 115
    // instead. The scale's minimum is left at its default, and level 100 lands at 400 * (1 - 100 /
    // 200) = 200.
    auto lines = waterfall_connector_lines(model, scale, Rect{0, 0, 300, 400});
    ASSERT_EQ(lines.size(), 2u);
    // Slots of 300 / 3 = 100 (0.5 + 2.5), bars 50 wide from 25: 75 to 125.
    EXPECT_EQ(lines[0], (WaterfallConnector{1, 75, 200, 125, 200}));
    EXPECT_EQ(compute_waterfall_columns(model).size(), 3u);
}

}  // namespace
}  // namespace kg::chart
