/*
 * Checks the conversion between a chart document's seriesData and the grid of cells shown for
 * editing, in both directions. By default the grid is transposed, with series as columns, while
 * seriesData holds one series per row.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/datasheet/chart_grid.h"

namespace kg::addin::datasheet {
namespace {

using C = DataCell;

TEST(ChartGrid, RoundTripsTransposedSeriesData) {
    // Two rows of three become three rows of two: "Sales" moves from [1][0] to [0][1], and 2.5
    // from [1][2] to [2][1].
    const Json doc = Json::parse(R"({"seriesData":[["","2023","2024"],["Sales",1,2.5]]})");
    const ChartGrid grid = grid_from_document(doc);
    ASSERT_TRUE(grid.transposed);
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(grid.rows[0][1], C::of_text("Sales"));
    EXPECT_EQ(grid.rows[2][1], C::of_number(2.5));
    EXPECT_TRUE(strict_equal(series_data_from_grid(grid), doc["seriesData"]));
}

TEST(ChartGrid, CellsBecomeLabelsAndValuesByPlace) {
    const Json doc = Json::parse(R"({"chartType":"bar"})");
    // Columns are series: row 0 names, column 0 categories.
    const Json out = series_data_from_cells(
        doc, {{C{}, C::of_text("A"), C{}}, {C::of_number(2024), C::of_number(3.0), C{}},
              {C{}, C{}, C{}}, {C::of_number(1.5), C::of_number(1e16), C{}}});
    // The blank row and the blank last column are gone, and the numeric categories 2024 and 1.5
    // have become text.
    EXPECT_EQ(dump_compact(out), R"([["","2024","1.5"],["A",3,1e+16]])");
    EXPECT_TRUE(out[1][2].is_number_float());
}

TEST(ChartGrid, ScatterAndUntransposedKeepRows) {
    // Scatter charts have no label column; other charts label column 0.
    struct Case { const char* doc; const char* want; };
    for (const Case& c : {Case{R"({"chartType":"scatter","isDataTransposed":true})", R"([["x","y"],[1,2]])"},
                          Case{R"({"isDataTransposed":false})", R"([["x","y"],["1",2]])"}}) {
        const Json out = series_data_from_cells(Json::parse(c.doc), {{C::of_text("x"), C::of_text("y")}, {C::of_number(1), C::of_number(2)}});
        EXPECT_EQ(dump_compact(out), c.want) << c.doc;
    }
    // No cells at all still give one empty row, not an empty array.
    EXPECT_EQ(dump_compact(series_data_from_cells(Json::object(), {})), "[[]]");
}

}  // namespace
}  // namespace kg::addin::datasheet
