/*
 * Checks the JSON description of a category chart's layout. The helpers turn a small chart
 * document into a ChartLayout whose plot fills the canvas and pair it with a fixed value scale,
 * then category_layout_json combines both and the tests compare parts of its output. With a plot
 * 100 px high, one unit on the 0 to 10 scale is 10 px, which explains the expected y values and
 * heights.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/report/category_layout_json.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

using test::category_doc;
using test::context_of;

// A layout whose plot is the whole canvas.
ChartLayout canvas_layout_json(const Json& doc) {
    ChartLayout layout;
    // The context has to be filled first, since the plot size is read back from its model. The
    // plot's left offset keeps its default, so x values equal band starts unless a test moves the
    // plot.
    layout.edit_context() = context_of(doc);
    layout.paddings.plot_width = layout.context.model.canvas_width;
    layout.paddings.plot_height = layout.context.model.canvas_height;
    return layout;
}

// The minimum is left at its default; the expected pixels below rely on that being 0.
AxisScale scale_0_10_json() {
    AxisScale scale;
    scale.max = 10;
    scale.step = 2;
    return scale;
}

TEST(CategoryLayoutJson, BandsBarsAndLabelsOnThePlot) {
    const Json doc = category_doc("stackedBar", {"N", "S", "E", "W"}, {{"A", 1, 2, 3, 4}},
                                  {{"canvas", {{"width", 400}, {"height", 100}}}});
    const Json out = category_layout_json(canvas_layout_json(doc), scale_0_10_json());
    const Json& bands = out["categoryAxis"]["bands"];
    ASSERT_EQ(bands.size(), 4u);
    EXPECT_EQ(bands[3], (Json{{"start", 315.0}, {"width", 70.0}}));
    // Value 4 is 40 px high and y grows downwards, so the bar's top is at 100 - 40 = 60.
    EXPECT_EQ(out["bars"][3], (Json{{"category", 3}, {"series", 0}, {"color", "#8B0000"}, {"x", 315.0},
                                    {"y", 60.0}, {"width", 70.0}, {"height", 40.0}}));
    EXPECT_EQ(out["categoryAxis"]["labels"]["fit"], "none");
    EXPECT_FALSE(out.contains("linePoints"));
}

TEST(CategoryLayoutJson, AreaChartsPrintTheirPointsOnThePlotAndNoBars) {
    // A plot from x 50 to 450: the first and last categories sit on its edges.
    const Json doc = category_doc("stackedArea", {"N", "S", "E"}, {{"A", 1, 2, 3}, {"B", 2, 2, 2}},
                                  {{"canvas", {{"width", 500}, {"height", 100}}}});
    ChartLayout layout = canvas_layout_json(doc);
    layout.paddings.plot_left = 50;
    layout.paddings.plot_width = 400;
    const Json out = category_layout_json(layout, scale_0_10_json());
    // The bars key stays present as an empty array here, unlike linePoints, which is left out for
    // a bar chart.
    EXPECT_EQ(out["bars"], Json::array());
    const Json& areas = out["areaPoints"];
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[1]["series"], 1);
    EXPECT_EQ(areas[0]["points"][0], (Json{{"category", 0}, {"x", 50.0}, {"y", 90.0}, {"baseX", 50.0}, {"baseY", 100.0}}));
    // Areas stack: at the last category A is 3 and B adds 2, so B's top is 100 - 50 = 50 and its
    // base is A's top, 100 - 30 = 70.
    EXPECT_EQ(areas[1]["points"][2], (Json{{"category", 2}, {"x", 450.0}, {"y", 50.0}, {"baseX", 450.0}, {"baseY", 70.0}}));
    for (const Json& series : areas)
        for (const Json& p : series["points"]) {
            EXPECT_GE(p["x"].get<double>(), 50.0);
            EXPECT_LE(p["x"].get<double>(), 450.0);
        }
}

TEST(CategoryLayoutJson, DateLabelsComeFromTheHeaderCells) {
    const Json doc = category_doc("clusteredBar", {"2024-01-05", "Total"}, {{"A", 1, 2}},
                                  {{"axes", {{"bottom", {{"labels", {{"dateFormat", {{"treatAsDate", true}}}}}}}}}});
    const Json out = category_layout_json(canvas_layout_json(doc), scale_0_10_json());
    EXPECT_EQ(out["categoryAxis"]["labels"]["texts"], (Json{"Jan 5, 2024", "Total"}));
}

TEST(CategoryLayoutJson, WaterfallTotalsAndPies) {
    const Json doc = category_doc("waterfall", {"a", "b"}, {{"A", 3, 2}});
    const Json out = category_layout_json(canvas_layout_json(doc), scale_0_10_json());
    // A total bar carries the text "total" where other bars have a series index, and it has no
    // color key, so a reader of this JSON must accept both forms.
    EXPECT_EQ(out["bars"][0]["series"], "total");
    EXPECT_FALSE(out["bars"][0].contains("color"));
    EXPECT_EQ(category_layout_json(canvas_layout_json(category_doc("pie", {"a"}, {{"A", 1}})), scale_0_10_json()),
              Json::object());
}

}  // namespace
}  // namespace kg::chart
