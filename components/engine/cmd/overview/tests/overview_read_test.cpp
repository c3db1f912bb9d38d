// Reading ranges and the selection's statistics.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::run;

// The formula numbers the cells 1 to 9 row by row, then B1 becomes text and B2 an error. What
// remains visible is 1, "t", 3 in row 1 and 4, error, 6 in row 2; 7, 8 and 9 sit in the hidden row
// 3.
Engine book_a1_c3() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 3; ++r) {
        for (std::uint32_t c = 0; c < 3; ++c) s.cells.set(r, c, Cell{Value::number(r * 3 + c + 1), nullptr, 0});
    }
    s.cells.set(0, 1, Cell{Value::text("t"), nullptr, 0});
    s.cells.set(1, 1, Cell{Value::error(CellError::Div0), nullptr, 0});
    s.rows[2].hidden = true;
    return cmdtest::engine_with(std::move(wb));
}

TEST(SheetRead, RangesAndValues) {
    Engine empty = cmdtest::engine_with_new_book();
    EXPECT_EQ(*run(empty, "sheet.read"), kg::Json::parse(R"({"range": null, "values": []})"));
    Engine engine = book_a1_c3();
    auto result = run(engine, "sheet.read", R"({"range": "A:B"})");
    ASSERT_TRUE(result.ok()) << cmdtest::error_text(result);
    EXPECT_EQ((*result)["range"], "A1:B3");
    EXPECT_EQ((*result)["values"][0], kg::Json::parse(R"([1, "t"])"));
    EXPECT_EQ((*result)["values"][1][1], kg::Json::parse(R"({"error": "#DIV/0!"})"));
    // Nothing is used in E:F, so the whole-column range falls back to its first cell.
    EXPECT_EQ((*run(engine, "sheet.read", R"({"range": "E:F"})"))["range"], "E1");
    EXPECT_EQ((*run(engine, "sheet.read"))["sheet"], "Sheet1");
    // Exactly 1,000,000 cells must pass; one more row of ten goes over the limit. Both ranges are
    // bounded, so the small used range doesn't cut them.
    EXPECT_TRUE(run(engine, "sheet.read", R"({"range": "A1:J100000"})").ok());
    EXPECT_EQ(cmdtest::error_text(run(engine, "sheet.read", R"({"range": "A1:J100001"})")),
              "invalid parameters for `sheet.read`: range larger than 1,000,000 cells; read it in parts");
}

TEST(SheetRead, SelectionStatistics) {
    Engine engine = book_a1_c3();
    // The second range repeats A1 and A2, which must count once. That leaves 1 + 3 + 4 + 6 = 14
    // over four numbers, an average of 3.5.
    ASSERT_TRUE(run(engine, "selection.set", R"({"range": "A1:C3,A1:A2"})").ok());
    // Row 3 is hidden: A1, B1 (text), C1, A2, B2 (error), C2.
    EXPECT_EQ(*run(engine, "selection.stats"),
              kg::Json::parse(R"({"average": 3.5, "count": 6, "max": 6, "min": 1, "numeric": 4, "sum": 14})"));
    // B1 is text, so there is no number to average and the answer is null rather than zero.
    ASSERT_TRUE(run(engine, "selection.set", R"({"range": "B1"})").ok());
    EXPECT_EQ((*run(engine, "selection.stats"))["average"], nullptr);
}

}  // namespace
}  // namespace kg::sheet
