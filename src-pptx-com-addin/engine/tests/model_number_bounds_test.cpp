// The chart model reads every number of a document within the document's
// finite range (±1e100): numbers and numeric texts beyond it are clamped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src-pptx-com-addin/engine/document/number_bounds.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

// The value is changed in place, through arrays and nested objects. Only large magnitudes are
// limited: the tiny 2.5e-320 is not rounded to zero, and the largest unsigned 64-bit integer keeps
// its integer type instead of turning into a double.
TEST(DocumentNumberBounds, ClampsEveryNumberAtAnyDepth) {
    Json value = Json::parse(R"({"a": 1e300, "b": [-1e308, 5, 2.5e-320, {"c": 1e100, "d": -1.0000000000000001e101}],
                                 "e": "1e300", "f": 18446744073709551615})");
    clamp_document_numbers(value);
    EXPECT_EQ(value["a"], 1e100);
    EXPECT_EQ(value["b"][0], -1e100);
    EXPECT_EQ(value["b"][1], 5);
    EXPECT_EQ(value["b"][2], 2.5e-320);
    EXPECT_EQ(value["b"][3]["c"], 1e100);
    EXPECT_EQ(value["b"][3]["d"], -1e100);
    EXPECT_EQ(value["e"], "1e300");  // texts stay; their readers clamp
    EXPECT_TRUE(value["f"].is_number_unsigned());

    EXPECT_EQ(clamp_document_number(-1e300), -1e100);
    // Infinity and NaN pass through unchanged, so the clamp alone does not make a value finite; it
    // bounds only numbers that already are.
    EXPECT_EQ(clamp_document_number(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(clamp_document_number(std::nan(""))));
}

// Cells may be numbers or numeric texts, and spaces around the text are ignored: " 2e200 " parses
// and is then clamped to 1e100. The text "1e400" fails to parse as a double, so there is nothing
// to clamp and the cell is missing.
TEST(ChartModelNumbers, SeriesCellsAndOptionsAreClampedIntoTheFiniteRange) {
    const Json doc = Json::parse(R"({
        "chartType": "stackedBar", "canvas": {"width": 1e308, "height": 450},
        "seriesData": [["", "A", "B", "C", "D"], ["S", 1e308, "-1e308", " 2e200 ", "1e400"]]})");
    std::optional<ChartModel> model = build_chart_model(doc);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->value_at(0, 0), 1e100);
    EXPECT_EQ(model->value_at(0, 1), -1e100);
    EXPECT_EQ(model->value_at(0, 2), 1e100);
    EXPECT_TRUE(model->missing_at(0, 3));  // a text beyond the double range is no number
    EXPECT_EQ(model->canvas_width, 1e100);
}

// Scatter points are held in their own block, not in the series values, so their clamping is
// checked separately, with texts for x and size and a number for y.
TEST(ChartModelNumbers, ScatterCellsAreClampedToo) {
    const Json doc = Json::parse(R"({
        "chartType": "scatter",
        "seriesData": [["Name", "X", "Y", "Size"], ["p", "1e300", -1e308, "1e308"]]})");
    std::optional<ChartModel> model = build_chart_model(doc);
    // Both the model and its scatter block are optional, and the lines below dereference each of
    // them.
    ASSERT_TRUE(model && model->scatter_series);
    ASSERT_EQ(model->scatter_series->points.size(), 1u);
    const ScatterPoint& p = model->scatter_series->points[0];
    EXPECT_EQ(p.x, 1e100);
    EXPECT_EQ(p.y, -1e100);
    EXPECT_EQ(p.size, 1e100);
}

}  // namespace
}  // namespace kg::chart
