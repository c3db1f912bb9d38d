/*
 * Fills a BlueprintStats by hand and compares the JSON that blueprint_stats_json makes from it, so
 * no layout or paint has to run. Totals become means through their matching counts, while the
 * geometry fields come from the first preview and its drawing. The two helpers build just enough
 * of a drawing for that.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_stats.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::overlay {
namespace {

using testing::J;

// The 300 by 200 size given to make is what scene_pt reports later; replacing the elements leaves
// it alone.
std::shared_ptr<const chart::ChartDrawing> drawing_with(std::vector<chart::DrawElement> elements) {
    auto d = std::make_shared<chart::ChartDrawing>(chart::ChartDrawing::make("c", "test", 300, 200));
    d->elements = std::move(elements);
    return d;
}

chart::DrawElement element(std::string id, chart::ElementKind kind, double x, double y, double w, double h) {
    chart::DrawElement e;
    e.id = std::move(id);
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    return e;
}

TEST(OverlayBlueprint, NoPreviewsAndNoPaints) {
    BlueprintStats s;
    // Totals are set while their counts stay 0: the means must come out as 0.0, not as a division
    // by zero.
    s.total_paint_ms = 50;
    s.paint_parts_ms = {1, 2, 3, 4, 5};
    s.total_layout_ms = 9;
    s.pending = true;
    const Json want = J(R"({"charts": 0, "layouts": 0, "last_layout_ms": 0.0, "max_layout_ms": 0.0,
        "mean_layout_ms": 0.0, "paints": 0, "mean_paint_ms": 0.0, "mean_paint_parts": [0.0, 0.0, 0.0, 0.0, 0.0],
        "max_paint_ms": 0.0, "ops": 0, "builds": 0, "last_build_ms": 0.0, "max_build_ms": 0.0,
        "mean_build_ms": 0.0, "elements": null, "plot_scene_pt": null, "scene_pt": null, "laid_for_pt": null,
        "pending": true})");
    EXPECT_EQ(blueprint_stats_json(s), want);
}

TEST(OverlayBlueprint, MeansAndFirstPreview) {
    BlueprintStats s;
    s.layouts = 4;
    s.total_layout_ms = 10;
    s.last_layout_ms = 2;
    s.max_layout_ms = 4;
    s.paints = 2;
    s.total_paint_ms = 7;
    s.max_paint_ms = 5;
    // Sums per part, each divided by the 2 paints: the last, 3, becomes 1.5.
    s.paint_parts_ms = {2, 4, 0, 1, 3};
    s.builds = 5;
    s.total_build_ms = 1;
    s.ops = 12;
    ChartPreview first;
    // Differs from the drawing's 300 by 200, so laid_for_pt and scene_pt cannot be mixed up
    // unnoticed.
    first.width_pt = 320;
    first.height_pt = 240;
    // The frame comes before the plot areas, so the box must be found by kind; of two plot areas
    // the earlier one counts.
    first.drawing = drawing_with({element("frame", chart::ElementKind::Other, 0, 0, 300, 200),
                                 element("plotArea", chart::ElementKind::PlotArea, 10, 12, 200, 150),
                                 element("plotArea2", chart::ElementKind::PlotArea, 1, 1, 1, 1)});
    ChartPreview second;
    second.drawing = drawing_with({});
    s.previews = {first, second};
    const Json j = blueprint_stats_json(s);
    EXPECT_EQ(j["charts"], 2);
    EXPECT_EQ(j["mean_layout_ms"], 2.5);
    EXPECT_EQ(j["mean_paint_ms"], 3.5);
    EXPECT_EQ(j["mean_paint_parts"], J("[1.0, 2.0, 0.0, 0.5, 1.5]"));
    EXPECT_EQ(j["mean_build_ms"], 0.2);
    EXPECT_EQ(j["ops"], 12);
    EXPECT_EQ(j["elements"], 3);
    EXPECT_EQ(j["plot_scene_pt"], J("[10.0, 12.0, 200.0, 150.0]"));
    EXPECT_EQ(j["scene_pt"], J("[300.0, 200.0]"));
    EXPECT_EQ(j["laid_for_pt"], J("[320.0, 240.0]"));

    // No plot area: the plot box alone is null.
    s.previews = {second};
    const Json bare = blueprint_stats_json(s);
    EXPECT_TRUE(bare["plot_scene_pt"].is_null());
    EXPECT_EQ(bare["elements"], 0);
    EXPECT_EQ(bare["scene_pt"], J("[300.0, 200.0]"));
}

}  // namespace
}  // namespace kg::addin::overlay
