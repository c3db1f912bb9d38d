// The data grid a chart takes: categories, series and value cells bounded,
// the first bound broken named in the message; the model refuses such a grid.
#include <gtest/gtest.h>

#include <string>

#include "src-pptx-com-addin/engine/document/data_size.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

// Builds the grid in document layout: a header row with an empty corner cell, then a row for each
// series led by its name. grid_document(2, 1) gives [["", "c", "c"], ["S", 1, 1]], so neither the
// corner nor the names count as value cells. The names repeat, which the size check does not mind.
Json grid_document(std::size_t categories, std::size_t series) {
    Json header = Json::array({""});
    for (std::size_t c = 0; c < categories; ++c) header.push_back("c");
    Json data = Json::array({header});
    for (std::size_t s = 0; s < series; ++s) {
        Json row = Json::array({"S"});
        for (std::size_t c = 0; c < categories; ++c) row.push_back(1);
        data.push_back(std::move(row));
    }
    return {{"chartType", "stackedBar"}, {"seriesData", std::move(data)}};
}

TEST(ChartDataSize, EachBoundAndItsMessage) {
    struct Case {
        std::size_t categories;
        std::size_t series;
        const char* error;  // nullptr: within the bounds
    };
    // 1000 x 2 and 2 x 1000 meet two bounds at once, as 2000 cells are still allowed. 501 x 4
    // keeps both sides small, so only the product of 2004 is too large.
    const Case cases[] = {
        {1000, 2, nullptr},
        {1001, 1, "seriesData holds 1001 categories; a chart takes at most 1000"},
        {1, 1000, nullptr},
        {1, 1001, "seriesData holds 1001 series; a chart takes at most 1000"},
        {2, 1000, nullptr},
        {501, 4, "seriesData holds 2004 value cells; a chart takes at most 2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.categories) + " x " + std::to_string(c.series));
        const Json doc = grid_document(c.categories, c.series);
        const Result<void> size = check_chart_data_size(doc);
        // The model must refuse exactly the grids the check refuses; a bound changed in one place
        // alone fails here.
        EXPECT_EQ(build_chart_model(doc).has_value(), c.error == nullptr);
        if (!c.error) {
            EXPECT_TRUE(size.ok());
            continue;
        }
        ASSERT_FALSE(size.ok());
        EXPECT_EQ(size.error().code, "data_too_large");
        EXPECT_EQ(size.error().message, c.error);
    }
}

// Scatter and bubble charts get 4000 cells where others get 2000: 4 x 1000 passes as a bubble
// chart, and the same grid is refused as a line chart.
TEST(ChartDataSize, ScatterPointsTakeUpToFourCellsEach) {
    Json doc = grid_document(4, 1000);
    doc["chartType"] = "bubble";
    EXPECT_TRUE(check_chart_data_size(doc).ok());
    doc["chartType"] = "line";
    EXPECT_EQ(check_chart_data_size(doc).error().message, "seriesData holds 4000 value cells; a chart takes at most 2000");
    doc = grid_document(5, 1000);
    doc["chartType"] = "scatter";
    EXPECT_EQ(check_chart_data_size(doc).error().message, "seriesData holds 5000 value cells; a chart takes at most 4000");
}

// The check judges size, not form. A missing, scalar or empty seriesData, a header that is no
// list, and a root that is no object have nothing to count and pass.
TEST(ChartDataSize, AnythingButAGridPasses) {
    for (const char* text : {R"({"chartType": "line"})", R"({"seriesData": 5})", R"({"seriesData": []})",
                             R"({"seriesData": [7, [1, 2]]})", "[]"}) {
        EXPECT_TRUE(check_chart_data_size(Json::parse(text)).ok()) << text;
    }
}

}  // namespace
}  // namespace kg::chart
