// The small steps of the scatter and bubble layout and of chart texts: the
// visible points and their colours, the size key's values and text widths,
// numeric ticks and the plain-text segments of a chart text.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "src-pptx-com-addin/engine/model/scatter_domain.h"
#include "src-pptx-com-addin/engine/model/size_key_options.h"
#include "src-pptx-com-addin/engine/scatter/legend_color.h"
#include "src-pptx-com-addin/engine/scatter/nice_scale.h"
#include "src-pptx-com-addin/engine/size_key/size_key_block.h"
#include "src-pptx-com-addin/engine/tests/scatter_test_support.h"
#include "src-pptx-com-addin/engine/tests/size_key_test_support.h"

namespace kg::chart {
namespace {

using testing::scatter_context;

TEST(ScatterSteps, VisiblePointsAndTheirColours) {
    // Only the boolean false hides a category; the string "no" shows it.
    const ChartContext context = scatter_context(
        Json::parse(R"([["a", 1, 10, 1, "A"], ["b", 2, 20, 1, "B"], ["c", 3, 30, 1, "A"], ["d", 4, 40, 1, "B"]])"),
        {{"scatter", {{"categoryVisibility", {{"A", false}, {"B", "no"}}}, {"overrides", {{"3", {{"color", ""}}}}}}},
         {"legend", {{"colors", {"#111111", "#222222"}}}}});
    const ChartModel& model = context.model;
    ASSERT_TRUE(model.scatter_series);

    std::vector<double> xs, ys;
    for (const PlacedCoordinate& p : visible_scatter_points(*model.scatter_series, model.scatter_points, true))
        xs.push_back(p.value);
    for (const PlacedCoordinate& p : visible_scatter_points(*model.scatter_series, model.scatter_points, false))
        ys.push_back(p.value);
    EXPECT_EQ(xs, (std::vector<double>{2, 4}));
    EXPECT_EQ(ys, (std::vector<double>{20, 40}));

    // Point 3's override colour is the empty text, which stands instead of the legend colour.
    std::vector<std::string> colors;
    std::size_t at = 0;
    while (std::optional<std::string> color =
               next_visible_point_color(model.scatter_series->points, at, model.scatter_points, model.legend))
        colors.push_back(*color);
    EXPECT_EQ(colors, (std::vector<std::string>{"#222222", ""}));
    EXPECT_EQ(at, model.scatter_series->points.size());
}

TEST(ScatterSteps, SizeKeyValuesAndTextWidths) {
    const Json given = Json::array({3, -1, "x", 0, std::numeric_limits<double>::infinity(), 2});
    EXPECT_EQ(positive_json_numbers(given), (std::vector<double>{3, 2}));
    EXPECT_TRUE(positive_json_numbers(Json("3")).empty());
    EXPECT_EQ(size_key_values(positive_json_numbers(given), 100, 14.663, [](double) { return 1.0; }),
              (std::vector<double>{2, 3}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(positive_key_values(std::vector<double>{0, nan, 5}), (std::vector<double>{5}));

    // Widths: 10 px a character; only the weight "bold" exactly widens by 6 %.
    testing::TenPixelMeasurer measurer;
    const ChartContext context = testing::bubble_context({{"visible", true}});
    const text::TextMetrics metrics = testing::ten_pixel_metrics(context, measurer);
    const std::vector<SizeKeyEntry> entries{{1, "10", 0}, {2, "", 0}};
    const struct {
        const char* weight;
        double first;
    } kWeights[] = {{"normal", 20}, {"Bold", 20}, {"bold", 20 * 1.06}};
    for (const auto& row : kWeights) {
        const SizeKeyTextStyle style = read_size_key_text_style({{"fontWeight", row.weight}});
        EXPECT_EQ(text_widths(entries, style, metrics), (std::vector<double>{row.first, 0})) << row.weight;
    }
}

TEST(ScatterSteps, TicksRoundAtTenDecimals) {
    AxisScale range;
    range.min = 0.1;
    range.step = 0.2;
    range.max = 1.1;
    AxisScale axis = range;
    axis.min = 0;
    axis.max = 2;
    const ValueScale pixels = ValueScale::on_plot(axis, Rect{100, 0, 200, 50}, true);
    const std::vector<TickPixel> ticks = numeric_ticks_px(range, 1, 3, pixels);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].value, 0.3);  // 0.1 + 0.2 without its binary error
    EXPECT_DOUBLE_EQ(ticks[0].pixel, 130);
    EXPECT_EQ(ticks[1].value, 0.5);
    EXPECT_TRUE(numeric_ticks_px(range, 3, 3, pixels).empty());
}

TEST(ScatterSteps, PlainSegmentsBetweenSplitPositions) {
    const std::string text = "a<BR>b<div>c";
    const std::vector<std::size_t> cuts{0, 1, 6, 12};
    EXPECT_EQ(next_plain_segment(cuts, text), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(html_text_to_lines(text), (std::vector<std::string>{"a", "b", "c"}));
    // Empty stretches, and positions past the end, give nothing.
    EXPECT_EQ(next_plain_segment(std::vector<std::size_t>{0, 0, 1, 40}, text), (std::vector<std::string>{"a", "b c"}));
}

}  // namespace
}  // namespace kg::chart
