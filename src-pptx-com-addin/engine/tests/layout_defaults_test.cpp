// Every cartesian default document settles with a non-empty plot rectangle.
#include <gtest/gtest.h>

#include "engine/document/default_documents.h"
#include "engine/layout/cartesian_layout.h"
#include "engine/model/chart_context.h"
#include "engine/report/plot_layout_json.h"
#include "engine/text/text_metrics.h"

namespace kg::engine {
namespace {

TEST(LayoutDefaultDocuments, EveryCartesianDefaultSettles) {
    int laid_out = 0;
    for (std::string_view type : default_document_type_names()) {
        std::optional<ChartDocument> doc = default_document_for_type(type);
        ASSERT_TRUE(doc) << type;
        const std::optional<ChartLayout> layout = layout_with_estimates(*doc);
        if (!layout || layout->context.model.pie_like) continue;
        const ChartPaddings& p = layout->paddings;
        EXPECT_TRUE(p.settled) << type << ": " << p.passes_computed << " passes";
        EXPECT_GT(p.plot_width, 0) << type;
        EXPECT_GT(p.plot_height, 0) << type;
        EXPECT_GE(p.plot_left, 0) << type;
        EXPECT_GE(p.plot_top, 0) << type;
        EXPECT_EQ(p.passes.size(), p.passes_computed) << type;
        ++laid_out;
    }
    EXPECT_GE(laid_out, 10);
}

TEST(LayoutDefaultDocuments, JsonOfThePlot) {
    std::optional<ChartDocument> doc = default_document_for_type("stackedBar");
    std::optional<ChartModel> model = build_chart_model(*doc);
    const std::optional<Json> plot = plot_layout_json(*model);
    ASSERT_TRUE(plot);
    EXPECT_TRUE((*plot)["settled"].get<bool>());
    EXPECT_GT((*plot)["rect"]["width"].get<double>(), 0);
    EXPECT_TRUE((*plot)["paddings"]["left"]["parts"].is_array());
    EXPECT_TRUE((*plot)["unservedRequests"].empty());
    // The default legend docks at the left: its measured width is in the band.
    double legend = 0;
    for (const Json& part : (*plot)["paddings"]["left"]["parts"])
        if (part["name"] == "legend") legend = part["amount"].get<double>();
    EXPECT_GT(legend, 40);

    std::optional<ChartDocument> pie = default_document_for_type("pie");
    EXPECT_FALSE(plot_layout_json(*build_chart_model(*pie)));
}

}  // namespace
}  // namespace kg::engine
