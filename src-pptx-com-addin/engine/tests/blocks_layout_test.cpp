// The settled bands and blocks over every default document: the bands add
// up and leave a plot frame inside the canvas.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/report/blocks_layout.h"

namespace kg::chart {
namespace {

// Checks run on the JSON report, not on the layout structs. Every lookup uses at(), which throws
// on a missing key, so a renamed or dropped entry fails the test too.
TEST(BlocksLayout, DefaultDocumentsLeaveAPlotInsideTheCanvas) {
    int laid_out = 0;
    for (std::string_view type : default_document_type_names()) {
        const std::optional<Json> document = default_document_for_type(type);
        ASSERT_TRUE(document) << type;
        const std::optional<ChartLayout> layout = layout_with_estimates(*document);
        // Types that give no layout are skipped, not failed; the count checked after the loop
        // keeps the test from passing with nearly everything skipped.
        if (!layout) continue;
        ++laid_out;
        const ChartModel* model = &layout->context.model;
        const Json out = edge_bands_and_blocks_json(*layout, layout_text_metrics(*layout), &layout->value_scale);
        const Json& bands = out.at("edgeBands");
        for (const char* side : {"left", "right", "bottom", "top"}) {
            double sum = 0;
            for (const Json& part : bands.at(side).at("parts")) sum += part.at("size").get<double>();
            // Adding the parts again can round differently from the stored total, so the
            // comparison allows a few units in the last place.
            EXPECT_DOUBLE_EQ(sum, bands.at(side).at("total").get<double>()) << type << " " << side;
        }
        const Json& plot = bands.at("plotFrame");
        // A negative size would mean that the bands take more room than the canvas has.
        EXPECT_GE(plot.at("width").get<double>(), 0) << type;
        EXPECT_GE(plot.at("height").get<double>(), 0) << type;
        EXPECT_LE(plot.at("x").get<double>() + plot.at("width").get<double>(), model->canvas_width) << type;
        EXPECT_TRUE(out.at("blocks").is_object()) << type;
    }
    EXPECT_GE(laid_out, 10);
}

}  // namespace
}  // namespace kg::chart
