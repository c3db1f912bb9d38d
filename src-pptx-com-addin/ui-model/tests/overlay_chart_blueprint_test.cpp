// A chart's blueprint loaded and laid out again at a new size.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_blueprint.h"

namespace kg::addin::overlay {
namespace {

TEST(ChartBlueprint, LoadsWithTheDefaultCanvasAndResizesToTwoDecimals) {
    Json doc = *chart::default_document_for_type("stackedBar");
    // Without a canvas entry the load has to supply the size itself, 800 by 450.
    doc.erase("canvas");
    auto loaded = load_chart_document(doc);
    ASSERT_TRUE(loaded.ok());
    ChartBlueprint b = std::move(*loaded);
    EXPECT_EQ(b.canvas_width, 800);
    EXPECT_EQ(b.canvas_height, 450);
    ASSERT_TRUE(b.drawing);
    // Pretend the drawing is 800 x 450 so that the sizes read directly.
    b.drawing_width = 800;
    b.drawing_height = 450;
    b.canvas_height = 450;
    // Each side is raised to 40 on its own, so 30 by 20 becomes a square.
    auto small = resize_blueprint(b, 30, 20);
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(b.document["canvas"], (Json{{"width", 40.0}, {"height", 40.0}})) << "the floor";
    // The same blueprint again: the earlier floor of 40 must not affect the new size, and 401.234
    // is rounded to 401.23.
    auto odd = resize_blueprint(b, 401.234, 300);
    ASSERT_TRUE(odd.ok());
    EXPECT_EQ(b.document["canvas"]["width"], Json(401.23));
    EXPECT_EQ(b.document["canvas"]["height"], Json(300.0));
    EXPECT_NE(*odd, nullptr);
}

TEST(ChartBlueprint, ResizeReplacesTheWholeCanvasAndErrorsPassThrough) {
    Json doc = *chart::default_document_for_type("stackedBar");
    // topMargin is there to show that a resize writes a new canvas object instead of merging into
    // the old one.
    doc["canvas"] = Json{{"width", 600}, {"height", 300}, {"topMargin", 12}};
    auto loaded = load_chart_document(doc);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded->canvas_width, 600);
    // The size is asked for in the drawing's units and scaled to the canvas: twice the drawing's
    // width gives 2 * 600 = 1200, whatever that width is.
    ASSERT_TRUE(resize_blueprint(*loaded, loaded->drawing_width * 2, loaded->drawing_height).ok());
    EXPECT_FALSE(loaded->document["canvas"].contains("topMargin"));
    EXPECT_EQ(loaded->document["canvas"]["width"], Json(1200.0));
    // A chartType that is a number comes back as a failed result.
    EXPECT_FALSE(load_chart_document(Json{{"chartType", 5}}).ok());
}

}  // namespace
}  // namespace kg::addin::overlay
