// The cells and values the what-if commands collect before they compute.
#include <gtest/gtest.h>

#include "components/engine/cmd/whatif/tests/whatif_fixture.h"
#include "components/engine/cmd/whatif/what_if_cells.h"

namespace kg::sheet::what_if_cells_test {
namespace {

using whatiftest::book;
using whatiftest::wb;

TEST(WhatIfCells, DataTablePositions) {
    // Both ends are included: columns 2 to 4 give three cells.
    EXPECT_EQ(data_table_input_cells(1, 4, 2, 4), (std::vector<SheetCellRef>{{1, 4, 2}, {1, 4, 3}, {1, 4, 4}}));
    EXPECT_EQ(data_table_column_input_cells(0, 3, 5, 6), (std::vector<SheetCellRef>{{0, 5, 3}, {0, 6, 3}}));
    // A first column after the last one gives an empty list, not an error.
    EXPECT_TRUE(data_table_input_cells(0, 0, 3, 2).empty());
    // The last row of a sheet, counted from 0, still gives exactly one cell.
    EXPECT_EQ(data_table_column_input_cells(0, 0, 1048575, 1048575).size(), 1u);
}

TEST(WhatIfCells, ScenarioValuesStylesAndResults) {
    Engine engine = book({{"A1", "2"}, {"A2", "TRUE"}, {"A3", "x"}, {"B1", "=A1*10"}});
    ASSERT_TRUE(cmdtest::run(engine, "home.numberFormat", R"({"range": "A1", "format": "0.00"})").ok());
    const Sheet& sheet = wb(engine).sheet(0);
    // Row and column count from 0, so these are A1, A2, A3 and J10, where nothing was typed.
    const std::vector<CellRef> cells = {{0, 0}, {1, 0}, {2, 0}, {9, 9}};
    // A1 is stored as the number 2, not as the "2.00" its format shows.
    EXPECT_EQ(kg::Json(scenario_changing_values(sheet, cells)), kg::Json::parse(R"([2, true, "x", null])"));
    const std::vector<Value> values = cell_values_at(sheet, cells);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].as_number(), 2.0);
    EXPECT_TRUE(values[3].is_empty());
    const std::vector<std::uint32_t> styles = cell_styles_at(sheet, cells);
    EXPECT_EQ(wb(engine).styles.get(styles[0]).number_format(), "0.00");
    // An untouched cell has style id 0.
    EXPECT_EQ(styles[3], 0u);

    WhatIfFrame frame = what_if_frame_new(*engine.active_document());
    // One frame serves all three scenarios. The middle one, without inputs, must give 2*10 = 20
    // again; 30 would mean that A1 = 3 had stayed in place from the first.
    const auto results = scenario_result_values(
        frame, {{{0, 0, 0, Value::number(3)}}, {}, {{0, 0, 0, Value::number(-1)}}}, {{0, 0, 1}, {5, 0, 1}});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0][0].as_number(), 30.0);
    EXPECT_EQ(results[1][0].as_number(), 20.0);  // no substitution: the current value
    EXPECT_EQ(results[2][0].as_number(), -10.0);
    EXPECT_TRUE(results[0][1].is_empty());  // a missing sheet reads Empty
}

TEST(WhatIfCells, AdvancedFilterTexts) {
    Engine engine = book({{"A1", "  Region "}, {"B1", "Sales"}, {"A2", " East"}, {"B2", "12"}});
    // The blank third column still gives an entry, so texts and columns keep the same positions.
    EXPECT_EQ(advanced_filter_header_texts(wb(engine), 0, 0, 0, 2), (std::vector<std::string>{"Region", "Sales", ""}));
    // The blank before "East" is data and stays.
    EXPECT_EQ(advanced_filter_row_texts(wb(engine), 0, 1, 0, 1), (std::vector<std::string>{" East", "12"}));
}

}  // namespace
}  // namespace kg::sheet::what_if_cells_test
