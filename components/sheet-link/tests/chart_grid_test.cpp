#include <gtest/gtest.h>

#include "components/sheet-link/chart_grid.h"

namespace kg::sheet::link {
namespace {

using C = DataCell;

TEST(ChartGrid, RoundTripsTransposedSeriesData) {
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
    EXPECT_EQ(dump_compact(series_data_from_cells(Json::object(), {})), "[[]]");
}

TEST(ChartGrid, DocumentsBecomeGridsAndBack) {
    // seriesData in, grid rows (as compact JSON of their cells' texts), and seriesData back.
    struct Case {
        const char* doc;
        std::size_t rows, width;
        const char* back;
    };
    for (const Case& c : {
             // No seriesData, or an empty one: one empty cell, whose data is [[]].
             Case{R"({})", 1, 1, R"([[]])"},
             Case{R"({"seriesData":[]})", 1, 1, R"([[]])"},
             // Booleans and nested values show as their texts and come back as strings;
             // an empty string is "" in a label place and null in a value place.
             Case{R"({"isDataTransposed":false,"seriesData":[["",true,""],["A",[1,2],""],["B",2,3]]})", 3, 3,
                  R"([["","true",""],["A","[1,2]",null],["B",2,3]])"},
             // Rows of different lengths are padded; empty rows after the first go,
             // trailing empty columns too, but an empty row 0 stays.
             Case{R"({"isDataTransposed":false,"seriesData":[[],["A",1],[null,null,null],["B",2,null]]})", 4, 3,
                  R"([["",""],["A",1],["B",2]])"},
         }) {
        const Json doc = Json::parse(c.doc);
        const ChartGrid grid = grid_from_document(doc);
        ASSERT_EQ(grid.rows.size(), c.rows) << c.doc;
        for (const auto& row : grid.rows) EXPECT_EQ(row.size(), c.width) << c.doc;
        EXPECT_EQ(dump_compact(series_data_from_grid(grid)), c.back) << c.doc;
    }
    EXPECT_TRUE(grid_with_cells(Json::object(), {}).rows.empty());
    EXPECT_EQ(cell_from_json(Json(3)), C::of_number(3.0));
    EXPECT_EQ(chart_kind_of(Json("donut")), ChartKind::Pie);
    EXPECT_EQ(chart_kind_of(Json(7)), ChartKind::General);
}

}  // namespace
}  // namespace kg::sheet::link
